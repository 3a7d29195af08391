#pragma once
// "curebleeded": the cure marker: setting it ends the bleeding.
#include "Script/Game/Creatures/Component/StatusList/TimedStatus.h"

namespace Script::Game::Creatures::Component::StatusList {

class CureBleeded : public TimedStatus {
public:
    explicit CureBleeded(Fields::World& world) : TimedStatus(world, "curebleeded", 100) {}
};

} // namespace Script::Game::Creatures::Component::StatusList
