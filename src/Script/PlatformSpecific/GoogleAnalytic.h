#pragma once
// Usage analytics: screen names and events whose labels sort in story order
// (numbered from fixed order tables, deaths and play time in buckets), and the
// installation's counters in the app-wide save under "GoogleAnalytic".
// Reports go to the platform's analytics service once it was started.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Script::PlatformSpecific {

class GoogleAnalytic : public std::enable_shared_from_this<GoogleAnalytic> {
public:
    static const std::vector<std::string> EVENT_ORDERS, DUNGEON_ORDERS, DJINN_ORDERS, MILESTONE_EVENTS, QUEST_NAMES;
    static const std::vector<std::pair<char, std::vector<std::string>>> ITEM_TIERS;
    static constexpr const char* LABEL_ONDEATH_LOAD = "load";
    static constexpr const char* LABEL_ONDEATH_REVIVE = "revive";
    static constexpr const char* LABEL_ONDEATH_VIDEO = "ad";
    static constexpr int DEATH_LIMIT = 100;

    bool firstPlay = true;
    int deathCount = 0;
    nlohmann::ordered_json djinnUsages = nlohmann::ordered_json::object();
    nlohmann::ordered_json startedEvents = nlohmann::ordered_json::object();
    nlohmann::ordered_json dungeonDeaths = nlohmann::ordered_json::object();
    nlohmann::ordered_json completedQuests = nlohmann::ordered_json::object();
    bool trackScreen = true;
    std::vector<std::string> screenOrder;
    std::vector<std::string> screens; // screen names sent this run, as sent

    ~GoogleAnalytic();
    void init();
    void saveIndependent(nlohmann::ordered_json& record) const;
    void loadIndependent(const nlohmann::ordered_json& record);

    void logScreenName(const std::string& screenName);
    void logEvent(const std::string& category, const std::string& action, const std::string& label,
                  long long value = 1);
    void trackDeath(const std::optional<std::string>& dungeon);
    void trackDeathAction(const std::string& playerAction);
    void trackEventStart(const std::string& name);
    void trackDungeonProgress(const std::string& name, bool completed, const std::vector<std::string>& djinns = {});
    void trackDjinnAcquisition(const std::string& djinn);
    void trackDjinnUsage(const std::string& djinn);
    void trackShop(const std::string& item);
    void trackSpecialShop(const std::string& item);
    void trackQuestProgress(const std::string& quest, bool completed);
    void stopTrackingScreen() { trackScreen = false; }

    // "001-name" by the name's position in `order`; "999-name" when absent.
    static std::string addNumbering(const std::string& name, const std::vector<std::string>& order);
    static std::string createDeathCount(int count);
    static std::string divideTime(long long seconds);
    static std::string tierLabel(const std::string& item);
    static bool isExcludedDungeon(const std::string& name);

    bool isOn() const { return on_; }

private:
    void listen(const std::string& name, std::function<void(nlohmann::json&)> fn);
    bool on_ = false;
    std::vector<std::pair<std::string, int>> listeners_;
};

} // namespace Script::PlatformSpecific
