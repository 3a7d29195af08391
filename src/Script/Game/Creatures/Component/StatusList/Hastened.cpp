/*
 * Raises evasion and movement speed for a time. What carries the speed depends on objectType: a
 * speed modifier for the player, maxSpeed for an ally, maxForce for others. deactivate follows the
 * same split to undo it.
 */
#include "Script/Game/Creatures/Component/StatusList/Hastened.h"

#include <cmath>

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Hastened::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "hastened", paramDuration(params).value_or(10000)) == Activation::Resisted) return false;
    const double inc = paramNumber(params, "moveSpeedIncrement", 0.25);
    addStatsModifier("hastened", {{"eva", paramNumber(params, "evadeIncrement", 0.1) * stat("eva")}});
    if (objectType == "player") {
        speedIncrement = inc;
        Stats::changeSpeedModifier(&creature, inc);
    } else if (objectType == "ally") {
        // Saved before the multiplication, so the end puts back the exact number: with the default
        // increment 100 becomes 125 and then 100 again.
        lastWalkSpeed = creature.maxSpeed;
        changedForce = false;
        creature.maxSpeed *= 1 + inc;
    } else {
        lastWalkSpeed = creature.maxForce;
        changedForce = true;
        creature.maxForce *= 1 + inc;
    }
    showEffect("vfx2", "hasten", 0.25, 1);
    return true;
}

void Hastened::deactivate() {
    if (object) {
        if (objectType == "player") Stats::changeSpeedModifier(object, -speedIncrement);
        else if (lastWalkSpeed && changedForce) object->maxForce = *lastWalkSpeed;
        else if (lastWalkSpeed) object->maxSpeed = *lastWalkSpeed;
    }
    // Emptied so that a second deactivate has nothing left to undo.
    speedIncrement = 0;
    lastWalkSpeed.reset();
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList
