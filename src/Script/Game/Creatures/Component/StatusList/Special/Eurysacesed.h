#pragma once
// "eurysaces-ed": while the wearer has soul, a hit does no damage (the player pays soul instead).
#include "Script/Game/Creatures/Component/StatusList/Special/EquipmentStatus.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class Eurysacesed : public EquipmentStatus {
public:
    Eurysacesed() : EquipmentStatus("eurysaces-ed") {}
    double getDamageModifier(double damage, double sumSoFar, bool percentage) override;
    // The soul of the wearer (the soul gauge of the player).
    static std::function<double(const Creature&)>& soulOf();
};

} // namespace Script::Game::Creatures::Component::StatusList::Special
