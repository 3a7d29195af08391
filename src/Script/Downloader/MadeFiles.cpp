/*
 * Keeps a JSON record of the exact names the game created in the documents folder, so a clean-up
 * can tell them from the player's own. Every change goes through read, an edit of the two lists
 * and a write of the whole file, and nothing is cached between calls. mayMake filters names both
 * on the way in and when the record is read back, so an edited record cannot name foreign files.
 */
#include "Script/Downloader/MadeFiles.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Script/Downloader/RuntimeAssetManager.h"
#include "Script/Scene.h"
#include "Setting/NetworkSetting.h"
#include "platform/Files.h"
#include "platform/Zip.h"

namespace Script::Downloader::MadeFiles {

namespace {

std::optional<std::filesystem::path> recordPath() { return platform::files().pathFor(FILE_NAME); }

void write(const Made& made) {
    auto path = recordPath();
    if (!path) return;
    nlohmann::ordered_json j = {{"files", made.files}, {"folders", made.folders}};
    if (!platform::writeJsonFile(*path, j, 1)) scene.log("RuntimeAssetManager: cannot keep the record of its files", FILE_NAME);
}

// Appends the names that mayMake accepts and the list does not yet hold; adding "Image" twice
// leaves one entry.
void addTo(std::vector<std::string>& into, const std::vector<std::string>& names) {
    for (const auto& n : names)
        if (mayMake(n) && std::find(into.begin(), into.end(), n) == into.end()) into.push_back(n);
}

} // namespace

// Accepts the package, its ".part", the local state file, a bare asset folder such as "Image", or
// an entry below one. "Image/" alone and "Imagery/a.png" are refused.
bool mayMake(const std::string& name) {
    if (name == RuntimeAssetManager::PACKAGE_FILENAME || name == std::string(RuntimeAssetManager::PACKAGE_FILENAME) + ".part" ||
        name == Setting::NetworkSetting::localAssetStateFileName())
        return true;
    for (const char* folder : RuntimeAssetManager::ASSET_FOLDERS)
        if (name == folder) return true;
    return RuntimeAssetManager::isAssetEntry(name) && platform::isSafeEntryName(name);
}

Made read() {
    Made made;
    auto path = recordPath();
    if (!path) return made;
    auto r = platform::readJsonFile(*path, platform::kSaveMaxBytes);
    // No record yet is the normal first run, so it is not logged.
    if (r.missing) return made;
    if (!r.value || !r.value->is_object()) {
        scene.log("RuntimeAssetManager: the record of its files cannot be read; nothing is removed", r.error);
        return made;
    }
    size_t refused = 0;
    // A key that is absent or not an array leaves its list empty.
    auto take = [&](const char* key, std::vector<std::string>& into) {
        auto it = r.value->find(key);
        if (it == r.value->end() || !it->is_array()) return;
        for (const auto& v : *it) {
            if (v.is_string() && mayMake(v.get<std::string>())) addTo(into, {v.get<std::string>()});
            else ++refused;
        }
    };
    take("files", made.files);
    take("folders", made.folders);
    if (refused)
        scene.log("RuntimeAssetManager: refused", refused, "names in", FILE_NAME, "that the game never makes; they are left alone");
    return made;
}

void add(const std::vector<std::string>& files, const std::vector<std::string>& folders) {
    Made made = read();
    const size_t before = made.files.size() + made.folders.size();
    addTo(made.files, files);
    addTo(made.folders, folders);
    // addTo can only grow the lists, so an equal total means nothing changed and the write is
    // spared.
    if (made.files.size() + made.folders.size() != before) write(made);
}

void forget(const std::vector<std::string>& names) {
    if (names.empty()) return;
    Made made = read();
    // A name is dropped from both lists, whichever one holds it.
    auto gone = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    const size_t before = made.files.size() + made.folders.size();
    std::erase_if(made.files, gone);
    std::erase_if(made.folders, gone);
    if (made.files.size() + made.folders.size() != before) write(made);
}

} // namespace Script::Downloader::MadeFiles
