// Hashiba is fast and wrapped in sand: it strikes, or raises a sandstorm that
// blinds, hurts and pushes the hero and his allies every second under a
// pulsing screen of sand. Hit, it sometimes sinks into the sand and comes back
// behind its target's back, striking or raising a new storm.
#include <map>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/DjinnBossMoves.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Creatures/SandstormFilter.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/BattleSide.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"
#include "platform/Physics.h"

namespace Script::Game::Creatures::Enemies::hashiba {

namespace {
using Component::StatId;

// Milliseconds. Both ends are equal, so the roll for a storm's length gives 10000 until they are
// set apart.
constexpr long STORM_MIN = 10000, STORM_MAX = 10000;
constexpr double DEFAULT_DAMAGE = 80;
constexpr const char* ATLAS = "hashiba-sand";
// REAR_DISTANCE is handed to rearTeleport. SINK_FADE is in milliseconds and shorter than the least
// wait in sink, 1000, so the fade is over before hashiba returns.
constexpr double REAR_DISTANCE = 30, SINK_FADE = 400;

struct Offset {
    double dx, dy;
};
// Offsets of the sand effect from the enemy, by sequence name. The table is built on the first
// call; switchEffect uses 0, 0 for a name it does not hold.
const std::map<std::string, Offset>& effectPosition() {
    static const std::map<std::string, Offset> table = {{"idle", {0, -30}},     {"walk", {5, -25}},
                                                        {"attack", {15, -25}},  {"attack-2", {10, -20}},
                                                        {"hide", {0, -25}},     {"show2", {10, -40}}};
    return table;
}

// Two threads run side by side here. Sinking goes from "hit" through "hide" to "show-1" or
// "show-2" and on to a strike, guarded by hide_ and sinking_. The storm starts with "attack-2" and
// lives on its own timers, guarded by isOnSandstorm_, so it goes on blowing whatever hashiba does
// meanwhile.
class SpecialState final : public DefaultState {
public:
    SpecialState() : filter_(makeSandstormFilter()) {}
    ~SpecialState() override {
        // The filter is placed behind the HUD and not inside the enemy, so it has to be taken off
        // the display here.
        if (filter_) filter_->removeSelf();
    }

    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        // The evasion to return to after a dive; restoreEva and endHide both use it.
        eva_ = enemy.stats->getExtended(StatId::Eva);
        hide_ = false;
    }

    // It keeps after the hero while he cannot be struck.
    bool notarget(Enemy& enemy) override {
        Creature* p = enemy.world.player();
        if (p && p->status && p->status->cantBeAttacked()) return false;
        return DefaultState::notarget(enemy);
    }

