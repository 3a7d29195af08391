/*
 * Deals periodic damage from a repeating timer; one random draw gives both the number of ticks and
 * the status's length. activate starts the series or, when a tick is already pending, lets that
 * one land first and then begins the new series. startSeries and the postponed timer both lead to
 * tick, which does the damage.
 */
#include "Script/Game/Creatures/Component/StatusList/Burned.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

// A paused timer answers with the wait stored at the pause, not one worked out from fireAt; an
// overdue one gives 0, not a negative number.
std::optional<double> timeLeft(const platform::TimerHandle& t) {
    if (!t || t->done()) return std::nullopt;
    if (t->paused) return t->leftWhenPaused;
    return std::max(0.0, t->fireAt - platform::frameClock().nowMs());
}

void Burned::startSeries(int count) {
    cancel(burnTimer);
    burnTimer = startTimer(TICK_MS, count, [this](const platform::TimerEvent&) { tick(); });
}

bool Burned::activate(Creature& creature, const json& params) {
    const bool boss = creature.isDungeonBoss;
    const int count = static_cast<int>(boss ? platform::rng().random(6L, 8L) : platform::rng().random(8L, 10L));
    const double duration = count * TICK_MS;
    // Read before activateBase, which may restart the status, so the pending tick's wait is known
    // beforehand.
    auto left = timeLeft(burnTimer);
    auto result = activateBase(creature, "burned", duration);
    if (result == Activation::Resisted) return false;
    decreasePercentage = paramNumber(params, "decreasePercentage", 0.035);

    if (left && *left > 0) {
        cancel(burnTimer);
        cancel(lastPostponedBurnTimer);
        lastPostponedBurnTimer = startTimer(*left, 1, [this, count](const platform::TimerEvent&) {
            // Dropped first, because tick cancels this handle and would otherwise act on the timer
            // now firing.
            lastPostponedBurnTimer.reset();
            tick();
            startSeries(count);
        });
    } else {
        startSeries(count);
    }
    // Ticks due with the end still land: the end timer goes after them.
    deactiveTimerFunction("burned", duration);

    addStatsModifier("burned", {{"atk", std::round(0.15 * stat("atk"))}});
    if (result == Activation::Started) showHarmAura("vfx1", "pre_burn", "burn_loop", 0.2);
    return true;
}

void Burned::tick() {
    cancel(lastPostponedBurnTimer);
    if (!object || !object->stats) return;
    double p = isDungeonBoss() ? 0.0175 : decreasePercentage;
    // With the default share, 400 full HP loses 14, and 20 would give 0.7 but loses 1. A dungeon
    // boss with 400 loses 7, whatever decreasePercentage says.
    double damage = std::max(1.0, object->stats->getFullHP() * p);
    HitConfig cfg;
    cfg.percentage = true;
    cfg.light = true;
    cfg.nonFatal = true;
    cfg.passEurysaces = true;
    object->getHit(damage, nullptr, &cfg);
}

} // namespace Script::Game::Creatures::Component::StatusList
