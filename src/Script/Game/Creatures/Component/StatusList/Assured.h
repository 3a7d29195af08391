#pragma once
// "assured": strikes back at a melee attacker standing close.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Assured : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void defendEvent(Creature* attacker, Creature* defender, double damage, bool isCritical, bool isProjectile) override;
    double retMul = 0.5;
    // odgovor's swing and ox on `holder`, toward the side `h` gives (1: its left, -1: its right).
    static void showStrike(Creature& holder, double h);
};

} // namespace Script::Game::Creatures::Component::StatusList
