// The armadillo's young curls up, hops and rolls into its target, bounces off
// the first thing it meets, runs away for a while and comes back for more.
#include <cmath>
#include <map>

#include "platform/Physics.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Creatures/Enemies/baby-dillo/Dispatch.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies::baby_dillo {

namespace {

// A free roll comes five units nearer a frame; one that comes less than half a unit nearer
// for about a second of looks is held by a wall.
constexpr double kNearer = 0.5;
constexpr int kStalledLooks = 60;

// An attack runs as a chain of states: dispatch() starts the hop and asks for "bump", the roll
// ends in "bumpback", the end of the bounce asks for "flee", and fleeing ends in "idle". Timers
// and hop transitions are kept by name in two maps, and a finished one takes itself out.
class SpecialState final : public DefaultState {
public:
    Machine::Options options() override {
        auto o = DefaultState::options();
        o.events.push_back({"afterbump", {"bump"}, "bumpback"});
        o.events.push_back({"afterflee", {"flee"}, "idle"});
        // Turns a member function into a machine callback. It returns true each time, so none of
        // these handlers can hold back a change of state.
        auto cb = [this](void (SpecialState::*fn)(Enemy&)) {
            return [this, fn](const Machine::Transition& t) {
                if (t.creature) (this->*fn)(*t.creature);
                return true;
            };
        };
        o.callbacks["onbump"] = cb(&SpecialState::onbump);
        o.callbacks["onleavebump"] = cb(&SpecialState::onleavebump);
        o.callbacks["onbumpback"] = cb(&SpecialState::onbumpback);
        o.callbacks["onflee"] = cb(&SpecialState::onflee);
        o.callbacks["onleaveflee"] = cb(&SpecialState::onleaveflee);
        // Nothing is steered in these two states: the speed set on entering them has to last.
        auto nothing = [](Enemy*, const platform::FrameEvent&) {};
        o.frames["bump"] = nothing;
        o.frames["bumpback"] = nothing;
        o.frames["flee"] = [](Enemy* e, const platform::FrameEvent&) {
            if (e) of<SpecialState>(*e).flee(*e);
        };
        // Each condition bears the name of its event above and decides when that event may fire.
        o.conditions["afterbump"] = [](Enemy* e) { return e && of<SpecialState>(*e).afterbump(*e); };
        o.conditions["afterflee"] = [](Enemy* e) { return e && of<SpecialState>(*e).afterflee(*e); };
        return o;
    }

    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        cancelTimer();
        bounceAfterHop_ = false;
        if (enemy.shadowBody)
            enemy.shadowBody->onCollision = [this, e = &enemy](const platform::ContactEvent& ev) { collision(*e, ev); };
    }

    // Used both by the young's own attack and by an outside caller. The hop and the roll overlap:
    // the machine changes to "bump" on the next frame, while the sprite is still rising 15 units
    // in 250 and then dropping for another 250.
    void dispatch(Enemy& enemy) {
        enemy.setState("dispatch");
        enemy.setStateAfterFinish("dispatch", "rolling");
        enemy.fsm->changeAtNextFrame("bump");
        ++dispatches_;
        if (!enemy.sprite) return;
        const double rolling = enemy.sheet->offsetY("rolling");
        platform::TransitionParams up;
        up.to = {{"y", enemy.sheet->offsetY("dispatch") - 15}};
        up.time = 250;
        up.easing = "outQuad";
        up.onComplete = [this, e = &enemy, rolling](platform::DisplayObject*) {
            platform::TransitionParams down;
            down.to = {{"y", rolling}};
            down.time = 250;
            down.easing = "inQuad";
            down.onComplete = [this, e](platform::DisplayObject*) {
                OwnClock::cancel(transitions_["moveUp"]);
                OwnClock::cancel(transitions_["moveDown"]);
                // The entries must go, because onbumpback takes a live "moveDown" as the sign that
                // the hop is not over.
                transitions_.erase("moveUp");
                transitions_.erase("moveDown");
                // A bounce asked for during the drop starts only now. Begun earlier, its own jump
                // would move the sprite's height at the same time as the drop.
                if (bounceAfterHop_) {
                    bounceAfterHop_ = false;
                    bounce(*e);
                }
            };
            transitions_["moveDown"] = clock_.to(e->sprite, down);
        };
        transitions_["moveUp"] = clock_.to(enemy.sprite, up);
    }

