// The djinn Aslan and Ayn before their fights float slowly up and down.
#include <memory>

#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::aslan {

namespace {
class SpecialState : public HoverState {
public:
    SpecialState(double amplitude, double msPerUnit) : HoverState(amplitude, msPerUnit) {}
    void reset(NPC& npc) override { hover.start(npc); }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(7, 100); }
std::unique_ptr<DefaultState> makeAyn() { return std::make_unique<SpecialState>(7, 75); }

} // namespace Script::Game::Creatures::NPCs::aslan
