// The circus master, with his companion djinn behind him: almost every attack
// ends with the djinn casting fire, either three traps laid around him that
// burn the hero standing in them, or a rain of fire that burns the hero inside
// his burn zone. A small flame hovers at his hand while the djinn rests.
#include <cmath>
#include <functional>
#include <vector>
#include <map>

#include "platform/Log.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/PlacedSheet.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/FieldObjects/TouchSensor.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies::circus {

namespace {
using Component::StatId;
using FieldObjects::TouchSensor;

const char* const DJINN_SOURCE = "Image.Enemy.circus.djinn";
const char* const DJINN_SPRITE = "Image/Enemy/circus/djinn.png";
const char* const DJINN_EFFECT_SOURCE = "Image.DisplayEffect.siraj-fire.sprite";
const char* const DJINN_EFFECT_SPRITE = "Image/DisplayEffect/siraj-fire/sprite.png";
const char* const FIRE = "siraj-fire";
// Compared with a roll from 1 to 100 by "less than": 1 to 99 lead to the djinn's spell in
// "attack-2", and 100 alone leads to the plain "attack-1".
constexpr long SUMMON_DJINN = 100;
constexpr double DJINN_SCALE = 0.67;

// Filter for both kinds of sensor, the burn zone and the traps, so that other bodies crossing them
// leave the flags alone.
bool isPlayer(platform::DisplayObject& other) { return FieldObjects::victimOf(other, {"player"}) != nullptr; }

// The boss's own animation drives everything: the start of "attack" picks the follow-up, and the
// start of "attack-2" picks the spell. Sensors deal no damage themselves; they keep the flags
// isToBurn_ and isToLit_ up to date, and the spells read those flags at the moment they strike.
class SpecialState final : public DefaultState {
public:
    ~SpecialState() override {
        cancelTraps();
        if (djinn_) {
            // The listener captures this state, so it is taken off before the sprite is removed.
            djinn_->onSprite = nullptr;
            djinn_->removeSelf();
        }
    }

    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        // Loading is tried once per state, even if it fails. A sheet that stays null switches off
        // what depends on it: no djinn without the first, no traps without the second.
        if (!sheetsTried_) {
            sheetsTried_ = true;
            djinnSheet_ = PlacedSheet::load(DJINN_SOURCE, enemy.name, "without his djinn's spells");
            fireSheet_ = PlacedSheet::load(DJINN_EFFECT_SOURCE, enemy.name, "without his fire traps");
        }
        if (djinnSheet_) {
            behindFigure(enemy, djinn_, *djinnSheet_->descriptor, DJINN_SPRITE, "idle");
            djinn_->xScale = djinn_->yScale = DJINN_SCALE;
            // djinn_ is used here without a test, so behindFigure has to have filled it. The
            // listener is what shows and hides the flame at his hand.
            djinn_->onSprite = [this, e = &enemy](const platform::SpriteEvent& ev) { djinnSpriteListener(*e, ev); };
            place(djinn_, djinnSheet_.get(), 1);
        }
        Component::EffectConfig c;
        c.sequence = "fire-idle";
        c.xScale = c.yScale = DJINN_SCALE;
        cobaEffect_ = enemy.displayEffect(FIRE, c);
        if (cobaEffect_) {
            place(cobaEffect_->group, fireSheet_.get(), 1);
            // Stays hidden until the djinn's "idle" begins; djinnSpriteListener then shows it.
            cobaEffect_->group->isVisible = false;
        }
        // The burn zone is a square one and a half times as wide as the figure: a width of 100
        // gives a side of 150. Without an animated figure the side is 0, addTrigger returns null,
        // and the rain of fire finds nobody to burn.
        const double side = 1.5 * (enemy.animated ? enemy.animated->width() : 0);
        trigger_ = addTrigger(enemy, enemy.getX(), enemy.getY(), side, side, [this](platform::DisplayObject& o, bool began) {
            if (isPlayer(o)) isToBurn_ = began;
        });
        // Flags, traps and pending spells of an earlier life must not reach into the new one.
        isToBurn_ = false;
        cancelTraps();
        OwnClock::cancel(burnTimer_);
        OwnClock::cancel(addTrapTimer_);
    }

    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override {
        const std::string& seq = ev.sequence;
        const bool began = ev.phase == "began", ended = ev.phase == "ended";
        storyControl(enemy);
        if (seq == "event-whip-2" && began) enemy.setStateAfterFinish("event-whip-2", "event-whip");
        // The sensor, the djinn and the flame are separate objects, so each sprite event of the
        // boss brings them back to him. The places come from the sheet's "idle" list whatever
        // sequence he is playing.
        if (trigger_) trigger_->moveTo(enemy.getX(), enemy.getY());
        place(djinn_, djinnSheet_.get(), ev.frame);
        if (cobaEffect_) place(cobaEffect_->group, fireSheet_.get(), ev.frame);
        if (seq == "attack" && began) {
            // Kept in a member because attack() needs the same choice again after this event.
            chain_ = roll(1, 100) < SUMMON_DJINN ? "attack-2" : "attack-1";
            enemy.setStateAfterFinish("attack", chain_);
        } else if (seq == "attack-1") {
            enemy.setStateAfterFinish("attack-1", "idle");
        } else if (seq == "attack-2") {
            if (began) {
                // Casting hangs on "began", so one pass of "attack-2" yields one spell, with even
                // odds between traps and rain.
                enemy.setStateAfterFinish("attack-2", "idle");
                if (roll(1, 2) == 1) {
                    playDjinn("attack1");
                    firefly(enemy);
                } else {
                    playDjinn("attack2");
                    rainOfFire(enemy);
                }
            }
            // Going back to "idle" also brings the flame back, through the djinn's own listener.
            if (ended) playDjinn("idle");
        }
        // The wait starts when the follow-up ends, not when "attack" ends, so strike and follow-up
        // count as one attack.
        if (ended && (seq == "attack-1" || seq == "attack-2")) enemy.waitToAttack();
    }

    void attack(Enemy& enemy) override {
        DefaultState::attack(enemy);
        // The strike's first frame chose what follows it; the default close combat set "idle" after it.
        if (enemy.getState() == "attack" && !chain_.empty()) enemy.setStateAfterFinish("attack", chain_);
    }

    void pause(const std::string& callerID) override {
        OwnClock::pause(burnTimer_);
        OwnClock::pause(addTrapTimer_);
        // The spell timers above are held for every caller, while the djinn and the traps are
        // frozen just for the caller "pause".
        if (callerID != "pause") return;
        if (djinn_) djinn_->pause();
        // A burnt-out trap stays in the list with an empty sprite, hence the test here and in
        // resume().
        for (auto& t : fireTraps_)
            if (t.sprite) halt(t);
    }
    void resume() override {
        OwnClock::resume(burnTimer_);
        OwnClock::resume(addTrapTimer_);
        if (djinn_) djinn_->play();
        for (auto& t : fireTraps_)
            if (t.sprite) resumeTrap(t);
    }
    void ondie(Enemy&) override {
        // His spells end with him: no trap laid after, none left burning.
        OwnClock::cancel(addTrapTimer_);
        // The rain strikes 100 ms after its cast, so a boss who dies within that time burns
        // nobody.
        OwnClock::cancel(burnTimer_);
        cancelTraps();
    }
    void remove() override {
        OwnClock::cancel(burnTimer_);
        OwnClock::cancel(addTrapTimer_);
        cancelTraps();
        // The sensor's handler captures this state, so the sensor goes before the base class
        // clears up.
        trigger_.reset();
        DefaultState::remove();
    }

    nlohmann::json probe(const Enemy& enemy) const override {
        nlohmann::json traps = nlohmann::json::array();
        // A burnt-out trap is still listed, with an empty sequence. A trap whose sensor has not
        // reported yet has no flag and counts as unlit.
        for (auto& t : fireTraps_)
            traps.push_back({{"id", t.id},
                             {"sequence", t.sprite ? t.sprite->sequence() : ""},
                             {"lit", isToLit_.count(t.id) ? isToLit_.at(t.id) : false}});
        return {{"spells", spells_},
                {"moves", moves_},
                {"fireTraps", traps},
                {"trapsLaid", trapsLaid_},
                {"isToBurn", isToBurn_},
                {"burns", burns_},
                {"trapBurns", trapBurns_},
                {"djinn", djinn_ ? nlohmann::json{{"name", "siraj"}, {"sequence", djinn_->sequence()}, {"alpha", djinn_->alpha}}
                                 : nlohmann::json()},
                {"flameVisible", cobaEffect_ && cobaEffect_->group && cobaEffect_->group->isVisible},
                {"sirajOnEvent", enemy.stats->other("sirajOnEvent")}};
    }

private:
    // A trap passes through "fire-trap" and "fire-trap-weak", then loses its sprite; its entry
    // stays until cancelTraps. The one timer handle serves both stages in turn, so pausing or
    // cancelling it works at either stage.
    struct FireTrap {
        int id = 0;
        std::shared_ptr<platform::Sprite> sprite;
        std::unique_ptr<TouchSensor> trigger;
        platform::TimerHandle timer;
    };

    // An undrawn sensor of `width` by `height`, anchored at two thirds of its size on (x, y).
    static std::unique_ptr<TouchSensor> addTrigger(Enemy& enemy, double x, double y, double width, double height,
                                                   TouchSensor::Handler handler) {
        // A null sensor is a valid result for a figure or sprite without size; the code that uses
        // a sensor tests for it.
        if (width <= 0 || height <= 0) return nullptr;
        // With a side of 150 the box runs from 100.5 left of x to 49.5 right of it, and likewise
        // above and below y.
        return TouchSensor::rect(enemy.world, "bottom", x - 0.67 * width, y - 0.67 * height, width, height,
                                 std::move(handler));
    }
    // A sprite at its sheet's "idle" place for the boss's frame; no change for a frame the sheet does not list.
    template <class Target> static void place(const Target& target, const PlacedSheet* sheet, int frame) {
        if (!target || !sheet) return;
        if (auto at = sheet->getPosition("idle", frame)) {
            target->x = at->x;
            target->y = at->y;
        }
    }
    void playDjinn(const std::string& sequence) {
        if (!djinn_) return;
        djinn_->setSequence(sequence);
        djinn_->play();
        // Counts casts for the probe; the return to "idle" is not a spell.
        if (sequence != "idle") ++spells_[sequence];
    }
    void djinnSpriteListener(Enemy& enemy, const platform::SpriteEvent& ev) {
        if (!cobaEffect_ || !cobaEffect_->group) return;
        if (ev.sequence == "idle") {
            // The flame appears at the start of the djinn's rest, unless the boss is in a story
            // event. Any sequence other than "idle" hides it at its next sprite event.
            if (ev.phase == "began" && !enemy.isOnEvent) cobaEffect_->group->isVisible = true;
        } else {
            cobaEffect_->group->isVisible = false;
        }
    }
    void storyControl(Enemy& enemy) {
        // The story steers the djinn through this stat. A value that is not a string counts as
        // "visible" and changes nothing.
        const auto& v = enemy.stats->other("sirajOnEvent");
        const std::string on = v.is_string() ? v.get<std::string>() : "visible";
        if (on == "invisible") {
            if (djinn_ && djinn_->alpha > 0) djinn_->alpha = 0;
        } else if (on == "appear" || on == "disappear") {
            const bool appear = on == "appear";
            clock_.fade(djinnFade_, djinn_, appear ? 1 : 0, appear ? 600 : 1000, "inQuart");
            // The request is replaced by its end state in the same call, so the sprite events that
            // follow do not start the fade again.
            enemy.stats->setOther("sirajOnEvent", appear ? "visible" : "invisible");
        }
    }

