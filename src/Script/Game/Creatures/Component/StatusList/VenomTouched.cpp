/*
 * Activation applies the attack modifier and the aura, while inflictBuff() makes a fresh roll each
 * time it is asked and depends on no state set by the activation.
 */
#include "Script/Game/Creatures/Component/StatusList/VenomTouched.h"

#include <cmath>

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool VenomTouched::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "venomtouched", paramDuration(params).value_or(10000)) == Activation::Resisted) return false;
    addStatsModifier("venomtouched", json::object(), {{"atk", 0.1}});
    showEffect("vfx2", "venom", 0.25, 0.5);
    return true;
}

} // namespace Script::Game::Creatures::Component::StatusList

#include "platform/Random.h"

namespace Script::Game::Creatures::Component::StatusList {

std::optional<BuffRecord> VenomTouched::inflictBuff() {
    // A roll from 1 to 33 poisons, 34 to 100 does not; the record carries null for its parameters.
    if (platform::rng().random(1L, 100L) <= 33) return BuffRecord{"poisoned", nullptr};
    return std::nullopt;
}

} // namespace Script::Game::Creatures::Component::StatusList
