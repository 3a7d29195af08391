#pragma once
// Creature descriptors: a sprite descriptor with per-state placement, hit
// and attack boxes, and the attack, throw and lunge entries. Immutable and
// shared by every creature of a kind: the active attack box and the aimed
// point belong to each creature, not to this record.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/NameId.h"

#include "Script/Boid/Vector.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"

namespace Script::Game::Creatures {

// A box relative to the ground point, written for a creature facing increasing x.
struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width == 0 && height == 0; }
    // The box as it lies for the given facing: mirrored when facing decreasing x.
    Box forHeading(bool isHeadingLeft) const {
        if (isHeadingLeft) return *this;
        return {-(x + width), y, width, height};
    }
    static std::optional<Box> fromJson(const nlohmann::ordered_json& j);
};

struct ThrowRecord {
    std::string sequence;       // projectile name
    Boid::Vector point;         // launch offset for a creature facing increasing x
    nlohmann::json config;      // projectile settings; null when none
};

// The attack, lunge and throw entries of one sequence, as a sprite event asks
// them by the sequence's id: copies of the tables' rows, ascending by entry.
struct SequenceEntries {
    std::vector<std::pair<int, double>> attack;
    std::vector<std::pair<int, Boid::Vector>> move;
    bool throws = false; // a throw entry's record is read from throwFrame
    std::optional<double> attackAt(int frame) const;
    std::optional<Boid::Vector> moveAt(int frame) const;
};

class CreatureDescriptor : public SpriteDescriptor {
public:
    static std::shared_ptr<const CreatureDescriptor> load(const std::string& moduleName);
    // Builds one from a record (tests, and kinds that compose sheets).
    static std::shared_ptr<const CreatureDescriptor> fromJson(const std::string& moduleName,
                                                              const nlohmann::ordered_json& j);

    std::map<std::string, double> relativeX, relativeY;
    std::optional<Box> hitBoundary;
    std::map<std::string, Box> attackBoundaries;
    std::map<std::string, std::map<int, double>> attackFrame;
    std::map<std::string, std::map<int, ThrowRecord>> throwFrame;
    std::map<std::string, std::map<int, Boid::Vector>> moveOnSequence;
    std::set<int> moveFrame;
    std::string retaliateAttack;

    double offsetX(const std::string& state) const;
    double offsetY(const std::string& state) const;
    // The knock-back strength when the entry is an attack entry (0 counts).
    std::optional<double> isAttackFrame(const std::string& sequence, int frame) const;
    // The box of the key sequence+frame, else of the sequence, else none.
    std::optional<Box> attackBoundaryFor(const std::string& sequence, int frame) const;
    const ThrowRecord* isThrowFrame(const std::string& sequence, int frame) const;
    std::optional<Boid::Vector> getMoveOnSequence(const std::string& sequence, int frame) const;
    bool isMoveFrame(int frame) const { return moveFrame.empty() || moveFrame.count(frame) > 0; }
    // Throw entries of a sequence in ascending order.
    std::vector<int> throwFramesOf(const std::string& sequence) const;
    // The entries of the sequence named by this id; none when it has no
    // attack, lunge or throw entry (most of what a crowd shows).
    const SequenceEntries* entriesOf(platform::NameId sequence) const {
        for (size_t i = 0; i < entryIds_.size(); ++i)
            if (entryIds_[i] == sequence) return &entries_[i];
        return nullptr;
    }

private:
    void parseCreature(const nlohmann::ordered_json& j);
    // Filled from the tables once they are read; copied with them.
    // The ids apart, so the common miss reads one short list.
    std::vector<platform::NameId> entryIds_;
    std::vector<SequenceEntries> entries_;
    void indexSequences();
};

} // namespace Script::Game::Creatures
