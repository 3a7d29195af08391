/*
 * Raises accuracy and critical chance through two separately named modifiers, each with its own
 * share, and removes both by name at the end.
 */
#include "Script/Game/Creatures/Component/StatusList/Focused.h"

#include <cmath>

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Focused::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "focused", paramDuration(params).value_or(10000)) == Activation::Resisted) return false;
    // An array is expected here, not a single number: [0.5] gives acc 0.5 and cri the default 0.3,
    // while a plain 0.5 is passed over and both take 0.3.
    const json inc = params.is_object() && params.contains("increment") ? params["increment"] : json();
    auto part = [&](size_t i) {
        if (inc.is_array() && inc.size() > i && inc[i].is_number()) return inc[i].get<double>();
        return 0.3; // a missing entry takes its default on its own
    };
    addStatsModifier("focused1", {{"acc", part(0) * stat("acc")}});
    addStatsModifier("focused2", {{"cri", part(1) * stat("cri")}});
    showEffect("vfx2", "focused", 0.155, 1);
    return true;
}

void Focused::deactivate() {
    removeStatsModifier("focused1");
    removeStatsModifier("focused2");
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList
