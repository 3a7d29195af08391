#pragma once
// What the run-time asset build made in the documents folder, by exact name:
// the package, the local asset state, and each file and folder a package put
// under "Image", "Audio" or "Video". The clean-up removes only what is named
// here; the documents folder may be the player's own, with folders and files
// of those names or like them.
#include <string>
#include <vector>

namespace Script::Downloader::MadeFiles {

constexpr const char* FILE_NAME = "runtime_asset_files.json";

struct Made {
    std::vector<std::string> files;   // relative to the documents folder, "/" between folders
    std::vector<std::string> folders; // folders made for a package's files (not ones that were there)
};

// The record as read; a name the game never makes is dropped with a line.
Made read();
// Notes names the game is about to write or has written.
void add(const std::vector<std::string>& files, const std::vector<std::string>& folders = {});
// Drops names once they are gone.
void forget(const std::vector<std::string>& names);
// Whether the game may make a file or folder of that name.
bool mayMake(const std::string& name);

} // namespace Script::Downloader::MadeFiles
