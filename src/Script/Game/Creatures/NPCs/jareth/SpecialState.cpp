// Jareth's talk swaps sequences without placing the sprite, so each one
// places it when it begins.
#include <memory>

#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::jareth {

namespace {
class SpecialState : public DefaultState {
public:
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        if (event.phase != "began" || !npc.sprite) return;
        if (npc.isState("idle")) npc.sprite->x = -3;
        else if (npc.isState("talk")) npc.sprite->x = -1.5;
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::jareth
