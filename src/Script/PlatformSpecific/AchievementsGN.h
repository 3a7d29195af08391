#pragma once
// Achievements on the store's game network: the login and the unlock
// requests. The desktop has no game network, so its login never succeeds and
// no request leaves; the offers made are still counted for the probe.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Script::PlatformSpecific {

class AchievementsGN {
public:
    bool loggedIntoGN = false;
    // `IS_ON` of the settings; the debug menu switches it at run time.
    bool isOn = false;
    // The store's game network: "apple", "google", anything else is none.
    std::string store;
    // Per achievement, how many times a rise was offered in this run.
    std::map<std::string, int> offers;
    // The requests sent, newest last (the desktop keeps them instead of sending).
    std::vector<nlohmann::json> sent;

    void init();
    void addListeners();
    // Offers every achievement with progress; false when logged out or without a record.
    bool tryToUnlockAllAchievements();
    bool tryToUnlockAchievement(const nlohmann::json& event);
    bool unlockAchievement(const std::string& name, const std::string& id, double percentComplete);
    // The game network's login listener.
    void onLogin(bool connected);

    nlohmann::json probe() const;

private:
    bool offer(const std::string& name);
    int one_ = 0, all_ = 0;
};

} // namespace Script::PlatformSpecific
