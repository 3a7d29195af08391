// aslan throws one punch: the hit box of "attack-fast" strikes, every hit
// stuns, and the sliding fist image ends the summon when it has faded.
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::aslan {

namespace {
// The fist slides 100 to the right in 500 ms and fades in during the first 250 ms; fading out
// takes another 250 ms, so the effect lasts 750 ms.
constexpr double PUNCH_TRANSLATE_X = 100, PUNCH_TRANSLATE_TIME = 500, PUNCH_FADE_TIME = 250, PUNCH_X = 25, PUNCH_Y = 31;

// Plays the punch as a chain of transitions started by the second frame of "attack-fast": slide
// and fade in, fade out, then remove the effect and end the summon. effect_, the two handles and
// attack_ describe the punch in progress, and reset puts them back to idle.
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override {
        // Both transitions stop before the effect goes, because the callback at the end of the
        // slide dereferences effect_.
        cancel(move_);
        cancel(fade_);
        if (effect_) djinn.removeEffect(*effect_);
        effect_.reset();
        attack_ = false;
        ownModifierFromSkill("aslan-punch-power", 2);
        const double stun = skillNumber(1, 4000);
        // The duration is captured by value, so it is fixed at reset for the whole summon.
        djinn.buffOverride = [stun] { return std::optional<BuffRecord>(BuffRecord{"stunned", {{"duration", stun}}}); };
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence != "attack-fast") return;
        if (e.phase == "began") djinn.setStateAfterFinish("attack-fast", "attack-loop");
        // attack_ admits one punch: frames 3, 4 and later also pass the frame test.
        if (e.frame >= 2 && !attack_) {
            attack_ = true;
            displayPunchEffect();
        }
    }

private:
    void displayPunchEffect() {
        const double sx = djinn.sprite ? djinn.sprite->x : 0, sy = djinn.sprite ? djinn.sprite->y : 0;
        effect_ = effectOn("aslan-punch", "aslan-punch", sx + PUNCH_X, sy + PUNCH_Y);
        // Without an effect there is no fade to finish the summon, so it ends here.
        if (!effect_) return end();
        effect_->group->alpha = 0;
        auto g = effect_->group;
        move_ = tween(g, to({{"x", g->x + PUNCH_TRANSLATE_X}}, PUNCH_TRANSLATE_TIME, 0, "outExpo", [this] {
                          cancel(move_);
                          cancel(fade_);
                          // fade_ held the fade-in until now and is reused for the fade-out, hence
                          // the cancel before it.
                          fade_ = tween(effect_->group, to({{"alpha", 0}}, PUNCH_FADE_TIME, 0, "linear", [this] {
                                            cancel(fade_);
                                            if (effect_) djinn.removeEffect(*effect_);
                                            effect_.reset();
                                            end();
                                            attack_ = false;
                                        }));
                      }));
        fade_ = tween(g, to({{"alpha", 1}}, PUNCH_FADE_TIME));
    }

    std::shared_ptr<Component::DisplayEffect> effect_;
    platform::TransitionHandle move_, fade_;
    bool attack_ = false;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::aslan
