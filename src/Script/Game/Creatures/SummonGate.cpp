/*
 * Runs a stationary creature through pooled showings: show() gives it bodies, values and a health
 * bar, a self-renewing timer sends enemies, and death or dispose() takes it away. Values come in
 * two layers, first the stats module's, then the data passed to show(). Sending runs on one clock,
 * which pauses with the gate, while fades and the removal after death run on another. getHit()
 * leads to die() at once or, during a summon, leaves a flag that setOnEvent(false) picks up. The
 * kind's own frame, sprite, colour and pause hooks in `states` run before Creature's.
 */
#include "Script/Game/Creatures/SummonGate.h"

#include <algorithm>
#include <cmath>

#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Component/HPBar.h"
#include "Script/Game/Creatures/SummonGates/DefaultState.h"
#include "Script/Game/Fields/BattleSide.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures {

// Counts showings, not gates: show() adds one before using it, so the first showing after a reset
// gives both of its bodies -10001.
int SummonGate::counter = SummonGate::COUNTER_START;

namespace {
std::string folder(const std::string& kind) { return "Image/SummonGate/" + kind + "/"; }

// A pair {least, most} of whole numbers; a single number stands for both, anything else keeps `def`.
std::pair<int, int> rangeOf(const nlohmann::json& v, std::pair<int, int> def, long lo, long hi) {
    if (v.is_array() && v.size() == 2) {
        auto a = platform::integerIn(v[0], lo, hi), b = platform::integerIn(v[1], lo, hi);
        // Both entries must be valid: [5, 2] becomes {2, 5}, while [3, "x"] keeps `def` whole
        // rather than mixing the two.
        if (a && b) return std::minmax(static_cast<int>(*a), static_cast<int>(*b));
    } else if (auto n = platform::integerIn(v, lo, hi)) {
        return {static_cast<int>(*n), static_cast<int>(*n)};
    }
    return def;
}
} // namespace

Pool<SummonGate>& SummonGate::Instances() {
    // Allocated once and not freed, so the pool's destructor does not run during static
    // destruction at exit.
    static auto* pool = new Pool<SummonGate>;
    return *pool;
}

SummonGate* SummonGate::get(const std::string& name, Fields::World& world) { return Instances().get(name, world); }

void SummonGate::removeAll() {
    Instances().removeAll();
    counter = COUNTER_START;
}

SummonGate::SummonGate(const std::string& kind, Fields::World& w)
    : Creature(w, folder(kind) + kind + "-shadow.png", folder(kind) + "sprite.png", "Image.SummonGate." + kind + ".sprite",
               "Image.SummonGate." + kind + ".stats") {
    name = kind;
    setType("summongate");
    group->name = kind;
    loadStates(kind);
    // Built straight into the pool: hidden and still.
    group->alpha = 0;
    group->isVisible = false;
    if (sprite) sprite->pause();
}

// Defined here because the header only forward-declares the types held by `states` and `hpBar`,
// and unique_ptr needs them complete to destroy them.
SummonGate::~SummonGate() = default;

void SummonGate::loadStates(const std::string& kind) { states = SummonGates::DefaultState::make(kind); }

void SummonGate::readModuleValues() {
    auto other = [&](const char* key) -> const nlohmann::json& { return stats->other(key); };
    scale = other("scale").is_number() ? other("scale").get<double>() : 1;
    dispatchNum = rangeOf(other("dispatchNum"), {0, 0}, 0, 100);
    // The lower bound of 1 keeps the wait above zero, since the timer starts itself again after
    // firing.
    dispatchInterval = rangeOf(other("dispatchInterval"), {10000, 10000}, 1, 3600000);
    dispatchEnemy = other("dispatchEnemy").is_string() ? other("dispatchEnemy").get<std::string>() : "";
    maxNum = static_cast<int>(platform::integerIn(other("maxNum"), 0, 1000).value_or(0));
    isDestroyable = !other("isDestroyable").is_boolean() || other("isDestroyable").get<bool>();
    stats->unaffected = other("noHittedState").is_boolean() && other("noHittedState").get<bool>();
}

void SummonGate::applyData(const nlohmann::json& data, int level) {
    // Set before the object check, so a pooled gate shown without data does not keep the level
    // range of its last showing.
    minLevel = maxLevel = level;
    if (!data.is_object()) return;
    if (auto s = data.find("scale"); s != data.end() && s->is_number() && s->get<double>() > 0) scale = s->get<double>();
    // The current value is the fallback, so a malformed entry leaves the module's range in place.
    if (data.contains("dispatchNum")) dispatchNum = rangeOf(data["dispatchNum"], dispatchNum, 0, 100);
    if (data.contains("dispatchInterval")) dispatchInterval = rangeOf(data["dispatchInterval"], dispatchInterval, 1, 3600000);
    if (auto e = data.find("dispatchEnemy"); e != data.end() && e->is_string()) dispatchEnemy = e->get<std::string>();
    if (auto m = data.find("maxNum"); m != data.end())
        if (auto n = platform::integerIn(*m, 0, 1000)) maxNum = static_cast<int>(*n);
    if (auto m = data.find("minLevel"); m != data.end())
        if (auto n = platform::integerIn(*m, -100, 100)) minLevel = static_cast<int>(*n);
    if (auto m = data.find("maxLevel"); m != data.end())
        if (auto n = platform::integerIn(*m, -100, 100)) maxLevel = static_cast<int>(*n);
    if (auto d = data.find("isDestroyable"); d != data.end() && d->is_boolean()) isDestroyable = d->get<bool>();
}

