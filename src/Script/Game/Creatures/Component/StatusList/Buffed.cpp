/*
 * Raises defence for a limited time: activate adds a rounded modifier under a name that deactivate
 * uses to take it away again.
 */
#include "Script/Game/Creatures/Component/StatusList/Buffed.h"

#include <cmath>

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Buffed::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "buffed", paramDuration(params).value_or(10000)) == Activation::Resisted) return false;
    // With def 52 and the default 0.3, 15.6 becomes 16.
    addStatsModifier("buffed", {{"def", std::round(paramNumber(params, "increment", 0.3) * stat("def"))}});
    showEffect("vfx1", "buffed", 0.25, 1);
    return true;
}

void Buffed::deactivate() {
    removeStatsModifier("buffed");
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList
