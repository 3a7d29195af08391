// Magdalene shoos with a hand drawn over everything, hidden when she stops.
#include <memory>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::NPCs::magdalene {

namespace {
class SpecialState : public DefaultState {
public:
    void spriteEvent(NPC& npc, const platform::SpriteEvent&) override {
        if (npc.isState("shoo")) {
            // The hand is made once, on the first event in "shoo", and later shoos only make it
            // visible again. Its place is taken at that moment: with her at (100, 50) it lies at
            // (101, 32.5).
            if (!hand) {
                Component::EffectConfig c;
                c.x = npc.getX() + 1;
                c.y = npc.getY() - 17.5;
                c.xScale = c.yScale = 0.5;
                hand = npc.displayEffect("magdalene-shoo", c);
                // The group goes into the world's "top" layer, which is why the place above is
                // reckoned from her own coordinates.
                if (hand && hand->group) npc.world.somethingAdded("top", hand->group);
            } else if (hand->group) {
                hand->group->alpha = 1;
            }
        } else if (hand && hand->group && hand->group->alpha != 0) {
            // The alpha test above keeps this to the first event after she stops.
            hand->group->alpha = 0;
        }
    }
    void remove() override {
        hand.reset();
        DefaultState::remove();
    }

private:
    std::shared_ptr<Component::DisplayEffect> hand;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::magdalene
