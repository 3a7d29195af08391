#pragma once
// A status that a worn item gives: no duration, spared by resets, ended when
// the item comes off. The second copy of an item worn at once gives the
// variant, named with "-2" appended.
#include <functional>

#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

class EquipmentStatus : public StatusItem {
public:
    EquipmentStatus(Fields::World& world, std::string baseName) : StatusItem(world), baseName_(std::move(baseName)) {}
    bool activate(Creature& creature, const json&) override {
        return activateBase(creature, variant ? baseName_ + "-2" : baseName_, std::nullopt) != Activation::Resisted;
    }

protected:
    std::string baseName_;
};

} // namespace Script::Game::Creatures::Component::StatusList::Special
