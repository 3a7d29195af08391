// The golem: a slow stone boss that smashes the ground. Down to 40 % of its
// hit points it breaks into a rage (five animations with smoke and a burning
// aura), and from then on is drawn with its rage sprite and smashes harder.
#include <array>
#include <vector>
#include <map>

#include "platform/DataModules.h"
#include "platform/Log.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/CreatureDescriptor.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/JoinedSprite.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::Enemies::golem {

namespace {

const char* const EFFECT_SOURCE = "Image.Enemy.golem.effect";
const char* const EFFECT_SPRITE = "Image/Enemy/golem/effect.png";
// The rage animations are spread over two sheets, which reset() joins into one sprite and
// descriptor.
const std::array<JoinedSheet, 2> RAGE = {{{"Image.Enemy.golem.rage", "Image/Enemy/golem/rage.png"},
                                          {"Image.Enemy.golem.rage2", "Image/Enemy/golem/rage2.png"}}};
constexpr double RAGE_THRESHOLD = 0.4;
// Used for the calm smash; the rage smash draws its effects at scale 1.
constexpr double EFFECT_SCALE = 0.8;

struct Spot {
    double x, y, rotation;
};
// The smokes of the rage, three in front of the golem and three behind it.
constexpr std::array<Spot, 6> FIRST_SMOKES = {
    {{-91, -66, -69}, {49, -46, 83}, {-21, -118, 0}, {-21, -100, -58}, {31, -141, 1}, {98, -104, 54}}};
// The order matters in both lists: smoke() sends the entries from the fourth on to the back.
constexpr std::array<Spot, 6> SECOND_SMOKES = {
    {{-102, -93, -72}, {42, -45, 107}, {-15, -147, 7}, {8, -146, -30}, {104, -127, 55}, {-34, -72, -102}}};

// enterFrame() watches the hit points and swaps sprites when they cross the threshold;
// spriteEvent() then walks the rage from "hit-rage" to "hit-rage5" and times the effects of the
// blows. Effects come from a pool of sprites that return when their sequence ends. Named timers
// bridge the looping parts, and the presence of a name in timers_ also means "already under way",
// so entries must be erased when they fire.
class SpecialState final : public DefaultState {
public:
    ~SpecialState() override { dropSprites(); }

    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        cancelTimers();
        if (!effectSheet_ && platform::data().exists(EFFECT_SOURCE)) effectSheet_ = SpriteDescriptor::load(EFFECT_SOURCE);
        if (!effectSheet_) missing(enemy, EFFECT_SOURCE, "its smash and rage effects");
        // Not counted one by one, because used_ is set to 0 for the whole pool just below.
        for (auto& s : sprites_) hide(*s, false);
        used_ = 0;
        smokes_.clear();
        front_.reset();
        back_.reset();
        // The joined sheet is tried once per state, even if it fails, while the effect sheet is
        // looked for again at each reset until it is found.
        if (!built_) {
            built_ = true;
            if (auto joined = joinSheets({RAGE.begin(), RAGE.end()})) {
                rageSprite_ = joined->sprite;
                rageSheet_ = joined->descriptor;
                rageSprite_->isVisible = false;
                rageSprite_->xScale = rageSprite_->yScale = Creature::SPRITE_SCALE;
            } else {
                missing(enemy, RAGE[0].module, "its rage");
            }
        }
    }

    // Compares the hit points with raging_ on each frame and acts only when the two disagree.
    // Without the rage sprite nothing changes and the golem stays calm at any hit points.
    void enterFrame(Enemy& enemy, const platform::FrameEvent&) override {
        if (enemy.isDying() || !rageSprite_) return;
        if (!raging_ && isRage(enemy)) {
            // The swap comes before setState(), since "hit-rage" has to play on the rage sheet.
            changeSprite(enemy);
            raging_ = true;
            ++rages_;
            // Held from the first frame of the rage, so no step or blow cuts into it.
            enemy.stopMove();
            hold(enemy);
            enemy.setState("hit-rage");
        } else if (raging_ && !isRage(enemy)) {
            // A new life from the pool, at full hit points, starts calm.
            changeSprite(enemy);
            raging_ = false;
        }
    }

    void chase(Enemy& enemy) override {
        // While a summon is on, the golem does not chase.
        if (enemy.world.battle().isOnSummon()) return;
        DefaultState::chase(enemy);
    }

    void attack(Enemy& enemy) override {
        if (!enemy.readyAttack) return;
        faceTarget(enemy);
        // Without its rage sheet it smashes as it can.
        const std::string move = isRage(enemy) && rageSprite_ ? "attack-rage" : "attack";
        ++moves_[move];
        enemy.attack(move);
        // The wait for the next blow starts only when this one ends: spriteEvent() calls
        // waitToAttack() at the end of an attack sequence.
        enemy.readyAttack = false;
    }

    // The rage runs "hit-rage", "hit-rage2" (1000 ms by timer), "hit-rage3", "hit-rage4" (800 +
    // 200 ms by timer), "hit-rage5" and "idle". The steps without a timer move on when their
    // sequence ends. hold() is called again along the way so that the golem neither walks nor
    // strikes meanwhile.
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override {
        const std::string& seq = ev.sequence;
        const bool began = ev.phase == "began", ended = ev.phase == "ended";
        const bool entered = !ended; // a frame is entered once per pass, at "began" or "next"
        // Counts changes of sequence, so a looping animation is counted once.
        if (seq != lastSequence_) {
            lastSequence_ = seq;
            ++sequences_[seq];
        }
        if (seq == "hit-rage") {
            if (ev.frame == 2 && entered) {
                hold(enemy);
                show(enemy, "destroyed-hand", {-69, -14, 0});
            }
            if (ended) enemy.setState("hit-rage2");
        } else if (seq == "hit-rage2") {
            // The sequence can begin again while the timer runs; without the timer check, each
            // pass would add six smokes and restart the 1000 ms.
            if (ev.frame == 1 && began && !timers_.count("smoke")) {
                hold(enemy);
                smoke(enemy, FIRST_SMOKES);
                release(enemy, 1000, seq);
            }
        } else if (seq == "hit-rage3") {
            if (ev.frame == 5 && entered) {
                hold(enemy);
                front_ = show(enemy, "front-rage", {10, -12, 0});
                back_ = show(enemy, "back-rage", {20, -61, 0});
                // show() gives null when the effect sheet is missing, so the rage goes on without
                // its aura.
                if (back_) back_->toBack();
            } else if (ev.frame == 6 && entered) {
                hold(enemy);
                smoke(enemy, SECOND_SMOKES);
            }
            if (ended) enemy.setState("hit-rage4");
        } else if (seq == "hit-rage4") {
            if (ev.frame == 1 && began && !timers_.count("end")) {
                hold(enemy);
                // After 800 ms the aura switches to its closing sequences, and 200 ms later
                // release() ends the smokes and moves on to "hit-rage5".
                timers_["end"] = clock_.after(800, [this, e = &enemy] {
                    timers_.erase("end");
                    if (front_) front_->setSequence("front-rage-end"), front_->play();
                    if (back_) back_->setSequence("back-rage-end"), back_->play();
                    release(*e, 200, "hit-rage4");
                });
            }
        } else if (seq == "hit-rage5") {
            if (ended) enemy.setState("idle");
        } else if (seq == "attack") {
            if (ev.frame == 7 && entered) show(enemy, "attack-trail", {66, -88, 0});
            if (ev.frame == 8 && entered) {
                enemy.world.playSound("bam");
                show(enemy, "first-strike", {176, -78, 12}, 0.525);
                smash(enemy, 2.8, 50, EFFECT_SCALE, enemyTint());
            }
        } else if (seq == "attack-rage") {
            if (ev.frame == 5 && entered) {
                show(enemy, "attack-rage", {25, -121, 0});
                show(enemy, "first-strike", {192, -123, 0});
            }
            if (ev.frame == 7 && entered)
                timers_["strike"] = clock_.after(75, [this, e = &enemy] {
                    timers_.erase("strike");
                    show(*e, "transition-strike", {-154, -82, 0});
                });
            if (ev.frame == 14 && entered) {
                enemy.world.playSound("bam");
                show(enemy, "last-strike", {131, -53, 0});
                smash(enemy, 4, 25, 1, std::nullopt);
            }
        }
        // Covers both blows and starts the wait that attack() left open.
        if (ended && enemy.isAttack()) enemy.waitToAttack();
        if (raging_ && (seq == "idle" || seq == "walk")) ragingStep(enemy, seq);
    }

    void ondie(Enemy&) override {
        // The rage stops where the golem falls: no smoke, aura or sequence comes after.
        cancelTimers();
        for (auto& s : smokes_) s->setSequence("smoke-end"), s->play();
        smokes_.clear();
        front_.reset();
        back_.reset();
    }

    void setColorOverlay(Enemy&, double r, double g, double b, double a) override {
        for (auto& s : sprites_) s->fill = {r, g, b, a};
    }
    void pause(const std::string&) override { runClock(false); }
    void resume() override { runClock(true); }
    void remove() override {
        // Timers and the fade are stopped before the sprites they refer to are dropped.
        cancelTimers();
        dropSprites();
        DefaultState::remove();
    }

    nlohmann::json probe(const Enemy& enemy) const override {
        nlohmann::json shown = nlohmann::json::array();
        for (auto& s : sprites_)
            if (s->isVisible) shown.push_back(s->sequence());
        nlohmann::json timers = nlohmann::json::array();
        for (auto& [n, t] : timers_)
            if (t) timers.push_back(n);
        const double full = enemy.stats->getExtended(Component::StatId::FullHP);
        return {{"raging", raging_},       {"rages", rages_},         {"moves", moves_},
                {"sequences", sequences_}, {"effects", shown}, {"shown", shownCount_},        {"used", used_},
                {"pool", sprites_.size()}, {"timers", timers},        {"smokes", smokes_.size()},
                {"handbroke", handbroke_}, {"randomSmokes", randomSmokes_},
                {"sheet", enemy.sheet ? enemy.sheet->moduleName : ""},
                {"hpRatio", full > 0 ? enemy.stats->getHP() / full : 0.0},
                {"unaffected", enemy.stats->unaffected}};
    }

private:
    // True at exactly 40 % as well: 400 of 1000 is a rage, 401 is not. Full hit points of 0 count
    // as calm, which also avoids dividing by zero.
    static bool isRage(const Enemy& enemy) {
        const double full = enemy.stats->getExtended(Component::StatId::FullHP);
        return full > 0 && enemy.stats->getHP() / full <= RAGE_THRESHOLD;
    }
    static void hold(Enemy& enemy) {
        enemy.waitToAttack();
        enemy.waitToMove();
    }
    static void missing(const Enemy& enemy, const std::string& module, const std::string& what) {
        // The key contains the module, so each missing sheet is reported once, however often
        // reset() runs.
        platform::log().once(platform::LogLevel::Warning, "golem-sheet:" + module,
                             "Enemy kind \"" + enemy.name + "\": sheet " + module + " is missing; it fights without " +
                                 what);
    }

    // The golem's sprite and descriptor change places with the spare ones.
    void changeSprite(Enemy& enemy) {
        if (!enemy.animated || !rageSprite_) return;
        // Both listeners are cleared before the swap, so the sprite put aside sends no more events
        // to the enemy.
        if (enemy.sprite) enemy.sprite->onSprite = nullptr;
        rageSprite_->onSprite = nullptr;
        std::swap(enemy.sprite, rageSprite_);
        std::swap(enemy.sheet, rageSheet_);
        if (rageSprite_) {
            rageSprite_->isVisible = false;
            rageSprite_->pause();
        }
        enemy.sprite->isVisible = true;
        // The enemy's listener is looked up at each event, so one set after the swap is used too.
        enemy.sprite->onSprite = [e = &enemy](const platform::SpriteEvent& ev) {
            if (e->spriteListener) e->spriteListener(ev);
        };
        enemy.animated->insert(enemy.sprite);
        if (rageSprite_) enemy.animated->insert(rageSprite_);
    }

    // ---- the effect pool -----------------------------------------------------------------------
    std::shared_ptr<platform::Sprite> createEffect() {
        auto s = ownSprite(*effectSheet_, EFFECT_SPRITE);
        s->standInKind = "effect";
        s->fill = enemyTint();
        // The sprite owns this callback; a strong pointer to itself inside it would keep the
        // sprite alive for good.
        std::weak_ptr<platform::Sprite> self = s;
        s->onSprite = [this, self](const platform::SpriteEvent& ev) {
            if (auto sp = self.lock()) effectEnded(*sp, ev);
        };
        sprites_.push_back(s);
        return s;
    }
    // The sprite after the ones in use, or a new one.
    std::shared_ptr<platform::Sprite> getEffect(Enemy& enemy) {
        // used_ doubles as the index of the next sprite: with three in the pool and two in use it
        // takes sprites_[2], and with all three in use it makes a fourth.
        auto s = used_ < sprites_.size() ? sprites_[used_] : createEffect();
        s->isVisible = true;
        s->rotation = 0;
        enemy.animated->insert(s);
        ++used_;
        return s;
    }
    // Positions are relative to the golem's animated group. The result is null without an effect
    // sheet or group, so callers that keep it have to check.
    std::shared_ptr<platform::Sprite> show(Enemy& enemy, const std::string& name, Spot at, double scale = 1) {
        if (!effectSheet_ || !enemy.animated) return nullptr;
        auto s = getEffect(enemy);
        ++shownCount_[name];
        s->x = at.x;
        s->y = at.y;
        s->rotation = at.rotation;
        s->xScale = s->yScale = scale;
        s->setSequence(name);
        s->play();
        return s;
    }
    void hide(platform::Sprite& s, bool counted = true) {
        s.isVisible = false;
        // The fade of "destroyed-hand" leaves alpha at 0, and the next effect to use this sprite
        // must be visible.
        s.alpha = 1;
        s.pause();
        if (counted && used_ > 0) --used_;
    }
    // Decides what follows when an effect's sequence ends. Smoke goes over to "smoke-hold" until
    // release() or ondie() closes it, the broken hand lingers for a second and then fades for
    // another, and the aura stays. Other effects go back to the pool.
    void effectEnded(platform::Sprite& s, const platform::SpriteEvent& ev) {
        if (ev.phase != "ended") return;
        if (ev.sequence == "smoke") {
            s.setSequence("smoke-hold");
            s.play();
        } else if (ev.sequence == "destroyed-hand") {
            // The transition needs a shared pointer, but only a reference came in, so the owner is
            // looked up in the pool. The callback keeps it weak, in case the pool is dropped
            // first.
            std::weak_ptr<platform::Sprite> self;
            for (auto& p : sprites_)
                if (p.get() == &s) self = p;
            platform::TransitionParams p;
            p.to = {{"alpha", 0}};
            p.time = 1000;
            p.delay = 1000;
            p.onComplete = [this, self](platform::DisplayObject*) {
                if (auto sp = self.lock()) hide(*sp);
            };
            OwnClock::cancel(transition_);
            if (auto sp = self.lock()) transition_ = clock_.to(sp, std::move(p));
        } else if (ev.sequence != "smoke-hold" && ev.sequence != "front-rage" && ev.sequence != "back-rage") {
            hide(s);
        }
    }

    // ---- the rage ------------------------------------------------------------------------------
    template <size_t N> void smoke(Enemy& enemy, const std::array<Spot, N>& spots) {
        std::vector<std::shared_ptr<platform::Sprite>> made;
        for (const Spot& at : spots)
            if (auto s = show(enemy, "smoke", at)) made.push_back(s);
        // The last three rise behind the golem and its shadow.
        for (size_t i = 3; i < made.size(); ++i) made[i]->toBack();
        smokes_.insert(smokes_.end(), made.begin(), made.end());
    }
    // A smoke timer: the smokes now showing fade out, and the rage goes on from `from`.
    void release(Enemy& enemy, double ms, const std::string& from) {
        // A pending smoke timer is replaced, so at most one is running.
        OwnClock::cancel(timers_["smoke"]);
        timers_["smoke"] = clock_.after(ms, [this, e = &enemy, from] {
            timers_.erase("smoke");
            for (auto& s : smokes_) s->setSequence("smoke-end"), s->play();
            smokes_.clear();
            front_.reset();
            back_.reset();
            if (from == "hit-rage2") e->setState("hit-rage3");
            else if (from == "hit-rage4") e->setState("hit-rage5");
        });
    }
    void ragingStep(Enemy& enemy, const std::string& seq) {
        // The timer entry serves as a pause between two sparks of this effect: none follows for a
        // random 700 to 1500 ms.
        if (!timers_.count("handbroke")) {
            ++handbroke_;
            show(enemy, "handbroke", seq == "idle" ? Spot{-27, -27, 0} : Spot{-22, -37, 0});
            timers_["handbroke"] = clock_.after(static_cast<double>(roll(700, 1500)), [this] { timers_.erase("handbroke"); });
        }
        // With no smoke timer running, rolls 1 to 4 of 100 pass, a 4 % chance per sprite event.
        if (timers_.count("smoke") || roll(1, 100) >= 5) return;
        const long where = roll(1, 4);
        // Rolls 3 and 4 share the last spot, so it comes up half the time and the other two a
        // quarter each.
        const Spot at = where == 1 ? Spot{52, -55, 107} : where == 2 ? Spot{104, -137, 55} : Spot{-92, -99, -72};
        if (auto s = show(enemy, "smoke", at)) smokes_.push_back(s);
        ++randomSmokes_;
        release(enemy, 300, seq);
    }

