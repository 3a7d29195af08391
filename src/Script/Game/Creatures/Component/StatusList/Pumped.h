/*
 * Declares a status that only adds and removes one stats modifier; resistance, icon and end timer
 * come from StatusItem.
 */
#pragma once
// "pumped": attack raised (30 % by default).
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Pumped : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
};

} // namespace Script::Game::Creatures::Component::StatusList
