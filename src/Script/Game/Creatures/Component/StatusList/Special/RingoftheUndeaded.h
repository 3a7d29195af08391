#pragma once
// "ring-of-the-undead-ed": orbs restore a tenth more of full HP and SP; recovery items cannot be used.
#include "Script/Game/Creatures/Component/StatusList/Special/EquipmentStatus.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class RingoftheUndeaded : public EquipmentStatus {
public:
    explicit RingoftheUndeaded(Fields::World& world) : EquipmentStatus(world, "ring-of-the-undead-ed") {}
    double calculateOrbHPRegenPercentage(double) override { return 0.1; }
    double calculateOrbSPRegenPercentage(double) override { return 0.1; }
};

} // namespace Script::Game::Creatures::Component::StatusList::Special
