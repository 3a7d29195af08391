/*
 * Runs the boss's fight as a choice between plain attacks, splitting off a clone and the ultimate,
 * with nextMove_ holding the choice. chase and attack hand over to executeNextMove, which starts a
 * special move by setting a state; spriteEvent carries it on as animation events arrive, and busy_
 * bars a second one meanwhile. Two cooldowns push the choice: an empty cooldownTimer_ means the
 * ultimate is due, and shouldClone_ asks for a split. cutShort and ondie clear up a move that is
 * broken off. reset must come first, as it starts the cooldowns and saves the values reform puts
 * back.
 */
#include "Script/Game/Creatures/Enemies/final-boss/SpecialState.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/AllyManager.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/MiniMap.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies::final_boss {

namespace {
using Component::StatId;

// Rolls go from 1 to 100, so 81 to 100 choose a split, 20 in 100.
constexpr long CLONE_ROLL = 80;   // a split on a roll above it
constexpr long SPEEDUP_ROLL = 35; // a dash on a roll of at most it
// speedTimer_ serves for both spans: the dash itself, or the wait after a roll that gave no dash.
constexpr double SPEEDUP_DURATION = 2000, SPEEDUP_BLOCK = 3000;
constexpr double UNHITTABLE = 9999;
const char* const EFFECT_SPRITE = "final-boss-effect";
const char* const CLONE_KIND = "final-boss-clone";
} // namespace

void SpecialState::showArena(bool visible) {
    if (scene.Field && scene.Field->FieldObjectManager) {
        if (visible) scene.Field->FieldObjectManager->showAll();
        else scene.Field->FieldObjectManager->hideAll();
    }
    if (scene.HUD && scene.HUD->MiniMap) scene.HUD->MiniMap->setMapVisibility(visible);
}

// ---- life ----------------------------------------------------------------------------------------

void SpecialState::reset(Enemy& enemy) {
    DefaultState::reset(enemy);
    // A callback left from an earlier run could otherwise change the flags set below.
    cancelAll();
    dark_ = ultimate_ = shouldClone_ = fastChase_ = busy_ = dead_ = vanished_ = false;
    opening_ = Opening::Due;
    ultimateType_ = 0;
    nextMove_ = "attack";
    tally_ = {};
    startCloneCooldown();
    startUltimateCooldown(enemy);
    shade_.reset(enemy);
    // Shown once and hidden: the split's atlas is ready before the first split.
    Component::EffectConfig preload;
    preload.sequence = "clone-finish";
    if (auto e = enemy.displayEffect(EFFECT_SPRITE, preload)) e->group->isVisible = false;
    // Made only when absent or taken off the display, so repeated resets do not stack rectangles.
    if (!darkness_ || darkness_->isRemoved())
        if (auto* center = enemy.world.layer("center")) {
            darkness_ = platform::newRect(center, 2075, 375, 1450, 750);
            darkness_->fill = {0, 0, 0, 1};
            darkness_->alpha = 0;
        }
    if (!cover_ || cover_->isRemoved())
        if (auto* behind = enemy.world.hud().behindHUD()) {
            cover_ = platform::newRect(behind, 725, 375, 2800, 750);
            cover_->fill = {0, 0, 0, 1};
            cover_->alpha = 0;
        }
    // reform writes these two back, so a change made to either after this point is overwritten
    // there.
    initialEvasion_ = enemy.stats->getExtended(StatId::Eva);
    initialRetaliate_ = enemy.canRetaliate;
}

// The callbacks hold plain pointers to this object and the enemy, so they must be stopped before
// either goes away. A new timer or transition has to join the lists here and in pause and resume.
void SpecialState::cancelAll() {
    for (auto* t : {&cooldownTimer_, &cloneTimer_, &speedTimer_, &ultimateTimer_, &constrictTimer_, &openingTimer_}) OwnClock::cancel(*t);
    for (auto* t : {&ultimateTransition_, &shadowTransition_, &darknessTransition_}) OwnClock::cancel(*t);
}

void SpecialState::ondie(Enemy& enemy) {
    // Nothing of a move goes on from a dead boss: no pass, squeeze or release, no cooldown choosing for it.
    dead_ = true;
    busy_ = false;
    cancelAll();
    shade_.clearSnakes();
    if (enemy.group) enemy.group->xScale = enemy.group->yScale = 1;
    if (cover_) cover_->alpha = 0;
    freePlayer(enemy);
    clearDarkness(enemy);
}

