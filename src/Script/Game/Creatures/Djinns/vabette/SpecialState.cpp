// vabette sings, turning from side to side; when the song ends the hero is tuned.
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::vabette {

namespace {
constexpr double SONG_X = 0, SONG_Y = -100;

// The end of "attack" starts "attack-loop", which shows the song effect and sets the timer for
// songEnd(). That method starts "attack-end", fades the song, sets the hero's status and ends the
// summon at once.
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override { effect_.reset(); }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence == "attack" && e.phase == "ended") {
            djinn.setState("attack-loop");
        } else if (e.sequence == "attack-loop" && e.phase == "began") {
            effect_ = effectInField("vabette-song", "vabette-song", djinn.getX() + SONG_X, djinn.getY() + SONG_Y, "top",
                                    0.5, 0.5);
            if (effect_) {
                effect_->group->alpha = 0;
                tween(effect_->group, to({{"alpha", 1}}, 500));
            }
            // The song lasts 4000 ms by this timer, however many times the loop repeats meanwhile.
            after(4000, [this] { songEnd(); });
        } else if (e.sequence == "attack-loop" && e.phase == "loop") {
            djinn.animated->xScale = -djinn.animated->xScale; // turns from side to side as it sings
        }
    }

    void clearAdditionalMemory() override {
        cancelOwned();
        // Drops the hold on the song effect, so a stopped summon does not keep it.
        effect_.reset();
    }

private:
    void songEnd() {
        djinn.setState("attack-end");
        // This fade takes 500 ms, while end() is called in this same pass without waiting for it.
        // If no effect could be made, the hero is tuned all the same.
        if (effect_) tween(effect_->group, to({{"alpha", 0}}, 500));
        // One number serves for both increments: a rate of 60 raises each by 60.
        const double rate = skillNumber(1, 60);
        if (Creature* hero = player())
            hero->setStatus("tuned", {{"duration", skillNumber(2, 10000)}, {"rateIncrement", rate}, {"evaIncrement", rate}});
        end();
    }

    std::shared_ptr<Component::DisplayEffect> effect_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::vabette
