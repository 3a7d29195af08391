#include "Script/Downloader/RuntimeAssetManager.h"

#include <filesystem>

#include "Script/Scene.h"
#include "Setting/AppSetting.h"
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
    std::vector<std::string> removed;
    const fs::path docs = platform::files().folder(platform::Folder::Documents);
    const std::string localState = Setting::NetworkSetting::localAssetStateFileName();
    std::error_code ec;
    for (auto it = fs::directory_iterator(docs, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        bool isDir = it->is_directory(ec);
        bool remove = false;
        if (isDir) {
            remove = (image && name.find("Image") != std::string::npos) ||
                     (audio && name.find("Audio") != std::string::npos) ||
                     (video && name.find("Video") != std::string::npos);
        } else if (name.find(".zip") != std::string::npos || !Setting::AppSetting::isInDontDeleteList(name)) {
            // Packages, whatever they are called, and every file that is not the game's own.
            remove = true;
        } else {
            remove = localAssetState && name.find(localState) != std::string::npos;
        }
        if (!remove) continue;
        std::error_code rec;
        if (isDir) fs::remove_all(it->path(), rec);
        else fs::remove(it->path(), rec);
        if (rec) {
            scene.log("RuntimeAssetManager: cannot delete", name, rec.message());
        } else {
            scene.log("RuntimeAssetManager: deleted", name);
            removed.push_back(name);
        }
    }
    return removed;
}

} // namespace Script::Downloader
