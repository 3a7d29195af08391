/*
 * Reads the app save's name and the keep list from a settings module, with built-in values when
 * the module offers nothing usable; the name check rebuilds the list on each call.
 */
#include "Setting/AppSetting.h"

#include "Setting/NetworkSetting.h"
#include "Setting/SettingModule.h"

namespace Setting {

namespace {
const nlohmann::ordered_json& record() { return settingModule("Setting.AppSetting"); }
} // namespace

std::string AppSetting::APP_SAVE_FILE_NAME() {
    auto it = record().find("APP_SAVE_FILE_NAME");
    return it != record().end() && it->is_string() && !it->get<std::string>().empty() ? it->get<std::string>()
                                                                                        : "appSave";
}

std::vector<std::string> AppSetting::DO_NOT_DELETE_LIST() {
    std::vector<std::string> out;
    auto it = record().find("DO_NOT_DELETE_LIST");
    if (it != record().end() && it->is_array())
        for (auto& e : *it)
            if (e.is_string() && !e.get<std::string>().empty()) out.push_back(e.get<std::string>());
    // The defaults must be tested for before the two network names are added, or the list would
    // never be empty.
    if (out.empty()) out = {"appSave", "saveSlot", "log", "inventory", "social", "Eula", "save_attempt"};
    out.push_back(NetworkSetting::remoteAssetStateFileName());
    out.push_back(NetworkSetting::localAssetStateFileName());
    return out;
}

bool AppSetting::isInDontDeleteList(const std::string& fileName) {
    // Matching is by substring, so the entry "saveSlot" covers "saveSlot0" to "saveSlot5", but
    // also a longer name that merely contains it.
    for (auto& entry : DO_NOT_DELETE_LIST())
        if (fileName.find(entry) != std::string::npos) return true;
    return false;
}

} // namespace Setting
