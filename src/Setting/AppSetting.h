#pragma once
// The app-wide save's file name and the keep list that protects the app's
// own files when the documents folder is cleaned ("Setting.AppSetting").
#include <string>
#include <vector>

namespace Setting {

class AppSetting {
public:
    static std::string APP_SAVE_FILE_NAME();
    // The module's entries plus the two asset-state file names of the network settings.
    static std::vector<std::string> DO_NOT_DELETE_LIST();
    // True when the name contains any entry of the keep list.
    static bool isInDontDeleteList(const std::string& fileName);
};

} // namespace Setting
