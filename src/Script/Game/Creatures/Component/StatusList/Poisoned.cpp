/*
 * Runs damage ticks from a timer that outlives a restart of the status. activate sets the number
 * of ticks left in poisonCount, the timer calls incurDamage and counts down, and deactivate stops
 * it unless keepTimer says that a re-poison is under way.
 */
#include "Script/Game/Creatures/Component/StatusList/Poisoned.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"
#include "Script/Game/Creatures/Component/Status.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Poisoned::activate(Creature& creature, const json& params) {
    if (creature.name == "ayn") return false;
    const int count = static_cast<int>(platform::rng().random(8L, 10L)) +
                      static_cast<int>(paramNumber(params, "additionalCount", 0));
    const double duration = count * TICK_MS;
    const bool running = poisonTimer && !poisonTimer->done();
    // Raised before activateBase, so a deactivate during the restart leaves the running timer and
    // its rhythm alone.
    if (running) keepTimer = true;
    auto result = activateBase(creature, "poisoned", duration, [this] { keepTimer = false; });
    if (result == Activation::Resisted) return false;
    // Must be down again by now, or the real end would leave the ticks running.
    keepTimer = false;
    additionalPoisonDamage = paramNumber(params, "additionalPoisonDamage", 0);
    // Replaces what was left instead of adding to it: 3 remaining and a new 9 make 9.
    poisonCount = count;
    if (!running) {
        // The ticks run on through a re-poison's restart: the status ends them itself.
        poisonTimer = startTimer(
            TICK_MS, 0,
            [this](const platform::TimerEvent&) {
                if (object) incurDamage(*object);
                // Counted after the damage, so the last tick still hurts; on a fresh poison a
                // count of 8 runs out at 20000 ms.
                if (--poisonCount <= 0) {
                    cancel(poisonTimer);
                    poisonCount = -1;
                }
            },
            Lasting::PastEnd);
        // A tick due with the end still lands.
        deactiveTimerFunction("poisoned", duration);
    }
    addStatsModifier("poisoned", {{"atk", -std::round(0.15 * stat("atk"))}});
    showHarmAura("vfx1", "pre_poisoned", "poisoned_loop");
    bool night = world.isNight();
    ColorModifier::Params cp;
    cp.name = "poisoned";
    cp.type = "Status";
    cp.rgba = night ? platform::Color{0.3, 0.45, 0.21, 1} : platform::Color{0.49, 0.77, 0.21, 1};
    setColorModifier(creature, std::make_shared<ColorModifier>(cp));
    return true;
}

void Poisoned::incurDamage(Creature& creature) {
    if (!creature.stats) return;
    double p = creature.isDungeonBoss ? 0.025 : 0.05;
    // Reductions compound: 0.05 with two of 0.5 falls to 0.025 and then to 0.0125.
    if (statusComponent)
        for (auto& [id, data] : statusComponent->getModifiers("poisoned"))
            if (data.is_object() && data.contains("reduceDamagePercentage") && data["reduceDamagePercentage"].is_number())
                p -= p * data["reduceDamagePercentage"].get<double>();
    // The additional damage comes after the reductions and is not lowered by them: 1000 HP at 0.05
    // plus 10 makes 60.
    double damage = std::max(1.0, creature.stats->getFullHP() * p + additionalPoisonDamage);
    HitConfig cfg;
    cfg.canChangeState = true;
    cfg.light = true;
    cfg.percentage = true;
    cfg.nonFatal = true;
    cfg.passEurysaces = true;
    creature.getHit(damage, nullptr, &cfg);
}

void Poisoned::deactivate() {
    if (!keepTimer) {
        cancel(poisonTimer);
        poisonCount = -1;
    }
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList
