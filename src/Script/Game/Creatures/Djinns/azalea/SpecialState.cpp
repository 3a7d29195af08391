// azalea rises, slashes, wraps the hero in smoke and poisons the enemies
// around her, then lets the smoke fade.
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::azalea {

namespace {
using Component::DisplayEffect;
constexpr double ARISE_TIME = 350, FADE_TIME = 250, EFFECT_DELAY = 1000, PURPLE_OFFSET_Y = 10, SLASH_OFFSET_X = 9,
                 SLASH_OFFSET_Y = 15;

// Moves through timed stages. The sprite rises during "attack", the loop's start shows the slash
// and arms dispatchFlag_, and the first completed pass puts smoke on the hero. One second later
// the enemies are poisoned, after another second the smoke fades, and 250 ms later it is removed
// and the summon ends.
class SpecialState final : public DefaultState {
public:
    explicit SpecialState(Djinn& d) : DefaultState(d) {
        // One image serves all summons of this state; it waits at alpha 0 and is placed anew at
        // each slash.
        slash_ = platform::newImage(djinn.animated.get(), "Image/Djinn/azalea/effect.png", 64, 38);
        slash_->standInKind = "effect";
        slash_->alpha = 0;
    }

    void reset() override {
        dispatchFlag_ = false;
        poisoned = 0;
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence == "attack" && e.phase == "began" && djinn.sprite) {
            arise_ = tween(djinn.sprite, to({{"y", djinn.sheet->offsetY("attack-loop")}}, ARISE_TIME));
        } else if (e.sequence == "attack-loop" && e.phase == "began") {
            // A rise still running would go on moving the sprite whose position places the slash.
            cancel(arise_);
            const double sx = djinn.sprite ? djinn.sprite->x : 0, sy = djinn.sprite ? djinn.sprite->y : 0;
            slash_->x = sx + SLASH_OFFSET_X;
            slash_->y = sy + SLASH_OFFSET_Y;
            slash_->alpha = 1;
            // The slash stays opaque for 125 ms, then fades over 250 ms, so it is gone after 375
            // ms.
            tween(slash_, to({{"alpha", 0}}, FADE_TIME, FADE_TIME / 2));
            dispatchFlag_ = true;
        } else if (e.sequence == "attack-loop" && e.phase == "loop" && dispatchFlag_) {
            // Cleared on the first pass, or each further loop would add smoke and schedule another
            // round of poison.
            dispatchFlag_ = false;
            if (Creature* hero = player()) {
                Component::EffectConfig c;
                c.index = 2; // just above the hero's shadow
                c.alpha = 0;
                if (auto smoke = hero->displayEffect("azalea-smoke", c)) {
                    smokes_.push_back(smoke);
                    tween(smoke->group, to({{"alpha", 1}}, FADE_TIME));
                }
            }
            // Stands outside the hero test, because the poison and the end of the summon hang on
            // this timer even when there is no hero.
            after(EFFECT_DELAY, [this] { displayPurpleEffect(); });
        }
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["poisoned"] = poisoned;
        return j;
    }

    int poisoned = 0;

private:
    void displayPurpleEffect() {
        const double extra = skillNumber(1, 0);
        for (Creature* target : enemiesAround(djinn.getX(), djinn.getY(), skillNumber(2, 150))) {
            // A dead enemy, or one with an "eva" of 800 or more, gets neither poison nor potion
            // effect and is not counted.
            if (target->isDead() || target->stats->get("eva") >= 800) continue;
            target->setStatus("poisoned", {{"additionalPoisonDamage", extra}});
            // Placed 10 above the target's sprite: a sprite at y -40 gives -50.
            effectOn("purple-potion", "purple-potion", 0, (target->sprite ? target->sprite->y : 0) - PURPLE_OFFSET_Y, 1,
                     nullptr, target);
            ++poisoned;
        }
        after(EFFECT_DELAY, [this] {
            for (auto& s : smokes_) tween(s->group, to({{"alpha", 0}}, FADE_TIME));
            after(FADE_TIME, [this] {
                // The hero is fetched again, since more than a second has passed since the smoke
                // was hung on him and he may be gone. The list is emptied either way.
                Creature* hero = player();
                for (auto& s : smokes_)
                    if (hero) hero->removeEffect(*s);
                smokes_.clear();
                end();
            });
        });
    }

    std::shared_ptr<platform::Image> slash_;
    platform::TransitionHandle arise_;
    std::vector<std::shared_ptr<DisplayEffect>> smokes_;
    bool dispatchFlag_ = false;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::azalea
