/*
 * Raises the wearer's attack by a share of its current value for a limited time, 10000 ms by
 * default.
 */
#include "Script/Game/Creatures/Component/StatusList/Pumped.h"

#include <cmath>

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Pumped::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "pumped", paramDuration(params).value_or(10000)) == Activation::Resisted) return false;
    // The base has already cleared an earlier run, so the raise does not compound: an atk of 50 at
    // 0.3 adds 15.
    addStatsModifier("pumped", {{"atk", std::round(paramNumber(params, "increment", 0.3) * stat("atk"))}});
    showEffect("vfx2", "pumped", 0.125, 1);
    return true;
}

void Pumped::deactivate() {
    removeStatsModifier("pumped");
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList
