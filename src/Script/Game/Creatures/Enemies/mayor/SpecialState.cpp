// The mayor fights from where he stands with the djinn Fuj behind him: he
// calls soldiers through his door, throws an egg that hatches scorpions where
// it lands, laughs, or strikes idly. Laughs and hits fill a gauge; past its
// mark he hides (he and his djinn vanish, nothing can hit him) and comes back
// a little way off after a while, acting at once.
#include <cmath>
#include <map>

#include "platform/Physics.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/HPBar.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/PlacedSheet.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::Enemies::mayor {

namespace {
using Component::StatId;

const char* const DJINN_SOURCE = "Image.Enemy.mayor.djinn";
const char* const DJINN_SPRITE = "Image/Enemy/mayor/djinn.png";
constexpr double HIDING_DURATION = 2500;
// The gauge must go above 40, not just reach it. Four laughs make exactly 40 and he stays; one hit
// more makes 41 and he hides.
constexpr int HIDING_POINT = 40, LAUGH_POINT = 10, HITTED_POINT = 1;
constexpr double HIDDEN_EVADE = 1000;
constexpr long MOVE_RANGE = 100;
constexpr double PORTAL_X = 2144, PORTAL_Y = 196;
constexpr double DELAY_SOLDIER = 3000;
constexpr double HP_LIMIT = 0.7;
constexpr int EMERGENCY = 500; // attack frames spent hidden before he must come back

// Hiding goes through fixed steps: hidingTest() starts "hide", its end starts "hide-after", and
// only the end of that sets hide_. reappear() undoes it, called by hideTimer_ or by the counter in
// attack(). The "hide" and "hide-after" sequences must therefore both run to their end for him to
// count as hidden.
class SpecialState final : public DefaultState {
public:
    explicit SpecialState(std::shared_ptr<const PlacedSheet> djinnSheet) : djinnSheet_(std::move(djinnSheet)) {}

    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        if (djinnSheet_) {
            behindFigure(enemy, djinn_, *djinnSheet_->descriptor, DJINN_SPRITE, "idle");
            place("idle", 1);
        }
        // His normal evasion is noted here because hiding overwrites it; reappear() puts this
        // value back.
        evade_ = enemy.stats->getExtended(StatId::Eva);
    }

    void attack(Enemy& enemy) override {
        if (enemy.readyAttack && !hide_) {
            // With soldiers allowed, rolls 1 to 9 call them, 10 to 69 throw the egg, 70 to 99
            // laugh and 100 strikes idly. When the call is refused, 1 to 9 fall through to the
            // egg, because the next test only asks for less than 70.
            const long r = roll(1, 100);
            faceTarget(enemy);
            std::string move = "idle-attack";
            // A held timer_ means soldiers are already on their way, so a second call cannot
            // overwrite the first.
            if (r < 10 && soldiersAllowed(enemy) && !timer_) move = "attack1";
            else if (r < 70) move = "attack2";
            else if (r < 100) move = "laugh";
            enemy.attack(move);
            enemy.readyAttack = false;
            ++moves_[move];
        }
        // Hidden, he makes no choice; held hidden too long, he comes back at once.
        if (hide_ && ++emergencyCounter_ >= EMERGENCY) {
            emergencyCounter_ = 0;
            reappear(enemy);
        }
    }

    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override {
        const std::string& seq = ev.sequence;
        const bool began = ev.phase == "began", ended = ev.phase == "ended";
        // "hide" and "hide-after" have places of their own in the djinn's sheet; during every
        // other body sequence he takes the "idle" place for that frame number.
        place(seq == "hide" || seq == "hide-after" ? seq : "idle", ev.frame);
        const std::string fuj = enemy.stats->other("fujOnEvent").is_string()
                                    ? enemy.stats->other("fujOnEvent").get<std::string>()
                                    : "visible";
        // In this state the fight stands still: the event goes to the story effects, and neither
        // gauge, attacks nor hiding are handled.
        if (fuj == "invisible") {
            if (djinn_ && djinn_->alpha > 0) djinn_->alpha = 0;
            thiefEffects(enemy, ev);
            return;
        }
        // A request is turned into its resting state at once, so the fade starts one time and not
        // again at each event.
        if (fuj == "appear" || fuj == "disappear") {
            fade("djinn", djinn_, fuj == "appear" ? 1 : 0, fuj == "appear" ? 600 : 1000, "inQuart");
            enemy.stats->setOther("fujOnEvent", fuj == "appear" ? "visible" : "invisible");
        }
        // If he is hidden with no timer held, his next event starts a new one, so he is not left
        // waiting for the emergency counter alone.
        if (hide_ && !hideTimer_) hideTimer_ = clock_.after(HIDING_DURATION, [this, e = &enemy] { reappear(*e); });
        if (seq == "idle-attack" && ended) {
            enemy.waitToAttack();
        } else if (seq == "laugh" && ended) {
            laugh_ += LAUGH_POINT;
            // When hidingTest() returns true it has already set "hide", and setting "idle" here
            // would break the hiding off.
            if (!hidingTest(enemy)) enemy.setState("idle");
            enemy.waitToAttack();
        } else if (seq == "hide" && ended) {
            // The body is made transparent but keeps playing, because the end of "hide-after" is
            // the event that completes the hiding. The gauge is emptied here, so the next hiding
            // has to be built up from zero. The shadow stays off until firstAction().
            enemy.setState("hide-after");
            laugh_ = 0;
            playDjinn("hide-after");
            if (enemy.shadow) enemy.shadow->isVisible = false;
            if (enemy.sprite) enemy.sprite->alpha = 0;
            fade("djinn", djinn_, 0, 600, "outQuart");
        } else if (seq == "hide-after" && ended && !hide_) {
            // From here on attack() chooses no moves. The test of hide_ above lets this step run
            // once per hiding.
            hide_ = true;
            ++hidings_;
            if (djinn_) djinn_->toBack();
            // Any earlier return timer is dropped, so the 2500 ms count from the moment he is
            // fully hidden.
            OwnClock::cancel(hideTimer_);
            hideTimer_ = clock_.after(HIDING_DURATION, [this, e = &enemy] { reappear(*e); });
            // Very high evasion and switched-off bodies work together while he is hidden;
            // reappear() must restore both.
            enemy.stats->extendedStats[StatId::Eva] = HIDDEN_EVADE;
            setBodies(enemy, false);
            enemy.stats->unaffected = false;
            if (enemy.hpBar) enemy.hpBar->hide();
            emergencyCounter_ = 0;
        } else if (seq == "attack1") {
            if (began) {
                enemy.stats->unaffected = true;
                // The soldiers come 3000 ms after the call begins, whether or not the sequence has
                // ended by then.
                timer_ = clock_.after(DELAY_SOLDIER, [this, e = &enemy] { soldiers(*e); });
            }
            if (ended) afterThrow(enemy);
        } else if (seq == "attack2") {
            if (began) enemy.stats->unaffected = true;
            // The closing event can carry a frame number too, so it is shut out to keep the swipe
            // from showing a second time.
            if (ev.frame == 3 && !ended) {
                Component::EffectConfig c;
                c.sequence = "swipe";
                c.x = 15;
                c.y = -30;
                enemy.displayEffect("mayor-effect", c);
            }
            if (ended) afterThrow(enemy);
        } else if (seq == "hit" && began) {
            // The result can be ignored here: if the gauge is not full, the hit sequence simply
            // goes on.
            laugh_ += HITTED_POINT;
            hidingTest(enemy);
        }
        // He hardly moves: every event of his stops him.
        enemy.stopMove();
        enemy.waitToMove();
    }

    HitListener throwListener(Enemy& enemy, const ThrowRecord& record) override {
        if (record.sequence != "mayor-egg") return nullptr;
        // The listener can outlive this state, so it carries a token of the clock's life and tests
        // it before touching any member. A hit list that is empty or starts with null hatches
        // nothing.
        return [this, e = &enemy, life = clock_.life()](const std::vector<Creature*>& hit) {
            if (!life.lock() || hit.empty() || !hit.front()) return;
            ++eggHits_;
            std::string kind;
            // The first egg to hit hatches the king scorpion, and the flag is set whether or not
            // the call succeeds. Later hits hatch a night scorpion once his health is low, and
            // before that nothing, though eggHits_ still counts them.
            if (!kingScorpion_) {
                kind = "king-scorpion";
                kingScorpion_ = true;
            } else if (lowHP(*e)) {
                kind = "night-scorpion";
            } else {
                return;
            }
            // The scorpion appears 30 units past the target in the direction he faces: a target at
            // x = 500 gives 470 when he heads left and 530 when he heads right.
            const double x = hit.front()->getX() + (e->isHeadingLeft ? -30 : 30);
            if (callEnemy(*e, kind, x, hit.front()->getY(), e->level - 6, e->level - 4, kind == "king-scorpion"))
                ++hatched_;
        };
    }

    // The soldier delay and the hiding time are held as well as the fades, so a pause uses up
    // neither.
    void pause(const std::string&) override {
        for (auto& [k, t] : trans_) OwnClock::pause(t);
        OwnClock::pause(timer_);
        OwnClock::pause(hideTimer_);
        if (djinn_) djinn_->pause();
    }
    void resume() override {
        for (auto& [k, t] : trans_) OwnClock::resume(t);
        OwnClock::resume(timer_);
        OwnClock::resume(hideTimer_);
        if (djinn_) djinn_->play();
    }
    void remove() override {
        // The timer and fade callbacks hold raw pointers to this state and to the enemy, so they
        // are cancelled before the base class clears up.
        for (auto& [k, t] : trans_) OwnClock::cancel(t);
        trans_.clear();
        OwnClock::cancel(timer_);
        OwnClock::cancel(hideTimer_);
        kingScorpion_ = false;
        DefaultState::remove();
    }

