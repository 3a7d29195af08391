#pragma once
// "bleeded": stacks. Each application adds to the level, halves defence,
// takes evasion and speed, and makes every hit hurt 20 % more per level.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Bleeded : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
    double getDamageModifier(double damage, double sumSoFar, bool percentage) override;
    int getLv() const override { return level; }
    static double speedLoss(int level);

    int level = 0;
    double speedIncrement = 0;
    std::optional<double> lastWalkSpeed;
};

} // namespace Script::Game::Creatures::Component::StatusList