    // Only picks and starts the move. The storm itself begins when the "attack-2" sequence does,
    // in spriteEvent.
    void attack(Enemy& enemy) override {
        if (!enemy.readyAttack) return;
        if (auto* t = enemy.selectedTarget) {
            if (t->getX() < enemy.getX()) enemy.headingRight();
            else enemy.headingLeft();
        }
        // Rolls below 70 strike, the rest raise a storm, so about seven in ten are plain strikes.
        const char* move = roll(0, 100) < 70 ? "attack" : "attack-2";
        // While it is sinking or sunk, ordinary attacks are refused; comeBack strikes without
        // passing through here.
        if (hide_) return;
        ++started_[move];
        enemy.attack(move);
        enemy.readyAttack = false;
        enemy.waitToAttack();
    }

    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override {
        const std::string& seq = ev.sequence;
        const bool began = ev.phase == "began", ended = ev.phase == "ended";
        // Frame 0 stands for the end of a sequence. The branches below test the frame before
        // ended, so an end event still carrying frame 2 would otherwise be taken for that frame
        // and the follow-up lost.
        const int f = ended ? 0 : ev.frame;
        if (seq == "idle") {
            if (began) {
                switchEffect(enemy, "idle");
                // Idle is where a sequence of moves ends up, so evasion is put back here as well.
                restoreEva(enemy);
            } else if (ev.phase == "loop" && roll(1, 10) == 7) {
                // One idle loop in ten, on average, plays the wing animation, whose end leads back
                // to idle.
                enemy.setState("idle-wing");
            }
        } else if (seq == "walk") {
            if (began) switchEffect(enemy, "walk");
        } else if (seq == "attack") {
            if (f == 3) switchEffect(enemy, "attack");
        } else if (seq == "idle-wing") {
            if (ended) enemy.setState("idle");
        } else if (seq == "hit") {
            if (began) sinkOrNot(enemy);
            // The hit's own follow-up was set after its first frame: the sinking one is set again before its end.
            else if (ended && sinking_) enemy.setStateAfterFinish("hit", "hide");
        } else if (seq == "die") {
            if (began) removeEffect(enemy);
        } else if (seq == "hide") {
            sink(enemy, began, f, ended);
        } else if (seq == "show-1") {
            if (began) {
                // On this return evasion is back from the first frame; "show-2" puts it back only
                // at its end.
                restoreEva(enemy);
                effect(enemy, "wind1", 10, -20);
            } else if (f == 2) {
                switchEffect(enemy, "hide");
            } else if (ended) {
                effect(enemy, "show1", -10, -85);
                // The end of "show-1" leads to a plain strike, the end of "show-2" to a storm.
                comeBack(enemy, "attack");
            }
        } else if (seq == "show-2") {
            if (began) {
                effect(enemy, "show2", 10, -40);
            } else if (f == 2) {
                switchEffect(enemy, "attack-2");
            } else if (ended) {
                comeBack(enemy, "attack-2");
                restoreEva(enemy);
            }
        } else if (seq == "attack-2") {
            if (began) {
                // Both ways into "attack-2", from attack and from comeBack, pass here, so the
                // storm starts once for each time the sequence begins. The end of the sequence
                // calls endHide with the stored evasion.
                untouchableHide(enemy);
                showSandstorm(enemy);
                enemy.readyAttack = false;
                enemy.waitToAttack();
            } else if (ended) {
                endHide(enemy, eva_);
                enemy.setState("idle");
            }
        }
    }

    void enterFrame(Enemy& enemy, const platform::FrameEvent&) override {
        // Nothing to watch without a storm.
        if (!isOnSandstorm_) return;
        Creature* p = enemy.world.player();
        const bool heroDown = p && p->getState() == "die";
        // Tested before the hero's state, so a finished dungeon ends the storm even while he is
        // down. Clearing isOnSandstorm_ makes this branch run once.
        if (dungeonFinished()) {
            isOnSandstorm_ = false;
            stopFilter();
            if (p) p->stopMove();
            // A sunk hashiba still comes back: no fight is left without its end.
            cancelTimers(true);
        } else if (heroDown && filter_->isVisible) {
            // The filter's visibility doubles as the mark for "paused": it is hidden here, so the
            // branch runs once for each fall. The named timers stop too, including the one that
            // brings a sunk hashiba back.
            p->stopMove();
            filter_->isVisible = false;
            OwnClock::pause(filterTrans_);
            for (auto& [n, t] : timers_) OwnClock::pause(t);
        } else if (!heroDown && !filter_->isVisible) {
            // He stands again: the storm goes on where it stopped.
            filter_->isVisible = true;
            OwnClock::resume(filterTrans_);
            for (auto& [n, t] : timers_) OwnClock::resume(t);
        }
    }

    void pause(const std::string&) override {
        // A held filterTrans_ means the screen of sand is in use. Without this test, resume would
        // show a filter that no storm has raised.
        if (filterTrans_) {
            filter_->isVisible = false;
            OwnClock::pause(filterTrans_);
        }
        OwnClock::pause(sinkFade_);
        for (auto& [n, t] : timers_) OwnClock::pause(t);
    }
    void resume() override {
        if (filterTrans_) {
            filter_->isVisible = true;
            OwnClock::resume(filterTrans_);
        }
        OwnClock::resume(sinkFade_);
        for (auto& [n, t] : timers_) OwnClock::resume(t);
    }
    // Unlike the end of a storm, this also cancels the return from the sand, since there is no
    // enemy left to bring back.
    void remove() override {
        effect_.reset();
        eva_ = 0;
        hide_ = sinking_ = false;
        cancelTimers(false);
        OwnClock::cancel(sinkFade_);
        isOnSandstorm_ = false;
        DefaultState::remove();
    }