void SummonGate::show(const GateShowConfig& config) {
    ++counter;
    setPosition(config.x, config.y);
    // The shadow body comes first because the hit body is created with it as an argument.
    if (auto b = world.battle().createBody(group, name + "-shadow", "dynamic", -counter)) {
        shadowBody_ = b;
        group->physicsBody = std::make_shared<Steering::PlatformBody>(b);
    }
    hitBody_ = world.battle().createBody(body, name + "-body", "kinematic", -counter, shadowBody_);
    if (hitBody_) body->physicsBody = std::make_shared<Steering::PlatformBody>(hitBody_);
    section = config.section;
    // A pooled gate may have died in its last showing; with `died_` still set, getHit() and die()
    // would return at once.
    died_ = dieAtHoldEnd_ = false;
    Creature::show({config.x, config.y, "idle"});
    stats->reset(std::max(1, config.level));
    readModuleValues();
    states->reset(*this);
    applyBoidVariables(0, 0, shadowWidth, shadowHeight);
    setSize(0.5, 25);
    // Must follow readModuleValues(), which would overwrite these values, and precede the scale
    // and timer lines below, which use them.
    applyData(config.data, std::max(1, config.level));
    group->xScale = group->yScale = scale;
    behaviour = states->initial;
    // Drops fades and removal steps left from the last showing before the new fade-in starts on
    // the same clock.
    removalClock_.cancelAll();
    dispatchClock_.resume(); // a pooled gate was paused when it went back
    group->isVisible = true;
    group->alpha = 0;
    removalClock_.tween(group, {{"alpha", 1}}, 1000);
    startDispatchTimer();
    updateHUD(true);
    if (sprite) sprite->play();
}

// Scales the sprite by `size` and the shadow by twice that, so 0.5 gives 0.5 and 1. The health bar
// is rebuilt because its height depends on the scaled sprite: a height of 200 gives 100, and a
// gate without a sprite uses 40.
void SummonGate::setSize(double size, double width) {
    if (sprite) sprite->xScale = sprite->yScale = size;
    if (shadow) shadow->xScale = shadow->yScale = 2 * size;
    if (hpBar) hpBar->remove();
    const double h = sprite ? sprite->height() * size : 40;
    hpBar = std::make_unique<Component::HPBar>(*this, width, h, false);
}

void SummonGate::updateHUD(bool hide) {
    if (!hpBar) return;
    hpBar->update(*this);
    if (hide || stats->getHP() == 0) hpBar->hide();
}

// Can run more than once in a showing, from the death steps and again from dispose() or remove().
// Empty or already removed bodies are skipped, and the pointers are cleared so that the next
// showing starts without old ones.
void SummonGate::releaseBodies() {
    for (auto* b : {&shadowBody_, &hitBody_})
        if (*b && !(*b)->isRemoved()) platform::physics().removeBody(*b);
    shadowBody_.reset();
    hitBody_.reset();
    group->physicsBody.reset();
    body->physicsBody.reset();
}

// ---- sending -------------------------------------------------------------------------------

void SummonGate::startDispatchTimer() {
    // Cancelling first keeps a single timer pending, however often this is called.
    stopDispatchTimer();
    const auto [a, b] = dispatchInterval;
    const double wait = static_cast<double>(platform::rng().random(a, b));
    dispatchTimer_ = dispatchClock_.after(wait, [this](const platform::TimerEvent&) {
        // The handle is cleared before sending, so isDispatching() is false until the timer is
        // started again. The next start draws a new wait from the interval.
        dispatchTimer_.reset();
        dispatchEnemies();
        if (!died_ && !isOnEvent) startDispatchTimer();
    });
}

void SummonGate::stopDispatchTimer() { dispatchClock_.cancel(dispatchTimer_); }

void SummonGate::dispatchEnemies() {
    if (dispatchEnemy.empty()) return;
    const int living = world.battle().countEnemies({{"section", section.name()}, {"name", dispatchEnemy}});
    const int free = maxNum - living;
    const auto [lo, hi] = dispatchNum;
    const int most = std::min(free, hi);
    // Sends at least `lo` or nothing. With maxNum 5 and 3 living, 2 places are free: {1, 4} sends
    // 1 or 2, but {3, 4} sends none. A section over its cap gives a negative `most` and also stops
    // here, as `lo` is not below 0.
    if (lo > most) return;
    const long n = platform::rng().random(lo, most);
    for (long i = 0; i < n; ++i) {
        // Separate draws for x and y place the enemy within 50 units on either axis, not on a
        // circle: angles of 0 and a quarter turn give the corner (+50, +50).
        const double u1 = platform::rng().random(), u2 = platform::rng().random();
        const double x = getX() + 50 * std::cos(2 * M_PI * u1), y = getY() + 50 * std::sin(2 * M_PI * u2);
        world.battle().spawnEnemy(section.name(), dispatchEnemy, x, y, minLevel, maxLevel);
    }
}

