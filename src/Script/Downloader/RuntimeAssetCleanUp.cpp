#include "Script/Downloader/RuntimeAssetManager.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "Script/Downloader/MadeFiles.h"
#include "Script/Scene.h"
#include "Setting/NetworkSetting.h"
#include "platform/Files.h"

namespace Script::Downloader {

namespace fs = std::filesystem;

bool RuntimeAssetManager::isAssetEntry(const std::string& name) {
    for (const char* folder : ASSET_FOLDERS) {
        std::string prefix = std::string(folder) + "/";
        if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size()) return true;
    }
    return false;
}


std::vector<std::string> RuntimeAssetManager::deleteAllUnnecessaryFiles(bool image, bool audio, bool video,
                                                                         bool localAssetState) {
    // Only what the game made goes, by the exact names it wrote: the documents folder may be
    // the player's own, with an "Image" folder or a "package.zip.bak" of theirs.
    std::vector<std::string> removed;
    const fs::path docs = platform::files().folder(platform::Folder::Documents);
    const std::string localState = Setting::NetworkSetting::localAssetStateFileName();
    auto switchedOn = [&](const std::string& name) {
        const std::string top = name.substr(0, name.find('/'));
        if (top == ASSET_FOLDERS[0]) return image;
        if (top == ASSET_FOLDERS[1]) return audio;
        if (top == ASSET_FOLDERS[2]) return video;
        if (name == localState) return localAssetState;
        return true; // the package and what its download left
    };
    MadeFiles::Made made = MadeFiles::read();
    std::vector<std::string> gone;
    std::map<std::string, int> filesUnder; // logged a line per asset folder, not a line per file
    for (const auto& name : made.files) {
        if (!switchedOn(name)) continue;
        std::error_code ec;
        const fs::path at = docs / name;
        if (!fs::exists(fs::symlink_status(at, ec))) {
            gone.push_back(name);
            continue;
        }
        fs::remove(at, ec);
        if (ec) {
            scene.log("RuntimeAssetManager: cannot delete", name, ec.message());
            continue;
        }
        gone.push_back(name);
        removed.push_back(name);
        if (name.find('/') == std::string::npos) scene.log("RuntimeAssetManager: deleted", name);
        else ++filesUnder[name.substr(0, name.find('/'))];
    }
    for (const auto& [folder, n] : filesUnder) scene.log("RuntimeAssetManager: deleted", folder, n, "files");
    // The folders it made, deepest first, each once it is empty: one holding the player's files stays.
    std::vector<std::string> folders = made.folders;
    std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
        return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
    });
    for (const auto& name : folders) {
        if (!switchedOn(name)) continue;
        std::error_code ec;
        const fs::path at = docs / name;
        if (!fs::is_directory(fs::symlink_status(at, ec))) {
            gone.push_back(name);
            continue;
        }
        if (!fs::is_empty(at, ec) || !fs::remove(at, ec)) continue;
        gone.push_back(name);
        removed.push_back(name);
    }
    MadeFiles::forget(gone);
    return removed;
}

} // namespace Script::Downloader
