// Dunia: upright, asleep without a shadow, or seated with her feet drawn
// in front of the seat.
#include <memory>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::NPCs::dunia_city {

namespace {
class SpecialState : public AliasPoseState {
public:
    SpecialState() : AliasPoseState({{"upright", "idle-upright", true}}) {}
    void spriteEvent(NPC& npc, const platform::SpriteEvent&) override {
        takePose(npc);
        if (npc.shadow) {
            const bool asleep = npc.alias.find("sleep") != std::string::npos;
            // Alpha is written only when it has to change. Awake, it is restored only from exactly
            // 0, so a half-clear shadow of 0.5 stays as it is.
            if (asleep && npc.shadow->alpha > 0) npc.shadow->alpha = 0;
            else if (!asleep && npc.shadow->alpha == 0) npc.shadow->alpha = 1;
        }
        if (npc.alias.find("sit") == std::string::npos || legsShown) return;
        // Set before the effect is asked for, so the feet are tried once only, even if
        // displayEffect gives none.
        legsShown = true;
        const bool drawn = npc.isHeadingLeft;
        Component::EffectConfig c;
        // The side and the mirroring go together: at x 100 heading left the feet are at 105 with
        // scale 0.5, otherwise at 93 with -0.5, which flips them.
        c.x = npc.getX() + (drawn ? 5 : -7);
        c.y = npc.getY() - 4;
        c.xScale = drawn ? 0.5 : -0.5;
        c.yScale = 0.5;
        legs = npc.displayEffect("dunia-sit", c);
        if (legs && legs->group) npc.world.somethingAdded("sorted", legs->group);
        // Hidden by visibility, not alpha, so the alpha set back to 1 above does not bring the
        // shadow back.
        if (npc.shadow) npc.shadow->isVisible = false;
    }
    void remove() override {
        legs.reset();
        AliasPoseState::remove();
    }

private:
    std::shared_ptr<Component::DisplayEffect> legs;
    bool legsShown = false;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::dunia_city