    // ---- the spells ----------------------------------------------------------------------------
    void fireEffect(Enemy& enemy, const std::string& sequence, double dx, double dy, double yScale) {
        Component::EffectConfig c;
        c.sequence = sequence;
        c.x = enemy.getX() + dx;
        c.y = enemy.getY() + dy;
        auto fx = enemy.displayEffect(FIRE, c);
        if (!fx) return;
        // Place and scale are set on the group itself once the effect exists, before it joins the
        // "sorted" layer. A failed effect is skipped, and the spell's timer runs all the same.
        fx->group->x = c.x;
        fx->group->y = c.y;
        fx->group->xScale = DJINN_SCALE;
        fx->group->yScale = yScale;
        enemy.world.somethingAdded("sorted", fx->group);
    }
    void rainOfFire(Enemy& enemy) {
        ++moves_["rainOfFire"];
        fireEffect(enemy, "fire-spin", 20, -60, DJINN_SCALE);
        fireEffect(enemy, "ring-of-fire", 10, -11, 0.536);
        OwnClock::cancel(burnTimer_);
        // Whether the hero burns is decided 100 ms after the cast, not at the cast: leaving the
        // zone in that time saves him, entering it condemns him. The player is looked up at that
        // moment too, since there may be none by then.
        burnTimer_ = clock_.after(100, [this, e = &enemy] {
            burnTimer_.reset();
            Creature* p = e->world.player();
            if (!isToBurn_ || !p) return;
            ++burns_;
            // Half as much again as the boss's attack: an Atk of 200 goes into damageBy as 300.
            const double atk = 1.5 * e->stats->getExtended(StatId::Atk);
            p->getHit(p->stats->damageBy(atk, false, 0));
            p->setStatus("burned", {{"decreasePercentage", 0.08}});
            scene.dispatchEvent("displaySpark", {{"source", e->id}, {"target", p->id}});
        });
    }
    void firefly(Enemy& enemy) {
        ++moves_["firefly"];
        // The move is counted even when the sheet is missing, but no trap can be built without its
        // descriptor.
        if (!fireSheet_) return;
        OwnClock::cancel(addTrapTimer_);
        // Shared with the timer's callback so the count outlives this call; each cast starts again
        // from 0.
        auto laid = std::make_shared<int>(0);
        addTrapTimer_ = clock_.every(250, [this, e = &enemy, laid] {
            // Each trap is placed around where the boss stands when it is laid, up to 200 away on
            // either axis, so a moving boss spreads his traps.
            const double x = e->getX() + static_cast<double>(roll(-200, 200));
            const double y = e->getY() + static_cast<double>(roll(-200, 200));
            // Entries leave the list all together and not one by one, so size plus one is a free
            // id: with three burnt-out traps still listed, the next gets 4.
            addFireTrap(*e, x, y, static_cast<int>(fireTraps_.size()) + 1);
            if (++*laid == 3) OwnClock::cancel(addTrapTimer_);
        });
    }

