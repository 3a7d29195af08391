/*
 * Heals the holder in equal steps from a repeating timer, whose random number of ticks also sets
 * how long the status lasts.
 */
#include "Script/Game/Creatures/Component/StatusList/Blessed.h"

#include "platform/Random.h"
#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Blessed::activate(Creature& creature, const json&) {
    // Shared by the timer and the duration so that they end together: 10 ticks last 25000 ms and
    // heal 30 % in all.
    const int count = static_cast<int>(platform::rng().random(8L, 12L));
    if (activateBase(creature, "blessed", count * 2500.0) == Activation::Resisted) return false;
    cancel(blessTimer);
    blessTimer = startTimer(2500, count, [this](const platform::TimerEvent&) {
        if (!object || !object->stats) return;
        object->updateStats({{"category", "var"}, {"value", {{"hp", {{"add", 0.03 * object->stats->getFullHP()}}}}}});
    });
    // A heal due with the end still lands.
    deactiveTimerFunction("blessed", count * 2500.0);
    showEffect("vfx2", "blessed", 0.25, 1, -0.2, false);
    return true;
}

} // namespace Script::Game::Creatures::Component::StatusList
