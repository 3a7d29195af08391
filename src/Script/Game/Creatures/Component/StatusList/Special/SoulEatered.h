#pragma once
// "soul-eater-ed": each copy adds one soul orb to every critical hit of the player.
#include "Script/Game/Creatures/Component/StatusList/Special/EquipmentStatus.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class SoulEatered : public EquipmentStatus {
public:
    explicit SoulEatered(Fields::World& world) : EquipmentStatus(world, "soul-eater-ed") {}
    double calculateSoulOnAttack(double, bool isCritical) override { return isCritical ? 1 : 0; }
};

} // namespace Script::Game::Creatures::Component::StatusList::Special
