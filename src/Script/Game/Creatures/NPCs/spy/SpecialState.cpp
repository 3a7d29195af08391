// The informer whistles at the same point of every idle pass.
#include <memory>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::spy {

namespace {
class SpecialState : public DefaultState {
public:
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        if (!npc.isState("idle") || event.frame != 3 || event.phase != "next") return;
        Component::EffectConfig c;
        c.x = 5;
        c.y = -40;
        c.sequence = "idle";
        npc.displayEffect("whistle-effect", c);
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::spy
