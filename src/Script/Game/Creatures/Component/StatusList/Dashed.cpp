/*
 * Sets the creature's maxEva flag for a short time, 500 ms by default, and lowers it when the
 * status ends.
 */
#include "Script/Game/Creatures/Component/StatusList/Dashed.h"

#include <cmath>

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Dashed::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "dashed", paramDuration(params).value_or(500)) == Activation::Resisted) return false;
    // Without evadeIncrement the modifier adds 0, leaving maxEva to do the work.
    addStatsModifier("dashed", {{"eva", paramNumber(params, "evadeIncrement", 0) * stat("eva")}});
    creature.maxEva = true;
    return true;
}

void Dashed::deactivate() {
    if (object) object->maxEva = false;
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList
