// Alev bleeds its target with a crest of blood, then sinks out of reach,
// comes back behind the target's back and strikes with an ultimate that grows
// with the hero's bleeding and cures the bleeding it feeds on.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/DjinnBossMoves.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::Enemies::alev {

namespace {
using Component::DisplayEffect;
using Component::StatId;

// Also the duration of the bleeding that changeBuff() puts on the enemy's hits, so crest and blows
// bleed for the same time.
constexpr double DURATION = 8000;
constexpr const char* ATLAS = "alev-blood";
constexpr double CREST_HOLD = 1000, CREST_FADE = 600, SHADOW_FADE = 300, APPEAR = 400, TELE_FADE = 400;
constexpr double REAR_DISTANCE = 60;

struct Spot {
    double dx, dy;
};

// One attack runs as a chain of sprite sequences: attack() starts it, spriteEvent() moves it from
// sequence to sequence, and its end returns to "idle" and arms the next wait. The ultimate adds a
// hidden stretch marked by hide_: "pre-ulti" hides the enemy, vanish() and reappear() move it, and
// "ulti" strikes and undoes the changes through endUltimate().
class SpecialState final : public DefaultState {
public:
    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        // These values are what restore() goes back to, so they must be read before a hide or an
        // ultimate changes the stats.
        eva_ = enemy.stats->getExtended(StatId::Eva);
        atk_ = enemy.stats->getExtended(StatId::Atk);
        hide_ = chain_ = false;
    }

    void attack(Enemy& enemy) override {
        if (!enemy.readyAttack) return;
        faceTarget(enemy);
        const long r = roll(1, 100);
        if (!hide_) {
            // A roll of 91 to 100 starts the ultimate, 71 to 90 the crest, and the rest the plain
            // attack. While a crest is still held, a roll of 80 falls through to "attack" too.
            const char* move = r > 90 ? "pre-ulti" : r > 70 && !crest_ ? "buff" : "attack";
            ++started_[move];
            enemy.attack(move);
            chain_ = true;
        }
        // Cleared even while hidden: the readiness is used up without a move, and no second chain
        // starts over the ultimate.
        enemy.readyAttack = false;
    }

    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override {
        const std::string& seq = ev.sequence;
        const bool began = ev.phase == "began", ended = ev.phase == "ended";
        // An "ended" event gets frame 0, so steps tied to a frame number cannot run again when the
        // sequence closes on that frame.
        const int f = ended ? 0 : ev.frame; // a mid-sequence frame
        // Checked before the branches, so a cut chain is settled before the new sequence does its
        // own work.
        if (chain_ && !isChainSequence(seq)) chainCut(enemy, seq);
        if (seq == "idle") {
            // Catches an ultimate that never reached the end of "ulti": an idle loop with hide_
            // still set ends the hide and arms the next wait.
            if (ev.phase == "loop" && hide_) {
                endUltimate(enemy);
                enemy.waitToAttack();
            }
        } else if (seq == "attack") {
            spinningAttack(enemy, ev.frame);
        } else if (seq == "attack-loop") {
            slash(enemy, f);
        } else if (seq == "attack-end") {
            if (ended) backToIdle(enemy);
        } else if (seq == "buff") {
            if (ended) {
                show(enemy, 0, -50, "buff");
                enemy.setState("buff-loop");
            }
        } else if (seq == "buff-loop") {
            if (began && enemy.selectedTarget) bleedTarget(enemy, *enemy.selectedTarget);
            else if (ended) backToIdle(enemy);
        } else if (seq == "pre-ulti" || seq == "pre-ulti-e") {
            // Only "pre-ulti" hides the enemy and later teleports it; "pre-ulti-e" shares the
            // effect at frame 12 and the vanishing.
            if (began && seq == "pre-ulti") {
                untouchableHide(enemy);
                enemy.readyAttack = false;
                hide_ = true;
            }
            if (f == 12) show(enemy, 0, -50, "pre-ulti");
            if (ended) vanish(enemy, seq == "pre-ulti");
        } else if (seq == "ulti" || seq == "ulti-e") {
            ultimate(enemy, ev, seq == "ulti");
        }
    }

