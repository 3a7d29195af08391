/*
 * Raises technique by a rounded tenth, and skill-point regeneration with it, for a time, under two
 * names that deactivate removes.
 */
#include "Script/Game/Creatures/Component/StatusList/Honed.h"

#include <cmath>

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Honed::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "honed", paramDuration(params).value_or(10000)) == Activation::Resisted) return false;
    addStatsModifier("honed1", {{"sty", std::round(0.1 * stat("sty"))}});
    // The regeneration bonus goes in the third argument, so the second is an empty object.
    addStatsModifier("honed2", json::object(), {{"regensp", 0.25}});
    showEffect("honed", "animation", 0.25, 0.5, 0.5);
    return true;
}

void Honed::deactivate() {
    removeStatsModifier("honed1");
    removeStatsModifier("honed2");
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList
