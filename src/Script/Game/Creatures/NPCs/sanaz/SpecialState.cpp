// Sanaz tied up now and then struggles against her ropes.
#include <memory>

#include "platform/Random.h"
#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::sanaz {

namespace {
class SpecialState : public AliasPoseState {
public:
    SpecialState() : AliasPoseState(std::vector<PoseRule>{{"tied", "tied-idle", true}, {"open", "open-idle", true}}) {}
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        // Only a loop of her tied idle, never the event that tied her, may bring the struggle.
        const bool wasTied = npc.isState("tied-idle");
        takePose(npc);
        if (wasTied && event.phase == "loop") {
            if (platform::rng().random(1, 5) == 1) playPose(npc, "tied-alter");
        } else if (npc.isState("tied-alter") && event.phase == "ended") {
            playPose(npc, "tied-idle");
        }
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::sanaz
