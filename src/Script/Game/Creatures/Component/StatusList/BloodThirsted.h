#pragma once
// "bloodthirsted": every landed attack gives back a share of its damage as HP.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class BloodThirsted : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void attackEvent(Creature* attacker, Creature* defender, double damage) override;
};

} // namespace Script::Game::Creatures::Component::StatusList