void SpecialState::pause(const std::string&) {
    shade_.pause();
    for (auto* t : {&cooldownTimer_, &cloneTimer_, &speedTimer_, &ultimateTimer_, &constrictTimer_, &openingTimer_}) OwnClock::pause(*t);
    for (auto* t : {&ultimateTransition_, &shadowTransition_, &darknessTransition_}) OwnClock::pause(*t);
}

void SpecialState::resume() {
    shade_.resume();
    for (auto* t : {&cooldownTimer_, &cloneTimer_, &speedTimer_, &ultimateTimer_, &constrictTimer_, &openingTimer_}) OwnClock::resume(*t);
    for (auto* t : {&ultimateTransition_, &shadowTransition_, &darknessTransition_}) OwnClock::resume(*t);
}

void SpecialState::remove() {
    cancelAll();
    shade_.remove();
    for (auto* r : {&darkness_, &cover_}) {
        if (*r) (*r)->removeSelf();
        r->reset();
    }
    DefaultState::remove();
}

// ---- helpers --------------------------------------------------------------------------------------

int SpecialState::clones(Enemy& enemy) const { return enemy.world.battle().countEnemies({{"name", CLONE_KIND}}); }

// The flag is asked first, since a boss without bodies would otherwise count as active while
// vanished.
bool SpecialState::bodiesActive(const Enemy& enemy) const {
    if (vanished_) return false;
    for (auto* b : {&enemy.shadowBody, &enemy.hitBody})
        if (*b && !(*b)->isActive()) return false;
    return true;
}

void SpecialState::setBodiesActive(Enemy& enemy, bool on) {
    for (auto* b : {&enemy.shadowBody, &enemy.hitBody})
        if (*b) (*b)->setActive(on);
}

void SpecialState::restoreSpeed(Enemy& enemy) {
    const double speed = enemy.stats->movementSpeed.value_or(enemy.maxSpeed);
    enemy.maxSpeed = speed;
    enemy.maxForce = enemy.stats->maxForce.value_or(2 * speed);
}

// An empty timer leaves nothing to undo, as the dash's own callback restores the speed before
// clearing the handle. Cancelling also ends a wait without a dash, so the next chase may roll at
// once.
void SpecialState::cancelDash(Enemy& enemy) {
    if (!speedTimer_) return;
    OwnClock::cancel(speedTimer_);
    restoreSpeed(enemy);
}

// What is switched off here stays off until reform, which the end of clone-finish and cutShort
// both call.
void SpecialState::vanish(Enemy& enemy) {
    vanished_ = true;
    enemy.stats->unaffected = true;
    setBodiesActive(enemy, false);
    enemy.stats->extendedStats[StatId::Eva] = UNHITTABLE;
    enemy.canRetaliate = false;
}

// Puts back the values saved by reset, not those from just before vanish, so cutShort may call it
// on a boss that has not vanished.
void SpecialState::reform(Enemy& enemy) {
    vanished_ = false;
    enemy.stats->unaffected = false;
    setBodiesActive(enemy, true);
    enemy.stats->extendedStats[StatId::Eva] = initialEvasion_;
    enemy.canRetaliate = initialRetaliate_;
}

void SpecialState::freePlayer(Enemy& enemy) {
    Creature* p = enemy.world.player();
    if (!p) return;
    if (p->group) p->group->isVisible = true;
    for (const char* s : {"constricted", "snaked"})
        if (p->status && p->status->is(s)) p->removeStatus(s);
}

// The alpha tells whether there is darkness to lift, so a second call leaves the arena alone.
void SpecialState::clearDarkness(Enemy&) {
    if (!darkness_ || darkness_->alpha <= 0) return;
    darkness_->alpha = 0;
    showArena(true);
}

void SpecialState::fade(platform::TransitionHandle& handle, const std::shared_ptr<platform::DisplayObject>& o,
                        double alpha, double ms) {
    clock_.fade(handle, o, alpha, ms);
}

// Takes absolute scales, since a mirrored group has a negative one: a width of 200 at sprite scale
// 0.5 and group scale -1 gives 50.
double SpecialState::halfWidth(const Enemy& enemy) const {
    if (!enemy.sprite) return 0;
    return enemy.sprite->width() * std::abs(enemy.sprite->xScale) * std::abs(enemy.group->xScale) / 2;
}

// ---- cooldowns and the move choice ----------------------------------------------------------------------

void SpecialState::startUltimateCooldown(Enemy& enemy) {
    OwnClock::cancel(cooldownTimer_);
    // Waits 30 to 45 seconds. The handle is cleared even when living clones prevent the choice,
    // because executeNextMove reads the empty handle as due and counts the clones again.
    cooldownTimer_ = clock_.after(1000.0 * static_cast<double>(roll(30, 45)), [this, e = &enemy] {
        if (clones(*e) == 0) nextMove_ = "ultimate";
        cooldownTimer_.reset();
    });
}

