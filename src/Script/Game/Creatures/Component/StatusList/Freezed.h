#pragma once
// "freezed": the creature stands still, tinted blue, with defence raised by 30 %.
#include "Script/Game/Creatures/Component/StatusList/Paralysing.h"

namespace Script::Game::Creatures::Component::StatusList {

class Freezed : public Paralysing {
public:
    using Paralysing::Paralysing;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
    // Dungeon bosses thaw sooner: two thirds of the time, at least 2200 ms.
    static double durationFor(double duration, bool isDungeonBoss);
};

} // namespace Script::Game::Creatures::Component::StatusList
