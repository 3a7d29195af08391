#pragma once
// "stunned": the creature stands still for a moment, stars over its head.
#include "Script/Game/Creatures/Component/StatusList/Paralysing.h"

namespace Script::Game::Creatures::Component::StatusList {

class Stunned : public Paralysing {
public:
    using Paralysing::Paralysing;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
};

} // namespace Script::Game::Creatures::Component::StatusList
