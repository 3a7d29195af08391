#pragma once
// "constricted": the constriction: the player can neither move, attack nor use skills.
#include "Script/Game/Creatures/Component/StatusList/TimedStatus.h"

namespace Script::Game::Creatures::Component::StatusList {

class Constricted : public TimedStatus {
public:
    explicit Constricted(Fields::World& world) : TimedStatus(world, "constricted", 0) {}
};

} // namespace Script::Game::Creatures::Component::StatusList
