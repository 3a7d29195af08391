// The old snake's idle sways through its middle frames a few times, the
// repeats quicker, before it goes on.
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"

namespace Script::Game::Creatures::Enemies::old_snake {

namespace {
// Stretches the idle animation by sending it back from frame 8 to frame 6 until a rolled count
// runs out, then lets it go on from frame 9.
class SpecialState final : public DefaultState {
public:
    int idleLoop = 0;
    void reset(Enemy& enemy) override {
        idleLoop = 0;
        DefaultState::reset(enemy);
    }
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override {
        if (event.sequence != "idle" || !enemy.sprite) return;
        if (event.frame == 1) {
            // A roll of 3 plays frames 6 to 8 three times: at frame 8 the count drops to 2 and 1,
            // which both jump back, then to 0, which moves on at normal speed.
            idleLoop = static_cast<int>(roll(3, 7));
        } else if (event.frame == 8) {
            --idleLoop;
            const bool again = idleLoop > 0;
            enemy.sprite->timeScale = again ? 1.5 : 1;
            enemy.sprite->setFrame(again ? 6 : 9);
            enemy.sprite->play();
        }
    }
    nlohmann::json probe(const Enemy&) const override { return {{"idleLoop", idleLoop}}; }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::old_snake
