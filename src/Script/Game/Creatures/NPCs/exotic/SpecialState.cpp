// The exotic merchant: greyed once he is past his anger, and now and then
// pulling at his goods at the peaks of his idle.
#include <memory>

#include "platform/Random.h"
#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::exotic {

namespace {
class SpecialState : public ExoticState {
public:
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        if (!tinted && !npc.isState("angry") && npc.sprite) {
            grey(npc);
            tinted = true;
        }
        if (npc.isState("idle") && event.phase == "next" && (event.frame == 4 || event.frame == 10)) {
            if (platform::rng().random(1, 5) == 1) playPose(npc, "pull");
        } else if (npc.isState("pull") && event.phase == "ended") {
            playPose(npc, "idle");
        }
    }
    // The placing event comes before the field lays its tint on the new NPC:
    // the grey goes on again at his first frame.
    void enterFrame(NPC& npc, const platform::FrameEvent&) override {
        if (placed) return;
        placed = true;
        if (tinted) grey(npc);
    }

private:
    static void grey(NPC& npc) {
        if (npc.sprite) npc.sprite->fill = {0.8, 0.8, 0.8, npc.sprite->fill.a};
    }
    bool placed = false;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::exotic
