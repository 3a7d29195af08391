/*
 * Declares a status whose fields remember how activate raised the speed, so that deactivate can
 * undo it.
 */
#pragma once
// "hastened": faster and harder to hit.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Hastened : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
    double speedIncrement = 0;
    // Holds maxForce instead of maxSpeed when changedForce is true; stays empty for the player.
    std::optional<double> lastWalkSpeed;
    bool changedForce = false;
};

} // namespace Script::Game::Creatures::Component::StatusList
