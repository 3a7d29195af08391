/*
 * Reads single settings from the Setting.NetworkSetting module with overrides laid on top. Control
 * runs from a named setting through text() or number() to get(), which joins the two sources at
 * the time of the call, so an override set later is seen by the next read. The overrides are one
 * object shared by the whole process, and they stay until resetOverrides().
 */
#include "Setting/NetworkSetting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Setting/SettingModule.h"
#include "platform/Log.h"

namespace Setting {

namespace {
nlohmann::ordered_json& overrides() {
    static nlohmann::ordered_json o = nlohmann::ordered_json::object();
    return o;
}
} // namespace

const nlohmann::ordered_json& NetworkSetting::get() {
    const auto& base = settingModule("Setting.NetworkSetting");
    if (overrides().empty()) return base;
    // The merged record is one static object refilled by each call that finds overrides. A
    // reference from an earlier call therefore changes its content, and iterators into it must not
    // be kept across another get().
    static nlohmann::ordered_json merged;
    merged = base;
    for (auto& [k, v] : overrides().items()) merged[k] = v;
    return merged;
}

// Asks the module alone: a key that exists only as an override is still reported as absent.
bool NetworkSetting::has(const std::string& key) { return settingModule("Setting.NetworkSetting").contains(key); }

void NetworkSetting::set(const std::string& key, nlohmann::ordered_json value) { overrides()[key] = std::move(value); }

void NetworkSetting::resetOverrides() { overrides() = nlohmann::ordered_json::object(); }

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

int NetworkSetting::maxSaveSlotNumber() {
    // Each slot is a card on the save pages and a file looked at on every visit to them.
    constexpr double kFallback = 5, kTop = 99;
    const double n = number("maxSaveSlotNumber", kFallback);
    // Whole numbers within the range pass unchanged. Otherwise 7.5 gives 7, 150 gives 99 and -2
    // gives 0, and the difference from n triggers the warning.
    const double used = std::clamp(std::floor(n), 0.0, kTop);
    if (used != n) {
        char given[32];
        std::snprintf(given, sizeof given, "%.14g", n);
        platform::log().once(platform::LogLevel::Warning, "maxSaveSlotNumber",
                             std::string("refused: maxSaveSlotNumber ") + given + " is not a whole number from 0 to 99; " +
                                 std::to_string(int(used)) + " used");
    }
    return static_cast<int>(used);
}
std::string NetworkSetting::errorLogDBFileName() { return text("errorLogDBFileName", "log_index.db"); }
std::string NetworkSetting::errorLogEmailAddress() { return text("errorLogEmailAddress"); }
std::string NetworkSetting::localAssetStateFileName() { return text("localAssetStateFileName", "local_asset_state.json"); }
std::string NetworkSetting::remoteAssetStateFileName() {
    return text("remoteAssetStateFileName", "remote_asset_state.json");
}

platform::ParseRestConfig NetworkSetting::cloudBackend() {
    platform::ParseRestConfig c;
    c.serverUrl = text("cloudBackendURL");
    c.applicationId = text("cloudBackendApplicationId");
    c.restApiKey = text("cloudBackendRestKey");
    c.timeoutSeconds = std::clamp(number("cloudBackendTimeOut", 10), 1.0, 120.0);
    // The clamp comes before the cast, so a negative or huge setting never reaches the conversion
    // to an unsigned size.
    c.maxReplyBytes = static_cast<std::size_t>(std::clamp(number("cloudBackendMaxReplyBytes", 1 << 20), 4096.0, 64e6));
    return c;
}

} // namespace Setting
