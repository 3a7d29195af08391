#pragma once
// The djinn table "Text.DjinnList": one row per djinn id with its soul cost,
// cooldown, the value of each of its three skills at each level, the skill
// descriptions built from the dictionary at the load, and the names and
// texts of the current language. Read-only once built.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Text/Localized.h"

namespace Text {

struct DjinnRow {
    static constexpr int MAX_LEVEL = 10;
    static constexpr int MAX_SKILL = 3;
    std::string name;
    bool full = false; // the name-only rows (bog, ifrit) have no cost or skills
    std::vector<std::string> summonPattern;
    std::vector<std::pair<int, double>> summonCost; // pivot level -> souls, by pivot
    double cooldown = 0;
    std::optional<int> lowerSummonCostIndex, statsModifierIndex, statusModifierIndex, statusAtkBuffIndex,
        statusDefBuffIndex;
    std::array<std::vector<nlohmann::json>, 3> skillsConfig;
    std::array<std::vector<std::string>, 3> skillDesc;
    std::string displayName, onBookName, description, effectName, effectDesc, traitName, traitDesc;
    std::array<std::string, 3> skillsName;

    // The entry of skill 1..3 at level 1..10; null when there is none.
    const nlohmann::json* skillValue(int skill, int level) const;
    // The cost of the greatest pivot not above the level (0 when none is).
    double baseCost(int level) const;
    // The souls of the first summon, as the lessons hand them out.
    double firstSummonCost() const { return summonCost.empty() ? 0 : summonCost.front().second; }
};

class DjinnList : public Selector<DjinnList> {
public:
    DjinnList();
    // Null for an id the table lacks (logged once per id).
    const DjinnRow* row(const std::string& id) const;
    bool has(const std::string& id) const;
    const std::vector<std::string>& ids() const { return ids_; }
    std::string lang;

private:
    std::vector<DjinnRow> rows_;
    std::vector<std::string> ids_;
};

} // namespace Text
