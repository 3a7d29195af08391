/*
 * Runs a companion from its showing to its parking by joining a state machine, a behaviour object
 * and the base creature. In a frame the machine steps first, then the behaviour, then the
 * creature; sprite events also reach the behaviour before the creature. Sequence names carry a
 * heading that setState adds and getState strips, so other code works with plain state names.
 * Waits, gradual HP and SP gains and fades run on timers and transitions held as members, which
 * pause, resume and remove must all reach. The constructor leaves the ally hidden, and enterFrame
 * does nothing until show has run.
 */
#include "Script/Game/Creatures/Ally.h"

#include <algorithm>
#include <cmath>

#include "platform/Composer.h"
#include "platform/PaintedOver.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Allies/DefaultState.h"
#include "Script/Game/Creatures/Allies/Stats.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"
#include "Text/SkillList.h"

namespace Script::Game::Creatures {

using Component::StatId;
using Steering::Vector;

// Shared by all allies and raised before use: the first pair of bodies gets -201, the next -202.
// The shadow and body of one showing carry the same number.
int Ally::counter_ = 200;

namespace {
// The mirage copies are made stronger or weaker by the hero's mirage skill level.
std::optional<double> mirageMultiplier(Fields::World& world, const std::string& name) {
    // A name that merely contains "mirage" gets the multiplier, while isMirage in the constructor
    // needs the exact name.
    if (name.find("mirage") == std::string::npos) return std::nullopt;
    const auto* row = Text::SkillList::instance().row("mirage");
    if (!row) return std::nullopt;
    // A skill level of 0 is read as level 1, so the lookup does not go below the first level.
    return row->value("mirageMultiplier", std::max(1, world.battle().skillLevel("mirage")));
}
} // namespace

AllyAssets Ally::getData(const std::string& n) {
    return {"Image/Ally/" + n + "/" + n + "-shadow.png", "Image/Ally/" + n + "/sprite.png", "Image.Ally." + n + ".sprite",
            "Image.Ally." + n + ".stats"};
}

// The order matters: the machine is built from the options of the states, initialize wants an ally
// that already has both, and the speeds are read only after the stats were reset. A multiplier
// passed in wins over the one from the mirage skill.
Ally::Ally(const std::string& allyName, Fields::World& w, std::optional<double> multiplier)
    : Creature(w, getData(allyName).shadow, getData(allyName).sprite, getData(allyName).sheet, getData(allyName).stats,
               false,
               std::make_unique<Allies::Stats>(getData(allyName).stats, *this,
                                               multiplier ? multiplier : mirageMultiplier(w, allyName))) {
    name = allyName;
    isMirage = allyName == "mirage";
    setType("ally", "ally");
    allyDescriptor = Allies::AllyDescriptor::load(allyName, *sheet);
    states = Allies::DefaultState::make(allyName);
    fsm = std::make_unique<Machine>(states->options());
    states->initialize(*this);
    stats->reset();
    applyBoidVariables(stats->movementSpeed, stats->maxForce, shadowWidth, shadowHeight);
    // A quarter of the longer shadow side: a shadow of 40 by 24 gives 10.
    radius = std::max(shadowWidth, shadowHeight) / 4;
    // Built straight into the parked state: hidden and still.
    group->isVisible = false;
    if (sprite) sprite->pause();
}

// The transition callbacks hold a plain pointer to this ally. Besides being cancelled here, they
// check a weak reference to alive_, which expires with the ally, and return before touching it.
Ally::~Ally() {
    for (auto* t : {&standbyTimer, &attackTimer, &hpStepTimer, &hpRestTimer, &spStepTimer, &spRestTimer,
                    &deathReportTimer, &lifetimeTimer})
        cancel(*t);
    for (auto* t : {&reviveTransition, &mirageTransition})
        if (*t) platform::transitions().cancel(*t);
}

Allies::Stats& Ally::allyStats() { return static_cast<Allies::Stats&>(*stats); }

// Can be called on an empty handle, and leaves the handle empty in either case, so a plain test of
// the handle tells whether a timer is held.
void Ally::cancel(platform::TimerHandle& t) {
    if (t) platform::timers().cancel(t);
    t.reset();
}

// A one-shot timer. The callbacks given to it first reset their own handle, so that pause, resume
// and cancel do not reach for a timer that has already fired.
template <class Fn>
platform::TimerHandle Ally::after(double ms, Fn fn) {
    return platform::timers().performWithDelay(
        ms, [fn = std::move(fn)](const platform::TimerEvent&) { fn(); }, 1, alive_);
}

// ---- showing and placing ------------------------------------------------------------------

void Ally::show(const AllyShowConfig& config) {
    // The member starts as true, but a shown ally is not ready to strike until a wait from
    // waitToAttack ends or setReadyAttack sets the flag.
    readyAttack = false;
    readyStandby = false;
    // Timers of an earlier showing would still set their flags: cancelled, not forgotten.
    cancel(attackTimer);
    cancel(standbyTimer);
    cancel(lifetimeTimer);
    // Without this a copy shown a second time would never fade, since mirageEnd returns at once
    // when the flag is set.
    mirageEnded = false;
    // A fade still running would go on dimming the new showing and then take it off the field.
    if (mirageTransition) platform::transitions().cancel(mirageTransition);
    mirageTransition.reset();
    heads = HEADING;
    // Without a duration there is no lifetime at all; a negative one counts as 0 and ends the copy
    // as soon as the timer fires.
    if (config.mirageDuration) lifetimeTimer = after(std::max(0.0, *config.mirageDuration), [this] {
        lifetimeTimer.reset();
        mirageEnd();
    });
    spriteListener = createSpriteListener();
    // Bodies are built only when there are none. dispose removes them, so an ally shown again
    // after it gets new ones, while a second show without dispose keeps those it has.
    if (!group->physicsBody) {
        ++counter_;
        auto shadow = world.battle().createBody(group, name + "-ally-shadow", "dynamic", -counter_);
        if (shadow) group->physicsBody = std::make_shared<Steering::PlatformBody>(shadow);
        if (auto b = world.battle().createBody(body, name + "-ally-body", "kinematic", -counter_, shadow))
            body->physicsBody = std::make_shared<Steering::PlatformBody>(b);
    }
    shown = true;
    shownWith = {{"x", config.x}, {"y", config.y}, {"level", config.level}};
    if (config.mirageDuration) shownWith["mirageDuration"] = *config.mirageDuration;
    // A mirage that ended was faded to 0 and would stay invisible when shown again.
    if (group) group->alpha = 1;
    reset(config.x, config.y, config.level, config.isHeadingLeft);
    // The hero's skill hands its copies his own values.
    if (config.stats.is_object()) {
        // Runs after reset, so the values handed over are set on top of the level's own stats.
        // Keys that name no stat and values that are not numbers are skipped.
        for (auto& [k, v] : config.stats.items())
            if (auto id = Component::statIdOf(k); id && v.is_number()) stats->extendedStats[*id] = v.get<double>();
        // reset filled HP and SP to the maximum of that moment, which the new extended values may
        // have moved, so both are set again to the present maximum.
        stats->variableStats[StatId::HP] = stats->getFullHP();
        stats->variableStats[StatId::SP] = stats->getFullSP();
        updateHUD();
    }
}

// Places the ally up to 5 units from the given point on each axis, then makes it alive, idle and
// full. The ray runs from the given point to the shifted one, so a wall between them cuts the
// shift short.
void Ally::reset(double px, double py, int level, std::optional<bool> isHeadingLeft) {
    double x = px + static_cast<double>(platform::rng().random(-5, 5));
    double y = py + static_cast<double>(platform::rng().random(-5, 5));
    // Never placed inside a wall: the first static body on the way stops it.
    for (auto& hit : platform::physics().rayCast(px, py, x, y))
        if (hit.body && hit.body->kind() == platform::BodyKind::Static) {
            x = hit.position.x;
            y = hit.position.y;
            break;
        }
    setPosition(x, y);
    // Copies skip the level and get their strength from the multiplier and the values handed to
    // show. For the others a level below 1 counts as 1.
    if (!isMirage) allyStats().gainLevel(std::max(1, level));
    allyStats().resetSpRegen();
    allyStats().resetHpRegen();
    velocity = Vector::ZERO();
    // The machine takes up idle only at its next step; the call after it shows the idle sprite
    // now.
    fsm->changeAtNextFrame("idle");
    Creature::show({x, y, "idle"});
    if (isHeadingLeft) *isHeadingLeft ? headingLeft() : headingRight();
    // Comes after gainLevel, so that the amount is the full HP of the new level and not of the old
    // one.
    stats->gain(StatId::HP, {stats->getFullHP(), 0});
    stats->gain(StatId::SP, {stats->getFullSP(), 0});
    dead = false;
    deathSection.reset();
    if (sprite) {
        sprite->isVisible = true;
        sprite->play();
    }
    if (shadow) shadow->alpha = 0.8;
    updateHUD();
}

// Parks the ally for a later show: timers are paused, not cancelled, and the states are kept.
// Clearing shown also stops an enterFrame that is under way when its machine step led here.
void Ally::dispose() {
    pause();
    group->isVisible = false;
    shown = false;
    for (auto* b : {&group, &body})
        if ((*b)->physicsBody) {
            (*b)->physicsBody->removeBody();
            (*b)->physicsBody.reset();
        }
    Creature::dispose();
}

// The lasting counterpart of dispose: handles are cancelled and emptied, regeneration stops and
// the behaviour lets go of what it holds.
void Ally::remove() {
    pause();
    for (auto* t : {&standbyTimer, &attackTimer, &hpStepTimer, &hpRestTimer, &spStepTimer, &spRestTimer,
                    &deathReportTimer, &lifetimeTimer})
        cancel(*t);
    for (auto* t : {&reviveTransition, &mirageTransition}) {
        if (*t) platform::transitions().cancel(*t);
        t->reset();
    }
    allyStats().stopRegen();
    if (states) states->remove();
    deathSection.reset();
    Creature::remove();
}

// The handle lists here and in resume must stay the same. A timer missing here would fire during
// the pause, and one missing in resume would never wake. The sprite listener is dropped so that no
// sprite event gets through, and resume makes a new one.
void Ally::pause() {
    if (states) states->pause();
    stats->pause();
    for (auto* t : {&attackTimer, &standbyTimer, &hpStepTimer, &hpRestTimer, &spStepTimer, &spRestTimer,
                    &deathReportTimer, &lifetimeTimer})
        if (*t) platform::timers().pause(*t);
    for (auto* t : {&reviveTransition, &mirageTransition})
        if (*t) platform::transitions().pause(*t);
    spriteListener = nullptr;
    Creature::pause();
}

void Ally::resume() {
    stats->resume();
    for (auto* t : {&attackTimer, &standbyTimer, &hpStepTimer, &hpRestTimer, &spStepTimer, &spRestTimer,
                    &deathReportTimer, &lifetimeTimer})
        if (*t) platform::timers().resume(*t);
    for (auto* t : {&reviveTransition, &mirageTransition})
        if (*t) platform::transitions().resume(*t);
    spriteListener = createSpriteListener();
    Creature::resume();
    // After the sprite played on: a behaviour may hold it again.
    if (states) states->resume();
}

// ---- stats and HUD ---------------------------------------------------------------------------

void Ally::updateHUD() { scene.dispatchEvent("updateAllyHUD", {{"object", id}}); }

// The pointers lead to this ally's own members, so writing through a Fill changes the ally itself.
// It lets one piece of code serve both HP and SP.
Ally::Fill Ally::fillOf(bool hp) {
    if (hp) return {&hpStepTimer, &hpRestTimer, &remainingHp, StatId::HP, StatId::FullHP};
    return {&spStepTimer, &spRestTimer, &remainingSp, StatId::SP, StatId::FullSP};
}

// Leaves the remaining amount as it is, because updateStats adds it to the next gain.
void Ally::cancelFill(bool hp) {
    auto f = fillOf(hp);
    cancel(*f.step);
    cancel(*f.rest);
}

// Splits a gain into about a hundredth of the maximum every 10 ms, plus a rest. With a maximum of
// 250 and an amount of 60 the step is 2.5, so the count is 24; the step is cut to 2, which gives
// 48, and the rest of 12 follows after 240 ms. A maximum of 100 or less uses steps of 2.
void Ally::startFill(bool hp, double amount) {
    auto f = fillOf(hp);
    const double full = stats->get(f.full);
    double step = full > 100 ? full / 100 : 2;
    const double count = std::floor(amount / step);
    step = std::floor(step);
    // Worked out with the rounded step, so what rounding took from the steps is paid here and the
    // sum is exactly the amount.
    const double rest = amount - step * count;
    const StatId stat = f.stat;
    double* remaining = f.remaining;
    // A gain smaller than one step has a count of 0: no step timer is made and the rest timer
    // delivers it all after 0 ms.
    if (count > 0)
        *f.step = platform::timers().performWithDelay(
            10,
            [this, stat, step, remaining](const platform::TimerEvent&) {
                stats->gain(stat, {step, 0});
                *remaining -= step;
                updateHUD();
            },
            static_cast<int>(count), alive_);
    // The callback outlives the local Fill, so it copies the pointer to the member handle instead
    // of referring to f.
    platform::TimerHandle* restTimer = f.rest;
    *f.rest = after(10 * count, [this, stat, rest, remaining, restTimer] {
        restTimer->reset();
        stats->gain(stat, {rest, 0});
        *remaining -= rest;
        updateHUD();
    });
}

// Turns an "add" on hp or sp into a gradual fill and leaves the other changes to the creature.
// Categories other than "var" pass through untouched.
void Ally::updateStats(const nlohmann::json& data) {
    if (data.value("category", std::string()) != "var") {
        Creature::updateStats(data);
        return;
    }
    nlohmann::json value = data.contains("value") && data["value"].is_object() ? data["value"] : nlohmann::json::object();
    bool withoutGain = false;
    bool emptyHp = false, emptySp = false;
    for (const bool hp : {true, false}) {
        const char* key = hp ? "hp" : "sp";
        if (!value.contains(key)) continue;
        const auto& change = value[key];
        double add = change.is_object() && change.contains("add") && change["add"].is_number() ? change["add"].get<double>() : 0;
        const bool hasMul = change.is_object() && change.contains("mul");
        auto f = fillOf(hp);
        if (add != 0) {
            // A new gain takes over what a running fill still owed: with 30 outstanding, an add of
            // 50 starts one fill of 80. Two fills side by side would share one pair of handles and
            // lose track of the first.
            if (*f.remaining > 0) {
                cancelFill(hp);
                add += *f.remaining;
            }
            const double full = stats->get(f.full), now = stats->get(f.stat);
            // Cut to the room left: at 180 of 200 an add of 50 becomes 20, and at 200 it becomes 0
            // and no fill starts.
            if (now + add > full) add = full - now;
            *f.remaining = add;
            // Taken out of the data so that the creature does not apply the same gain a second
            // time at once.
            value.erase(key);
            if (add <= 0) {
                withoutGain = true;
                (hp ? emptyHp : emptySp) = true;
            } else {
                startFill(hp, add);
            }
        } else if (hasMul) {
            (hp ? emptyHp : emptySp) = true;
        }
    }
    if (!withoutGain) {
        nlohmann::json rest = data;
        rest["value"] = value;
        Creature::updateStats(rest);
    }
    if (emptyHp) scene.dispatchEvent("updateAllyHUDBackground", {{"object", id}, {"emptyBackgroundHp", true}});
    if (emptySp) scene.dispatchEvent("updateAllyHUDBackground", {{"object", id}, {"emptyBackgroundSp", true}});
}

// ---- states ---------------------------------------------------------------------------------------

bool Ally::setState(const std::string& state, const StateConfig& config) {
    // "walk" becomes "walk-left"; callers pass names without a heading, or it would be added
    // twice.
    return Creature::setState(state + "-" + heads, config);
}

bool Ally::isState(std::string_view state) const { return sprite && isHeadedSequence(sprite->sequence(), state, heads); }

// Cuts at the last hyphen only, so "draw-weapon-left" gives "draw-weapon". A name without a hyphen
// comes back whole.
std::string Ally::getState() const {
    const std::string seq = Creature::getState();
    const auto at = seq.rfind('-');
    return at == std::string::npos ? seq : seq.substr(0, at);
}

std::string Ally::heading(std::optional<double> vx, std::optional<double> vy) {
    // One heading covers every angle from 0 to 180 degrees.
    if (vx && vy) heads = HEADING;
    return heads;
}

// A heading other than HEADING is not taken over, yet the present state is set again in either
// case.
void Ally::setHeading(const std::string& h) {
    if (h == HEADING) heads = h;
    const std::string now = getState();
    if (!now.empty()) setState(now);
}

// Turning is limited to these two states, so an attack or a fall keeps its sequence.
void Ally::setMoveHeading() {
    if (isState("idle") || isState("walk")) Creature::setMoveHeading();
}

void Ally::play(const std::string& state, const std::string& after, std::function<void()> sentinel) {
    setState(state);
    // Plain state names: the creature's follow-up asks isState and setState, which add the heading.
    setStateAfterFinish(state, after, std::move(sentinel));
}

// The machine enters "drawing" in both cases; an ally whose sheet has no drawing sequence shows
// idle meanwhile.
void Ally::drawWeapon() {
    if (isDead()) return;
    fsm->changeAtNextFrame("drawing");
    if (sheet->hasSequence("draw-weapon-left")) play("draw-weapon");
    else setState("idle");
}

bool Ally::isAttack() const { return allyDescriptor->isAttack(getState()); }
bool Ally::isAfterAttack() const { return allyDescriptor->isAfterAttack(getState()); }
bool Ally::isSkill() const { return allyDescriptor->isSkill(getState()); }
void Ally::setEnableCombo(bool isCombo) {
    if (states) states->enableCombo = isCombo;
}

// Ready after 5 to 10 seconds. A new call starts the wait over.
void Ally::waitToStandby() {
    readyStandby = false;
    cancel(standbyTimer);
    standbyTimer = after(static_cast<double>(platform::rng().random(5000, 10000)), [this] {
        standbyTimer.reset();
        readyStandby = true;
    });
}

// Starts a random wait between the "min" and "max" of attackSpeed, dropping any wait in progress.
// The ally is not ready until it ends.
void Ally::waitToAttack() {
    readyAttack = false;
    cancel(attackTimer);
    const auto& speed = stats->other("attackSpeed");
    // A day at most: an escort's wait of more than a day never ends in play anyway.
    constexpr double kLongest = 24.0 * 3600 * 1000;
    auto bound = [&](const char* key, double fallback) {
        if (!speed.is_object() || !speed.contains(key) || !speed[key].is_number()) return fallback;
        return std::clamp(speed[key].get<double>(), 0.0, kLongest);
    };
    // The maximum falls back to the minimum: with only a "min" of 800 the wait is exactly 800 ms,
    // and with neither it is 200. Bounds given in reverse are swapped, so the random range is
    // never upside down.
    double lo = bound("min", 200), hi = bound("max", lo);
    if (hi < lo) std::swap(lo, hi);
    const long ms = platform::rng().random(static_cast<long>(lo), static_cast<long>(hi));
    attackTimer = after(static_cast<double>(ms), [this] {
        attackTimer.reset();
        readyAttack = true;
    });
}

void Ally::changeAtNextFrame(const std::string& state) {
    if (fsm) fsm->changeAtNextFrame(state);
}

// ---- combat ---------------------------------------------------------------------------------------

bool Ally::getHit(double point, const BuffRecord* buff, const HitConfig* config) {
    const bool died = Creature::getHit(point, buff, config);
    // The dead flag lets the fall start only once; further blows on a fallen ally neither replay
    // it nor delay its report. A blow it survives restarts the attack wait and so puts off its
    // next strike.
    if (died && !dead) {
        dead = true;
        // The report waits until the falling sequence has played out, or one second if the sheet
        // has none.
        const auto* die = sheet->getSequence("die-left");
        const double delay = die ? die->time : 1000;
        cancel(deathReportTimer);
        deathReportTimer = after(delay, [this] { reportDeath(); });
        fsm->changeAtNextFrame("die");
        setState("die");
        // Remembered so that revive can tell whether the hero has since moved to another section.
        deathSection = world.battle().section();
    } else if (!died) {
        waitToAttack();
    }
    return died;
}

void Ally::reportDeath() {
    deathReportTimer.reset();
    scene.dispatchEvent("checkDungeonProgress", {{"partyIsDead", name}});
    if (isMirage) mirageEnd();
}

void Ally::hitInfo(double point, bool isCritical) { showHitPoint(isCritical ? "critical-hitted" : "hitted", point); }

// Returns true once the revival has begun; the ally stays dead until frame 10 of the effect,
// handled in reviveFrame.
bool Ally::revive() {
    if (!isDead()) return false;
    // If the battle has moved on, the place of the fall is in another section, so the ally is put
    // on a free place near the hero and kept hidden until the effect brings it up.
    if (deathSection && *deathSection != world.battle().section()) {
        if (auto* p = world.player()) {
            const auto offset = states->findFreePosition(*this, p);
            setPosition(p->getX() + offset.x, p->getY() + offset.y);
        }
        if (sprite) sprite->isVisible = false;
        if (shadow) shadow->isVisible = false;
        deathSection.reset();
    }
    Component::EffectConfig e;
    const double sx = sprite ? sprite->x : 0, sy = sprite ? sprite->y : 0;
    e.x = sx + allyDescriptor->reviveEffectPosition.x;
    e.y = sy + allyDescriptor->reviveEffectPosition.y;
    e.sequence = "revive";
    // The effect may send events after the ally is gone, hence the weak reference.
    e.listener = [this, life = std::weak_ptr<int>(alive_)](const platform::SpriteEvent& ev) {
        if (life.lock()) reviveFrame(ev);
    };
    reviveEffect = displayEffect("revive", e);
    // holdOn ignores the dead, so this sets only the creature's own flag and leaves the machine
    // alone. The release at the end of the effect sets the machine to idle if the ally is alive by
    // then.
    setOnEvent(true);
    // A revival begun before the fall was reported keeps the dungeon from hearing of a death.
    cancel(deathReportTimer);
    return true;
}

// Follows the effect's frames: at 4 the fallen body is hidden, at 10 the ally comes back to life
// and into view, at 13 the effect grows and fades out.
void Ally::reviveFrame(const platform::SpriteEvent& e) {
    if (e.sequence != "revive") return;
    if (e.frame == 4) {
        if (sprite) sprite->isVisible = false;
        if (shadow) shadow->isVisible = false;
    } else if (e.frame == 10 && e.phase != "ended") {
        updateStats({{"category", "var"}, {"value", {{"hp", {{"add", stats->getFullHP()}}}}}});
        updateStats({{"category", "var"}, {"value", {{"sp", {{"add", stats->getFullSP()}}}}}});
        // Cleared by hand, because the two gains above only start timers and HP has not risen yet.
        dead = false;
        updateHUD();
        heads = HEADING;
        // One who carries no weapon (goltas) stands up straight into his idle.
        setState(sheet->hasSequence("draw-weapon-left") ? "draw-weapon" : "idle");
        if (sprite) sprite->isVisible = true;
        if (shadow) shadow->isVisible = true;
    } else if (e.frame == 13 && !reviveTransition && reviveEffect && reviveEffect->group) {
        // The stored transition guards this branch, so a repeated event for frame 13 does not
        // start a second fade. It is reset on completion, which frees it for the next revival.
        platform::TransitionParams p;
        p.to = {{"xScale", 1.5}, {"yScale", 1.5}, {"alpha", 0}};
        p.time = 500;
        // The callback keeps its own share of the effect, so it still exists when the fade ends
        // and can be removed.
        auto effect = reviveEffect;
        p.onComplete = [this, effect, life = std::weak_ptr<int>(alive_)](platform::DisplayObject*) {
            if (!life.lock()) return;
            reviveTransition.reset();
            setOnEvent(false);
            removeEffect(*effect);
            reviveEffect.reset();
        };
        reviveTransition = platform::transitions().to(reviveEffect->group, p);
    }
}

// ---- moving ---------------------------------------------------------------------------------------------

bool Ally::walk() {
    // Returns false when there is nowhere to steer, after stopping the ally.
    const Vector steer = moveToTarget();
    if (steer.equals(Vector::ZERO())) {
        stopMove();
        return false;
    }
    // Avoidance replaces the pull towards the target instead of being added to it, so the two
    // cannot cancel out in front of an obstacle.
    const Vector avoid = token ? avoidObstacles(token->findObstacles(position, maxSpeed)) : Vector::ZERO();
    force.add(avoid.equals(Vector::ZERO()) ? steer : avoid);
    heading(velocity.x, velocity.y);
    if (!isState("walk")) setState("walk");
    return true;
}

void Ally::walkOnEvent(double tx, double ty, std::function<void()> arrived, std::optional<double> speed,
                       const std::string& state) {
    heading(tx - getX(), ty - getY());
    Creature::walkOnEvent(tx, ty, std::move(arrived), speed, state);
}

// ---- frame, sprite, colour ------------------------------------------------------------------------

void Ally::enterFrame(double timeMs) {
    if (!shown) return;
    platform::FrameEvent e;
    e.time = timeMs;
    fsm->enterFrame(this, e);
    if (!shown) return; // the step may have taken it off the field
    states->enterFrame(*this, e);
    world.hud().trailAllyBar(id);
    Creature::enterFrame(timeMs);
}

void Ally::spriteEvent(const platform::SpriteEvent& event) {
    states->spriteEvent(*this, event);
    Creature::spriteEvent(event);
}

void Ally::setColorOverlay(double r, double g, double b, double a) {
    states->setColorOverlay(*this, r, g, b, a);
    Creature::setColorOverlay(r, g, b, a);
}

void Ally::setColorModifierOf(const std::shared_ptr<Component::ColorModifier>& modifier) {
    if (!modifier) return;
    states->setColorOverlay(*this, modifier->rgba.r, modifier->rgba.g, modifier->rgba.b, modifier->rgba.a);
    Creature::setColorModifier(modifier);
}

// ---- holds and life ----------------------------------------------------------------------------------

void Ally::holdOn(bool on) {
    // Without this check the fallen sprite would be switched to idle and appear to stand.
    if (isDead()) return;
    fsm->changeAtNextFrame(on ? "waiting" : "idle");
    setState("idle");
}

void Ally::setOnEvent(bool flag) {
    Creature::setOnEvent(flag);
    holdOn(flag);
}

void Ally::setOnSummon(bool flag) {
    Creature::setOnSummon(flag);
    holdOn(flag);
}

void Ally::mirageEnd() {
    // Once: the lifetime and the death report may both end a copy.
    if (mirageEnded) return;
    // Set when the fade starts, not when it ends, so a second call during the fade does nothing.
    mirageEnded = true;
    platform::TransitionParams p;
    p.to = {{"alpha", 0}};
    p.time = MIRAGE_FADE;
    p.onComplete = [this, life = std::weak_ptr<int>(alive_)](platform::DisplayObject*) {
        if (!life.lock()) return;
        mirageTransition.reset();
        // A copy that fell before its time still has this timer running.
        cancel(lifetimeTimer);
        // Marked dead and taken off the field only after the fade, so it stays on the field while
        // it dims. With no callback set it simply remains there, invisible.
        dead = true;
        if (removeFromField) removeFromField(*this);
    };
    mirageTransition = platform::transitions().to(group, p);
}

// A snapshot of the ally as JSON. "state" is the machine's state and "sprite" the full sequence
// name with its heading, so the two can differ. The states add their own entries last.
nlohmann::json Ally::probe() const {
    nlohmann::json j{{"id", id},
                     {"kind", name},
                     {"level", stats->getBase(StatId::Level)},
                     {"hp", stats->getHP()},
                     {"drawn", platform::hangsIn(sprite.get(), platform::composer().stage())},
                     {"fullhp", stats->getFullHP()},
                     {"sp", stats->getSP()},
                     {"fullsp", stats->getFullSP()},
                     {"state", fsm ? fsm->current() : ""},
                     {"sprite", Creature::getState()},
                     {"frame", sprite ? sprite->frameIndex() : 0},
                     {"unaffected", stats->unaffected},
                     {"x", getX()},
                     {"y", getY()},
                     {"dead", dead},
                     {"isMirage", isMirage},
                     {"readyAttack", readyAttack},
                     {"currentAttack", states ? states->currentAttack : 0},
                     {"remainingHp", remainingHp},
                     {"remainingSp", remainingSp}};
    // Without a target the entry is an explicit null, so the key is present in either case.
    j["target"] = selectedTarget ? nlohmann::json{{"id", selectedTarget->id}, {"name", selectedTarget->name}}
                                 : nlohmann::json(nullptr);
    j["statuses"] = status ? status->activeNames() : std::vector<std::string>{};
    if (states) states->probe(j);
    return j;
}

} // namespace Script::Game::Creatures
