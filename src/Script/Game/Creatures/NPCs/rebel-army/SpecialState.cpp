// A fallen rebel lies in the pose his alias names, without a shadow.
#include <memory>

#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::rebel_army {

namespace {
class SpecialState : public AliasPoseState {
public:
    SpecialState() : AliasPoseState({{"corpse", "", true}}) {}
    void spriteEvent(NPC& npc, const platform::SpriteEvent&) override {
        if (takePose(npc) && npc.shadow) npc.shadow->alpha = 0;
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::rebel_army