    // ---- the smash -----------------------------------------------------------------------------
    // The crack and the shard a width-fraction ahead of the golem.
    static void smash(Enemy& enemy, double widthPart, double shardAhead, double scale, std::optional<platform::Color> tint) {
        // The offset is added to x when isHeadingLeft is set and subtracted otherwise. With a
        // group 280 wide, the calm smash puts the crack 280 / 2.8 = 100 ahead and the shard 150
        // ahead at scale 0.8 * 1.5 = 1.2; the rage smash gives 70 and 95.
        const double s = enemy.isHeadingLeft ? 1 : -1, w = enemy.group ? enemy.group->width() : 0;
        const double x = enemy.getX(), y = enemy.getY();
        groundEffect(enemy, "crack", x + s * w / widthPart, y, "center", scale, tint);
        groundEffect(enemy, "shard", x + s * (w / widthPart + shardAhead), y - 50, "sorted", scale * 1.5, tint);
    }

    // Its timers, its fade and the smoke and aura now showing stop or go on together.
    void runClock(bool on) {
        for (auto& [n, t] : timers_) on ? OwnClock::resume(t) : OwnClock::pause(t);
        on ? OwnClock::resume(transition_) : OwnClock::pause(transition_);
        // A copy, so that adding the aura for this pass leaves smokes_ unchanged.
        std::vector<std::shared_ptr<platform::Sprite>> showing = smokes_;
        for (auto* s : {&front_, &back_})
            if (*s) showing.push_back(*s);
        for (auto& s : showing) on ? s->play() : s->pause();
    }
    void cancelTimers() {
        for (auto& [n, t] : timers_) OwnClock::cancel(t);
        // The names have to go as well, since a leftover "smoke" or "end" would block that step of
        // the next rage.
        timers_.clear();
        OwnClock::cancel(transition_);
    }
    void dropSprites() {
        for (auto& s : sprites_) {
            // The callbacks capture this state, so they are cleared before the sprites are let go.
            s->onSprite = nullptr;
            s->removeSelf();
        }
        sprites_.clear();
        smokes_.clear();
        front_.reset();
        back_.reset();
        used_ = 0;
        // Whichever sprite is the spare at this moment; during a rage that is the calm one, while
        // the sprite in use stays with the enemy.
        if (rageSprite_) {
            rageSprite_->onSprite = nullptr;
            rageSprite_->removeSelf();
        }
    }

    std::shared_ptr<const SpriteDescriptor> effectSheet_;
    // sprites_ is the whole pool; smokes_, front_ and back_ point at some of its members, so
    // clearing them does not remove a sprite.
    std::vector<std::shared_ptr<platform::Sprite>> sprites_, smokes_;
    // rageSprite_ and rageSheet_ hold the set not in use, which during a rage is the calm one.
    std::shared_ptr<platform::Sprite> front_, back_, rageSprite_;
    std::shared_ptr<const CreatureDescriptor> rageSheet_;
    size_t used_ = 0;
    std::map<std::string, platform::TimerHandle> timers_;
    platform::TransitionHandle transition_;
    std::map<std::string, int> moves_, sequences_, shownCount_;
    std::string lastSequence_;
    int rages_ = 0, handbroke_ = 0, randomSmokes_ = 0;
    bool raging_ = false, built_ = false;
    OwnClock clock_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::golem
