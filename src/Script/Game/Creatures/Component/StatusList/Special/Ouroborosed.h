/*
 * Passes only a name to EquipmentStatus, which activates it without a duration; the hooks keep
 * their neutral defaults.
 */
#pragma once
// "ouroboros-ed": a marker.
#include "Script/Game/Creatures/Component/StatusList/Special/EquipmentStatus.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class Ouroborosed : public EquipmentStatus {
public:
    explicit Ouroborosed(Fields::World& world) : EquipmentStatus(world, "ouroboros-ed") {}

};

} // namespace Script::Game::Creatures::Component::StatusList::Special
