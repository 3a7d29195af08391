// Djinn spirits in story scenes: each takes the idle of the djinn its alias
// names and hovers, stopping while it shows or hides itself.
#include <memory>

#include "Script/Game/Creatures/NPCs/Shared.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::avatar {

namespace {
const std::vector<PoseRule> POSES = {
    {"Azalea", "azalea-idle"}, {"Alzirr", "alzirr-idle"}, {"Siraj", "siraj-idle"}, {"Ayn", "ayn-idle"}};

class SpecialState : public HoverState {
public:
    SpecialState() : HoverState(5, 50) {}
    void reset(NPC& npc) override { hover.start(npc); }
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        const std::string seq = npc.getState();
        const bool showing = seq.find("show") != std::string::npos;
        if ((showing || seq.find("hide") != std::string::npos) && event.phase == "began") hover.stop();
        else if (showing && event.phase == "ended") hover.start(npc);
        if (seq == "idle")
            if (auto pose = poseOf(POSES, npc.alias)) playPose(npc, *pose);
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::avatar