// Raises a flag after 10 to 13 seconds instead of writing nextMove_, so an ultimate already chosen
// is not replaced.
void SpecialState::startCloneCooldown() {
    OwnClock::cancel(cloneTimer_);
    cloneTimer_ = clock_.after(1000.0 * static_cast<double>(roll(10, 13)), [this] {
        shouldClone_ = true;
        cloneTimer_.reset();
    });
}

// A chosen ultimate stands until it is carried out. Once its cooldown is over only attacks are
// chosen, so no rolled split adds clones that would delay it. Before that, a roll of 80 attacks
// and 81 splits, unless CLONE_LIMIT clones are already out.
void SpecialState::determineNextMove(Enemy& enemy) {
    if (nextMove_ == "ultimate") return;
    const long r = roll(1, 100);
    if (!cooldownTimer_ || r <= CLONE_ROLL) nextMove_ = "attack";
    else nextMove_ = clones(enemy) >= CLONE_LIMIT ? "attack" : "clone";
}

void SpecialState::executeNextMove(Enemy& enemy) {
    // One move at a time: a split or the ultimate under way is not started again over itself.
    if (busy_ || dead_ || enemy.isDying()) return;
    // A due ultimate goes before a forced split and waits until the last clone is gone.
    if (!cooldownTimer_ && nextMove_ != "ultimate") {
        if (clones(enemy) == 0) nextMove_ = "ultimate";
    } else if (shouldClone_ && nextMove_ != "ultimate") {
        // The request is spent even when a clone is alive and no split follows.
        shouldClone_ = false;
        if (clones(enemy) == 0) nextMove_ = "clone";
    }
    if (nextMove_ == "clone") {
        enemy.world.playSound("final-boss-split");
        enemy.setState("clone-start");
        enemy.readyAttack = false;
        enemy.stopMove(true);
        // Empty means no move is chosen; the end of clone-finish or cutShort fills it again.
        nextMove_.clear();
        OwnClock::cancel(cloneTimer_);
        busy_ = true;
        return;
    }
    Creature* p = enemy.world.player();
    if (nextMove_ != "ultimate" || !p) return;
    // From too far away the choice stays on ultimate and is tried again at the next chase or
    // attack.
    if (std::hypot(p->getX() - enemy.getX(), p->getY() - enemy.getY()) >= ULTIMATE_DISTANCE) return;
    enemy.world.playSound("final-boss-split");
    enemy.setState("ultimate-start");
    enemy.readyAttack = false;
    enemy.stopMove(true);
    nextMove_.clear();
    busy_ = true;
    ++tally_.ultimates;
    if (scene.Field && scene.Field->AllyManager) scene.Field->AllyManager->killMirage();
    p->setStatus("snaked", {{"duration", 1000000}});
    cancelDash(enemy);
    fastChase_ = false;
}

// ---- frames ----------------------------------------------------------------------------------------------

bool SpecialState::holdsItsOpening(Enemy& enemy) {
    if (opening_ == Opening::Over) return false;
    if (opening_ == Opening::Due) {
        opening_ = Opening::Held;
        faceTarget(enemy);
        enemy.holdOn(true);
        openingTimer_ = clock_.after(OPENING, [this, e = &enemy] {
            openingTimer_.reset();
            opening_ = Opening::Over;
            e->holdOn(false);
        });
    }
    return true;
}

void SpecialState::patrol(Enemy& enemy) {
    if (holdsItsOpening(enemy)) return;
    if (!ultimate_ && bodiesActive(enemy)) DefaultState::patrol(enemy);
}

void SpecialState::chase(Enemy& enemy) {
    if (holdsItsOpening(enemy) || ultimate_ || !bodiesActive(enemy)) return;
    DefaultState::chase(enemy);
    // An empty speedTimer_ allows one roll: 35 or less dashes for 2 seconds, more waits 3 seconds
    // before the next roll. With a movementSpeed of 50 and no maxForce stat, the dash sets both
    // maxSpeed and maxForce to 300.
    if (nextMove_ == "attack" && !speedTimer_) {
        if (roll(1, 100) <= SPEEDUP_ROLL) {
            ++tally_.dashes;
            const double speed = enemy.stats->movementSpeed.value_or(enemy.maxSpeed);
            enemy.maxForce = 3 * enemy.stats->maxForce.value_or(2 * speed);
            enemy.maxSpeed = 6 * speed;
            fastChase_ = true;
            speedTimer_ = clock_.after(SPEEDUP_DURATION, [this, e = &enemy] {
                restoreSpeed(*e);
                fastChase_ = false;
                speedTimer_.reset();
            });
        } else {
            speedTimer_ = clock_.after(SPEEDUP_BLOCK, [this] { speedTimer_.reset(); });
        }
    }
    executeNextMove(enemy);
}

