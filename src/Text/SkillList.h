#pragma once
// "Text.SkillList": the twelve skills of the hero's skill tree, one row per
// skill id, with what each level costs and gives and the sentences shown for
// it. Built once, in the language current at its first use; only read after.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Text/Localized.h"

namespace Text {

struct SkillBoost {
    double add = 0, mul = 0;
};

struct SkillRow {
    std::string name;
    int px = 0, py = 0;
    bool isPassive = false;
    std::optional<std::string> dependency;
    int unlockedLevel = 1;
    int baseLevel = 0;
    int maxUpgrade = 10;
    std::vector<int> apCost; // entry i buys level i + 1
    std::map<int, double> spCost, cooldown;
    std::map<int, SkillBoost> damageModifier;
    // Level -> a stats modifier record {add: {stat: n}} or {mul: {stat: f}}.
    std::map<int, nlohmann::json> effectModifier;
    std::map<int, std::string> levelUpDesc, effectDesc;
    std::string displayName, description;
    // The move and passive values by name ("distance", "maxChainCount" ...), level -> number.
    std::map<std::string, std::map<int, double>> values;

    // The ability points that buy `level` (1-based); nothing past maxUpgrade.
    std::optional<int> apCostOf(int level) const;
    std::optional<double> spCostAt(int level) const;
    std::optional<double> cooldownAt(int level) const;
    std::optional<double> value(const std::string& name, int level) const;
};

class SkillList : public Selector<SkillList> {
public:
    SkillList();
    // The move and passive value names a row may carry.
    static const std::vector<std::string>& valueNames();
    // Null for an id no row has.
    const SkillRow* row(const std::string& id) const;
    // Row ids in the table's order.
    const std::vector<std::string>& ids() const { return ids_; }

private:
    std::map<std::string, SkillRow> rows_;
    std::vector<std::string> ids_;
};

} // namespace Text
