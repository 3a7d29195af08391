// Goltas idles, and one time in five an idle ends in his other idle.
#include <memory>

#include "platform/Random.h"
#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::goltas {

namespace {
class SpecialState : public DefaultState {
public:
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        if (!npc.isState("idle") || event.phase != "ended") return;
        if (platform::rng().random(1, 100) <= 20 && playPose(npc, "idle2")) {
            npc.setStateAfterFinish("idle2", std::string("idle"));
        } else {
            playPose(npc, "idle");
        }
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::goltas
