#pragma once
// "killing-instinct": critical chance and critical damage raised.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class KillingInstinct : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
};

} // namespace Script::Game::Creatures::Component::StatusList
