#pragma once
// "focused": accuracy and critical chance raised.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Focused : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
};

} // namespace Script::Game::Creatures::Component::StatusList
