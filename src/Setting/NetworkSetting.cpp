#include "Setting/NetworkSetting.h"

#include "Setting/SettingModule.h"

namespace Setting {

const nlohmann::ordered_json& NetworkSetting::get() { return settingModule("Setting.NetworkSetting"); }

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
