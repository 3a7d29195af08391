// Ziv's phantom is drawn as light.
#include <memory>

#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::invi_ziv {

namespace {
class SpecialState : public DefaultState {
public:
    void reset(NPC& npc) override {
        if (npc.sprite) npc.sprite->blendMode = platform::BlendMode::Add;
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::invi_ziv