// ---- hits and death ----------------------------------------------------------------------------

bool SummonGate::getHit(double point, const BuffRecord* buff, const HitConfig* given) {
    if (died_) return true;
    const double hpBefore = stats->getHP();
    const bool onSummon = world.battle().isOnSummon();
    // Works on a copy, so the caller's config is left as it was.
    HitConfig config = given ? *given : HitConfig{};
    config.hitState = states->getHitState(*this);
    config.directDie = true;
    if (!stats->unaffected) config.undead = onSummon;
    Creature::getHit(point, buff, &config);
    if (stats->getHP() > 0) return false;
    // Sent once even if more hits land on an empty gate during the hold. A hit of 50 on 30 HP
    // reports an overkill of 20.
    if (!dieAtHoldEnd_) scene.dispatchEvent("addDungeonScore", {{"overkill", point - hpBefore}});
    if (onSummon) {
        // It dies when the summon's hold ends.
        dieAtHoldEnd_ = true;
        return true;
    }
    stats->unaffected = false;
    cancelStateAfterFinish();
    die();
    return true;
}

void SummonGate::die() {
    if (died_) return;
    // Set before anything else, so a second call changes nothing and the timer callback does not
    // start a new wait.
    died_ = true;
    dieAtHoldEnd_ = false;
    behaviour = "die";
    // Also stops a fade-in that is still running, which would otherwise compete with the fade-out
    // on the group's alpha.
    removalClock_.cancelAll();
    stopDispatchTimer();
    if (!isState("die")) setState("die");
    if (hpBar) hpBar->hide();
    if (isDestroyable) {
        double d = 1000;
        if (sheet)
            if (const auto* seq = sheet->getSequence("die")) d = seq->time;
        // With a "die" sequence of 800, the bodies go at 1600, the sprite stops at 2400 and the
        // fade ends at 3400. A gate that is not destroyable skips this and stays in its die state,
        // bodies included, but its kill is still reported below.
        removalClock_.after(2 * d, [this, d](const platform::TimerEvent&) {
            releaseBodies();
            removalClock_.after(d, [this](const platform::TimerEvent&) {
                if (sprite) sprite->pause();
                removalClock_.tween(group, {{"alpha", 0}}, 1000, 0, "linear", [this](platform::DisplayObject*) {
                    scene.dispatchEvent("somethingRemoved", {{"target", id}});
                    willRemoved(true);
                });
            });
        });
    }
    scene.dispatchEvent("taskQuestTrigger", {{"category", "kill"}, {"enemy", name}});
}

// ---- holds, frames, colours -----------------------------------------------------------------------

void SummonGate::setOnEvent(bool flag) {
    Creature::setOnEvent(flag);
    if (flag) {
        if (died_ || isDead()) return;
        stopDispatchTimer();
        behaviour = "waiting";
        return;
    }
    // Tested before the isDead() return below, which could otherwise leave the pending death
    // without its die() call.
    if (dieAtHoldEnd_) {
        die();
        return;
    }
    if (died_ || isDead()) return;
    // Sending starts over with a full new wait; the time already waited before the hold does not
    // count.
    startDispatchTimer();
    behaviour = "idle";
}

void SummonGate::enterFrame(double timeMs) {
    if (!isDead()) {
        platform::FrameEvent e;
        e.time = timeMs;
        states->enterFrame(*this, e);
    }
    Creature::enterFrame(timeMs);
}

void SummonGate::spriteEvent(const platform::SpriteEvent& event) {
    states->spriteEvent(*this, event);
    Creature::spriteEvent(event);
}

void SummonGate::setColorOverlay(double r, double g, double b, double a) {
    states->setColorOverlay(*this, r, g, b, a);
    Creature::setColorOverlay(r, g, b, a);
}

void SummonGate::pause() {
    states->pause();
    dispatchClock_.pause();
    if (hpBar) hpBar->pause();
    Creature::pause();
}

void SummonGate::resume() {
    states->resume();
    dispatchClock_.resume();
    if (hpBar) hpBar->resume();
    Creature::resume();
}

void SummonGate::dispose() {
    // Pauses the dispatch clock too, which is why show() has to resume it.
    pause();
    stopDispatchTimer();
    removalClock_.cancelAll();
    group->alpha = 0;
    group->isVisible = false;
    if (hpBar) hpBar->hide();
    releaseBodies();
    Creature::dispose();
    // Handed back last, when the gate is already hidden and without bodies or a pending timer.
    Instances().dispose(this);
}

void SummonGate::remove() {
    pause();
    dispatchClock_.cancelAll();
    removalClock_.cancelAll();
    dispatchTimer_.reset();
    if (hpBar) hpBar->remove();
    hpBar.reset();
    // Lets a kind take down sprites of its own, such as companions, before Creature::remove()
    // runs.
    if (states) states->remove();
    releaseBodies();
    Creature::remove();
}

} // namespace Script::Game::Creatures