    // ---- fire traps ----------------------------------------------------------------------------
    void addFireTrap(Enemy& enemy, double x, double y, int id) {
        // Needs fireSheet_, which firefly has tested before starting the timer.
        FireTrap t;
        t.id = id;
        t.sprite = ownSprite(*fireSheet_->descriptor, DJINN_EFFECT_SPRITE);
        t.sprite->standInKind = "effect";
        t.sprite->x = x;
        t.sprite->y = y;
        t.sprite->xScale = t.sprite->yScale = DJINN_SCALE;
        enemy.world.somethingAdded("sorted", t.sprite);
        // Callbacks carry the id and not the trap's address, because the vector may move its
        // elements as it grows.
        t.sprite->onSprite = [this, e = &enemy, id](const platform::SpriteEvent& ev) { effectSpriteListener(*e, id, ev); };
        t.trigger = addTrigger(enemy, x, y, t.sprite->width(), t.sprite->height(), [this, id](platform::DisplayObject& o, bool began) {
            if (isPlayer(o)) isToLit_[id] = began;
        });
        ++trapsLaid_;
        fireTraps_.push_back(std::move(t));
        // The trap must be in the list before it begins: its events and its timer find it through
        // trapOf, and the address passed here has to be the final one.
        begin(fireTraps_.back());
    }
    FireTrap* trapOf(int id) {
        for (auto& t : fireTraps_)
            if (t.id == id) return &t;
        // Null tells a late callback that its trap has been cleared away.
        return nullptr;
    }
    void begin(FireTrap& t) {
        t.sprite->setSequence("fire-trap");
        t.sprite->play();
        // The trap burns for 3000 ms, then fades for 1000 in finish(), so its sprite lives about
        // 4000 ms when nothing pauses it.
        t.timer = clock_.after(3000, [this, id = t.id] {
            if (FireTrap* f = trapOf(id)) finish(*f);
        });
    }
    void halt(FireTrap& t) {
        t.sprite->pause();
        // A held trap stops listening, but its flag in isToLit_ keeps its last value.
        if (t.trigger) t.trigger->listen(false);
        OwnClock::pause(t.timer);
    }
    void resumeTrap(FireTrap& t) {
        t.sprite->play();
        if (t.trigger) t.trigger->listen(true);
        OwnClock::resume(t.timer);
    }
    void finish(FireTrap& t) {
        // The changed sequence ends the harm: effectSpriteListener accepts "fire-trap" and nothing
        // else.
        t.sprite->setSequence("fire-trap-weak");
        t.sprite->play();
        t.timer = clock_.after(1000, [this, id = t.id] {
            FireTrap* f = trapOf(id);
            if (!f || !f->sprite) return;
            f->sprite->onSprite = nullptr;
            f->sprite->removeSelf();
            // The empty sprite marks the trap as burnt out for pause, resume, probe and
            // cancelTraps.
            f->sprite.reset();
        });
    }
    void cancelTraps() {
        for (auto& t : fireTraps_) {
            OwnClock::cancel(t.timer);
            t.trigger.reset();
            if (t.sprite) {
                t.sprite->onSprite = nullptr;
                t.sprite->removeSelf();
            }
        }
        fireTraps_.clear();
        // Ids start again at 1 once the list is empty, so a flag left over from the old trap 1
        // would light the new one before the hero touched it.
        isToLit_.clear();
    }
    void effectSpriteListener(Enemy& enemy, int id, const platform::SpriteEvent& ev) {
        FireTrap* t = trapOf(id);
        if (!t || !t->sprite || ev.sequence != "fire-trap" || ev.phase == "ended") return;
        // Looked up with find, so a trap that nobody has touched gets no entry and counts as
        // unlit.
        auto lit = isToLit_.find(id);
        if (lit == isToLit_.end() || !lit->second) return;
        Creature* p = enemy.world.player();
        if (!p || p->isDead()) return;
        // The status is set again at every event while the hero stands in the fire; health is
        // taken on the strike frames alone.
        p->setStatus("burned", {{"decreasePercentage", 0.04}});
        if (isTrapStrike(ev.frame)) {
            ++trapBurns_;
            // One hundredth of full health, rounded to the nearest whole: 1260 gives 13 and 1240
            // gives 12. Below 50 it comes to 0.
            p->getHit(std::floor(0.01 * p->stats->getExtended(StatId::FullHP) + 0.5));
        }
    }
    // The frame number is looked up as a text key, so frame 7 is sought as "7". If the source or
    // the "fire-trap" entry is missing, no frame strikes and the trap just sets its status.
    bool isTrapStrike(int frame) const {
        const auto& src = fireSheet_->descriptor->source;
        if (!src) return false;
        auto af = src->find("attackFrame");
        if (af == src->end() || !af->is_object() || !af->contains("fire-trap")) return false;
        return af->at("fire-trap").contains(std::to_string(frame));
    }

    std::shared_ptr<const PlacedSheet> djinnSheet_, fireSheet_;
    std::shared_ptr<platform::Sprite> djinn_;
    std::shared_ptr<Component::DisplayEffect> cobaEffect_;
    std::unique_ptr<TouchSensor> trigger_;
    std::vector<FireTrap> fireTraps_;
    std::map<int, bool> isToLit_;
    bool isToBurn_ = false, sheetsTried_ = false;
    platform::TimerHandle burnTimer_, addTrapTimer_;
    platform::TransitionHandle djinnFade_;
    // These counters and the three below are reported by probe and steer nothing in the fight.
    std::map<std::string, int> spells_, moves_;
    std::string chain_;
    int trapsLaid_ = 0, burns_ = 0, trapBurns_ = 0;
    OwnClock clock_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::circus