void SpecialState::attack(Enemy& enemy) {
    // A split forced by its cooldown, or the ultimate come due, is taken up here too: a boss that
    // never has to chase still splits and still turns into the snake.
    if (holdsItsOpening(enemy)) return;
    if (nextMove_ == "attack" && (shouldClone_ || !cooldownTimer_)) executeNextMove(enemy);
    // Covers the empty choice too: during a split or ultimate executeNextMove returns on busy_, so
    // no plain attack breaks in.
    if (nextMove_ != "attack") return executeNextMove(enemy);
    if (!enemy.readyAttack || busy_) return;
    ++tally_.attacks;
    DefaultState::attack(enemy);
}

// ---- sprite events -----------------------------------------------------------------------------------------

void SpecialState::spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) {
    const std::string& seq = ev.sequence;
    const bool began = ev.phase == "began", ended = ev.phase == "ended";
    if (seq == "die") {
        if (ended) {
            shade_.hidePhantoms();
            freePlayer(enemy);
            clearDarkness(enemy);
            cancelAll();
        }
        return shade_.followShadow(enemy, ev);
    }
    // A dead boss makes no more moves: the end of a move it was in does nothing.
    if (dead_ || enemy.isDying()) return;
    // A split or the ultimate cut short by anything else leaves the boss whole, not stuck in it.
    if (busy_ && seq.rfind("clone-", 0) != 0 && seq.rfind("ultimate-", 0) != 0) cutShort(enemy);
    if (seq == "attack") {
        if (began) {
            cancelDash(enemy);
            Creature* t = enemy.selectedTarget;
            // cancelDash stops the timer but leaves fastChase_, which shows that this attack came
            // out of a dash. Once the 2 seconds have run out the flag is down and the attack does
            // not stun.
            if (fastChase_ && t && !t->isDead()) {
                t->setStatus("stunned", {{"duration", 1000}});
                t->stopMove();
                ++tally_.stuns;
            }
            fastChase_ = false;
        } else if (ended) {
            enemy.waitToAttack();
            determineNextMove(enemy);
        }
    } else if (seq == "counter") {
        shade_.counter(enemy, ev, VALID_LEFT, VALID_RIGHT);
    } else if (seq == "clone-start") {
        if (ev.frame >= 6 && shade_.shadow) shade_.shadow->isVisible = false;
        if (began) vanish(enemy);
        if (ended) {
            enemy.statusReset(false);
            enemy.setState("clone-finish");
            // Boss and clone are placed while the boss is still vanished; reform follows when
            // clone-finish ends.
            handleClone(enemy);
        }
    } else if (seq == "clone-finish") {
        if (ev.frame >= 6 && shade_.shadow) shade_.shadow->isVisible = true;
        if (ended) {
            // Cleared before the idle state is set, as an idle event with busy_ still on would be
            // taken for a broken-off move and run cutShort.
            busy_ = false;
            enemy.setState("idle");
            enemy.waitToAttack();
            reform(enemy);
            shadowTransition_.reset();
            darknessTransition_.reset();
            // The arena is still hidden if dark_ is set; lowering ultimate_ with it lets patrol
            // and chase run again.
            if (dark_) {
                showArena(true);
                ultimate_ = dark_ = false;
            }
            determineNextMove(enemy);
        }
    } else if (seq.rfind("ultimate-", 0) == 0) {
        ultimateEvent(enemy, ev);
    }
    shade_.followShadow(enemy, ev);
}

// Returns the boss to the normal fight from within a split or ultimate. Unlike cancelAll it leaves
// the two cooldowns and the opening timer running.
void SpecialState::cutShort(Enemy& enemy) {
    busy_ = false;
    for (auto* t : {&speedTimer_, &ultimateTimer_, &constrictTimer_}) OwnClock::cancel(*t);
    for (auto* t : {&ultimateTransition_, &shadowTransition_, &darknessTransition_}) OwnClock::cancel(*t);
    enemy.group->xScale = enemy.group->yScale = 1;
    if (cover_) cover_->alpha = 0;
    if (shade_.shadow) {
        shade_.shadow->isVisible = true;
        shade_.shadow->alpha = 1;
    }
    reform(enemy);
    // ultimate_ and dark_ decide what has to be undone, so they are lowered only after these
    // steps.
    if (ultimate_) freePlayer(enemy);
    if (dark_) showArena(true);
    clearDarkness(enemy);
    ultimate_ = dark_ = false;
    // executeNextMove stops this timer when a split starts; without a new one shouldClone_ would
    // not be raised again.
    if (!cloneTimer_) startCloneCooldown();
    // With an empty choice attack would keep turning to executeNextMove, which has nothing to
    // start, and plain attacks would stop.
    if (nextMove_.empty()) nextMove_ = "attack";
}

