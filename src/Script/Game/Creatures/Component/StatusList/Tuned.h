#pragma once
// "tuned": critical chance and evasion raised toward a target, critical damage doubled.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Tuned : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
};

} // namespace Script::Game::Creatures::Component::StatusList
