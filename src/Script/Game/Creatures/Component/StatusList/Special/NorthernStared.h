#pragma once
// "northern-star-ed": a marker; the item's own stats do the rest.
#include "Script/Game/Creatures/Component/StatusList/Special/EquipmentStatus.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class NorthernStared : public EquipmentStatus {
public:
    explicit NorthernStared(Fields::World& world) : EquipmentStatus(world, "northern-star-ed") {}

};

} // namespace Script::Game::Creatures::Component::StatusList::Special
