/*
 * Picks the behaviour object for an enemy kind and supplies the tables that drive its state
 * machine. Conditions decide when a state changes, callbacks prepare the state being entered or
 * left, and frames do its work while it lasts. They work together through the enemy's
 * selectedTarget and its readyMove and readyAttack flags: targetseen picks the target, chase
 * follows it, attack strikes it, and onidle clears it. Methods that kinds override are called
 * virtually, so a change here also reaches the kinds that do not override them.
 */
#include "Script/Game/Creatures/Enemies/DefaultState.h"

#include <cmath>
#include <limits>

#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Enemies/KindModules.h"
#include "platform/Log.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies {

DefaultState::DefaultState() = default;

std::unique_ptr<DefaultState> DefaultState::make(const std::string& kind) {
    // A module with no factory, or whose factory returns null, falls through to the default
    // behaviour without a warning. Only a kind in neither list is logged.
    if (const auto* module = kindModule(kind)) {
        if (module->make)
            if (auto s = module->make(kind)) return s;
    } else if (!runsDefaultBehaviour(kind)) {
        platform::log().once(platform::LogLevel::Warning, "enemy-kind:" + kind,
                             "Enemy kind \"" + kind + "\" has no behaviour of its own; it fights with the default one");
    }
    return std::make_unique<DefaultState>();
}

namespace {
// The callbacks hold the behaviour object alone, so each fits inside its
// std::function. The frames and conditions hold nothing: enemies of one kind
// share them and each reaches its own behaviour through itself.
template <void (DefaultState::*Fn)(Enemy&)>
DefaultState::Machine::Callback callbackOf(DefaultState* self) {
    // Bound to one behaviour object, so that object must outlive the machine's use of the
    // callback.
    return [self](const DefaultState::Machine::Transition& t) {
        if (t.creature) (self->*Fn)(*t.creature);
        return true;
    };
}
// As plain functions, which the machine calls without the std::function's hop.
template <void (DefaultState::*Fn)(Enemy&)>
DefaultState::Machine::FrameFn frameOf() {
    // Captures nothing, or it could not become a plain function pointer. Calling through the
    // member pointer is still a virtual call, so a kind's override runs.
    DefaultState::Machine::PlainFrame frame = [](Enemy* e, const platform::FrameEvent&) {
        if (e) (e->states.get()->*Fn)(*e);
    };
    return frame;
}
template <bool (DefaultState::*Fn)(Enemy&)>
DefaultState::Machine::ConditionFn conditionOf() {
    // A null enemy makes a condition false, so it triggers no event.
    DefaultState::Machine::PlainCondition condition = [](Enemy* e) { return e && (e->states.get()->*Fn)(*e); };
    return condition;
}
} // namespace

DefaultState::Machine::Options DefaultState::options() {
    Machine::Options o;
    o.initial = initial;
    // A patrolling enemy that sees a target goes to idle first, not straight to chase. onidle
    // drops the target, and targetseen must find it again from idle. No row leads into approach,
    // waiting, paralyzed or die, so those states are not entered through these events.
    o.events = {{"notarget", {"idle"}, "patrol"},  {"targetseen", {"idle"}, "chase"},
                {"notarget", {"chase"}, "idle"},   {"neartarget", {"chase"}, "attack"},
                {"targetseen", {"patrol"}, "idle"}, {"losetarget", {"attack"}, "idle"},
                {"finishApproach", {"approach"}, "idle"}, {"recover", {"paralyzed"}, "idle"}};
    o.callbacks = {{"onidle", callbackOf<&DefaultState::onidle>(this)},
                   {"onchase", callbackOf<&DefaultState::onchase>(this)},
                   {"onpatrol", callbackOf<&DefaultState::onpatrol>(this)},
                   {"onattack", callbackOf<&DefaultState::onattack>(this)},
                   {"onleaveapproach", callbackOf<&DefaultState::onleaveapproach>(this)},
                   {"onwaiting", callbackOf<&DefaultState::onwaiting>(this)},
                   {"onparalyzed", callbackOf<&DefaultState::onparalyzed>(this)}};
    Machine::PlainFrame nothing = [](Enemy*, const platform::FrameEvent&) {};
    o.frames = {{"idle", nothing},
                {"chase", frameOf<&DefaultState::chase>()},
                {"patrol", frameOf<&DefaultState::patrol>()},
                {"attack", frameOf<&DefaultState::attack>()},
                {"die", nothing},
                {"approach", frameOf<&DefaultState::approach>()},
                {"waiting", nothing},
                {"paralyzed", nothing}};
    o.conditions = {{"notarget", conditionOf<&DefaultState::notarget>()},
                    {"targetseen", conditionOf<&DefaultState::targetseen>()},
                    {"neartarget", conditionOf<&DefaultState::neartarget>()},
                    {"losetarget", conditionOf<&DefaultState::losetarget>()},
                    {"finishApproach", conditionOf<&DefaultState::finishApproach>()},
                    {"recover", conditionOf<&DefaultState::recover>()}};
    return o;
}