    nlohmann::json probe(const Enemy& enemy) const override {
        return {{"laugh", laugh_},
                {"hide", hide_},
                {"hidings", hidings_},
                {"soldierCall", static_cast<bool>(timer_)},
                {"soldiers", soldiers_},
                {"hatched", hatched_},
                {"eggHits", eggHits_},
                {"kingScorpion", kingScorpion_},
                {"moves", moves_},
                {"evasion", enemy.stats->getExtended(StatId::Eva)},
                {"alpha", enemy.sprite ? enemy.sprite->alpha : 1.0},
                {"djinn", djinn_ ? nlohmann::json{{"alpha", djinn_->alpha}, {"sequence", djinn_->sequence()}}
                                 : nlohmann::json()}};
    }

private:
    // The limit itself counts as low: with 1000 full health, 700 is low and 701 is not.
    static bool lowHP(const Enemy& e) { return e.stats->getHP() <= HP_LIMIT * e.stats->getFullHP(); }
    static int count(Enemy& e, const char* kind) { return e.world.battle().countEnemies({{"name", kind}}); }
    // A field that is missing, not a number or not finite reads as 0. For the dispatch limits this
    // means none allowed, and it keeps an infinite value from being cast to int, which is
    // undefined.
    static double stat(const Enemy& e, const char* key) {
        const auto& v = e.stats->other(key);
        return v.is_number() && std::isfinite(v.get<double>()) ? v.get<double>() : 0;
    }
    bool soldiersAllowed(Enemy& e) const {
        // Only swordmen are counted, and only before the call. With a limit of 4 and 3 present the
        // call is allowed, and its two swordmen then make 5.
        return lowHP(e) && count(e, "swordman") < static_cast<int>(stat(e, "maxSoldierDispatch"));
    }
    static void setBodies(Enemy& e, bool on) {
        for (auto* b : {&e.shadowBody, &e.hitBody})
            if (*b) (*b)->setActive(on);
    }
    void place(const std::string& sequence, int frame) {
        if (!djinn_ || !djinnSheet_) return;
        if (auto p = djinnSheet_->getPosition(sequence, frame)) {
            djinn_->x = p->x;
            djinn_->y = p->y;
        }
    }
    void playDjinn(const char* sequence) {
        if (!djinn_) return;
        djinn_->setSequence(sequence);
        djinn_->play();
    }
    void fade(const std::string& key, const std::shared_ptr<platform::DisplayObject>& o, double alpha, double ms,
              const char* easing, std::function<void()> done = nullptr) {
        // Each key holds one handle, so the djinn, the sprite and the whole figure can fade side
        // by side. Entries of a map do not move when others are added, so the reference given to
        // the clock stays good.
        clock_.fade(trans_[key], o, alpha, ms, easing, std::move(done));
    }
    // The end of the soldier call or the egg: he laughs next.
    void afterThrow(Enemy& enemy) {
        // The laugh that follows adds its 10 points when it ends, so each egg or soldier call also
        // brings the next hiding closer.
        enemy.setState("laugh");
        enemy.waitToAttack();
        enemy.stats->unaffected = false;
    }
    // Starts the hiding if the gauge is past its mark and tells the caller so. After true, the
    // state is already "hide" and must not be replaced.
    bool hidingTest(Enemy& enemy) {
        if (hide_ || laugh_ <= HIDING_POINT) return false;
        ++laugh_;
        enemy.stats->unaffected = true;
        if (djinn_) djinn_->toFront();
        playDjinn("hide");
        enemy.setState("hide");
        return true;
    }
    void soldiers(Enemy& enemy) {
        // Released first, so that attack() may choose the soldier call again.
        timer_.reset();
        for (const char* kind : {"swordman", "swordman", "pikeman"}) {
            Creature* c = callEnemy(enemy, kind, PORTAL_X, PORTAL_Y + 20, enemy.level - 6, enemy.level - 4, false);
            // A soldier who could not be made is skipped, and the others still come.
            if (!c) continue;
            c->headingRight();
            ++soldiers_;
        }
    }
    // A place up to 100 units off, short of any wall by a third of the way.
    void move(Enemy& enemy) {
        // The way is drawn separately for each axis. Example: from (500, 300) with tx = 60 and ty
        // = -30, a wall met at (530, 285) puts him at 530 - 20 = 510 and 285 + 10 = 295. The step
        // back is a third of the planned way, not of the part travelled.
        const double tx = static_cast<double>(roll(-MOVE_RANGE, MOVE_RANGE));
        const double ty = static_cast<double>(roll(-MOVE_RANGE, MOVE_RANGE));
        double x = enemy.getX() + tx, y = enemy.getY() + ty;
        auto hits = platform::physics().rayCast(enemy.getX(), enemy.getY(), x, y);
        for (auto& h : hits) {
            // His own bodies are off while he hides; anything else stops him.
            if (h.body && (h.body == enemy.shadowBody.get() || h.body == enemy.hitBody.get())) continue;
            x = h.position.x - std::ceil(tx / 3);
            y = h.position.y - std::ceil(ty / 3);
            break;
        }
        enemy.setPosition(x, y);
    }
    void reappear(Enemy& enemy) {
        // The timer and the emergency counter can both lead here; whichever comes second finds
        // hide_ false and does nothing. A dying mayor stays as he is.
        if (!hide_ || enemy.isDying()) return;
        OwnClock::cancel(hideTimer_);
        // He is moved while his bodies are still off, and they are switched on only at the new
        // place.
        move(enemy);
        if (enemy.sprite) enemy.sprite->isVisible = true;
        // Cleared before the fades start, because firstAction() does nothing while hide_ is set.
        hide_ = false;
        playDjinn("idle");
        enemy.stats->extendedStats[StatId::Eva] = evade_;
        setBodies(enemy, true);
        enemy.stats->unaffected = false;
        enemy.setState("idle");
        fade("mayor", enemy.sprite, 1, 600, "inQuart");
        // He acts when his djinn is back (at once without one).
        fade("djinn", djinn_, 1, 600, "inQuart", [this, e = &enemy] { firstAction(*e); });
    }
    void firstAction(Enemy& enemy) {
        // Asked again because the djinn's fade takes 600 ms, in which he may have died or hidden
        // once more.
        if (enemy.isDying() || hide_) return;
        // On a roll of 1, and if allowed, he calls soldiers. Otherwise he throws an egg while
        // there are fewer king scorpions than "maxScorpionDispatch", and laughs when there are
        // enough. A missing limit reads as 0, so he laughs.
        if (roll(1, 2) == 1 && soldiersAllowed(enemy)) enemy.setState("attack1");
        else if (count(enemy, "king-scorpion") < static_cast<int>(stat(enemy, "maxScorpionDispatch")))
            enemy.setState("attack2");
        else enemy.setState("laugh");
        ++moves_[enemy.getState()];
        // The shadow was switched off when "hide" ended and comes back only here, with his first
        // action.
        if (enemy.shadow) enemy.shadow->isVisible = true;
    }
    // Story scenes: the thief drops and picks up what he stole.
    void thiefEffects(Enemy& enemy, const platform::SpriteEvent& ev) {
        auto at = [&](const char* effect, const char* sequence, double x, double y) {
            Component::EffectConfig c;
            c.sequence = sequence;
            c.x = x;
            c.y = y;
            enemy.displayEffect(effect, c);
        };
        if (ev.sequence == "thief-drop" && ev.frame == 1) at("mayor-ring", "ring", -10, 0);
        if (ev.sequence == "thief-drop" && ev.frame == 7) at("mayor-effect", "ring", -27, 8);
        if (ev.sequence == "thief-pick" && ev.frame == 4) at("mayor-effect", "vanish", -20, -10);
        // Fades the whole group, not just the sprite that hiding makes transparent, under a key of
        // its own.
        if (ev.sequence == "thief-pick" && ev.frame == 5) fade("figure", enemy.group, 0, 300, "linear");
    }

    std::shared_ptr<const PlacedSheet> djinnSheet_;
    std::shared_ptr<platform::Sprite> djinn_;
    int laugh_ = 0, emergencyCounter_ = 0, hidings_ = 0, soldiers_ = 0, hatched_ = 0, eggHits_ = 0;
    bool hide_ = false, kingScorpion_ = false;
    double evade_ = 0;
    // timer_ is the pending soldier call and hideTimer_ the pending return; other code reads
    // whether each is held, so a finished call must let go of its handle.
    platform::TimerHandle timer_, hideTimer_;
    std::map<std::string, platform::TransitionHandle> trans_;
    std::map<std::string, int> moves_;
    // Also the source of the life token that throwListener() gives to its callback.
    OwnClock clock_;
};
} // namespace

// The state is made even when the sheet is null; he then fights, hides and returns without a
// djinn.
std::unique_ptr<DefaultState> makeSpecialState(const std::string& kind) {
    return std::make_unique<SpecialState>(PlacedSheet::load(DJINN_SOURCE, kind, "without his djinn to show"));
}

} // namespace Script::Game::Creatures::Enemies::mayor
