#pragma once
// "snaked": the snake's silence: no skills.
#include "Script/Game/Creatures/Component/StatusList/TimedStatus.h"

namespace Script::Game::Creatures::Component::StatusList {

class Snaked : public TimedStatus {
public:
    explicit Snaked(Fields::World& world) : TimedStatus(world, "snaked", 0) {}
};

} // namespace Script::Game::Creatures::Component::StatusList
