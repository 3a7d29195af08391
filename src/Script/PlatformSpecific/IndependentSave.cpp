#include "Script/PlatformSpecific/IndependentSave.h"

#include "Script/Globals.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace Script::PlatformSpecific {

nlohmann::ordered_json IndependentSave::readSettingsRecord() {
    auto path = platform::files().pathFor(kFileName);
    if (!path) return nlohmann::ordered_json::object();
    auto r = platform::readJsonFile(*path);
    if (r.missing) return nlohmann::ordered_json::object();
    if (!r.value) {
        platform::log().once(platform::LogLevel::Warning, "appSave-unreadable",
                             "appSave is unreadable, using defaults: " + r.error);
        return nlohmann::ordered_json::object();
    }
    if (!r.value->is_object()) {
        platform::log().once(platform::LogLevel::Warning, "appSave-unreadable",
                             "appSave is not a JSON object, using defaults");
        return nlohmann::ordered_json::object();
    }
    auto it = r.value->find("SettingManager");
    if (it == r.value->end() || !it->is_object()) return nlohmann::ordered_json::object();
    return *it;
}

namespace {
double volume(const nlohmann::ordered_json& rec, const char* key) {
    auto it = rec.find(key);
    if (it == rec.end() || !it->is_number()) return 1;
    double v = it->get<double>();
    return v < 0 ? 0 : v > 1 ? 1 : v;
}
} // namespace

std::pair<double, double> IndependentSave::loadScaleOnly() {
    auto rec = readSettingsRecord();
    return {volume(rec, "musicScale"), volume(rec, "soundScale")};
}

int IndependentSave::loadFPSOnly() {
    auto rec = readSettingsRecord();
    auto it = rec.find("fps");
    if (it != rec.end() && it->is_number()) {
        int fps = it->get<int>();
        if (fps == 30 || fps == 60) return fps;
        platform::log().warning("appSave: frame rate " + it->dump() + " is not 30 or 60, using 60");
    }
    return 60;
}

std::string IndependentSave::loadLangOnly() {
    auto rec = readSettingsRecord();
    auto it = rec.find("language");
    if (it != rec.end()) {
        std::string code = it->is_string() ? it->get<std::string>() : it->is_number_integer() ? std::to_string(it->get<int>()) : "";
        if (code == "0" || code == "1" || code == "2") return code;
        platform::log().warning("appSave: unknown language code " + it->dump() + ", keeping " + Script::lang);
    }
    return Script::lang;
}

} // namespace Script::PlatformSpecific