void DefaultState::reset(Enemy&) {
    originX = 0;
    originY = 0;
}

double DefaultState::getHitTime(Enemy& enemy) {
    const auto* seq = enemy.sheet->getSequence(getHitState(enemy));
    return seq ? seq->time : 0;
}

// ---- boxes and candidates ------------------------------------------------------------------

bool DefaultState::inBox(const Enemy& enemy, const Creature& target, bool sight) {
    // The box values are half extents, edges included: with box.x at 100, a target 100 away on
    // either side is inside and one at 101 is not.
    const auto& box = sight ? enemy.sightBox : enemy.reachBox;
    return std::abs(target.getX() - enemy.getX()) <= box.x && std::abs(target.getY() - enemy.getY()) <= box.y;
}

bool DefaultState::available(const Enemy& enemy, Creature& c) {
    if (!inBox(enemy, c, true)) return false;
    if (c.isDead()) return false;
    return !(c.status && c.status->cantBeAttacked());
}

bool DefaultState::notarget(Enemy& enemy) {
    // An enemy outside the battle's current section has no target, however near someone stands.
    // searchTarget keeps the same rule, so the two agree.
    if (enemy.section != enemy.world.battle().section()) return true;
    if (auto* p = enemy.world.player(); p && available(enemy, *p)) return false;
    for (auto* a : enemy.world.battle().alliesInPlace())
        if (a && available(enemy, *a)) return false;
    return true;
}

Creature* DefaultState::searchTarget(Enemy& enemy) {
    if (enemy.section != enemy.world.battle().section()) return nullptr;
    Creature* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    auto consider = [&](Creature* c) {
        if (!c || !available(enemy, *c)) return;
        const double d = std::hypot(c->getX() - enemy.getX(), c->getY() - enemy.getY());
        // Strictly nearer is needed to replace the best so far, and allies are considered first;
        // that is how an ally wins a tie with the player.
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    };
    for (auto* a : enemy.world.battle().alliesInPlace()) consider(a);
    consider(enemy.world.player());
    return best;
}

bool DefaultState::targetseen(Enemy& enemy) {
    // This condition also writes: onchase and chase rely on the target it leaves here, and a
    // failed search clears it.
    enemy.selectedTarget = searchTarget(enemy);
    return enemy.selectedTarget != nullptr;
}

bool DefaultState::neartarget(Enemy& enemy) {
    Creature* t = enemy.selectedTarget;
    if (!t || t->dead || t->stats->getHP() == 0) return false;
    return inBox(enemy, *t, false);
}

bool DefaultState::losetarget(Enemy& enemy) {
    if (!neartarget(enemy)) return true;
    // Reached only when neartarget was true, which guarantees a selected target. An override of
    // neartarget has to keep that promise.
    return enemy.selectedTarget->status && enemy.selectedTarget->status->cantBeAttacked();
}

bool DefaultState::finishApproach(Enemy& enemy) { return enemy.isOnTarget(); }

