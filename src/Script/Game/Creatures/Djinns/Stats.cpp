/*
 * Keeps a djinn's skill progress on top of the creature stats: gainEXP() feeds the selected skill
 * and asks levelUpExp() for the price of its next level, while save() and load() carry the same
 * three fields.
 */
#include "Script/Game/Creatures/Djinns/Stats.h"

#include "platform/JsonReader.h"

namespace Script::Game::Creatures::Djinns {

Stats::Stats(const std::string& statsModule) : Component::Stats(statsModule) {}

// The level goes to the base stats only.
void Stats::reset(std::optional<int> level) {
    Component::Stats::reset(level);
    skillsLevel = {1, 1, 1};
    skillsExp = {0, 0, 0};
    currentSkill = 3;
}

nlohmann::ordered_json Stats::save() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["currentSkill"] = currentSkill;
    j["skillsExp"] = skillsExp;
    j["skillsLevel"] = skillsLevel;
    return j;
}

void Stats::load(const nlohmann::json& record, const std::string& where) {
    platform::JsonReader in(record, where);
    currentSkill = in["currentSkill"].integer(3, 1, MAX_SKILL);
    for (size_t i = 0; i < 3; ++i) {
        skillsLevel[i] = in["skillsLevel"][i].integer(1, 1, MAX_LEVEL);
        skillsExp[i] = in["skillsExp"][i].number(0, 0, 1e9);
    }
}

std::optional<double> Stats::levelUpExp(std::optional<int> skill) const {
    const int s = skill.value_or(currentSkill);
    if (s < 1 || s > MAX_SKILL) return std::nullopt;
    const int level = skillsLevel[static_cast<size_t>(s - 1)];
    if (level >= MAX_LEVEL) return std::nullopt;
    // Level 1 needs 15, level 9 needs 55.
    return (level + 2) * 5.0;
}

bool Stats::gainEXP(double exp) {
    auto i = static_cast<size_t>(currentSkill - 1);
    double total = skillsExp[i] + exp;
    auto need = levelUpExp();
    if (need && *need <= total) {
        // The surplus is kept: 12 held plus 10 gained at level 1 is 22, so 7 remain at level 2. At
        // the last level experience just adds up.
        skillsExp[i] = total - *need;
        ++skillsLevel[i];
        return true;
    }
    skillsExp[i] = total;
    return false;
}

} // namespace Script::Game::Creatures::Djinns
