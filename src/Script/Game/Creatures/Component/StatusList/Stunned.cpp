/*
 * Roots the creature and loops the stun effect on it until deactivation; a resisted activation
 * changes nothing further.
 */
#include "Script/Game/Creatures/Component/StatusList/Stunned.h"

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Stunned::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "stunned", paramDuration(params).value_or(1000)) == Activation::Resisted) return false;
    paralyze(creature);
    EffectSpec fx;
    fx.pair = "vfx1";
    fx.animation = "stun";
    fx.loop = "stun";
    displayBonefxEffect("stunned", fx);
    return true;
}

void Stunned::deactivate() {
    // Lifts the paralysis before the base class ends the status, and skips this when object is
    // unset.
    if (object) recover();
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList
