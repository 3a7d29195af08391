// Misha asleep lies without a shadow, drawn a little larger; crying, she cries.
#include <memory>

#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::misha {

namespace {
constexpr double SLEEP_SCALE = 0.8375;

class SpecialState : public AliasPoseState {
public:
    // Each rule pairs an alias with the pose it stands for.
    SpecialState() : AliasPoseState(std::vector<PoseRule>{{"misha-sleep", "sleep"}, {"misha-cry", "cry"}}) {}
    void spriteEvent(NPC& npc, const platform::SpriteEvent&) override {
        auto pose = takePose(npc);
        // A result that holds no pose also differs from "sleep", so crying and ordinary events
        // leave here.
        if (pose != "sleep") return;
        if (npc.shadow) npc.shadow->isVisible = false;
        // Shadow and sprite are tested apart, so a missing shadow does not keep the sprite from
        // being scaled.
        if (npc.sprite) npc.sprite->xScale = npc.sprite->yScale = SLEEP_SCALE;
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::misha
