// Achmed by the story: dying before the armadillo meeting ends, lying
// still after it, and dead once the night scorpion's shaman has come.
#include <memory>

#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::NPCs::achmed {

namespace {
class SpecialState : public DefaultState {
public:
    void spriteEvent(NPC& npc, const platform::SpriteEvent&) override {
        // Afraid or carried, a scene's pose is his state: he is not idle.
        if (!npc.isState("idle")) return;
        const bool shadowShown = npc.shadow && npc.shadow->isVisible;
        if (npc.world.hasStarted("NightScorpion-Shaman")) {
            if (!shadowShown) return;
            npc.shadow->isVisible = false;
            playPose(npc, "dead");
        } else if (npc.world.hasStarted("Armadillo-Meeting-End-2")) {
            if (shadowShown) npc.shadow->isVisible = false;
        } else {
            playPose(npc, "die");
        }
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::achmed
