#pragma once
// What an ally's descriptor adds to a creature descriptor: the plain combo,
// the skill roulette, the slash and drag frames and where the revive effect
// shows. Read once per ally name from the descriptor module and shared.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Script/Boid/Vector.h"
#include "Script/Game/Creatures/CreatureDescriptor.h"

namespace Script::Game::Creatures::Allies {

struct AttackCombo {
    int max = 0;
    std::vector<std::string> attack, after; // states without the heading
    std::vector<double> chance;             // percent of going on from step i to i + 1
};

struct SkillRange {
    std::string name;
    int low = 0, high = 0;
};

struct SlashRecord {
    int frame = 0;
    std::optional<double> x, y;
};

struct AllyDescriptor {
    std::string name;
    AttackCombo attackCombo;
    std::vector<SkillRange> skills; // in the order they are written
    std::map<std::string, SlashRecord> slashSequence;
    std::map<std::string, std::map<int, Box>> dragFrame;
    Boid::Vector reviveEffectPosition{0, 0};
    bool neverDrags = false; // the mirage copies

    // Cached per ally name; a missing module gives the empty record (one log line).
    static std::shared_ptr<const AllyDescriptor> load(const std::string& allyName, const CreatureDescriptor& sheet);

    // The first skill whose range holds the roll (both ends included), else "default".
    std::string getAttack(int roll) const;
    const SlashRecord* isSlashSequence(const std::string& sequence, int frame) const;
    // The drag box and the lunge of that frame; the behaviour drags only when both are there.
    std::pair<std::optional<Box>, std::optional<Boid::Vector>> isDragFrame(const CreatureDescriptor& sheet,
                                                                         const std::string& sequence, int frame) const;
    bool isSkill(const std::string& state) const;
    bool isAttack(const std::string& state) const;
    bool isAfterAttack(const std::string& state) const;
};

} // namespace Script::Game::Creatures::Allies
