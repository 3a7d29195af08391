#include "Script/PlatformSpecific/GoogleAnalytic.h"

#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "platform/JsonReader.h"

namespace Script::PlatformSpecific {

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
        if (auto v = r.find(key); v != r.end() && v->is_object()) *field = *v;
}

} // namespace Script::PlatformSpecific
