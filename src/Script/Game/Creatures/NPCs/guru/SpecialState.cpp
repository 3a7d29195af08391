// The Guru sits on his mat (no shadow) while idle, mad or taking payment,
// and casts one when he stands.
#include <memory>

#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::guru {

namespace {
class SpecialState : public DefaultState {
public:
    void spriteEvent(NPC& npc, const platform::SpriteEvent&) override {
        if (!npc.shadow) return;
        const std::string seq = npc.getState();
        const bool seated = seq == "idle" || seq.find("mad") != std::string::npos || seq.find("payment") != std::string::npos;
        if (seated && npc.shadow->alpha > 0) npc.shadow->alpha = 0;
        else if (!seated && npc.shadow->alpha == 0) npc.shadow->alpha = 1;
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::guru
