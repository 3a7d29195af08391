#pragma once
// "eurysaces-ed": while the wearer has soul, a hit does no damage (the player pays soul instead).
#include "Script/Game/Creatures/Component/StatusList/Special/EquipmentStatus.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class Eurysacesed : public EquipmentStatus {
public:
    explicit Eurysacesed(Fields::World& world) : EquipmentStatus(world, "eurysaces-ed") {}
    double getDamageModifier(double damage, double sumSoFar, bool percentage) override;
};

} // namespace Script::Game::Creatures::Component::StatusList::Special
