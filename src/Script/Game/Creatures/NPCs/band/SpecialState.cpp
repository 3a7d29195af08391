// A musician of the band: it plays its first way, now and then crosses its
// bridge to the second way and mostly comes back, deciding at most once in
// every three seconds.
#include <array>
#include <string>

#include "platform/OwnedClock.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/NPCs/DefaultState.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::band {

namespace {
constexpr double DECISION_GAP = 3000;
constexpr std::array<const char*, 6> INSTRUMENTS{"rebabist", "guitarist", "sulingist", "rebanist", "gendangist", "vocalist"};

class SpecialState : public BandState {
public:
    void spriteEvent(NPC& npc, const platform::SpriteEvent&) override {
        if (npc.isState("idle"))
            for (const char* word : INSTRUMENTS) {
                const std::string w = word;
                if (npc.alias != w && npc.alias != w + "-2") continue;
                // Set before the pose starts: its first event comes back here at once.
                type = w;
                npc.setState(npc.alias == w ? w + "-1" : w + "-2");
                if (npc.sprite) npc.sprite->play();
                if (w == "rebanist") {
                    npc.shadowWidth /= 2;
                    npc.shadowHeight /= 2;
                }
                break;
            }
        if (timer || type.empty()) return;
        const long draw = platform::rng().random(1, 100);
        ++decisions;
        if (!alter && draw < 20) change(npc, true);
        else if (alter && draw < 90) change(npc, false);
        else timer = clock.after(DECISION_GAP, [this](const platform::TimerEvent&) { timer.reset(); });
    }
    void pause() override { clock.pause(); }
    void resume() override { clock.resume(); }
    // Owned by the musician: nothing of it fires once it is gone.
    void remove() override {
        clock.cancelAll();
        timer.reset();
        DefaultState::remove();
    }

private:
    void change(NPC& npc, bool toSecond) {
        // The wait first: the bridge's first event comes back here at once.
        timer = clock.after(DECISION_GAP, [this](const platform::TimerEvent&) {
            alter = !alter;
            timer.reset();
        });
        npc.setState(type + "-mid");
        if (npc.sprite) npc.sprite->play();
        npc.setStateAfterFinish(type + "-mid", type + (toSecond ? "-2" : "-1"));
    }
    platform::OwnedClock clock;
    platform::TimerHandle timer;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::band