    void pause(const std::string&) override {
        for (auto& [n, t] : trans_) OwnClock::pause(t);
        OwnClock::pause(crestTimer_);
    }
    void resume() override {
        for (auto& [n, t] : trans_) OwnClock::resume(t);
        OwnClock::resume(crestTimer_);
    }
    void remove() override {
        for (auto& [n, t] : trans_) OwnClock::cancel(t);
        trans_.clear();
        OwnClock::cancel(crestTimer_);
        // Effects shown on the target stay with the target.
        crest_.reset();
        blood_.reset();
        tele_.reset();
        hide_ = chain_ = false;
        eva_ = 0;
        DefaultState::remove();
    }

    // A snapshot of the inner state. Comparing "atk" with "rememberedAtk" shows whether the
    // ultimate's raise is in force.
    nlohmann::json probe(const Enemy& enemy) const override {
        return {{"hide", hide_},
                {"crest", static_cast<bool>(crest_)},
                {"hitBuff", enemy.hitBuff ? enemy.hitBuff->name : ""},
                {"eva", enemy.stats->getExtended(StatId::Eva)},
                {"atk", enemy.stats->getExtended(StatId::Atk)},
                {"rememberedAtk", atk_},
                {"unaffected", enemy.stats->unaffected},
                {"started", started_},
                {"ultimates", ultimates_},
                {"teleportedTo", teleportedTo_}};
    }

private:
    // Any type other than "cure" selects the bleeding, which is how endUltimate() takes the cure
    // back.
    void changeBuff(Enemy& enemy, const std::string& type) {
        if (type == "cure") enemy.hitBuff = BuffRecord{"curebleeded", {{"duration", 100}}};
        else enemy.hitBuff = BuffRecord{"bleeded", {{"duration", DURATION}}};
    }
    // Reads the player's level even when the selected target is another creature; without a player
    // or a status it is 0.
    static int playerBleedLevel(Enemy& enemy) {
        Creature* p = enemy.world.player();
        return p && p->status ? p->status->getBleededLv() : 0;
    }
    void countAtk(Enemy& enemy) {
        const int level = playerBleedLevel(enemy);
        // Each level adds 5 percent, up to three times the value: level 10 gives 1.5, level 40 and
        // above give 3. The factor applies to the remembered atk_, not the current stat, so
        // repeated ultimates do not pile up.
        const double mul = std::min(3.0, 1 + 0.05 * level);
        enemy.stats->extendedStats[StatId::Atk] = atk_ * mul;
        ultimates_.push_back({{"bleedLevel", level}, {"atk", atk_ * mul}});
    }
    void restore(Enemy& enemy) {
        endHide(enemy, eva_);
        enemy.stats->extendedStats[StatId::Atk] = atk_;
    }
    // The end of the hide, by the ultimate or by a loop of "idle" in between.
    void endUltimate(Enemy& enemy) {
        chain_ = false;
        changeBuff(enemy, "bleed");
        trans_.erase("alpha1");
        trans_.erase("alpha2");
        hide_ = false;
        restore(enemy);
        // The enemy is left not ready, so the caller has to arm the wait; both callers do so right
        // after.
        enemy.readyAttack = false;
    }
    static bool isChainSequence(const std::string& seq) {
        static const std::set<std::string> chain{"attack", "attack-loop", "attack-end", "buff", "buff-loop", "pre-ulti", "ulti"};
        return chain.count(seq) > 0;
    }
    // The next wait is armed only at a chain's end: a chain cut short by something other than
    // a hit (the chase's walk) would otherwise leave it never attacking again. A hit arms its
    // own, shorter wait once its reaction has begun.
    void chainCut(Enemy& enemy, const std::string& seq) {
        chain_ = false;
        // A ready enemy or a running wait timer means the next attack is already provided for, and
        // a second wait would be one too many.
        if (seq == getHitState(enemy) || enemy.isDying() || enemy.readyAttack || enemy.waitAttackTimer) return;
        enemy.waitToAttack();
    }
    void backToIdle(Enemy& enemy) {
        // Cleared before the change to "idle", which is no chain sequence and would otherwise
        // count as a cut.
        chain_ = false;
        enemy.setState("idle");
        enemy.waitToAttack();
    }

    std::shared_ptr<DisplayEffect> show(Creature& c, double dx, double dy, const std::string& seq,
                                        std::optional<double> relativeY = std::nullopt, bool spin = false,
                                        const std::string& mode = "sorted", double scale = 0.5) {
        auto e = fieldEffect(c, ATLAS, seq, dx, dy, std::nullopt, true, scale, mode);
        if (!e) return nullptr;
        // Set after fieldEffect() because it needs the height of the finished group. A height of
        // 100 with an extra 50 gives 110.
        e->group->relativeY = 0.6 * e->group->height() + relativeY.value_or(0);
        if (spin) {
            platform::TransitionParams p;
            p.to = {{"rotation", 180}};
            p.time = 360;
            clock_.to(e->group, p);
        }
        return e;
    }
    double height(const Enemy& enemy) const { return enemy.group ? enemy.group->height() : 0; }

    void spinningAttack(Enemy& enemy, int frame) {
        const double h = height(enemy), h2 = h / 2;
        // Offsets by frame; a negative dx lies behind the enemy, since fieldEffect() counts dx
        // forward. Frames without an entry show nothing.
        static const std::map<int, std::vector<Spot>> spins = {
            {3, {{-60, -60}}}, {4, {{-30, -70}, {-80, -40}}}, {5, {{-50, -30}}}, {6, {{-40, -50}}}};
        static const std::map<int, std::vector<Spot>> missiles = {{7, {{0, -30}}}, {8, {{30, -40}, {-20, -10}}}};
        if (auto it = spins.find(frame); it != spins.end())
            for (auto s : it->second) show(enemy, s.dx, s.dy, "attack-spin", h, true);
        if (auto it = missiles.find(frame); it != missiles.end())
            for (auto s : it->second) show(enemy, s.dx, s.dy, "attack-missile", h2);
        // Frame 8 still throws its two missiles, then leaves "attack" for the loop.
        if (frame == 8) enemy.setState("attack-loop");
    }
    void slash(Enemy& enemy, int frame) {
        const double h2 = height(enemy) / 2;
        if (frame == 1) {
            show(enemy, 80, 0, "attack");
            show(enemy, 10, 0, "attack-missile", h2);
            // Queued on the first frame, so the loop passes to "attack-end" when it finishes, and
            // that sequence closes the chain.
            enemy.setStateAfterFinish("attack-loop", "attack-end");
        } else if (frame == 2) {
            show(enemy, 110, -10, "attack");
            show(enemy, 20, -20, "attack-missile", h2);
            show(enemy, 60, 20, "attack");
        } else if (frame == 3) {
            show(enemy, 90, 30, "attack");
        } else if (frame == 4) {
            show(enemy, 100, 10, "attack");
        }
    }

    void bleedTarget(Enemy&, Creature& target) {
        blood_ = show(target, 0, -35, "buff-blood", std::nullopt, false, "sorted", 0.75);
        crest_ = show(target, 0, 0, "buff-crest", std::nullopt, false, "center", 0.75);
        target.setStatus("bleeded", {{"duration", DURATION}, {"incrementLevel", 5}});
        // A timer left from an earlier crest would fade the new one too soon.
        OwnClock::cancel(crestTimer_);
        // The crest holds for 1000 ms and fades for 600, so attack() cannot choose "buff" again
        // for about 1600 ms.
        crestTimer_ = clock_.after(CREST_HOLD, [this, t = &target] { fadeCrest(*t); });
    }
    void fadeCrest(Creature& target) {
        crestTimer_.reset();
        // One fade at a time: the "crest" entry stands from the start of the fade until its
        // callback erases it.
        if (trans_.count("crest") || !crest_) return;
        platform::TransitionParams p;
        p.to = {{"alpha", 0}};
        p.time = CREST_FADE;
        // The target is the crest's holder; the crest only goes back while the target still holds it.
        std::weak_ptr<DisplayEffect> held = crest_;
        p.onComplete = [this, t = &target, held](platform::DisplayObject*) {
            if (auto c = held.lock(); c && !c->isParked() && t->effects.count(c->group.get())) t->removeEffect(*c);
            // Letting go of the crest is also what allows attack() to choose "buff" again.
            crest_.reset();
            blood_.reset();
            trans_.erase("crest");
        };
        trans_["crest"] = clock_.to(crest_->group, p);
    }

    // Keeps the handle in trans_ under `name`, where pause(), resume() and remove() reach it.
    // Without an object nothing is stored and `done` runs at once.
    void fade(const std::string& name, const std::shared_ptr<platform::DisplayObject>& o, double alpha, double ms,
              std::function<void()> done = nullptr) {
        if (!o) {
            if (done) done();
            return;
        }
        platform::TransitionParams p;
        p.to = {{"alpha", alpha}};
        p.time = ms;
        if (done) p.onComplete = [done = std::move(done)](platform::DisplayObject*) { done(); };
        trans_[name] = clock_.to(o, p);
    }
    // The sprite disappears at once while the shadow takes 300 ms; with `teleport` the end of that
    // fade leads on to reappear().
    void vanish(Enemy& enemy, bool teleport) {
        if (enemy.sprite) enemy.sprite->alpha = 0;
        if (trans_.count("shadow")) return;
        std::function<void()> then;
        if (teleport) then = [this, e = &enemy] { reappear(*e); };
        if (!enemy.shadow && then) return then();
        fade("shadow", enemy.shadow, 0, SHADOW_FADE, std::move(then));
    }
    void reappear(Enemy& enemy) {
        trans_.erase("shadow");
        // The enemy may have begun to die while its shadow was fading; it then neither teleports
        // nor strikes.
        if (enemy.isDying()) return;
        if (enemy.selectedTarget) {
            const Creature& t = *enemy.selectedTarget;
            rearTeleport(enemy, *enemy.selectedTarget, REAR_DISTANCE);
            teleportedTo_ = {{"x", enemy.getX()},
                             {"y", enemy.getY()},
                             {"target", {{"x", t.getX()}, {"y", t.getY()}, {"isHeadingLeft", t.isHeadingLeft}}}};
        } else {
            // Nobody to come behind: the ultimate plays where it stands.
            changeBuff(enemy, "bleed");
            restore(enemy);
        }
        appear(enemy);
        enemy.setState("ulti");
        // hide_ stays set here, so if the wait armed below runs out during "ulti", attack() starts
        // no move.
        enemy.readyAttack = false;
        enemy.waitToAttack();
    }
    void appear(Enemy& enemy) {
        fade("alpha1", enemy.sprite, 1, APPEAR);
        fade("alpha2", enemy.shadow, 1, APPEAR);
    }
    void ultimate(Enemy& enemy, const platform::SpriteEvent& ev, bool fights) {
        if (ev.phase == "began") {
            // The cure is set as the sequence begins, ahead of the raise at frame 12, and stays
            // until endUltimate() brings the bleeding back.
            if (fights) changeBuff(enemy, "cure");
            else appear(enemy);
            tele_ = show(enemy, 0, -60, "ulti-blood", std::nullopt, false, "sorted", 0.75);
        } else if (ev.phase == "ended") {
            if (fights) {
                // Hide and chain are closed before "idle" is set, so the idle events find nothing
                // left to end or cut.
                endUltimate(enemy);
                enemy.waitToAttack();
                enemy.setState("idle");
            } else {
                trans_.erase("alpha1");
                trans_.erase("alpha2");
            }
        } else if (ev.frame == 6 && tele_) {
            fade("tele", tele_->group, 0, TELE_FADE, [this] {
                tele_.reset();
                trans_.erase("tele");
            });
        } else if (ev.frame == 12) {
            // Only "ulti" raises the stat; "ulti-e" plays the same effects without it.
            if (fights) countAtk(enemy);
            for (auto [seq, dx, dy] : {std::tuple{"ulti-knife", 5.0, -20.0}, {"ulti-hit", 26.0, -42.0},
                                       {"ulti-knife", 5.0, -20.0}}) {
                Component::EffectConfig c;
                c.sequence = seq;
                c.x = dx;
                c.y = dy;
                c.xScale = c.yScale = 0.5;
                // Shown through the enemy itself and not added to a field layer, so dx and dy are
                // used as they stand, without forwardX().
                enemy.displayEffect(ATLAS, c);
            }
        }
    }

    double eva_ = 0, atk_ = 0;
    // hide_ holds from the start of "pre-ulti" until endUltimate() or remove().
    bool hide_ = false, chain_ = false; // chain_: an attack chain started and not yet ended
    // crest_ doubles as a flag: while it is set, attack() does not choose "buff".
    std::shared_ptr<DisplayEffect> crest_, blood_, tele_;
    platform::TimerHandle crestTimer_;
    // Running transitions by name. For "crest" and "shadow" the mere presence of an entry keeps a
    // second fade from starting.
    std::map<std::string, platform::TransitionHandle> trans_;
    std::map<std::string, int> started_;
    // Written for probe() alone; no decision in the fight reads them.
    nlohmann::json ultimates_ = nlohmann::json::array(), teleportedTo_;
    // Declared last and so destroyed first: its token is gone before the other members, and
    // completion callbacks that captured `this` are no longer called.
    OwnClock clock_;
};
} // namespace

// The kind name is not used and no data is loaded, so the result is never null.
std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::alev
