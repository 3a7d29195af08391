/*
 * Carries a pooled enemy from its showing through movement, attacks and hits to a death in timed
 * steps. A showing rebuilds the bodies, stats and health bar and clears what the last one left.
 * While shown, a frame goes first to the status, then to the behaviour object and the state
 * machine unless the status took it, and last to the steering that moves the body. A fatal hit
 * leads to die, which chains steps A to D through one timer and a closing fade. Dispose hands the
 * enemy back to the pool for reuse, while remove takes it apart.
 */
#include "Script/Game/Creatures/Enemy.h"

#include "Script/Game/Creatures/Enemies/StatNumber.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <typeindex>

#include "platform/JsonBuild.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "Script/Boid/Obstacle.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"
#include "Script/Game/Creatures/Component/HPBar.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Component/StatusList/Hexed.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/ReleaseBodies.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"
#include "Script/Tools/KeptRecord.h"
#include "Text/EnemyList.h"

namespace Script::Game::Creatures {

using Steering::Vector;
using Component::ColorModifier;

// Raised once per showing; its negative is passed to both bodies of that enemy, which ties the
// pair to one number.
int Enemy::counter = Enemy::COUNTER_START;

namespace {
constexpr const char* DIE_MODIFIER = "enemy-die";

std::string drawnKind(const std::string& name) { return name == "final-boss-clone" ? "final-boss" : name; }

// One pair of lists for every enemy's avoidance, each read before the next enemy
// fills it: they keep the room of the largest crowd met, so a frame allocates nothing.
std::vector<Steering::Obstacle*> obstaclesNear;
std::vector<Steering::Boid*> neighboursNear;

// These kinds are drawn at scale 1 instead of the dungeon's normal size.
bool keepsNormalSize(const std::string& name) {
    return name == "great-sandman" || name == "golem" || name == "armadillo";
}

// A missing min takes the fallback, and a missing max takes min, which gives a fixed time: an
// empty range with fallback 2000 yields exactly 2000. Bounds given the wrong way round, such as
// 3000 to 1000, are swapped before the roll.
long rangeRoll(const nlohmann::json& range, double fallback) {
    using Enemies::statNumber;
    // Milliseconds: a range read from data is kept to what a timer can hold.
    constexpr double kLongest = 24.0 * 3600 * 1000;
    double lo = std::clamp(statNumber(range, "min", fallback), 0.0, kLongest);
    double hi = std::clamp(statNumber(range, "max", lo), 0.0, kLongest);
    if (hi < lo) std::swap(lo, hi);
    return platform::rng().random(static_cast<long>(lo), static_cast<long>(hi));
}
} // namespace

// ---- class-wide -------------------------------------------------------------------

Pool<Enemy>& Enemy::Instances() {
    // Allocated once and not freed, so the pool is still there while other static objects are
    // being destroyed at exit.
    static auto* pool = new Pool<Enemy>;
    return *pool;
}

// Read on first use and kept, so later changes to the settings do not reach enemies in the same
// run.
const Setting::BattleSettingValues& Enemy::settings() {
    static const Setting::BattleSettingValues values = Setting::BattleSetting::values();
    return values;
}

// The clone borrows the final boss's pictures and sprite sheet, but the stats path uses the
// undrawn name, so it keeps stats of its own.
EnemyAssets Enemy::getData(const std::string& name) {
    const std::string n = drawnKind(name);
    return {"Image.Enemy." + name + ".stats", "Image/Enemy/" + n + "/" + n + "-shadow.png",
            "Image/Enemy/" + n + "/sprite.png", "Image.Enemy." + n + ".sprite"};
}

Enemy* Enemy::get(const std::string& name, Fields::World& world) { return Instances().get(name, world); }

void Enemy::removeAll() {
    Instances().removeAll();
    // Numbers may start over here because the pool has just been emptied.
    counter = COUNTER_START;
}

// ---- construction -----------------------------------------------------------------

Enemy::Enemy(const std::string& kind, Fields::World& w)
    : Creature(w, getData(kind).shadow, getData(kind).sprite, getData(kind).sheet, getData(kind).stats) {
    name = kind;
    setType("enemy");
    const auto* row = Text::EnemyList::instance().row(kind);
    // A kind without a row in the list counts as neither resizeable nor a boss.
    resizeable = row && row->resizeable;
    bossKind_ = row && row->isBoss;
    bossSize = settings().dungeonBossSize;
    normalSize = keepsNormalSize(kind) ? 1 : settings().dungeonNormalSize;
    loadStates(kind);
    // Built straight into the pool: hidden and still.
    group->alpha = 0;
    group->isVisible = false;
    if (sprite) sprite->pause();
}

Enemy::~Enemy() {
    for (auto* t : {&waitMoveTimer, &waitAttackTimer, &timerTurn, &timer}) cancel(*t);
    if (transition) platform::transitions().cancel(transition);
}

void Enemy::loadStates(const std::string& kind) {
    states = Enemies::DefaultState::make(kind);
    // One copy of the machine's tables for each behaviour class: a crowd reads
    // the same rows, frames and conditions, and each enemy keeps only its state.
    static auto& tables = *new std::map<std::type_index, std::shared_ptr<const Machine::Shared>>;
    // typeid on a reference to a polymorphic object gives its real class, so each behaviour class
    // gets its own entry in the table.
    const Enemies::DefaultState& behaviour = *states;
    auto& shared = tables[std::type_index(typeid(behaviour))];
    // The first enemy of a class passes an empty pointer here; the tables its machine then holds
    // are stored below through the reference into the map, and later enemies of that class are
    // handed them.
    fsm = std::make_unique<Machine>(states->options(), shared);
    if (!shared) shared = fsm->shared();
}

void Enemy::cancel(platform::TimerHandle& t) {
    if (t) platform::timers().cancel(t);
    // The handle is emptied too, because code such as getHit reads an empty handle as "no wait is
    // running".
    t.reset();
}

template <class Fn>
platform::TimerHandle Enemy::after(double ms, Fn fn) {
    // Owned by this enemy: a timer left over from a destroyed enemy never fires.
    return platform::timers().performWithDelay(
        ms, [fn = std::move(fn)](const platform::TimerEvent&) { fn(); }, 1, alive_);
}

// ---- showing ---------------------------------------------------------------------------

void Enemy::show(const EnemyShowConfig& config) {
    // Raised before the bodies are made, so both get the new number.
    ++counter;
    setPosition(config.x, config.y);
    if (auto b = world.battle().createBody(group, name + "-shadow", "dynamic", -counter)) {
        // Heard by nobody but a kind that listens (it is heard once it does): the crowd's
        // shadows and hit bodies make no sensor pairs among themselves.
        b->setQuiet();
        shadowBody = b;
        group->physicsBody = std::make_shared<Steering::PlatformBody>(b);
    }
    // Takes the shadow body as its last argument, so the shadow has to be made first.
    hitBody = world.battle().createBody(body, name + "-body", "kinematic", -counter, shadowBody);
    if (hitBody) body->physicsBody = std::make_shared<Steering::PlatformBody>(hitBody);
    section = config.section;
    stolenItems.clear();
    isDungeonBoss = config.isDungeonBoss;
    // The enemy is reused from the pool: without this, die would return at once in the second
    // showing.
    dying_ = false;
    deathStep.clear();
    shown_ = true;
    isPause = false;
    Creature::show({config.x, config.y, states->initial});
    approaching = false;
    level = std::max(1, config.level);
    // Has to come before the sight boxes, the steering values and the boss's bonus health, which
    // are read from or written over these stats.
    stats->reset(level);
    // The sight and reach boxes are read every frame: once per showing here.
    for (auto [box, key] : {std::pair{&sightBox, "maxRadius"}, std::pair{&reachBox, "minRadius"}}) {
        const auto& r = stats->other(key);
        *box = {Enemies::statNumber(r, "x", 0), Enemies::statNumber(r, "y", 0)};
    }
    states->reset(*this);
    applyBoidVariables(stats->movementSpeed, stats->maxForce, shadowWidth, shadowHeight);
    // A shadow of 80 by 40 gives a radius of 20, and avoidance then looks for neighbours within
    // 60.
    radius = std::max(shadowWidth, shadowHeight) / 4;
    const auto& s = settings();
    if (isDungeonBoss) {
        // A boss that cannot be resized keeps its normal size and gets the other boss bar width.
        setSize(resizeable ? bossSize : normalSize, resizeable ? s.minibossHPWidth : s.bossHPWidth);
        // The bonus multiplies the full health, and both the maximum and the current value are
        // set: 1000 with a bonus of 2 starts at 2000 of 2000. Setting one alone would show a bar
        // that is not full.
        const double full = stats->getFullHP() * s.bonusBossHP;
        stats->extendedStats[Component::StatId::FullHP] = full;
        stats->variableStats[Component::StatId::HP] = full;
    } else {
        setSize(normalSize, s.normalHPWidth);
    }
    fsm->changeAtNextFrame(states->initial);
    // A fade left from the last showing would go on changing the same alpha as the new one.
    if (transition) platform::transitions().cancel(transition);
    group->alpha = 0;
    platform::TransitionParams fade;
    fade.to = {{"alpha", 1}};
    fade.time = 1000;
    transition = platform::transitions().to(group, fade);
    updateHUD(true);
    readyAttack = true;
    readyMove = true;
    removeColorModifier(DIE_MODIFIER);
    // Other enemies drop the history, so none is carried over from a showing as a boss.
    if (isDungeonBoss && name != "ayn-arrow") initializeDamageHistory();
    else damageHistory.reset();
    if (sprite) sprite->play();
}

// The bar takes its width and height when it is built, so a change of size replaces it. The shadow
// is drawn at one and a half times the size: 0.8 gives 1.2. An enemy without a sprite counts as 40
// high.
void Enemy::setSize(double size, double barWidth) {
    if (sprite) sprite->xScale = sprite->yScale = size;
    if (shadow) shadow->xScale = shadow->yScale = 1.5 * size;
    if (hpBar) hpBar->remove();
    const double h = sprite ? sprite->height() * size : 40;
    hpBar = std::make_unique<Component::HPBar>(*this, barWidth, h, isDungeonBoss);
}

void Enemy::updateHUD(bool hide) {
    if (!hpBar) return;
    hpBar->update(*this);
    // A boss (a dungeon's, or a kind the table calls one, fought where the story sets it) shows
    // its bar for as long as it can be fought, and says when no blow can reach it.
    if ((isDungeonBoss || bossKind_) && stats->getHP() > 0) {
        hpBar->pin();
        const auto& box = sheet ? sheet->hitBoundary : std::nullopt;
        hpBar->setGuarded(!box || box->isEmpty());
        return;
    }
    // A boss with no health left also gets here, so its pinned bar goes away at death.
    if (hide || stats->getHP() == 0) hpBar->hide();
}

void Enemy::immediateAppear() {
    if (!transition) return;
    platform::transitions().cancel(transition);
    transition.reset();
    group->alpha = 1;
}

void Enemy::releaseBodies() { Creatures::releaseBodies(*this, shadowBody, hitBody); }

// Puts the enemy away for reuse: the behaviour object, its sprites and the bar stay, while the
// physics bodies are given up. Clearing shown_ makes enterFrame skip it while it waits in the
// pool.
void Enemy::dispose() {
    pause("dispose");
    group->alpha = 0;
    group->isVisible = false;
    if (hpBar) hpBar->hide();
    releaseBodies();
    shown_ = false;
    Creature::dispose();
    Instances().dispose(this);
}

void Enemy::remove() {
    pause("dispose");
    for (auto* t : {&waitMoveTimer, &waitAttackTimer, &timer, &timerTurn}) cancel(*t);
    if (transition) platform::transitions().cancel(transition);
    transition.reset();
    if (hpBar) hpBar->remove();
    hpBar.reset();
    // Lets the behaviour free its own sprites, as those of the swarm and the toad do, before the
    // base class takes the enemy apart.
    if (states) states->remove();
    releaseBodies();
    Creature::remove();
}

// ---- pause ------------------------------------------------------------------------------

void Enemy::pause(const std::string& callerID) {
    // Set before the behaviour is told, so callbacks that read the flag, such as the toad's croak,
    // already see the pause. Timers are held rather than cancelled, and resume lets them run on.
    isPause = true;
    if (states) states->pause(callerID);
    for (auto* t : {&waitMoveTimer, &waitAttackTimer, &timer, &timerTurn})
        if (*t) platform::timers().pause(*t);
    if (transition) platform::transitions().pause(transition);
    if (hpBar) hpBar->pause();
    Creature::pause();
}

void Enemy::resume() {
    isPause = false;
    if (states) states->resume();
    for (auto* t : {&waitMoveTimer, &waitAttackTimer, &timer, &timerTurn})
        if (*t) platform::timers().resume(*t);
    if (transition) platform::transitions().resume(transition);
    if (hpBar) hpBar->resume();
    Creature::resume();
}

// ---- per frame ----------------------------------------------------------------------------

void Enemy::enterFrame(double timeMs) {
    platform::FrameEvent e;
    e.time = timeMs;
    enterFrame(e);
}

void Enemy::enterFrame(const platform::FrameEvent& event) {
    if (!shown_) return;
    // A status that handles the frame replaces the behaviour and the machine for that frame.
    // Steering, the arrival check and the projectiles below still run, also for a dead enemy.
    const bool handled = status && status->enterFrame(*this, event.time);
    if (!handled && !isDead()) {
        states->enterFrame(*this, event);
        fsm->enterFrame(this, event);
    }
    Steering::Boid::enterFrame(event.time);
    arrivalCheck();
    followBodyImage();
    // The keys are copied first because a collision handler may take projectiles out of the map
    // during the loop. The count then skips those removed by an earlier event.
    std::vector<platform::DisplayObject*> keys;
    for (auto& [k, p] : projectiles) keys.push_back(k);
    for (auto* k : keys)
        if (projectiles.count(k))
            scene.dispatchEvent("checkProjectileCollision",
                                {{"source", id}, {"projectile", reinterpret_cast<uintptr_t>(k)}});
}

// ---- facing -------------------------------------------------------------------------------

void Enemy::setMoveHeading() {
    // In idle and walk the enemy faces its target rather than its direction of movement.
    // headingLeft goes with a larger x here, just as in walkAway, so the two have to be changed
    // together.
    if ((isState(platform::names::idle) || isState(platform::names::walk)) && selectedTarget) {
        if (selectedTarget->getX() > getX()) headingLeft();
        else headingRight();
        return;
    }
    Creature::setMoveHeading();
}

void Enemy::spriteEvent(const platform::SpriteEvent& event) {
    states->spriteEvent(*this, event);
    Creature::spriteEvent(event);
    if (!(isState(platform::names::idle) || isState(platform::names::walk))) return;
    // The flag is set by attack. The first event back in idle or walk clears it and schedules the
    // turn after half the shortest attack wait: a min of 1200 gives 600 ms.
    if (persistHeading) {
        persistHeading = false;
        if (!timerTurn) {
            const auto& speed = stats->other("attackSpeed");
            const double ms = 0.5 * std::max(0.0, Enemies::statNumber(speed, "min", 0.0));
            timerTurn = after(ms, [this] {
                timerTurn.reset();
                setMoveHeading();
            });
        }
    } else {
        setMoveHeading();
    }
}

// ---- readiness ------------------------------------------------------------------------------

void Enemy::waitToMove() {
    readyMove = false;
    // Calling again starts the wait over instead of stacking a second timer. Without data for the
    // range the wait is 1000 ms.
    cancel(waitMoveTimer);
    const long ms = rangeRoll(stats->other("chaseSpeed"), 1000);
    waitMoveTimer = after(static_cast<double>(ms), [this] {
        waitMoveTimer.reset();
        readyMove = true;
    });
}

void Enemy::waitToAttack(std::optional<double> delay) {
    readyAttack = false;
    const bool noHitted = stats->other("noHittedState").is_boolean() && stats->other("noHittedState").get<bool>();
    // Ends the immunity that a retaliating attack switched on in getHit, except for kinds whose
    // stats say they have no hit state.
    if (!noHitted) stats->unaffected = false;
    cancel(waitAttackTimer);
    // A given delay wins, even a delay of 0; otherwise the wait is rolled from the stats, or is
    // 2000 ms when they hold none.
    const double ms = delay ? *delay : static_cast<double>(rangeRoll(stats->other("attackSpeed"), 2000));
    waitAttackTimer = after(ms, [this] {
        waitAttackTimer.reset();
        readyAttack = true;
    });
}

void Enemy::attack(const std::string& seq, const std::string& next, std::function<void()> sentinel) {
    persistHeading = true;
    // The state is set first, since the next line reads it back as the one whose finish leads on
    // to the next state. Empty names mean "attack" and then "idle".
    setState(seq.empty() ? "attack" : seq);
    setStateAfterFinish(getState(), next.empty() ? "idle" : next, std::move(sentinel));
}

bool Enemy::isAttack() const {
    // Decided by the sheet's attack and throw frames, not by the name of the state, so sequences
    // such as a retaliation count once they have such frames.
    const std::string seq = getState();
    return sheet->attackFrame.count(seq) > 0 || sheet->throwFrame.count(seq) > 0;
}

std::optional<std::string> Enemy::getRetaliateAttack() const {
    if (sheet->retaliateAttack.empty()) return std::nullopt;
    return sheet->retaliateAttack;
}

std::optional<BuffRecord> Enemy::inflictBuff() {
    // A fixed buff wins over the table and needs no roll.
    if (hitBuff) return hitBuff;
    const auto& buffs = stats->other("possBuffs");
    if (!buffs.is_object()) return std::nullopt;
    std::vector<BuffRecord> candidates;
    for (auto& [statusName, entry] : buffs.items()) {
        if (!entry.is_object()) continue;
        const double chance = Enemies::statNumber(entry, "chance", Enemies::statNumber(entry, "percent", 0.0));
        // The roll runs from 1 to 100, so a chance of 25 passes 25 times in 100, 0 never passes
        // and 100 always does. An entry may name its chance "chance" or "percent", and the first
        // is preferred.
        if (static_cast<double>(platform::rng().random(1, 100)) <= chance) {
            nlohmann::json data = entry;
            data.erase("chance");
            data.erase("percent");
            candidates.push_back({statusName, data});
        }
    }
    if (candidates.empty()) return std::nullopt;
    // At most one buff is given per call, with equal odds among those that passed their own roll.
    return candidates[static_cast<size_t>(platform::rng().random(1, static_cast<long>(candidates.size())) - 1)];
}

void Enemy::shootThrow(const ThrowRecord& record, const nlohmann::json& config, bool isCritical) {
    auto p = shoot(record.sequence, platform::Point{record.point.x, record.point.y}, config, isCritical);
    // The shot may yield no projectile, and its listener is replaced only when the behaviour
    // supplies one.
    if (p && states)
        if (auto listener = states->throwListener(*this, record)) p->hitListener = std::move(listener);
}

// ---- movement ----------------------------------------------------------------------------------

void Enemy::thrownAway(double fromX, double fromY, std::optional<double> dashVal) {
    Creature::thrownAway(fromX, fromY, dashVal);
    // A kind whose hit time is zero goes on moving after the push.
    if (states->getHitTime(*this) > 0) {
        stopMove();
        waitToMove();
    }
}

Vector Enemy::avoidance() {
    // Obstacles first; neighbours only when no obstacle is in the way.
    if (!token) return Vector::ZERO();
    Vector steer = Vector::ZERO();
    // Most maps hold no obstacle, and most foes walk where none is near: the query says so at once.
    obstaclesNear.clear();
    token->findObstacles(position, maxSpeed, obstaclesNear);
    if (!obstaclesNear.empty()) steer = avoidObstacles(obstaclesNear);
    if (steer.equals(Vector::ZERO())) {
        neighboursNear.clear();
        steer = avoidNeighbors(token->findNeighbors(position, 3 * radius, neighboursNear));
    }
    return steer;
}

bool Enemy::addMovementForce(const Vector& movement, std::string_view state) {
    if (movement.equals(Vector::ZERO())) {
        stopMove();
        return false;
    }
    const Vector steer = avoidance();
    // Avoidance replaces the wanted movement instead of adding to it: with movement (3, 0) and
    // steer (0, 2), the force gains (0, 2) alone.
    force.add(steer.equals(Vector::ZERO()) ? movement : steer);
    if (state.empty() || state == "walk") {
        if (!isState(platform::names::walk)) setState("walk");
    } else if (!isState(state)) {
        setState(std::string(state));
    }
    return true;
}

bool Enemy::walk() {
    const std::string_view kind = name;
    // These two move only on the frames the sheet marks for it and stand still in between.
    // Returning true tells the caller that the walk is still going on.
    if ((kind == "toad" || kind == "golem") && isState(platform::names::walk) && sprite && !sheet->isMoveFrame(sprite->frameIndex())) {
        stopMove(true);
        return true;
    }
    return addMovementForce(moveToTarget());
}

bool Enemy::walkAway() {
    if (isState(platform::names::walk) && sprite && !sheet->isMoveFrame(sprite->frameIndex())) {
        stopMove(true);
        return true;
    }
    Vector v = flee();
    if (v.x > 0) headingLeft();
    else if (v.x < 0) headingRight();
    return addMovementForce(v);
}

bool Enemy::patrol() {
    // Keeps the enemy in a square reaching 100 to each side of its origin. With an origin x of
    // 500, reaching 600 sets the wander angle to pi. The x limits are tested first, so in a corner
    // they decide.
    const double ox = states->originX, oy = states->originY, x = getX(), y = getY();
    std::optional<double> angle;
    if (x >= ox + 100) angle = std::numbers::pi;
    else if (x <= ox - 100) angle = 0;
    else if (y <= oy - 100) angle = std::numbers::pi / 2;
    else if (y >= oy + 100) angle = 3 * std::numbers::pi / 2;
    if (angle) {
        wanderTheta = *angle;
        stopMove(true);
    }
    // One call in 50 gives up the patrol by returning false, whatever the position.
    if (platform::rng().random(1, 50) == 1) return false;
    if (isState(platform::names::walk) && sprite && !sheet->isMoveFrame(sprite->frameIndex())) {
        stopMove(true);
        return true;
    }
    const Vector steer = avoidance();
    force.add(steer.equals(Vector::ZERO()) ? wander() : steer);
    if (!isState(platform::names::walk)) setState("walk");
    return true;
}

void Enemy::approach(double x, double y) {
    setTarget(x, y);
    readyMove = true;
    // Doubles the speed for the way in: 40 becomes 80. Without a movement speed the halving and
    // doubling cancel out and maxSpeed stays as it was. A death on the way puts the normal speed
    // back.
    maxSpeed = 2 * stats->movementSpeed.value_or(maxSpeed / 2);
    fsm->changeAtNextFrame("approach");
}

// ---- hits -----------------------------------------------------------------------------------------

bool Enemy::getHit(double point, const BuffRecord* buff, const HitConfig* given) {
    const bool onSummon = world.battle().isOnSummon();
    isOnSummon = onSummon;
    // Read before the damage is applied, for the overkill score: a hit of 50 on 30 health scores
    // 20.
    const double hpBefore = stats->getHP();
    // Worked on as a copy, so the hit state chosen here does not change the caller's config.
    HitConfig config = given ? *given : HitConfig{};
    config.hitState = states->getHitState(*this);
    if (platform::rng().random(1, 4) == 1 && world.sceneKind() != Fields::SceneKind::Event) world.battle().playHitDieSound(name, "hit");
    if (!stats->unaffected) config.undead = onSummon;
    const bool died = Creature::getHit(point, buff, &config);
    if (died) {
        if (!dying_) {
            auto& score = Tools::keptRecord(world.battle().killRecords.score, 1);
            score["overkill"] = point - hpBefore;
            score = scene.dispatchEvent("addDungeonScore", std::move(score));
        }
        // During a summon the death is put off; setOnSummon(false) later finds the enemy dead and
        // calls die.
        if (!onSummon) {
            stats->unaffected = false;
            cancelStateAfterFinish();
            die();
        }
        world.battle().unlockEnemy(name, isDungeonBoss);
        return died;
    }
    if (!onSummon) {
        // A hit during an attack, or with no wait running, starts the short interrupted delay. A
        // wait already running is left alone, so a row of hits does not keep pushing the next
        // attack back.
        if (isAttack() || !waitAttackTimer) waitToAttack(settings().interruptedAttackDelay);
        ++retaliateCounter;
        auto r = getRetaliateAttack();
        // At least 1, because the count is divided by it below.
        const int every = std::max(1, settings().retaliateNumber);
        if (canRetaliate && r && retaliateCounter % every == 0) {
            // The count starts over even when the roll fails. With a number of 5 the fifth hit
            // gets one chance, and a percentage of 30 wins on rolls 1 to 29.
            retaliateCounter = 0;
            if (static_cast<double>(platform::rng().random(1, 100)) < settings().retaliatePercentage) {
                attack(*r);
                stats->unaffected = true;
                readyAttack = false;
            }
        }
    }
    return died;
}

void Enemy::onOverDamage() {
    // Copied before they are overwritten, because the timer below has to put these values back. It
    // fires at 3000 ms, a second after the stun runs out.
    const bool keepRetaliate = canRetaliate, keepUnaffected = stats->unaffected;
    const double keepEva = stats->getExtended(Component::StatId::Eva);
    setStatus("stunned", {{"duration", 2000}});
    setStatus("invulnerabled", {{"duration", 3000}});
    stats->extendedStats[Component::StatId::Eva] = 9999;
    stats->unaffected = true;
    canRetaliate = false;
    if (damageHistory) damageHistory->assign(1, 0);
    if (invulTimer) platform::timers().cancel(invulTimer);
    invulTimer = after(3000, [this, keepRetaliate, keepUnaffected, keepEva] {
        canRetaliate = keepRetaliate;
        stats->unaffected = keepUnaffected;
        stats->extendedStats[Component::StatId::Eva] = keepEva;
        invulTimer.reset();
    });
}

// ---- death ------------------------------------------------------------------------------------------

void Enemy::die(const DieConfig& config) {
    // Once per showing: a hold that ends, a second kill or killAll never repeat the rewards.
    if (dying_) return;
    dying_ = true;
    dontRespawnOther = config.dontRespawnOther;
    // A wave member that dies on its way still ends its approach, so the HUD and the allies come back.
    if (approaching || fsm->current() == "approach") {
        approaching = false;
        maxSpeed = stats->movementSpeed.value_or(maxSpeed);
        fsm->setCurrent("die");
        scene.dispatchEvent("finishApproaching", nlohmann::json::object());
    }
    const std::string reported = getRealName();
    if (world.sceneKind() != Fields::SceneKind::Event) world.battle().playHitDieSound(name, "die");
    // The payloads field by field, into the room of the last kill's.
    auto& records = world.battle().killRecords;
    auto& orb = Tools::keptRecord(records.orb, 1);
    auto& at = Tools::keptMember(orb, "config", 3);
    at["x"] = getX();
    // The orb starts half a shadow's height above the feet: y 300 with a shadow 40 high gives 280.
    at["y"] = getY() - shadowHeight / 2;
    at["isEternalOrb"] = config.isEternalOrb;
    // The record is moved into the event and its answer moved back, so the reference "at" must not
    // be used after this line.
    orb = scene.dispatchEvent("addOrb", std::move(orb));
    // One record for both achievements, its name changed in its room between them.
    for (const char* achievement : {"DUN_4_KILL_MONSTER", "DUN_5_KILL_SOLDIER"}) {
        auto& kill = Tools::keptRecord(records.kill, 1);
        auto& params = Tools::keptMember(kill, "params", 2);
        platform::keepString(params["achievementName"], achievement);
        platform::keepString(params["enemyName"], reported);
        kill = scene.dispatchEvent("achievementEvent", std::move(kill));
    }
    stopMove(true);
    if (damageTimer) platform::timers().cancel(damageTimer);
    damageTimer.reset();
    damageHistory.reset();
    cancel(invulTimer);
    cancel(timer);
    const auto& s = settings();
    // An explicit delay wins over both settings, including the one for bosses.
    const double delay = config.delay ? *config.delay : isDungeonBoss ? s.bossRemoveBodyDelay : s.removeBodyDelay;
    deathStep = "A";
    // The config is captured by value because the step runs long after the caller's copy may be
    // gone. deathStep names the step being waited for.
    timer = after(delay, [this, config] { stepA(config); });
    // Without animation the state and the behaviour's ondie are left out, but the timed steps
    // still run, so the body goes away all the same.
    if (config.withAnimation) {
        setState("die");
        fsm->setCurrent("die");
        states->ondie(*this);
    }
    if (!config.withoutReport) {
        // A quest that a kill ends answers with its name.
        auto& report = Tools::keptRecord(records.quest, 2, {"result"});
        platform::keepString(report["category"], "kill");
        platform::keepString(report["enemy"], reported);
        report = scene.dispatchEvent("taskQuestTrigger", std::move(report));
    }
    records.miniMap = scene.dispatchEvent("blinkMiniMap", std::move(Tools::keptRecord(records.miniMap, 0)));
}

void Enemy::stepA(const DieConfig& config) {
    timer.reset();
    removeBody();
    for (auto* b : {&shadowBody, &hitBody}) b->reset();
    if (!config.noItems) {
        // Without a value from the skill the multiplier is 1, which leaves the drop chance
        // unchanged. Gold works alike: a change of 0.5 gives 1.5, and no status gives 1.
        const double chance = world.djinn().skillValue("vabette", 3).value_or(1);
        const double gold = 1 + (status ? status->getDimaDropChange(1) : 0);
        // The drop's manager answers with what fell.
        auto& drop = Tools::keptRecord(world.battle().killRecords.drop, 7, {"result"});
        platform::keepString(drop["object"], getRealName());
        drop["x"] = getX();
        drop["y"] = getY();
        drop["level"] = level;
        drop["chanceMultiplier"] = chance;
        drop["goldMultiplier"] = gold;
        drop["goldOnly"] = false;
        drop = scene.dispatchEvent("requestItem", std::move(drop));
    }
    // Keeps a dying enemy from becoming ready to move or attack, or from turning, while the later
    // steps wait.
    cancel(waitMoveTimer);
    cancel(waitAttackTimer);
    cancel(timerTurn);
    deathStep = "B";
    timer = after(settings().addOrbDelay, [this] { stepB(); });
}

void Enemy::stepB() {
    timer.reset();
    // An unfinished fade-in has to stop before stepC fades the same group out.
    if (transition) platform::transitions().cancel(transition);
    transition.reset();
    if (world.battle().hasDjinn("ziv")) {
        ColorModifier::Params p;
        p.name = DIE_MODIFIER;
        p.type = "Enemy-Die";
        p.rgba = {0.96, 0.4, 0.77, 0.5};
        // As long as the wait before stepC, so the tint runs out when the fade begins.
        p.duration = 500;
        setColorModifier(std::make_shared<ColorModifier>(p));
    }
    deathStep = "C";
    timer = after(500, [this] { stepC(); });
}

void Enemy::stepC() {
    timer.reset();
    platform::TransitionParams fade;
    fade.to = {{"alpha", 0}};
    fade.time = 500;
    deathStep = "D";
    // The transition is not tied to the enemy's life as the timers from after are, so the callback
    // checks a weak pointer itself and does nothing once the enemy is gone.
    fade.onComplete = [this, life = std::weak_ptr<int>(alive_)](platform::DisplayObject*) {
        if (life.lock()) stepD();
    };
    transition = platform::transitions().to(group, fade);
}

void Enemy::stepD() {
    transition.reset();
    deathStep = "released";
    if (sprite) sprite->pause();
    removeColorModifier(DIE_MODIFIER);
    willRemoved(true);
    auto& removed = world.battle().killRecords.removed;
    removed = scene.dispatchEvent("somethingRemoved", std::move(Tools::keptRecord(removed, 0)));
}

std::string Enemy::getRealName() const {
    // The hexed status remembers the kind the enemy had before the hex.
    if (status && status->is("hexed"))
        if (auto* hex = dynamic_cast<Component::StatusList::Hexed*>(status->item("hexed"))) {
            std::string real = hex->getRealName();
            if (!real.empty()) return real;
        }
    return name;
}

// ---- holds ----------------------------------------------------------------------------------------------

void Enemy::holdOn(bool on) {
    if (on) {
        if (!isDead()) {
            fsm->changeAtNextFrame("waiting");
            setState("idle");
        }
    } else if (isDead()) {
        die();
    } else if (!statusIsParalyzed()) {
        fsm->changeAtNextFrame(states->initial);
        setState(states->initial);
    }
}

void Enemy::setOnEvent(bool flag) {
    Creature::setOnEvent(flag);
    holdOn(flag);
    stopMove(true);
}

void Enemy::setOnSummon(bool flag) {
    Creature::setOnSummon(flag);
    canRetaliate = !flag;
    // An unaffected enemy is not held during a summon, so holdOn is passed over for it and a death
    // put off meanwhile has to be finished here.
    if (!stats->unaffected) holdOn(flag);
    else if (!flag && isDead()) die();
    stopMove(true);
}

void Enemy::setColorOverlay(double r, double g, double b, double a) {
    // Passes the colour to sprites the behaviour owns, such as the toad's puff, so they match the
    // body.
    states->setColorOverlay(*this, r, g, b, a);
    Creature::setColorOverlay(r, g, b, a);
}

} // namespace Script::Game::Creatures
