#pragma once
// What several kinds' behaviours share: a pose named by the alias, taken
// whenever the NPC shows "idle", and a sprite that hovers up and down.
#include <optional>
#include <string>
#include <vector>

#include "platform/OwnedClock.h"
#include "Script/Game/Creatures/NPCs/DefaultState.h"

namespace Script::Game::Creatures::NPCs {

// The alias equals `word` (holds it, with `contains`; an empty word passes every
// alias); `pose` is the sequence to play, the alias itself when empty.
struct PoseRule {
    std::string word, pose;
    bool contains = false;
};

// The pose of the first rule the alias passes.
std::optional<std::string> poseOf(const std::vector<PoseRule>& rules, const std::string& alias);
// Sets and plays a sequence the kind's descriptor has; false when it lacks it.
bool playPose(NPC& npc, const std::string& sequence);

class AliasPoseState : public DefaultState {
public:
    explicit AliasPoseState(std::vector<PoseRule> rules, std::vector<std::string> from = {"idle"});
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override;

protected:
    // While the NPC shows one of the `from` sequences: plays its alias's pose; the pose played.
    std::optional<std::string> takePose(NPC& npc);

private:
    std::vector<PoseRule> rules_;
    std::vector<std::string> from_;
};

// The sprite floats `amplitude` up and down about its sequence's offset; a leg
// takes its distance times `msPerUnit`, eased out, and the next turns back.
class Hover {
public:
    Hover(double amplitude, double msPerUnit) : amplitude_(amplitude), msPerUnit_(msPerUnit) {}
    void start(NPC& npc);
    void stop();
    void pause() { clock_.pause(); }
    void resume() { clock_.resume(); }
    bool running() const { return static_cast<bool>(leg_); }
    std::vector<double> legTimes; // of the legs started, in order

private:
    void leg(NPC& npc, bool up);
    platform::OwnedClock clock_;
    platform::TransitionHandle leg_;
    double amplitude_, msPerUnit_, offset_ = 0;
};

} // namespace Script::Game::Creatures::NPCs
