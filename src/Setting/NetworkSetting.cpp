#include "Setting/NetworkSetting.h"

#include "platform/DataModules.h"

namespace Setting {

const nlohmann::ordered_json& NetworkSetting::get() {
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    auto m = platform::data().get("Setting.NetworkSetting");
    // The cache keeps the module alive for the run; hold our own reference too.
    static std::shared_ptr<const nlohmann::ordered_json> held;
    if (m && m->is_object()) {
        held = m;
        return *held;
    }
    return empty;
}

std::string NetworkSetting::text(const std::string& key, const std::string& fallback) {
    const auto& r = get();
    auto it = r.find(key);
    return it != r.end() && it->is_string() ? it->get<std::string>() : fallback;
}

double NetworkSetting::number(const std::string& key, double fallback) {
    const auto& r = get();
    auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<double>() : fallback;
}

int NetworkSetting::maxSaveSlotNumber() { return static_cast<int>(number("maxSaveSlotNumber", 5)); }
std::string NetworkSetting::errorLogDBFileName() { return text("errorLogDBFileName", "log_index.db"); }
std::string NetworkSetting::errorLogEmailAddress() { return text("errorLogEmailAddress"); }
std::string NetworkSetting::localAssetStateFileName() { return text("localAssetStateFileName", "local_asset_state.json"); }
std::string NetworkSetting::remoteAssetStateFileName() {
    return text("remoteAssetStateFileName", "remote_asset_state.json");
}

} // namespace Setting
