// fuj hides the hero from the first frame of its summon.
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::fuj {

namespace {
// Conceals the hero as "attack" begins and ends the summon when "after-attack" has finished. No
// state is kept between events, so nothing has to be reset.
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence == "attack" && e.phase == "began") {
            // Without a hero the status is skipped, yet the summon still runs to its end.
            if (Creature* hero = player()) hero->setStatus("concealed", {{"duration", skillNumber(1, 11000)}});
        } else if (e.sequence == "after-attack" && e.phase == "ended") {
            end();
            if (djinn.sprite) djinn.sprite->alpha = 0;
        }
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::fuj
