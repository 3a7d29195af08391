#pragma once
// The experience bonus: 1.5 times the gained experience more. As the ring
// "vibrant-ring-ed" (and "-2") while worn; as "expdoubled", the timed form a
// usable item grants, for 30000000 ms or until a dungeon is cleared.
#include "Script/Game/Creatures/Component/StatusList/Special/EquipmentStatus.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class ExpDoubled : public EquipmentStatus {
public:
    static constexpr double TEMPORARY_MS = 30000000;
    explicit ExpDoubled(Fields::World& world) : EquipmentStatus(world, "vibrant-ring-ed") {}
    bool activate(Creature& creature, const json& params) override;
    double calculatePlayerExpChange(double value) override { return 1.5 * value; }
};

} // namespace Script::Game::Creatures::Component::StatusList::Special
