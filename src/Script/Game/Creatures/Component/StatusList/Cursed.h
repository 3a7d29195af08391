#pragma once
// "cursed": technique falls to nothing and skill points drain by 5 % every 2500 ms.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Cursed : public StatusItem {
public:
    using StatusItem::StatusItem;
    static constexpr double TICK_MS = 2500;
    bool activate(Creature& creature, const json& params) override;
    void tick();

    platform::TimerHandle curseTimer;
};

} // namespace Script::Game::Creatures::Component::StatusList
