#pragma once
// "dashed": the dash keeps the player out of reach of enemy hits.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Dashed : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
};

} // namespace Script::Game::Creatures::Component::StatusList
