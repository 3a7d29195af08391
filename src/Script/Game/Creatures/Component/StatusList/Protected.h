#pragma once
// "protected": damage cut (99 % by default), stuns resisted, a shield flash on hits.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Protected : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
    double getDamageModifier(double damage, double sumSoFar, bool percentage) override;
    void defendEvent(Creature* attacker, Creature* defender, double damage, bool isCritical, bool isProjectile) override;
    void createShield();
    std::shared_ptr<platform::Group> shieldGroup;
    double reduction = 0.99;
};

} // namespace Script::Game::Creatures::Component::StatusList
