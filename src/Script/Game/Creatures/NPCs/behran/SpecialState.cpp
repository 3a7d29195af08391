// Behran seated: his hand is drawn over the seat in the upper layer, and he
// casts no shadow until he stands.
#include <memory>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::NPCs::behran {

namespace {
class SpecialState : public AliasPoseState {
public:
    SpecialState() : AliasPoseState({{"sit", "sit", true}}) {}
    void spriteEvent(NPC& npc, const platform::SpriteEvent&) override {
        takePose(npc);
        // The hand pointer doubles as the mark that he is already drawn seated, so it is made once
        // per sitting. If displayEffect gives none, the next event tries again and the shadow is
        // still hidden.
        if (npc.isState("sit") && !hand) {
            Component::EffectConfig c;
            c.x = npc.getX();
            c.y = npc.getY() - 34;
            c.xScale = c.yScale = 0.67;
            hand = npc.displayEffect("behran-sit", c);
            if (hand && hand->group) npc.world.somethingAdded("upper", hand->group);
            if (npc.shadow) npc.shadow->isVisible = false;
        } else if (!npc.isState("sit") && hand) {
            // The member is emptied before removeEffect runs, so an event raised during that call
            // would not find the hand a second time; h keeps the effect alive until the block
            // ends.
            auto h = std::move(hand);
            hand.reset();
            npc.removeEffect(*h);
            if (npc.shadow) npc.shadow->isVisible = true;
        }
    }
    void remove() override {
        // Drops only this state's share of the hand, then lets the base class finish.
        hand.reset();
        AliasPoseState::remove();
    }

private:
    std::shared_ptr<Component::DisplayEffect> hand;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::behran
