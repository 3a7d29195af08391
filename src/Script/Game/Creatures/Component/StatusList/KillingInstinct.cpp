/*
 * Raises critical chance and critical damage for a time, each by a share of its own stat, and
 * removes both modifiers at the end.
 */
#include "Script/Game/Creatures/Component/StatusList/KillingInstinct.h"

#include <cmath>

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool KillingInstinct::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "killing-instinct", paramDuration(params).value_or(10000)) == Activation::Resisted) return false;
    // Both shares default to 0, so a caller must pass them to get a bonus; 0.5 on a cri of 20 adds
    // 10.
    addStatsModifier("killing-instinct1", {{"cri", paramNumber(params, "criticalModifier", 0) * stat("cri")}});
    addStatsModifier("killing-instinct2", {{"criDmg", paramNumber(params, "criticalDamage", 0) * stat("criDmg")}});
    showEffect("bloodthirsted", "animation", 0.18, 0.5, 0.4);
    return true;
}

void KillingInstinct::deactivate() {
    removeStatsModifier("killing-instinct1");
    removeStatsModifier("killing-instinct2");
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList
