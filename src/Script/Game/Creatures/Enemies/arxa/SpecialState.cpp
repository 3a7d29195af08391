// Arxa hides behind four chained plates and an energy shield: while it holds
// each hit reaction cracks it a step, and may call wolves; the hit that finds
// the cracks full shatters it, the boss stands dazed and open for a while,
// then roars (stunning what it hits) and the shield comes back.
#include <array>
#include <cmath>
#include <set>

#include "platform/Log.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/PlacedSheet.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Fields/BattleSide.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies::arxa {

namespace {
using Component::StatId;

// Runs a boss fight around one flag, shieldOn_, which patrol, chase, attack and the hit reaction
// read to choose between fighting and standing dazed. spriteEvent() drives the cycle: hit
// reactions feed crack(), which at last turns the flag off; the next event arms a timer for
// regain(), and the end of the roar it starts turns the flag on again. Plates, glow and dust
// follow the same events, placed by a sheet; without that sheet the cycle runs on with nothing to
// show.
constexpr double DOWN_TIME = 8500;
constexpr double STUN_DURATION = 5000;
// The roll has to come out below this: 19 calls the wolves, 20 doesn't.
constexpr long SUMMON_CHANCE = 20;
constexpr int SUMMON_MAX = 2;
// Places on the map, not relative to the boss; with 25 to 252 added, y falls between 4165 and
// 4392.
constexpr double SUMMON_X = 3014, SUMMON_Y = 4140;
constexpr double PIECE_SCALE = 0.67;
constexpr double FADE = 100;
const char* const IMAGE = "Image/Enemy/arxa/properties.png";

// Each later showing of an arxa in a run needs one hit more.
int breakThreshold = 30;

// Indexes plates_ and SIDE_NAMES alike, so the two orders must agree; the names are also part of
// the sheet's keys.
enum Side { Down, Right, Left, Up };
constexpr std::array<const char*, 4> SIDE_NAMES = {"down", "right", "left", "up"};

// The group moves, turns and fades a side as a whole, while chains and plate keep their places
// inside it. A null group means the side wasn't built, and the loops pass over it.
struct Plate {
    std::shared_ptr<platform::Group> group;
    std::shared_ptr<platform::Sprite> plate;
    std::array<std::shared_ptr<platform::Sprite>, 3> chains; // left, middle, right
};

class SpecialState final : public DefaultState {
public:
    explicit SpecialState(std::shared_ptr<const PlacedSheet> sheet) : sheet_(std::move(sheet)) {}

    // shieldPower_, the hits per crack frame, is taken from the threshold before it grows,
    // breakAt_ from the value after. Starting at 30, ceil(30 / 6.0) gives 5 and breakAt_ becomes
    // 31; the next reset starts at 31 and gives 6 and 32. The threshold is shared by all objects
    // of this class, so resetting one raises it for the next.
    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        if (sheet_) buildPieces(enemy);
        playChains();
        enemy.setStatus("protected", {{"isBoss", true}});
        shieldPower_ = static_cast<int>(std::ceil(breakThreshold / 6.0));
        breakAt_ = ++breakThreshold;
        eva_ = enemy.stats->getExtended(StatId::Eva);
    }

    // Dazed, it reacts with hit-2, which leaves the branches that crack the shield alone.
    std::string getHitState(Enemy&) override { return shieldOn_ ? "hit" : "hit-2"; }

    void patrol(Enemy& enemy) override {
        if (shieldOn_) DefaultState::patrol(enemy);
    }
    void chase(Enemy& enemy) override {
        if (shieldOn_) {
            if (!enemy.readyMove) return;
            // Keeps to the one it spotted.
            if (enemy.selectedTarget) enemy.setTarget(enemy.selectedTarget->getX(), enemy.selectedTarget->getY());
            enemy.walk();
            return;
        }
        // Dazed, it is stopped and its wait renewed on each call, so it doesn't walk until the
        // shield is back.
        enemy.stopMove();
        enemy.waitToMove();
    }
    void attack(Enemy& enemy) override {
        if (!enemy.readyAttack) return;
        faceTarget(enemy);
        std::string move = "hit-2";
        if (shieldOn_) move = roll(1, 5) < 4 ? "attack" : "attack-2";
        // The shield is still down during the roar, so without this test the dazed pose chosen
        // above would replace it.
        if (enemy.getState() == "roar") return;
        enemy.attack(move);
        enemy.readyAttack = false;
    }

    // crack() can turn shieldOn_ off during the began event of a hit, so the ended event of that
    // same hit already takes the dazed branch.
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override {
        const std::string& seq = ev.sequence;
        const bool began = ev.phase == "began", ended = ev.phase == "ended";
        followBody(enemy, ev);
        if (!shieldOn_) {
            // The first event after the break arms the regain, 8500 ms ahead, and ends the
            // untouchable moment that crack() set up. While the handle is held, later events don't
            // arm a second one.
            if (!timer_ && !dead_) {
                timer_ = clock_.after(DOWN_TIME, [this, e = &enemy] { regain(*e); });
                enemy.stats->unaffected = false;
                enemy.stats->extendedStats[StatId::Eva] = eva_;
            }
            if (began && (seq == "hit" || seq == "hit-2")) {
                // Visible dust means the plates have yet to fly; once it has faded to 0, further
                // dazed hits don't send them out again.
                if (shattered_ && shattered_->alpha > 0) {
                    flyPlates(false);
                    fade("energyShattered", shattered_, 0);
                }
                // hit-2 is followed by hit-2, so the pose repeats until the roar takes over.
                enemy.setStateAfterFinish(seq, "hit-2");
                enemy.stopMove();
                enemy.waitToMove();
            }
            if (seq == "die") attackCount_ = 0;
        } else if (seq == "attack" || seq == "attack-2") {
            // From the body's frame 6 on, attack sets the chains of the right plate to frame 6 and
            // attack-2 those of all four; playChains() sets them going again when the attack ends.
            if (ev.frame >= 6 && !ended) {
                if (seq == "attack") setChains(Right, 6);
                else for (int s : {Up, Right, Left, Down}) setChains(s, 6);
            }
            if (ended) playChains();
        } else if (seq == "hit" && began) {
            crack(enemy);
        } else if (seq == "hit" && ended) {
            // The wolves are rolled when the glow has faded, not at the hit itself. With no glow
            // built, fade() calls back at once, so the roll still takes place.
            fade("energyShield", energyGroup_, 0, [this, e = &enemy] {
                trans_.erase("energyShield");
                maybeCallWolves(*e);
            });
        }
        if (seq == "roar") roar(enemy, ev);
        if (ended && (seq == "attack" || seq == "attack-2" || seq == "roar")) enemy.waitToAttack();
        // A fade out already under way is left to finish: its end is where the wolves are rolled.
        if (seq != "hit" && energyGroup_ && !fadingOut_.count("energyShield") &&
            (trans_.count("energyShield") || energyGroup_->alpha >= 1))
            fade("energyShield", energyGroup_, 0);
    }

    // Transitions are cancelled instead of being left to finish, and maybeCallWolves() tests dead_
    // as well, so a dying arxa calls no wolves.
    void ondie(Enemy&) override {
        for (auto& [name, t] : trans_) OwnClock::cancel(t);
        trans_.clear();
        fadingOut_.clear();
        OwnClock::cancel(timer_);
        // A held timer keeps the dazed branch from arming a regain: a dead arxa never roars back.
        timer_ = clock_.after(2000, [] {});
        dead_ = true;
    }
    // The chains play as sprites outside the clock, so they are paused one by one.
    void pause(const std::string&) override {
        for (auto& [name, t] : trans_) OwnClock::pause(t);
        OwnClock::pause(timer_);
        for (auto& p : plates_)
            for (auto& c : p.chains)
                if (c) c->pause();
    }
    void resume() override {
        for (auto& [name, t] : trans_) OwnClock::resume(t);
        OwnClock::resume(timer_);
        playChains();
    }
    // The pending callbacks capture this object, and some the enemy as well, so they are cancelled
    // before the pieces and the base are let go.
    void remove() override {
        for (auto& [name, t] : trans_) OwnClock::cancel(t);
        trans_.clear();
        fadingOut_.clear();
        OwnClock::cancel(timer_);
        for (auto& p : plates_) {
            if (p.group) p.group->removeSelf();
            p = {};
        }
        if (energyGroup_) energyGroup_->removeSelf();
        if (shattered_) shattered_->removeSelf();
        energyGroup_.reset();
        shattered_.reset();
        quarters_ = {};
        tatto_.reset();
        sheet_.reset();
        shieldPower_ = 0;
        energyFrame_ = 0;
        DefaultState::remove();
    }

    nlohmann::json probe(const Enemy&) const override {
        nlohmann::json plates = nlohmann::json::object();
        for (int s = 0; s < 4; ++s)
            if (auto& g = plates_[s].group)
                plates[SIDE_NAMES[s]] = {{"x", g->x}, {"y", g->y}, {"rotation", g->rotation}, {"alpha", g->alpha}};
        // The timer a dead arxa holds isn't reported as a regain to come.
        return {{"shieldOn", shieldOn_},
                {"attackCount", attackCount_},
                {"shieldPower", shieldPower_},
                {"breakAt", breakAt_},
                {"energyFrame", energyFrame_},
                {"energyAlpha", energyGroup_ ? energyGroup_->alpha : 0.0},
                {"dustAlpha", shattered_ ? shattered_->alpha : 0.0},
                {"regainTimer", static_cast<bool>(timer_) && !dead_},
                {"plates", plates}};
    }

private:
    // ---- the pieces ----------------------------------------------------------------------------
    std::shared_ptr<platform::Sprite> piece(const std::string& sequence) const {
        // Reads sheet_ without a test; reset() calls buildPieces() only when there is one.
        auto s = ownSprite(*sheet_->descriptor, IMAGE);
        s->standInKind = "effect";
        if (!sequence.empty()) s->setSequence(sequence);
        return s;
    }
    // An entry the sheet doesn't have leaves the object where it was.
    void place(platform::DisplayObject& o, const std::string& key, int entry) const {
        if (!sheet_) return;
        if (auto p = sheet_->getPosition(key, entry)) {
            o.x = p->x;
            o.y = p->y;
            o.rotation = p->rotation;
        }
    }
    void buildPieces(Enemy& enemy) {
        if (!enemy.animated) return;
        // A further reset makes new groups and plates but uses the chain sprites again. The chains
        // are inserted before the plate.
        for (int s : {Down, Left, Right, Up}) {
            Plate& p = plates_[s];
            if (p.group) p.group->removeSelf();
            p.group = platform::newGroup();
            p.group->xScale = p.group->yScale = PIECE_SCALE;
            enemy.animated->insert(p.group);
            // Chain entries come in threes: 1 to 3 for up and down, 4 to 6 for left and right.
            const int first = s == Down || s == Up ? 1 : 4;
            for (int c : {2, 1, 0}) {
                // The chains play the sheet's first sequence, made once.
                if (!p.chains[c]) p.chains[c] = piece("");
                place(*p.chains[c], "chain", first + c);
                p.group->insert(p.chains[c]);
            }
            p.plate = piece(std::string("shield-idle-") + SIDE_NAMES[s]);
            p.group->insert(p.plate);
            place(*p.group, std::string("shield-idle-") + SIDE_NAMES[s], 1);
        }
        for (int s : {Up, Left}) plates_[s].group->toBack();
        // Glow and dust are made once; a later reset hides them and inserts them again after the
        // new plates.
        if (!energyGroup_) {
            energyGroup_ = platform::newGroup();
            energyGroup_->xScale = energyGroup_->yScale = PIECE_SCALE;
            for (int q = 0; q < 4; ++q) {
                quarters_[q] = piece("hit");
                quarters_[q]->blendMode = platform::BlendMode::Add;
                place(*quarters_[q], "hit", q + 1);
                energyGroup_->insert(quarters_[q]);
            }
            tatto_ = piece("tatto");
            tatto_->xScale = tatto_->yScale = 2.5;
            place(*tatto_, "tatto", 1);
            energyGroup_->insert(tatto_);
            shattered_ = piece("shattered");
            shattered_->blendMode = platform::BlendMode::Add;
            shattered_->xScale = shattered_->yScale = PIECE_SCALE;
            place(*shattered_, "shattered", 1);
        }
        energyGroup_->alpha = 0;
        shattered_->alpha = 0;
        enemy.animated->insert(energyGroup_);
        enemy.animated->insert(shattered_);
    }
    // Puts the plates in step with the body at each sprite event, by a key of sequence and side
    // with the frame as entry: frame 3 of attack reads entry 3 of shield-attack-left. This
    // overrides the position a transition had reached.
    void followBody(Enemy& enemy, const platform::SpriteEvent& ev) {
        for (int s = 0; s < 4; ++s) {
            auto& g = plates_[s].group;
            if (!g) continue;
            if (ev.sequence == "artefact") g->isVisible = false;
            else place(*g, "shield-" + ev.sequence + "-" + SIDE_NAMES[s], ev.frame);
        }
        if (ev.sequence == "artefact" && enemy.shadow) enemy.shadow->isVisible = false;
    }
    void setChains(int side, int frame) {
        for (auto& c : plates_[side].chains)
            if (c) c->setFrame(frame);
    }
    void playChains() {
        for (auto& p : plates_)
            for (auto& c : p.chains)
                if (c) c->play();
    }
    void setEnergyShield(int frame) {
        for (auto& q : quarters_)
            if (q) q->setFrame(frame);
    }
    // The plates fly out to the shattered offsets (out) or back to their places.
    void flyPlates(bool back) {
        // Entry 2 is used as an offset, not a place: an x of 30 sends the right plate by 30 and
        // the left by -30, and y serves down and up in the same way.
        auto off = sheet_ ? sheet_->getPosition("shattered", 2) : std::nullopt;
        if (!off) return;
        for (int s = 0; s < 4; ++s) {
            auto& g = plates_[s].group;
            if (!g) continue;
            const double dx = s == Right ? off->x : s == Left ? -off->x : 0;
            const double dy = s == Down ? off->y : s == Up ? -off->y : 0;
            platform::TransitionParams p;
            p.time = FADE;
            p.delta = true;
            if (back) {
                // From the offset it flew to, whole again.
                g->x += dx;
                g->y += dy;
                g->alpha = 1;
                p.to = {{"x", -dx}, {"y", -dy}};
            } else {
                // The goals are relative, so minus the present alpha ends at 0 from any starting
                // value.
                p.to = {{"x", dx}, {"y", dy}, {"alpha", -g->alpha}};
            }
            trans_["Shield" + std::to_string(s)] = clock_.to(g, p);
        }
    }
    // One fade per name, a new one cancelling the old. fadingOut_ holds the names on their way to
    // 0, which spriteEvent() reads so as not to restart them; a fade up takes out the mark left by
    // the fade it cuts short.
    void fade(const std::string& name, const std::shared_ptr<platform::DisplayObject>& o, double alpha,
              std::function<void()> done = nullptr) {
        if (!o) {
            if (done) done();
            return;
        }
        OwnClock::cancel(trans_[name]);
        if (alpha <= 0) fadingOut_.insert(name);
        else fadingOut_.erase(name);
        platform::TransitionParams p;
        p.to = {{"alpha", alpha}};
        p.time = FADE;
        p.easing = "inQuart";
        p.onComplete = [this, name, done = std::move(done)](platform::DisplayObject*) {
            fadingOut_.erase(name);
            if (done) done();
        };
        trans_[name] = clock_.to(o, p);
    }

    // ---- the shield ----------------------------------------------------------------------------
    void crack(Enemy& enemy) {
        // With shieldPower_ 5 and breakAt_ 31, hits 1 to 5 show frame 1 and hits 6 to 10 frame 2.
        // Hit 31 brings the count up to breakAt_, and hit 32 finds it there and breaks the shield.
        // The max() keeps the divisor from being zero.
        if (attackCount_ < breakAt_) {
            ++attackCount_;
            energyFrame_ = static_cast<int>(std::ceil(attackCount_ / static_cast<double>(std::max(1, shieldPower_))));
            setEnergyShield(energyFrame_);
            fade("energyShield", energyGroup_, 1);
        } else if (attackCount_ == breakAt_) {
            enemy.stats->unaffected = true;
            enemy.stats->extendedStats[StatId::Eva] = 100000;
            // Now past breakAt_, so neither branch matches again until the roar sets the count to
            // 0.
            ++attackCount_;
            enemy.removeStatus("protected");
            fade("energyShattered", shattered_, 1);
            enemy.setStateAfterFinish("hit", "hit-2");
            shieldOn_ = false;
        }
    }
    // Runs from a timer, so death is tested again here. The stun is set before the roar starts and
    // cleared when it ends, which keeps it off the ordinary attacks.
    void regain(Enemy& enemy) {
        if (dead_ || enemy.isDying()) return;
        enemy.stats->unaffected = true;
        enemy.stats->extendedStats[StatId::Eva] = 10000;
        enemy.stats->setOther("possBuffs", {{"stunned", {{"chance", 100}, {"duration", STUN_DURATION}}}});
        enemy.attack("roar");
    }
    // The protected status returns at the start, the plates at frame 4 and shieldOn_ at the end,
    // so during the roar the other methods still treat the boss as dazed, while the values from
    // regain() shield it from hits. The timer is cancelled at the end to make way for the one the
    // next break arms.
    void roar(Enemy& enemy, const platform::SpriteEvent& ev) {
        if (ev.phase == "began") {
            scene.log("began");
            attackCount_ = 0;
            energyFrame_ = 1;
            setEnergyShield(1);
            fade("energyShattered", shattered_, 1);
            enemy.setStatus("protected", {{"isBoss", true}});
            enemy.setStateAfterFinish("roar", "idle");
        } else if (ev.phase == "ended") {
            scene.log("ended");
            enemy.stats->unaffected = false;
            enemy.stats->extendedStats[StatId::Eva] = eva_;
            enemy.stats->setOther("possBuffs", nlohmann::json::object());
            OwnClock::cancel(timer_);
            shieldOn_ = true;
        } else if (ev.frame == 4) {
            fade("energyShattered", shattered_, 0);
            flyPlates(true);
        }
    }
    void maybeCallWolves(Enemy& enemy) {
        if (dead_ || roll(1, 100) >= SUMMON_CHANCE) return;
        int wolves = 0;
        for (Creature* c : enemy.world.battle().enemies()) wolves += c && c->name == "wolf" && !c->isDead();
        // Tested once for the pair: with one wolf alive two more are asked for, which can make
        // three.
        if (wolves >= SUMMON_MAX) return;
        for (int i = 0; i < 2; ++i) {
            // A boss of level 20 asks for wolves of level 18 to 20.
            Creature* w = callEnemy(enemy, "wolf", SUMMON_X, SUMMON_Y + static_cast<double>(roll(25, 252)),
                                    enemy.level - 2, enemy.level, false);
            if (w) w->headingRight();
        }
    }

    std::shared_ptr<const PlacedSheet> sheet_;
    std::array<Plate, 4> plates_;
    std::shared_ptr<platform::Group> energyGroup_;
    std::array<std::shared_ptr<platform::Sprite>, 4> quarters_;
    std::shared_ptr<platform::Sprite> tatto_, shattered_;
    int shieldPower_ = 0, breakAt_ = 0, energyFrame_ = 0, attackCount_ = 0;
    bool shieldOn_ = true, dead_ = false;
    double eva_ = 0;
    platform::TimerHandle timer_;
    std::map<std::string, platform::TransitionHandle> trans_;
    std::set<std::string> fadingOut_;
    OwnClock clock_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string& kind) {
    // Without its sheet it still fights behind its shield, only without plates to show.
    return std::make_unique<SpecialState>(
        PlacedSheet::load("Image.Enemy.arxa.properties", kind, "behind its shield without plates to show"));
}

} // namespace Script::Game::Creatures::Enemies::arxa