    nlohmann::json probe(const Enemy& enemy) const override {
        nlohmann::json timers = nlohmann::json::array();
        // Lists the names of the timers held, not the time they have left.
        for (auto& [n, t] : timers_) timers.push_back(n);
        return {{"hide", hide_},
                {"eva", enemy.stats->getExtended(StatId::Eva)},
                {"isOnSandstorm", isOnSandstorm_},
                {"filter", {{"visible", filter_->isVisible}, {"alpha", filter_->alpha}, {"pulsing", static_cast<bool>(filterTrans_)}}},
                {"timers", timers},
                {"effect", effect_ && effect_->sprite ? effect_->sprite->sequence() : ""},
                {"started", started_},
                {"storms", storms_},
                {"ticks", ticks_},
                {"sinks", sinks_},
                {"reappearances", reappearances_},
                {"teleportedTo", teleportedTo_}};
    }

private:
    // ---- the sand around it -------------------------------------------------------------------
    void removeEffect(Enemy& enemy) {
        if (effect_) enemy.removeEffect(*effect_);
        effect_.reset();
    }
    void switchEffect(Enemy& enemy, const std::string& name) {
        // The same effect still playing is left alone, so that repeated events do not start it
        // over. A parked one does not count and is made anew.
        if (effect_ && effect_->sprite && effect_->sprite->sequence() == name && !effect_->isParked()) return;
        removeEffect(enemy);
        auto at = effectPosition().find(name);
        const Offset o = at == effectPosition().end() ? Offset{0, 0} : at->second;
        effect_ = effect(enemy, name, o.dx, o.dy);
    }
    static std::shared_ptr<Component::DisplayEffect> effect(Enemy& enemy, const std::string& seq, double dx, double dy) {
        Component::EffectConfig c;
        c.sequence = seq;
        c.x = dx;
        c.y = dy;
        c.xScale = c.yScale = 0.5;
        return enemy.displayEffect(ATLAS, c);
    }
    void restoreEva(Enemy& enemy) { enemy.stats->extendedStats[StatId::Eva] = eva_; }

    // ---- sinking and coming back ------------------------------------------------------------------
    void sinkOrNot(Enemy& enemy) {
        // Called as "hit" begins. It first drops whatever is left of an earlier dive, then rolls
        // for a new one.
        switchEffect(enemy, "idle");
        sinking_ = false;
        // A blow that catches it coming back ends its return: it fights on, it does not wait for a show that never ends.
        hide_ = false;
        // One blow in five leads to a dive, and none during an event.
        if (enemy.isOnEvent || roll(1, 5) != 5) return;
        // sinking_ lasts only until the "hide" sequence starts, hide_ until comeBack or the next
        // hit. Both are needed: the first makes spriteEvent ask for "hide" again at the end of
        // "hit", the second blocks ordinary attacks for the whole dive.
        sinking_ = true;
        enemy.setStateAfterFinish("hit", "hide");
        hide_ = true;
        ++sinks_;
        untouchableHide(enemy);
        // The bodies stay inactive until reappear switches them on.
        bodies(enemy, false);
    }
    void sink(Enemy& enemy, bool began, int frame, bool ended) {
        // "hide" has begun, so the request to follow "hit" with it has been met.
        sinking_ = false;
        if (began) removeEffect(enemy);
        else if (frame == 2) switchEffect(enemy, "hide");
        // With a return already pending, another end of the sequence must not restart the fade or
        // put the return off.
        if (!ended || timers_.count("hide")) return;
        platform::TransitionParams p;
        p.to = {{"alpha", 0}};
        p.time = SINK_FADE;
        sinkFade_ = clock_.to(enemy.group, p);
        // Gone for one to two seconds. The entry's name matters: cancelTimers can spare "hide" so
        // that a storm's end does not leave hashiba under the sand.
        timers_["hide"] = clock_.after(static_cast<double>(roll(1000, 2000)), [this, e = &enemy] { reappear(*e); });
    }
    void reappear(Enemy& enemy) {
        // The entry of the fired timer is dropped first; left in place, it would make sink ignore
        // the next dive.
        timers_.erase("hide");
        if (enemy.isDying()) return;
        if (enemy.selectedTarget) {
            // With a target, evasion stays as it is until "show-1" or "show-2" puts it back;
            // without one it is restored at once and hashiba rises where it sank.
            rearTeleport(enemy, *enemy.selectedTarget, REAR_DISTANCE);
            teleportedTo_ = {{"x", enemy.getX()}, {"y", enemy.getY()}};
        } else {
            restoreEva(enemy);
        }
        bodies(enemy, true);
        // The fade is cancelled before alpha is set, since a fade still running would pull it down
        // again.
        OwnClock::cancel(sinkFade_);
        enemy.group->alpha = 1;
        enemy.stats->unaffected = false;
        ++reappearances_;
        enemy.setState(roll(1, 2) == 1 ? "show-1" : "show-2");
    }
    // Starts the given move directly, without the roll, the readyAttack test or the turn towards
    // the target that attack makes.
    void comeBack(Enemy& enemy, const char* move) {
        hide_ = false;
        ++started_[move];
        enemy.attack(move);
        enemy.readyAttack = false;
        enemy.waitToAttack();
    }
    // Switches the shadow and hit bodies together and skips one that does not exist.
    static void bodies(Enemy& enemy, bool on) {
        for (auto* b : {&enemy.shadowBody, &enemy.hitBody})
            if (*b) (*b)->setActive(on);
    }

