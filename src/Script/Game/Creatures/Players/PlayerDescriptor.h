#pragma once
// The hero's sheets: a creature descriptor that also carries the slash,
// footprint and aiming tables and the revive positions. Immutable and cached
// per module; what changes per pass (which attack entries and slashes have
// fired) lives in the trackers below, owned by the hero.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Script/Game/Creatures/CreatureDescriptor.h"

namespace Script::Game::Creatures::Players {

struct SlashRecord {
    std::optional<int> frame;      // the entry from which the slash shows
    std::optional<double> x, y;    // where inside the hero's group; default the sprite's
};

class PlayerDescriptor : public CreatureDescriptor {
public:
    // Cached per module name; a missing module is logged and gives an empty one.
    static std::shared_ptr<const PlayerDescriptor> load(const std::string& moduleName);
    static std::shared_ptr<const PlayerDescriptor> fromJson(const std::string& moduleName,
                                                            const nlohmann::ordered_json& j);

    std::map<std::string, SlashRecord> slashSequence;
    std::map<std::string, std::map<int, Boid::Vector>> trailPoint;
    std::map<std::string, Box> autoTargetBoundaries, autoTargetBoundariesFirstAttack;
    std::optional<Boid::Vector> reviveEffectPosition, reviveShadowPosition;
    std::map<std::string, Boid::Vector> moveOnRevive, moveOnReviveAlly;

    std::optional<Boid::Vector> getTrailPoint(const std::string& sequence, int frame) const;
    // The aiming box of a heading, from the first-swing or the plain table.
    std::optional<Box> autoTargetBoundaryFor(const std::string& heading, bool isFirstAttack) const;
};

// Which attack entries and slashes have fired in the present pass of each
// sequence. Every attack entry fires once per pass, in entry order, at most
// one per sprite event, also when the sprite skips entries.
class DescriptorTrackers {
public:
    // The knock-back and the entry of the attack frame that fires now.
    std::optional<std::pair<double, int>> isAttackFrame(const CreatureDescriptor& d, const std::string& sequence,
                                                        int frame);
    // The slash record when the sequence's slash fires now.
    std::optional<SlashRecord> isSlashSequence(const PlayerDescriptor& d, const std::string& sequence, int frame);
    void resetTracker(const std::string& sequence) {
        if (auto it = tracker_.find(sequence); it != tracker_.end()) it->second.clear();
    }
    void resetSlash(const std::string& sequence) {
        if (auto it = slashed_.find(sequence); it != slashed_.end()) it->second = false;
    }

private:
    // Each sequence's entries fired in this pass, ascending; a sequence met once keeps its
    // room, so a blow's pass takes none from the heap.
    std::map<std::string, std::vector<int>> tracker_;
    std::map<std::string, bool> slashed_; // whether the sequence's slash fired in this pass
};

} // namespace Script::Game::Creatures::Players