    void attack(Enemy& enemy) override {
        if (!enemy.readyAttack) return;
        faceTarget(enemy);
        dispatch(enemy);
        enemy.waitToAttack();
    }

    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override {
        // Once another sequence runs, the pending end of the idle hold is dropped, so it cannot
        // call play() on a sprite that has moved on.
        if (ev.sequence != "idle") {
            OwnClock::cancel(timers_["idle"]);
            timers_.erase("idle");
            return;
        }
        if (ev.frame != 1 || !enemy.sprite) return;
        // The idle curl holds its first frame a moment on every pass.
        enemy.sprite->pause();
        OwnClock::cancel(timers_["idle"]);
        timers_["idle"] = clock_.after(static_cast<double>(roll(200, 500)), [this, e = &enemy] {
            timers_.erase("idle");
            // A paused enemy is left still when the hold runs out.
            if (e->sprite && !e->isPause) e->sprite->play();
        });
    }

    // Timers and transitions go first, as their endings would ask the machine for "flee" or "idle"
    // on a dead young. The state is set only if needed, so a death sequence already running is not
    // begun again.
    void ondie(Enemy& enemy) override {
        cancelTimer();
        if (enemy.getState() != "die") enemy.setState("die");
    }
    void pause(const std::string&) override {
        for (auto& [n, t] : timers_) OwnClock::pause(t);
        for (auto& [n, t] : transitions_) OwnClock::pause(t);
    }
    void resume() override {
        for (auto& [n, t] : timers_) OwnClock::resume(t);
        for (auto& [n, t] : transitions_) OwnClock::resume(t);
    }
    void remove() override {
        cancelTimer();
        DefaultState::remove();
    }
    nlohmann::json probe(const Enemy&) const override {
        nlohmann::json running = nlohmann::json::array();
        // Looking a name up with brackets can leave an empty handle in the map, so only live ones
        // are listed.
        for (auto& [n, t] : transitions_)
            if (t) running.push_back(n);
        return {{"dispatches", dispatches_}, {"bumps", bumps_}, {"transitions", running}};
    }

private:
    // Despite the name it stops the hop and bounce transitions too, not just the timers.
    void cancelTimer() {
        for (auto& [n, t] : timers_) OwnClock::cancel(t);
        for (auto& [n, t] : transitions_) OwnClock::cancel(t);
        timers_.clear();
        transitions_.clear();
    }
    double speed(const Enemy& enemy) const { return enemy.stats->movementSpeed.value_or(110); }

