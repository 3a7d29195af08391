#pragma once
// The achievement progress of the game in play: one entry per achievement of
// the settings (its platform id, its percentage and its rule's working data),
// saved with the slot, and the changers of the achievement debug page.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class AchievementsProgressListeners;

class AchievementsProgress : public FieldManager {
public:
    static constexpr const char* kName = "AchievementsProgress";
    using json = nlohmann::ordered_json;

    AchievementsProgress();
    ~AchievementsProgress() override;

    // name -> {achievementName, achievementID, percentComplete, progressData}
    json data = json::object();

    static json createNewAchievementsProgress();
    // The slot's record as stored; a fresh one when the slot has none, and
    // fresh entries where the stored ones are not records of this shape.
    void load(const json& loadedState);
    void save(json& savedState) const;

    // Debug changers; the page then sends "achievementEvent" for the same name.
    void toggleCompletion(const std::string& achievement);
    void changeMonsterKillCount(const std::string& type, double change);
    void changeSoldierKillCount(const std::string& type, double change);
    void changeWinCount(const std::string& achievement, double change);

    // name -> percentComplete, for the probe.
    nlohmann::json probe() const;

private:
    void changeKillCount(const char* achievement, const char* kills, const char* counter, const std::string& type,
                         double change);
    std::unique_ptr<AchievementsProgressListeners> listeners_;
};

} // namespace Script::Game::Fields
