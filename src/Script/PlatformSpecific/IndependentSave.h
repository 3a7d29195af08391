#pragma once
// The app-wide save "appSave". Here: the early readers that take single
// values from the file before any manager exists.
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace Script::PlatformSpecific {

class IndependentSave {
public:
    static constexpr const char* kFileName = "appSave";

    // The "SettingManager" record of the file, or an empty object (missing file,
    // unreadable file or no record: each logged once, never fatal).
    static nlohmann::ordered_json readSettingsRecord();

    // Music volume, sound volume.
    static std::pair<double, double> loadScaleOnly();
    static int loadFPSOnly();
    static std::string loadLangOnly();
};

} // namespace Script::PlatformSpecific
