#pragma once
// "stealth-ring-ed": a marker; roaming enemies of the world map stop chasing the player.
#include "Script/Game/Creatures/Component/StatusList/Special/EquipmentStatus.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class StealthRinged : public EquipmentStatus {
public:
    explicit StealthRinged(Fields::World& world) : EquipmentStatus(world, "stealth-ring-ed") {}

};

} // namespace Script::Game::Creatures::Component::StatusList::Special
