/*
 * Starts the status, then applies its stats modifiers under separate ids and shows the aura; a
 * resisted activation stops before all of that.
 */
#include "Script/Game/Creatures/Component/StatusList/Tuned.h"

#include <cmath>

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Tuned::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "tuned", paramDuration(params).value_or(10000)) == Activation::Resisted) return false;
    // Below the target the stat is raised to it; near or above it, by a tenth.
    auto tune = [&](const char* id, const char* name, double target) {
        double current = stat(name);
        // With a target of 100, a current value of 40 gives 100 > 44, so 60 is added; at 95 the
        // bound is 104.5, so the tenth applies instead.
        if (target > 1.1 * current) addStatsModifier(id, {{name, target - current}});
        else addStatsModifier(id, json::object(), {{name, 0.1}});
    };
    tune("tuned1", "cri", paramNumber(params, "rateIncrement", 100));
    addStatsModifier("tuned2", json::object(), {{"criDmg", paramNumber(params, "damageIncrement", 1) * stat("criDmg")}});
    tune("tuned3", "eva", paramNumber(params, "evaIncrement", 100));
    showEffect("focused", "animation", 0.25, 0.5, 0.5);
    return true;
}

} // namespace Script::Game::Creatures::Component::StatusList
