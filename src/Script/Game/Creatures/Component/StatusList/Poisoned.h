#pragma once
// "poisoned": a non-fatal tick of 5 % of full HP every 2500 ms and 15 % less
// attack. A re-poison keeps the rhythm of the running ticks and only resets
// how many are left.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Poisoned : public StatusItem {
public:
    using StatusItem::StatusItem;
    static constexpr double TICK_MS = 2500;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
    void incurDamage(Creature& creature);

    platform::TimerHandle poisonTimer;
    int poisonCount = -1;
    bool keepTimer = false;
    double additionalPoisonDamage = 0;
};

} // namespace Script::Game::Creatures::Component::StatusList
