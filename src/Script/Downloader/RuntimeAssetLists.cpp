// The developers' asset tools: a list of every asset file with its MD5
// digest, and the folder of the files a new package holds (all of them, or
// those changed since a previous list), written into the temporary folder.
#include "Script/Downloader/RuntimeAssetManager.h"

#include <filesystem>
#include <iostream>

#include "platform/Digest.h"
#include "platform/Files.h"
#include "platform/JsonReader.h"

namespace Script::Downloader {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using platform::files;
using platform::Folder;

namespace {

// Endings are compared exactly, so case matters: "a.png" is listed, "a.PNG" is not.
const char* const kFormats[] = {".png", ".mp3", ".wav", ".mp4"};
const std::string kRule(69, '=');

bool isAssetFile(const std::string& name) {
    for (const char* f : kFormats) {
        const std::string e(f);
        // The name must be longer than the ending, so a file called just ".png" does not count.
        if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

void banner(std::initializer_list<std::string> lines) {
    std::cout << kRule << "\n";
    for (const auto& l : lines) std::cout << l << "\n";
    std::cout << kRule << "\n";
}

// A list among the resources, as path -> md5; nullopt when it cannot be read.
std::optional<std::vector<std::pair<std::string, std::string>>> readList(const std::string& version) {
    // Lists are read from the resources, while generateAssetList writes to the temporary folder,
    // so a new list has to be copied into the project before it can be used here.
    auto path = files().pathFor(RuntimeAssetManager::assetListName(version), Folder::Resources);
    if (!path) return std::nullopt;
    auto read = platform::readJsonFile(*path);
    if (!read.value || !read.value->is_array()) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> out;
    platform::JsonReader<json> in(*read.value, path->filename().string());
    for (std::size_t i = 0; i < read.value->size(); ++i) {
        std::string p = in[i]["path"].text();
        // A path from a file is used only when it stays among the asset folders.
        if (RuntimeAssetManager::isAssetEntry(p) && files().pathFor(p, Folder::Resources))
            out.emplace_back(p, in[i]["md5"].text());
    }
    return out;
}

// Copies each file to the same relative path under "Assets" in the temporary folder. The printed
// number is the position in the list, so it skips a value where a file could not be read.
void copyPaths(const std::vector<std::string>& paths) {
    const fs::path root = files().folder(Folder::Temporary) / "Assets";
    std::size_t n = 0;
    for (const auto& p : paths) {
        ++n;
        auto from = files().pathFor(p, Folder::Resources);
        auto bytes = from ? platform::readFile(*from) : std::nullopt;
        if (!bytes) continue;
        std::error_code ec;
        // The parent folders must exist before the file is written.
        fs::create_directories((root / p).parent_path(), ec);
        std::cout << "Copying files #" << n << "/" << paths.size() << "\n";
        platform::writeFileAtomic(root / p, *bytes);
    }
}

} // namespace

// Version "12" gives LIST_FILENAME followed by "12.json".
std::string RuntimeAssetManager::assetListName(const std::string& version) {
    return std::string(LIST_FILENAME) + version + ".json";
}

bool RuntimeAssetManager::doesAssetListExist(const std::string& version) {
    // An empty version would otherwise test for a list with no version in its name.
    if (version.empty()) return false;
    auto path = files().pathFor(assetListName(version), Folder::Resources);
    std::error_code ec;
    return path && fs::exists(*path, ec);
}

// Walks the asset folders in the resources and records a path and digest for each file of a known
// format. A file that cannot be read is left out of the list, and false is returned only when the
// list cannot be written.
bool RuntimeAssetManager::generateAssetList(const std::string& version) {
    const std::string name = assetListName(version);
    std::cout << "Creating file list at " << name << "\n";
    json list = json::array();
    const fs::path resources = files().folder(Folder::Resources);
    for (const char* folder : ASSET_FOLDERS) {
        std::error_code ec;
        std::vector<fs::path> found;
        // A missing folder sets ec, which skips the loop; the error-code forms keep the walk from
        // throwing.
        for (auto it = fs::recursive_directory_iterator(resources / folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec) && isAssetFile(it->path().filename().string())) found.push_back(it->path());
        // Directory iteration has no defined order, so sorting keeps lists of the same files
        // alike.
        std::sort(found.begin(), found.end());
        for (const auto& f : found) {
            auto bytes = platform::readFile(f);
            if (!bytes) continue;
            // The path is relative to the resources with "/" between folders, the form
            // isAssetEntry expects when readList loads it again.
            list.push_back({{"path", fs::relative(f, resources).generic_string()}, {"md5", platform::md5Hex(*bytes)}});
            std::cout << "Listing asset #" << list.size() << "\n";
        }
    }
    std::cout << "File num " << list.size() << "\n";
    if (!platform::writeJsonFile(files().folder(Folder::Temporary) / name, list, 2)) return false;
    banner({"Asset list written to " + name, "Open sandbox temporary folder and copy the file to the project folder"});
    return true;
}

// Returns how many files were chosen, including those copyPaths could not read, or 0 when the
// current list cannot be read.
std::size_t RuntimeAssetManager::generateAssetFolder(const std::string& current, const std::string& previous) {
    auto now = readList(current);
    if (!now) return 0;
    // A previous list that is not given and one that cannot be read are treated alike: every file
    // is copied.
    auto before = previous.empty() ? std::nullopt : readList(previous);
    std::vector<std::string> paths;
    if (!before) {
        std::cout << "Copying all files\n";
        for (const auto& [p, md5] : *now) paths.push_back(p);
        copyPaths(paths);
        banner({"All files copied to asset folder on sandbox temporary",
                "Package the folders inside asset folders to a zip file"});
        return paths.size();
    }
    std::cout << "Copying updated files\n";
    for (const auto& entry : *now) {
        const auto& [p, md5] = entry;
        auto it = std::find_if(before->begin(), before->end(), [&entry](const auto& e) { return e.first == entry.first; });
        // Takes files that are new or whose digest differs. With a=1, b=2 before and a=1, b=3, c=4
        // now, b and c are copied. Files that have since left the list are not reported.
        if (it == before->end() || it->second != md5) paths.push_back(p);
    }
    std::cout << "New assets num " << paths.size() << "\n";
    copyPaths(paths);
    banner({"Updatedfiles copied to asset folder on sandbox temporary",
            "Package the folders inside asset folder to a zip file"});
    return paths.size();
}

} // namespace Script::Downloader
