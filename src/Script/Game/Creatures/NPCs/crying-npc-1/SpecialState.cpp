// The father who hugs his child: his arm is drawn over the child.
#include <memory>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::NPCs::crying_npc_1 {

namespace {
class SpecialState : public AliasPoseState {
public:
    SpecialState() : AliasPoseState({PoseRule{"child-event2", "hug"}}) {}
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        takePose(npc);
        // The arm is made once, at the start of a hug. It is not taken away when he leaves that
        // pose: the pointer stays set until remove, so a second hug adds no second arm.
        if (!npc.isState("hug") || arm || event.phase != "began") return;
        Component::EffectConfig c;
        // Field coordinates, taken once from where he stands: at 100, 200 the arm goes to 102,
        // 177, and nothing here moves it afterwards.
        c.x = npc.getX() + 2;
        c.y = npc.getY() - 23;
        c.relativeY = 40;
        c.xScale = c.yScale = 0.67;
        c.sequence = "hand";
        arm = npc.displayEffect("crying-npc-effect", c);
        if (arm && arm->group) npc.world.somethingAdded("sorted", arm->group);
    }
    void remove() override {
        arm.reset();
        AliasPoseState::remove();
    }

private:
    std::shared_ptr<Component::DisplayEffect> arm;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::crying_npc_1
