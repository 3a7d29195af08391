#pragma once
// "ring-of-amun-ed": attacks of the wearer are critical while its HP is full.
#include "Script/Game/Creatures/Component/StatusList/Special/EquipmentStatus.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class RingofAmuned : public EquipmentStatus {
public:
    explicit RingofAmuned(Fields::World& world) : EquipmentStatus(world, "ring-of-amun-ed") {}
    bool isCriticalAttack() override;
};

} // namespace Script::Game::Creatures::Component::StatusList::Special
