// The champion stands on a plain, solid shadow.
#include <memory>

#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::champion {

namespace {
class SpecialState : public DefaultState {
public:
    void reset(NPC& npc) override {
        if (!npc.shadow) return;
        npc.shadow->blendMode = platform::BlendMode::Normal;
        npc.shadow->alpha = 1;
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::champion