bool DefaultState::recover(Enemy& enemy) { return !(enemy.status && enemy.status->isParalyzed()); }

// ---- callbacks ---------------------------------------------------------------------------------

void DefaultState::onidle(Enemy& enemy) {
    enemy.selectedTarget = nullptr;
    enemy.stopMove();
    enemy.waitToMove();
}

void DefaultState::onparalyzed(Enemy& enemy) { onidle(enemy); }

void DefaultState::onpatrol(Enemy& enemy) {
    // Virtual, so a kind's own onidle also runs when it starts to patrol, and likewise when it is
    // paralysed.
    onidle(enemy);
    originX = enemy.getX();
    originY = enemy.getY();
}

void DefaultState::onchase(Enemy& enemy) {
    // Does not go through onidle, which would clear the target that targetseen has just chosen.
    enemy.stopMove();
    enemy.waitToMove();
    originX = enemy.getX();
    originY = enemy.getY();
}

void DefaultState::onattack(Enemy& enemy) {
    enemy.stopMove();
    // Only a state with a throw frame in the sheet waits before its first attack: a hit sequence
    // time of 400 gives 650, and a missing hit sequence gives 250.
    if (isThrowState(enemy)) enemy.waitToAttack(getHitTime(enemy) + 250);
}

void DefaultState::onleaveapproach(Enemy& enemy) {
    enemy.stopMove();
    enemy.approaching = false;
    enemy.maxSpeed = enemy.stats->movementSpeed.value_or(enemy.maxSpeed);
    // Sent last, when the approach flag is cleared and the speed is back to the one in the stats,
    // if they have one.
    scene.dispatchEvent("finishApproaching", nlohmann::json::object());
}

void DefaultState::onwaiting(Enemy& enemy) {
    enemy.selectedTarget = nullptr;
    enemy.stopMove();
    enemy.setState("idle");
}

// ---- frames --------------------------------------------------------------------------------------

void DefaultState::patrol(Enemy& enemy) {
    if (!enemy.readyMove) return;
    if (!enemy.patrol()) {
        enemy.stopMove();
        enemy.waitToMove();
    }
}

void DefaultState::chase(Enemy& enemy) {
    if (!enemy.readyMove) return;
    ++chaseDelay;
    // Every fifth ready frame searches again for the nearest target; the four between only follow
    // the current one. With no target, or in an event scene, it searches on every ready frame.
    if (!enemy.selectedTarget || enemy.world.sceneKind() == Fields::SceneKind::Event || chaseDelay % 5 == 0) {
        chaseDelay = 0;
        setChaseTarget(enemy);
    } else {
        enemy.setTarget(enemy.selectedTarget->getX(), enemy.selectedTarget->getY());
    }
    enemy.walk();
}

void DefaultState::setChaseTarget(Enemy& enemy) {
    // A failed search keeps the old target, so the enemy goes on toward it until the machine
    // leaves the chase.
    if (auto* found = searchTarget(enemy)) enemy.selectedTarget = found;
    if (enemy.selectedTarget) enemy.setTarget(enemy.selectedTarget->getX(), enemy.selectedTarget->getY());
}

void DefaultState::faceTarget(Enemy& enemy) {
    if (auto* t = enemy.selectedTarget) {
        // The heading names run against x: a target at a smaller x calls headingRight, one at an
        // equal or greater x headingLeft.
        if (t->getX() < enemy.getX()) enemy.headingRight();
        else enemy.headingLeft();
    }
}

void DefaultState::attack(Enemy& enemy) {
    if (!enemy.readyAttack) return;
    faceTarget(enemy);
    enemy.attack("attack");
    enemy.waitToAttack();
}

void DefaultState::approach(Enemy& enemy) {
    if (enemy.readyMove) enemy.walk();
}

bool DefaultState::isThrowState(Enemy& enemy) const { return enemy.sheet->throwFrame.count(enemy.getState()) > 0; }

} // namespace Script::Game::Creatures::Enemies
