#pragma once
// Usage analytics. Least form: the counters kept in the app-wide save and the
// screen names, which the desktop provider only logs.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Script::PlatformSpecific {

class GoogleAnalytic : public std::enable_shared_from_this<GoogleAnalytic> {
public:
    int deathCount = 0;
    nlohmann::ordered_json djinnUsages = nlohmann::ordered_json::object();
    nlohmann::ordered_json startedEvents = nlohmann::ordered_json::object();
    nlohmann::ordered_json dungeonDeaths = nlohmann::ordered_json::object();
    nlohmann::ordered_json completedQuests = nlohmann::ordered_json::object();
    std::vector<std::string> screens; // screen names reported this run

    ~GoogleAnalytic();
    // Registers in the scene, zeroes the counters, listens to "logScreenName".
    void init();
    void saveIndependent(nlohmann::ordered_json& record) const;
    void loadIndependent(const nlohmann::ordered_json& record);

private:
    int listener_ = 0;
};

} // namespace Script::PlatformSpecific
