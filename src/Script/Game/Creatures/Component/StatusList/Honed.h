#pragma once
// "honed": technique and skill-point regeneration raised.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Honed : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
};

} // namespace Script::Game::Creatures::Component::StatusList