void SpecialState::handleClone(Enemy& enemy) {
    // The two rows lie 80 apart around the boss: well inside the range, y 300 gives 260 and 340.
    // Near an edge the pair is shifted as a whole, so the gap stays 80.
    double top = std::max(enemy.getY() - 40, VALID_TOP), bottom = top + 80;
    if (bottom > VALID_BOTTOM) {
        bottom = VALID_BOTTOM;
        top = VALID_BOTTOM - 80;
    }
    double y1 = top, y2 = bottom;
    // An even chance decides which row the boss takes; the clone gets the other.
    if (roll(1, 100) <= 50) std::swap(y1, y2);
    const double x = enemy.getX();
    enemy.setPosition(x, y1);
    ++tally_.splits;
    tally_.splitTop = top;
    tally_.splitBottom = bottom;
    Creature* clone = callEnemy(enemy, CLONE_KIND, x, y2, enemy.level, enemy.level, false);
    if (!clone) return;
    clone->group->isVisible = false;
    // The id is kept instead of the pointer because the clone may be gone when the effect ends;
    // byId then gives null and nothing is shown.
    const int id = clone->id;
    auto showClone = [id] {
        if (Creature* c = Creature::byId(id)) c->group->isVisible = true;
    };
    Component::EffectConfig fx;
    fx.sequence = "clone-finish";
    fx.xScale = fx.yScale = 0.67;
    // Measured from the boss, which now stands at y1: with y1 340 and y2 260 the offset is -80,
    // the clone's place.
    fx.y = y2 - y1;
    fx.listener = [showClone](const platform::SpriteEvent& e) {
        if (e.phase == "ended") showClone();
    };
    auto e = enemy.displayEffect(EFFECT_SPRITE, fx);
    // Without its effect the clone takes shape at once.
    if (!e) return showClone();
    const auto tint = enemyTint();
    e->setColorOverlay(tint.r, tint.g, tint.b);
}

// ---- probe --------------------------------------------------------------------------------------------------

nlohmann::json SpecialState::probe(const Enemy& enemy) const {
    nlohmann::json out = shade_.probe();
    // What the fight does to the hero, as far as the boss is concerned.
    if (const Creature* p = enemy.world.player()) {
        nlohmann::json marks = nlohmann::json::array();
        for (const char* s : {"snaked", "constricted", "stunned", "cursed", "poisoned", "bleeded"})
            if (p->status && p->status->is(s)) marks.push_back(s);
        out["hero"] = {{"visible", p->group && p->group->isVisible}, {"statuses", marks}};
    }
    out["nextMove"] = nextMove_;
    out["shouldClone"] = shouldClone_;
    // True also while living clones still hold the ultimate back.
    out["ultimateDue"] = !cooldownTimer_;
    out["cloneCooldown"] = static_cast<bool>(cloneTimer_);
    out["fastChase"] = fastChase_;
    out["ultimate"] = ultimate_;
    out["dark"] = dark_;
    out["ultimateType"] = ultimateType_;
    out["darkness"] = darkness_ ? darkness_->alpha : 0.0;
    out["cover"] = cover_ ? cover_->alpha : 0.0;
    out["tally"] = {{"attacks", tally_.attacks},   {"splits", tally_.splits},     {"dashes", tally_.dashes},
                    {"stuns", tally_.stuns},       {"ultimates", tally_.ultimates}, {"passes", tally_.passes},
                    {"seized", tally_.seized},     {"squeezes", tally_.squeezes}, {"releases", tally_.releases},
                    {"splitTop", tally_.splitTop}, {"splitBottom", tally_.splitBottom}};
    return out;
}

} // namespace Script::Game::Creatures::Enemies::final_boss

namespace Script::Game::Creatures::Enemies::final_boss {
// When the sheet is missing fxSheet gives null, and the boss is still made but fights without
// smoke and snakes.
std::unique_ptr<DefaultState> makeSpecialState(const std::string& kind) {
    return std::make_unique<SpecialState>(Shade::fxSheet(kind));
}
} // namespace Script::Game::Creatures::Enemies::final_boss
