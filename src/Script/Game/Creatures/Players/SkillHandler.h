#pragma once
// The hero's skills. Until the skill moves exist this is their least form:
// no skill ever runs, the skill levels are kept as saved, and nothing can be
// upgraded.
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Script::Game::Creatures {
class Player;
}

namespace Script::Game::Creatures::Players {

class SkillHandler {
public:
    using ojson = nlohmann::ordered_json;
    explicit SkillHandler(Player& player);

    bool isOnSkill() const { return false; }
    // Unlocks the skills of the present level.
    void update(Player&) {}
    // The ability points of the cheapest next upgrade; none can be bought yet.
    int getMinApCost() const { return std::numeric_limits<int>::max(); }
    int getLevel(const std::string& name) const;
    bool use(const std::string&) { return false; }
    double getCooldownTime(const std::string&) const { return 0; }
    std::optional<double> getSpCost(const std::string&) const { return std::nullopt; }
    // The ability points given back for resetting every skill.
    int resetAllSkill(Player&) { return 0; }
    bool upgrade(Player&, const std::string&) { return false; }
    void hideSkillSprite() {}
    void pause() {}
    void resume() {}

    void save(ojson& record) const { record["skills"] = skills; }
    void load(const ojson& record);

    ojson skills = ojson::object(); // skill name -> level
};

} // namespace Script::Game::Creatures::Players
