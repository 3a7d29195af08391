#include "Script/PlatformSpecific/GoogleAnalytic.h"

#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "platform/JsonReader.h"

#include <limits>
#include <regex>

namespace Script::PlatformSpecific {

namespace {
// A counter set as the game writes it: plain names (a djinn, an event, a
// dungeon, a quest) to whole counts; anything else is dropped, in one line.
nlohmann::ordered_json readCounters(const nlohmann::ordered_json& saved, const char* key) {
    constexpr size_t kMaxNames = 1000; // more than the game has djinn, events, dungeons or quests
    static const std::regex plain("[A-Za-z0-9][A-Za-z0-9 _.-]{0,63}");
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    size_t dropped = 0;
    for (auto& [name, v] : saved.items()) {
        auto n = platform::integerIn(v, 0, std::numeric_limits<int>::max());
        const bool good = n && out.size() < kMaxNames && std::regex_match(name, plain) && name.find("..") == std::string::npos;
        if (good) out[name] = *n;
        else ++dropped;
    }
    if (dropped)
        scene.log("appSave: GoogleAnalytic " + std::string(key) + ": " + std::to_string(dropped) +
                  " entries that are no name with a count dropped");
    return out;
}
} // namespace

GoogleAnalytic::~GoogleAnalytic() {
    if (listener_) scene.removeEventListener("logScreenName", listener_);
}

void GoogleAnalytic::init() {
    IndependentSave::get()->own("GoogleAnalytic", weak_from_this());
    deathCount = 0;
    djinnUsages = startedEvents = dungeonDeaths = completedQuests = nlohmann::ordered_json::object();
    screens.clear();
    if (listener_) scene.removeEventListener("logScreenName", listener_);
    listener_ = scene.addEventListener("logScreenName", [this](nlohmann::json& e) {
        std::string name = e.value("screenName", "");
        screens.push_back(name);
        scene.log("Analytics screen", name);
    });
}

void GoogleAnalytic::saveIndependent(nlohmann::ordered_json& record) const {
    record["GoogleAnalytic"] = {{"firstPlay", false},          {"deathCount", deathCount},
                                {"djinnUsages", djinnUsages},  {"startedEvents", startedEvents},
                                {"dungeonDeaths", dungeonDeaths}, {"completedQuests", completedQuests}};
}

void GoogleAnalytic::loadIndependent(const nlohmann::ordered_json& record) {
    auto it = record.find("GoogleAnalytic");
    if (it == record.end() || !it->is_object()) return;
    const auto& r = *it;
    deathCount = platform::JsonReader(r, "appSave")["deathCount"].integer(deathCount, 0, std::numeric_limits<int>::max());
    for (auto [key, field] : {std::pair{"djinnUsages", &djinnUsages}, std::pair{"startedEvents", &startedEvents},
                              std::pair{"dungeonDeaths", &dungeonDeaths}, std::pair{"completedQuests", &completedQuests}})
        if (auto v = r.find(key); v != r.end() && v->is_object()) *field = readCounters(*v, key);
}

} // namespace Script::PlatformSpecific
