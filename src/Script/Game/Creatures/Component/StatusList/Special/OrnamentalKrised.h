#pragma once
// "ornamental-kris-ed": each copy adds 1 to the experience unit of a summon.
#include "Script/Game/Creatures/Component/StatusList/Special/EquipmentStatus.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class OrnamentalKrised : public EquipmentStatus {
public:
    explicit OrnamentalKrised(Fields::World& world) : EquipmentStatus(world, "ornamental-kris-ed") {}
    double calculateDjinnExpChange(double value) override { return value; }
};

} // namespace Script::Game::Creatures::Component::StatusList::Special
