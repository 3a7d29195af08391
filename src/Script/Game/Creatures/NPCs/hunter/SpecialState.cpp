// The huntsman: crying, or in a panic swinging and turning about once a second.
#include <memory>

#include "platform/OwnedClock.h"
#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::hunter {

namespace {
// The delay is for a single turn. Nothing repeats by itself: the next sprite event in "attack"
// starts the following wait.
constexpr double TURN_MS = 1000;

class SpecialState : public DefaultState {
public:
    void spriteEvent(NPC& npc, const platform::SpriteEvent&) override {
        if (npc.alias == "expert-cry") {
            if (npc.isState("idle")) playPose(npc, "cry");
        } else if (npc.alias == "expert-panic") {
            if (npc.isState("idle")) playPose(npc, "attack");
            // The empty handle is the condition for starting a wait, so one turn is pending at a
            // time. Without it each frame of the swing would add a timer of its own.
            if (npc.isState("attack") && !turn) {
                NPC* who = &npc;
                turn = clock.after(TURN_MS, [this, who](const platform::TimerEvent&) {
                    // Cleared before the turn, so that a later attack event finds the handle empty
                    // and can start another wait.
                    turn.reset();
                    if (who->isHeadingLeft) who->headingRight();
                    else who->headingLeft();
                });
            }
        }
    }
    void pause() override { clock.pause(); }
    void resume() override { clock.resume(); }
    void remove() override {
        // A waiting turn holds bare pointers to this state and the NPC, so it must not outlive
        // them.
        clock.cancelAll();
        turn.reset();
        DefaultState::remove();
    }

private:
    platform::OwnedClock clock;
    platform::TimerHandle turn;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::hunter
