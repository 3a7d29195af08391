#pragma once
// "ring-of-isis-ed": the eight harmful statuses are resisted while it is worn (the base activation checks it).
#include "Script/Game/Creatures/Component/StatusList/Special/EquipmentStatus.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class RingofIsised : public EquipmentStatus {
public:
    explicit RingofIsised(Fields::World& world) : EquipmentStatus(world, "ring-of-isis-ed") {}

};

} // namespace Script::Game::Creatures::Component::StatusList::Special