    // ---- the storm ----------------------------------------------------------------------------
    static bool dungeonFinished() {
        return scene.Field && scene.Field->DungeonManager && scene.Field->DungeonManager->isFinishDungeon();
    }
    void showSandstorm(Enemy& enemy) {
        ++storms_;
        // A storm under way only gets a new end; its pulse and its one second ticks run on. A
        // second "attack-2" six seconds into a storm makes it last sixteen seconds in total.
        if (isOnSandstorm_ && timers_.count("stopStorm")) {
            // A storm already blowing lasts from now on.
            OwnClock::cancel(timers_["stopStorm"]);
            duration_ = static_cast<double>(roll(STORM_MIN, STORM_MAX));
            timers_["stopStorm"] = clock_.after(duration_, [this, e = &enemy] { stopStorm(*e); });
            return;
        }
        isOnSandstorm_ = true;
        duration_ = static_cast<double>(roll(STORM_MIN, STORM_MAX));
        placeSandstormFilter(*filter_, enemy.world.hud().behindHUD());
        // The first fade goes up, starting from whatever alpha the filter has now.
        pulse(true);
        timers_["stopStorm"] = clock_.after(duration_, [this, e = &enemy] { stopStorm(*e); });
        timers_["applyEverySecond"] = clock_.every(1000, [this, e = &enemy] { everySecond(*e); });
    }
    // The hero, if there is one, followed by his allies. The list is built anew on each call, so
    // allies who join during the storm are hit from the next tick.
    std::vector<Creature*> storming(Enemy& enemy) const {
        std::vector<Creature*> out;
        if (Creature* p = enemy.world.player()) out.push_back(p);
        for (Creature* a : enemy.world.battle().allies())
            if (a) out.push_back(a);
        return out;
    }
    void everySecond(Enemy& enemy) {
        // A dying hashiba stops hurting, but "stopStorm" is left to run, so the screen still fades
        // at its time.
        if (enemy.isDying()) {
            OwnClock::cancel(timers_["applyEverySecond"]);
            timers_.erase("applyEverySecond");
            return;
        }
        ++ticks_;
        const auto who = storming(enemy);
        for (Creature* c : who) {
            if (c->isDead()) continue;
            // Applied only to those not blinded yet. At 10000 ms of storm it is asked to last
            // 15000, longer than the storm itself.
            if (!(c->status && c->status->is("blinded"))) c->setStatus("blinded", {{"duration", 1.5 * duration_}});
            // DEFAULT_DAMAGE is spread over the storm: 80 * 1000 / 10000 is 8 a tick, plus a roll
            // from 0 to 3, since 80 / 25 is cut to 3.
            const double damage = DEFAULT_DAMAGE * 1000 / duration_ +
                                  static_cast<double>(roll(0, static_cast<long>(DEFAULT_DAMAGE / 25)));
            c->getHit(damage);
        }
        // A second pass over the same list, so the push comes after the damage and also reaches
        // those the first loop skipped as dead.
        for (Creature* c : who) {
            double vx = c->velocity.x;
            // The wind blows towards smaller x. Moving against it at 200 leaves a push of 0.2,
            // standing still gives -60, and someone already moving with it at -50 is given -50
            // more.
            vx = vx > 0 ? vx * 0.001 : vx == 0 ? -60 : vx;
            c->applyImpulse(vx, c->velocity.y * 0.3, 1000, "hashiba-sandstorm");
        }
        // The roll is made once, so a tick adds one to three sandstorm obstacles.
        for (long n = roll(1, 3); n > 0; --n)
            scene.dispatchEvent("addFieldObject",
                                {{"type", "obstacle"}, {"object", "sandstorm"}, {"config", {{"order", "top"}}}});
    }
    // Runs when "stopStorm" fires. Movement is stopped because the last push would otherwise carry
    // the hero and his allies on; the ticks end with cancelTimers.
    void stopStorm(Enemy& enemy) {
        isOnSandstorm_ = false;
        stopFilter();
        for (Creature* c : storming(enemy)) c->stopMove();
        cancelTimers(true);
    }
    // Every timer but, when told, the one that brings a sunk hashiba back.
    void cancelTimers(bool keepHide) {
        for (auto it = timers_.begin(); it != timers_.end();) {
            if (keepHide && it->first == "hide") {
                ++it;
                continue;
            }
            OwnClock::cancel(it->second);
            // erase returns the next entry, which keeps the loop valid while it removes from the
            // map.
            it = timers_.erase(it);
        }
    }

