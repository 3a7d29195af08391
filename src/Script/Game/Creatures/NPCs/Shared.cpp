/*
 * Turns an NPC's alias into a pose and plays it, and separately keeps a sprite floating. On each
 * sprite event AliasPoseState checks the current state, matches the alias against its rules and
 * hands the result to playPose. Hover chains tweens, each leg starting the next when it ends.
 */
#include "Script/Game/Creatures/NPCs/Shared.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace Script::Game::Creatures::NPCs {

// The first match wins, so a rule with an empty word belongs last: for the weaver, "green" gives
// "idle-green" and an unlisted alias "idle-red".
std::optional<std::string> poseOf(const std::vector<PoseRule>& rules, const std::string& alias) {
    for (const auto& r : rules) {
        const bool hit = r.word.empty() || (r.contains ? alias.find(r.word) != std::string::npos : alias == r.word);
        if (hit) return r.pose.empty() ? alias : r.pose;
    }
    return std::nullopt;
}

bool playPose(NPC& npc, const std::string& sequence) {
    // A scene pose plays from the kind's sheet of poses, on its own clock.
    const bool scenePose = npc.isScenePose(sequence);
    if (!scenePose && (!npc.sheet || !npc.sheet->hasSequence(sequence))) {
        // Said once per kind and pose: the NPC keeps what it shows and the scene goes on.
        platform::log().once(platform::LogLevel::Warning, "npc-pose:" + npc.name + ":" + sequence,
                             "NPC " + npc.name + " (" + npc.alias + "): its descriptor has no pose \"" + sequence +
                                 "\"; it keeps showing \"" + npc.getState() + "\"");
        return false;
    }
    npc.setState(sequence);
    if (npc.sprite) npc.sprite->play();
    return true;
}

AliasPoseState::AliasPoseState(std::vector<PoseRule> rules, std::vector<std::string> from)
    : rules_(std::move(rules)), from_(std::move(from)) {}

void AliasPoseState::spriteEvent(NPC& npc, const platform::SpriteEvent&) { takePose(npc); }

std::optional<std::string> AliasPoseState::takePose(NPC& npc) {
    const std::string now = npc.getState();
    if (std::find(from_.begin(), from_.end(), now) == from_.end()) return std::nullopt;
    auto pose = poseOf(rules_, npc.alias);
    // A pose already showing is not set again, which would otherwise happen at every sprite event.
    if (!pose || *pose == now || !playPose(npc, *pose)) return std::nullopt;
    return pose;
}

void Hover::start(NPC& npc) {
    clock_.cancelAll();
    leg_.reset();
    offset_ = 0;
    leg(npc, true);
}

void Hover::stop() {
    clock_.cancelAll();
    leg_.reset();
}

void Hover::leg(NPC& npc, bool up) {
    if (!npc.sprite || !npc.sheet) return;
    const double target = up ? amplitude_ : -amplitude_;
    // With amplitude 4 and 50 ms per unit, the first leg from 0 takes 200 ms and each later one,
    // end to end, 400 ms.
    const double time = std::abs(offset_ - target) * msPerUnit_;
    legTimes.push_back(time);
    // The callback keeps this raw pointer, so stop() must run before the NPC is gone.
    NPC* who = &npc;
    leg_ = clock_.tween(npc.sprite, {{"y", npc.sheet->offsetY(npc.getState()) + target}}, time, 0, "outQuad",
                        [this, who, target, up](platform::DisplayObject*) {
                            offset_ = target;
                            leg(*who, !up);
                        });
}

} // namespace Script::Game::Creatures::NPCs
