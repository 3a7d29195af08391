// levant brings a rain cloud that restores the hero's SP when it clears.
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::levant {

namespace {
constexpr double CLOUD_X = 30, CLOUD_Y = -80;

// Shows the cloud in three stages that follow the djinn's own sequences: "cloud-start" at frame 10
// of "attack", "cloud-loop" when "attack-loop" begins and "cloud-end" when "attack-end" begins.
// The refill waits for the end of "attack-end".
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override { effect_.reset(); }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence == "attack") {
            if (e.frame == 8 && e.phase == "next") djinn.group->relativeY = -1000; // behind its cloud
            if (e.frame == 10 && e.phase == "next") cloud("cloud-start");
        } else if (e.sequence == "attack-loop") {
            if (e.phase == "began") cloud("cloud-loop");
            else if (e.phase == "loop")
                effectInField("heal-sp", "heal-sp", djinn.getX() + h() * 10, djinn.getY() - 41, "sorted", 1, 1, 1.0);
            else if (e.phase == "ended") djinn.setState("attack-end");
        } else if (e.sequence == "attack-end") {
            if (e.phase == "began") cloud("cloud-end");
            else if (e.phase == "ended") {
                end();
                // Takes back the -1000 set at frame 8, so the djinn does not stay behind the other
                // objects.
                djinn.group->relativeY = 0;
                restore();
            }
        }
    }

private:
    void cloud(const char* sequence) {
        // One cloud stands at a time: the previous stage goes before the next is added. After
        // reset() there is none to remove, and a stage that could not be made leaves effect_
        // empty, so the next call skips the removal too.
        if (effect_) djinn.removeEffect(*effect_);
        effect_ = effectInField("levant-cloud", sequence, djinn.getX() + h() * CLOUD_X, djinn.getY() + CLOUD_Y,
                                "sorted", h() * 0.5, 0.5, 1.0);
    }

    void restore() { refillHero("sp", 1); }

    std::shared_ptr<Component::DisplayEffect> effect_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::levant
