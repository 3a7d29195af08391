// The final boss's double hovers only while it floats.
#include <memory>

#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::final_boss {

namespace {
class SpecialState : public HoverState {
public:
    SpecialState() : HoverState(5, 100) {}
    // Starts the hover whatever the state; the first sprite event outside float stops it again.
    void reset(NPC& npc) override { hover.start(npc); }
    // Within float, only the beginning of the sequence starts the hover; its other phases leave it
    // running undisturbed.
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        if (!npc.isState("float")) hover.stop();
        else if (event.phase == "began") hover.start(npc);
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::final_boss
