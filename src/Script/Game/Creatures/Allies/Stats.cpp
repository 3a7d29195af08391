/*
 * Refills an ally's HP and SP on battle maps and rescales its stats when its level changes. Each
 * refill has its own repeating timer, and every start goes through one restart routine that
 * cancels the old timer, checks the map and the rate, and works out a new period. Construction
 * starts no timer: a reset starts both, and a modifier added or removed restarts the SP one. Marks
 * set by a pause let a restart during that pause leave the new timer paused too.
 */
#include "Script/Game/Creatures/Allies/Stats.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "Script/Game/Creatures/Ally.h"

namespace Script::Game::Creatures::Allies {

using Component::StatId;

namespace {
// A row without the figures an ally fights and moves by still builds (the level's
// figures and the behaviour's defaults stand in), but says what it lacks.
void reportLacking(const std::string& path) {
    auto m = Component::StatsModule::load(path);
    if (!m || m->missing) return; // said already
    std::string lacking;
    // The comma goes in front of each name but the first: a row without both radii gives
    // "minRadius, maxRadius".
    auto add = [&](const std::string& what) { lacking += (lacking.empty() ? "" : ", ") + what; };
    for (StatId id : {StatId::FullHP, StatId::FullSP, StatId::Atk, StatId::Def})
        if (!m->extendedStats.has(id)) add(Component::statName(id));
    for (const char* k : {"movementSpeed", "attackSpeed", "minRadius", "maxRadius"})
        if (!m->otherStats.contains(k)) add(k);
    if (!lacking.empty())
        platform::log().warning("Ally stats " + path + " lack " + lacking + "; the level's figures and the defaults stand in");
}
} // namespace

Stats::Stats(const std::string& statsModule, Ally& owner, std::optional<double> multiplier)
    : Component::Stats(statsModule, multiplier), parent(owner) {
    reportLacking(statsModule);
}

// The ticks hold a bare pointer to this object, so the timers end with it.
Stats::~Stats() { stopRegen(); }

void Stats::reset(std::optional<int> level) {
    // The base goes first, because the restarts read their rates from the stats it has just set.
    Component::Stats::reset(level);
    resetSpRegen();
    resetHpRegen();
}

void Stats::stopRegen() {
    for (auto* t : {&spRegenTimer, &hpRegenTimer})
        if (*t) {
            platform::timers().cancel(*t);
            t->reset();
        }
}

void Stats::resetSpRegen() { restart(spRegenTimer, spRegenPaused, false); }
void Stats::resetHpRegen() { restart(hpRegenTimer, hpRegenPaused, true); }

void Stats::restart(platform::TimerHandle& timer, bool& pausedMark, bool isHP) {
    // Read before the handle and the mark are cleared; a mark without a live timer does not count.
    const bool wasPaused = timer && pausedMark;
    if (timer) platform::timers().cancel(timer);
    timer.reset();
    pausedMark = false;
    if (parent.world.sceneKind() != Fields::SceneKind::Battle || parent.name == "mirage") return;
    const double rate = getExtended(isHP ? StatId::RegenHP : StatId::RegenSP);
    if (!(rate > 0)) return; // a rate of 0 never ticks
    // The rate divides the delay: 2 ticks every 500 ms, 0.5 every 2000 ms. A very high rate stops
    // at one tick per millisecond.
    const double period = (isHP ? HP_REGEN_DELAY : SP_REGEN_DELAY) / rate;
    timer = platform::timers().performWithDelay(
        std::max(1.0, period), [this, isHP](const platform::TimerEvent&) { tick(isHP); }, 0, alive_);
    if (wasPaused) {
        platform::timers().pause(timer);
        pausedMark = true;
    }
}

void Stats::tick(bool isHP) {
    if (parent.world.sceneKind() != Fields::SceneKind::Battle) {
        // Off a battle map the restart starts nothing: regeneration ends.
        isHP ? resetHpRegen() : resetSpRegen();
        return;
    }
    if (isHP) {
        platform::log().info("timer hpRegenListener");
        // One percent of full HP a tick, so the rate changes how often HP comes and not how much.
        gain(StatId::HP, {0.01 * getFullHP(), 0});
    } else {
        // At least one point a tick: a small sty would otherwise round to nothing for ever.
        gain(StatId::SP, {std::max(1.0, 0.1 * getExtended(StatId::Sty)), 0});
    }
    parent.updateHUD();
}

void Stats::gainLevel(int level) {
    const int from = static_cast<int>(getBase(StatId::Level));
    // The ratios are taken before anything is rescaled, and a full value of 0 gives a ratio of 0
    // instead of a division by zero.
    const double fullHP = getFullHP(), fullSP = getFullSP();
    const double hpRatio = fullHP > 0 ? getHP() / fullHP : 0;
    const double spRatio = fullSP > 0 ? getSP() / fullSP : 0;
    baseStats[StatId::Level] = level;
    const double gFrom = growthRate(std::max(1, from)), gTo = growthRate(std::max(1, level));
    for (StatId e : Component::EXTENDED_STAT_IDS) {
        if (e == StatId::CriDmg || !extendedStats.has(e)) continue;
        const double v = extendedStats.get(e);
        // With growth going from 20 to 30, these three gain 3 - 2 = 1 point, while the other
        // values are multiplied by 1.5. CriDmg was skipped above and stays as it is.
        if (e == StatId::Acc || e == StatId::Cri || e == StatId::Eva) extendedStats[e] = v - gFrom / 10 + gTo / 10;
        else extendedStats[e] = gFrom > 0 ? v / gFrom * gTo : v;
    }
    // Full HP is asked for again after the rescaling: 50 of 100 becomes 75 of 150, rounded down.
    variableStats[StatId::HP] = std::floor(hpRatio * getFullHP());
    variableStats[StatId::SP] = std::floor(spRatio * getFullSP());
    resetSpRegen();
}

void Stats::addModifier(const std::string& id, const Component::StatsModifier& modifier, Creature* player) {
    Component::Stats::addModifier(id, modifier, player);
    // A running timer keeps the period it was started with, so a changed SP rate needs a restart.
    resetSpRegen();
}

bool Stats::removeModifier(const std::string& id, Creature* player, Component::StatsModifier* removed) {
    const bool was = Component::Stats::removeModifier(id, player, removed);
    resetSpRegen();
    return was;
}

void Stats::pause() {
    Component::Stats::pause();
    for (auto [t, mark] : {std::pair{&spRegenTimer, &spRegenPaused}, std::pair{&hpRegenTimer, &hpRegenPaused}})
        if (*t) {
            *mark = true;
            platform::timers().pause(*t);
        }
}

void Stats::resume() {
    Component::Stats::resume();
    for (auto [t, mark] : {std::pair{&spRegenTimer, &spRegenPaused}, std::pair{&hpRegenTimer, &hpRegenPaused}})
        if (*t) {
            *mark = false;
            platform::timers().resume(*t);
        }
}

} // namespace Script::Game::Creatures::Allies