    // ---- the screen of sand -------------------------------------------------------------------
    void fadeFilter(double to, std::function<void()> done) {
        platform::TransitionParams p;
        p.to = {{"alpha", to}};
        // The time follows the distance, so the speed of change is constant: from 0 to 0.65 takes
        // 3250 ms, from 0.65 down to 0.30 takes 1750.
        p.time = std::abs(100 * (to - filter_->alpha)) * 50; // 50 ms a percent
        p.onComplete = [done = std::move(done)](platform::DisplayObject*) { done(); };
        // Only one fade may drive the alpha. Cancelling the old one also breaks the pulse, whose
        // next step hangs on its completion.
        OwnClock::cancel(filterTrans_);
        filterTrans_ = clock_.to(filter_, p);
    }
    // Up to 60..70 %, down to 25..35 %, and again.
    void pulse(bool up) {
        const double target = static_cast<double>(up ? roll(60, 70) : roll(25, 35)) / 100;
        // The end of one fade starts the next in the other direction, so the pulse has no end of
        // its own and runs until another fade replaces it.
        fadeFilter(target, [this, up] { pulse(!up); });
    }
    void stopFilter() {
        // Takes the place of the pulse and fades out from the current alpha. The handle is emptied
        // only at the end, so pause and resume still handle the screen during the fade.
        fadeFilter(0, [this] {
            filter_->alpha = 0;
            filterTrans_.reset();
        });
    }

    std::shared_ptr<platform::Image> filter_;
    platform::TransitionHandle filterTrans_, sinkFade_;
    std::shared_ptr<Component::DisplayEffect> effect_;
    // Holds up to three entries: "hide", "stopStorm" and "applyEverySecond". The presence of a
    // name is itself tested, so an entry has to be erased once its timer is done.
    std::map<std::string, platform::TimerHandle> timers_;
    std::map<std::string, int> started_;
    nlohmann::json teleportedTo_;
    // duration_ is the divisor for the damage of a tick. showSandstorm sets it before the ticks
    // start, and its starting value is not zero either.
    double eva_ = 0, duration_ = STORM_MAX;
    bool hide_ = false, sinking_ = false, isOnSandstorm_ = false;
    // Like started_ and teleportedTo_, these are only reported by probe.
    int storms_ = 0, ticks_ = 0, sinks_ = 0, reappearances_ = 0;
    // Last in the list and so destroyed first, while the fields its callbacks use still exist.
    OwnClock clock_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::hashiba
