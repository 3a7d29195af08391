/*
 * Runs a timed status, 10000 ms unless params say otherwise, whose attackEvent turns damage dealt
 * into HP for the attacker.
 */
#include "Script/Game/Creatures/Component/StatusList/BloodThirsted.h"

#include <algorithm>

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool BloodThirsted::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "bloodthirsted", paramDuration(params).value_or(10000)) == Activation::Resisted) return false;
    showEffect("vfx1", "blood_thirst", 0.25, 1);
    return true;
}

void BloodThirsted::attackEvent(Creature* attacker, Creature*, double damage) {
    if (!attacker) return;
    // The share falls back to 0.5 when the skill has no value, so 30 damage heals 15; 1 damage
    // would give 0.5 and is lifted to 1.
    double heal = std::max(1.0, world.djinn().skillValue("izliv", 1).value_or(0.5) * damage);
    attacker->updateStats({{"category", "var"}, {"value", {{"hp", {{"add", heal}}}}}});
    if (object) showEffect("bloodthirsted-add1", "animation", 0.18, 0.5, 0.4, true, platform::BlendMode::Add);
}

} // namespace Script::Game::Creatures::Component::StatusList
