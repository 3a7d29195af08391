#pragma once
// "seal-of-solomon-ed": a marker; there is no second copy.
#include "Script/Game/Creatures/Component/StatusList/Special/EquipmentStatus.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class SealofSolomoned : public EquipmentStatus {
public:
    explicit SealofSolomoned(Fields::World& world) : EquipmentStatus(world, "seal-of-solomon-ed") {}
    void setAsVariant() override {}
};

} // namespace Script::Game::Creatures::Component::StatusList::Special
