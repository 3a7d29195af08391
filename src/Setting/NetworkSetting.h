#pragma once
// Build settings of the network services, the log and the save slots
// ("Setting.NetworkSetting").
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ParseRest.h"

namespace Setting {

class NetworkSetting {
public:
    // The record; an empty object (logged once) when the module is missing.
    static const nlohmann::ordered_json& get();
    // Command-line overrides (--set) of the keys the module has.
    static bool has(const std::string& key);
    static void set(const std::string& key, nlohmann::ordered_json value);
    static void resetOverrides();
    static std::string text(const std::string& key, const std::string& fallback = "");
    static double number(const std::string& key, double fallback = 0);
    static int maxSaveSlotNumber();        // slots run from 0 to it
    static std::string errorLogDBFileName();
    static std::string errorLogEmailAddress();
    static std::string localAssetStateFileName();
    static std::string remoteAssetStateFileName();
    // The cloud back-end's address, credentials and bounds, for its REST client.
    static platform::ParseRestConfig cloudBackend();
};

} // namespace Setting
