#pragma once
// "dedwen-ed": each copy adds 1 to the gold multiplier of an enemy's drop.
#include "Script/Game/Creatures/Component/StatusList/Special/EquipmentStatus.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class Dedwened : public EquipmentStatus {
public:
    explicit Dedwened(Fields::World& world) : EquipmentStatus(world, "dedwen-ed") {}
    double calculateDimaDropChange(double value) override { return value; }
};

} // namespace Script::Game::Creatures::Component::StatusList::Special
