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

#include <nlohmann/json.hpp>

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

private:
    void parseCreature(const nlohmann::ordered_json& j);
};

} // namespace Script::Game::Creatures
