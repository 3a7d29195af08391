#include "Script/Downloader/RuntimeAssetManager.h"

#include <filesystem>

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


namespace {
// The package as downloaded, or what its download or write left of it ("package.zip.part").
bool isPackageFile(const std::string& name) {
    const std::string package = RuntimeAssetManager::PACKAGE_FILENAME;
    return name == package || (name.rfind(package + ".", 0) == 0);
}
} // namespace

std::vector<std::string> RuntimeAssetManager::deleteAllUnnecessaryFiles(bool image, bool audio, bool video,
                                                                         bool localAssetState) {
    std::vector<std::string> removed;
    const fs::path docs = platform::files().folder(platform::Folder::Documents);
    const std::string localState = Setting::NetworkSetting::localAssetStateFileName();
    std::error_code ec;
    for (auto it = fs::directory_iterator(docs, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        bool isDir = it->is_directory(ec);
        // Only what the game made goes: the documents folder may be the player's own, and any other file in it is theirs.
        bool remove = false;
        if (isDir) {
            remove = (image && name == ASSET_FOLDERS[0]) || (audio && name == ASSET_FOLDERS[1]) ||
                     (video && name == ASSET_FOLDERS[2]);
        } else if (isPackageFile(name)) {
            remove = true;
        } else {
            remove = localAssetState && name.rfind(localState, 0) == 0;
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
