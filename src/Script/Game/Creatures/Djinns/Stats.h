#pragma once
// A djinn's stats: the creature stats of its module plus the three skills,
// their levels and the experience gathered towards each next level. Only the
// selected skill gains experience.
#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/Game/Creatures/Component/Stats.h"

namespace Script::Game::Creatures::Djinns {

class Stats : public Component::Stats {
public:
    static constexpr int MAX_LEVEL = 10;
    static constexpr int MAX_SKILL = 3;
    explicit Stats(const std::string& statsModule);

    // Base reset, then every skill at level 1 with no experience, skill 3 selected.
    void reset(std::optional<int> level = std::nullopt) override;
    nlohmann::ordered_json save() const;
    // Takes the three fields of a saved record; what is out of range is clamped and logged.
    void load(const nlohmann::json& record, const std::string& where);
    // True when the selected skill rose a level (at most one per call).
    bool gainEXP(double exp);
    // Experience needed to leave the skill's level; none at the last level.
    std::optional<double> levelUpExp(std::optional<int> skill = std::nullopt) const;
    int level() const { return skillsLevel[0] + skillsLevel[1] + skillsLevel[2]; }

    std::array<int, 3> skillsLevel{1, 1, 1};
    std::array<double, 3> skillsExp{0, 0, 0};
    int currentSkill = 3;
};

} // namespace Script::Game::Creatures::Djinns