    // Aims the roll once, at three times the normal speed. With the default of 110 that is 330, so
    // a target 30 right and 40 down gives a velocity of 198 and 264. Without a target, or standing
    // right on it, the young rolls straight ahead, which also avoids scaling a vector of no
    // length.
    void onbump(Enemy& enemy) {
        const double v = 3 * speed(enemy);
        Steering::Vector vel(forwardX(enemy, v), 0);
        if (Creature* t = enemy.selectedTarget) {
            Steering::Vector to(t->getX() - enemy.getX(), t->getY() - enemy.getY());
            if (to.magnitudeSquared() > 0) vel = to.normalize().mul(v);
        }
        // Where it will be a second from now; nothing steers it on the way.
        enemy.setTarget(enemy.getX() + vel.x, enemy.getY() + vel.y);
        enemy.maxSpeed = v;
        enemy.velocity = vel;
        // The end point lies one velocity away, so the velocity's length is also the distance
        // still to go.
        rollLeft_ = std::hypot(vel.x, vel.y);
        stalled_ = 0;
    }
    void collision(Enemy& enemy, const platform::ContactEvent& ev) {
        // Contacts count only during the roll. The listener stays on the body in all states, so
        // this check keeps a mere touch while idle or fleeing from doing harm.
        if (ev.phase != "began" || ev.isSensor || !ev.other || !enemy.fsm || enemy.fsm->current() != "bump") return;
        // Only creatures' bodies carry a type; walls and decor have none.
        auto* other = dynamic_cast<Steering::BoidGroup*>(ev.other->display());
        if (!other || other->type.empty() || other->type == "item" || other->type == "enemy") return;
        enemy.stopMove(true);
        // The boundary of the rolling sprite is set before the event goes out, so whoever handles
        // the event finds the right one.
        enemy.attackBoundary = enemy.sheet->attackBoundaryFor("rolling", 0);
        ++bumps_;
        scene.dispatchEvent("checkBoundaryCollision",
                            {{"source", enemy.id}, {"type", Fields::sceneKindName(enemy.world.sceneKind())}});
    }
    void onleavebump(Enemy& enemy) {
        enemy.stopMove(true);
        // Takes back the triple speed that onbump allowed.
        enemy.maxSpeed = speed(enemy);
    }
    void onbumpback(Enemy& enemy) {
        // A hop still dropping lands first.
        if (transitions_.count("moveDown") && transitions_["moveDown"]) bounceAfterHop_ = true;
        else bounce(enemy);
    }
    // Throws the young back against its facing at half its normal speed, level, while the sprite
    // jumps 10 units and falls again.
    void bounce(Enemy& enemy) {
        enemy.velocity = Steering::Vector(-forwardX(enemy, 0.5 * speed(enemy)), 0);
        enemy.setState("bumping");
        enemy.setStateAfterFinish("bumping", "idle");
        if (!enemy.sprite) return;
        platform::TransitionParams jump;
        jump.to = {{"y", enemy.sheet->offsetY("rolling") - 10}};
        jump.time = 250;
        jump.easing = "outQuad";
        transitions_["jump"] = clock_.to(enemy.sprite, jump);
        platform::TransitionParams fall;
        fall.to = {{"y", enemy.sheet->offsetY("bumping")}};
        fall.time = 250;
        // Both transitions are started together, so the fall waits out the 250 of the jump.
        fall.delay = 250;
        fall.easing = "inQuad";
        fall.onComplete = [this, e = &enemy](platform::DisplayObject*) {
            OwnClock::cancel(transitions_["jump"]);
            OwnClock::cancel(transitions_["fall"]);
            transitions_.erase("jump");
            transitions_.erase("fall");
            e->stopMove(true);
            e->fsm->changeAtNextFrame("flee");
        };
        transitions_["fall"] = clock_.to(enemy.sprite, fall);
    }
    void onflee(Enemy& enemy) {
        enemy.readyMove = true;
        if (enemy.sprite) enemy.sprite->timeScale = 2;
        // Must come before the new timer is stored, or it would cancel that one as well.
        cancelTimer();
        // The upper limit on fleeing: after 4000 to 8000 the young goes idle even if its target is
        // still near.
        timers_["leaveflee"] = clock_.after(static_cast<double>(roll(4000, 8000)), [this, e = &enemy] {
            timers_.erase("leaveflee");
            e->fsm->changeAtNextFrame("idle");
        });
    }
    void flee(Enemy& enemy) {
        if (!enemy.readyMove || !enemy.selectedTarget) return;
        // The target's position is set afresh at each frame, so the young keeps turning away from
        // a target that moves.
        enemy.setTarget(enemy.selectedTarget->getX(), enemy.selectedTarget->getY());
        enemy.walkAway();
    }
    // On its end point, or past it: a roll pushed aside by a neighbour would otherwise never end.
    // Held by a wall it gets no nearer: a second of such looks ends it there.
    bool afterbump(Enemy& enemy) {
        if (enemy.isOnTarget()) return true;
        const double dx = enemy.targetX - enemy.getX(), dy = enemy.targetY - enemy.getY();
        // A product of zero or less means the end point is no longer ahead. Five units past it,
        // with a speed of 330 to the right, gives -5 * 330 = -1650 and ends the roll. A young that
        // has stopped dead gives 0 and ends it as well.
        if (dx * enemy.velocity.x + dy * enemy.velocity.y <= 0) return true;
        const double left = std::hypot(dx, dy);
        // Compares with the shortest distance so far. If that is 100, a look at 99.8 counts as
        // stalled, while one at 95 sets the count back to 0, so the stalled looks must come in a
        // row.
        stalled_ = left > rollLeft_ - kNearer ? stalled_ + 1 : 0;
        rollLeft_ = std::min(rollLeft_, left);
        return stalled_ >= kStalledLooks;
    }
    // Fleeing is over when there is nobody left to flee from, or when the target is more than half
    // the sight box away on either axis: with a box 400 wide, beyond 200 sideways.
    bool afterflee(Enemy& enemy) {
        Creature* t = enemy.selectedTarget;
        if (!t || enemy.section != enemy.world.battle().section() || t->isDead()) return true;
        return std::abs(t->getX() - enemy.getX()) > enemy.sightBox.x * 0.5 ||
               std::abs(t->getY() - enemy.getY()) > enemy.sightBox.y * 0.5;
    }
    void onleaveflee(Enemy& enemy) {
        // When distance ended the flight, its timer is still running and would push the young to
        // idle again later.
        cancelTimer();
        if (enemy.sprite) enemy.sprite->timeScale = 1;
        enemy.stopMove(true);
    }

    std::map<std::string, platform::TimerHandle> timers_;
    std::map<std::string, platform::TransitionHandle> transitions_;
    // Set when the roll ends during the hop's drop, and used up when the drop lands.
    bool bounceAfterHop_ = false;
    // The shortest distance to the end point seen in this roll. Together with the count below it
    // is set anew by onbump.
    double rollLeft_ = 0;
    int stalled_ = 0;
    int dispatches_ = 0, bumps_ = 0;
    OwnClock clock_;
};

} // namespace

// The cast tells the kinds apart: any enemy whose states are not of this class is left untouched.
bool dispatch(Enemy& young) {
    auto* s = dynamic_cast<SpecialState*>(young.states.get());
    if (!s) return false;
    s->dispatch(young);
    return true;
}

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::baby_dillo
