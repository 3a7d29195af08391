#pragma once
// The progress rules of the achievements: the one listener of
// "achievementEvent". The rule of the reported name updates its working data
// and gives the new percentage; a rise is offered to the game network.
#include <string>

#include <nlohmann/json.hpp>

namespace Script::Game::Fields {

class AchievementsProgress;

class AchievementsProgressListeners {
public:
    using json = nlohmann::ordered_json;

    explicit AchievementsProgressListeners(AchievementsProgress& owner);
    ~AchievementsProgressListeners();
    AchievementsProgressListeners(const AchievementsProgressListeners&) = delete;
    AchievementsProgressListeners& operator=(const AchievementsProgressListeners&) = delete;

    void achievementEvent(const nlohmann::json& event);
    static bool isAchievement(const std::string& name);
    // Fresh working data of a rule.
    static json createProgressData(const std::string& achievement);
    // The new percentage of `achievement` (may exceed 100), updating its data.
    static double rule(const std::string& achievement, json& progressData, const nlohmann::json& params);

private:
    AchievementsProgress& owner_;
    int listener_ = 0;
    nlohmann::json unlock_; // the offer a listed kill sends, kept with its room
};

} // namespace Script::Game::Fields
