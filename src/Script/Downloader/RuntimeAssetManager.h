#pragma once
// The run-time asset packages. Least form: the start-up clean-up of the
// documents folder, which removes downloaded content and nothing else.
#include <string>
#include <vector>

namespace Script::Downloader {

class RuntimeAssetManager {
public:
    // Removes the folders whose names contain "Image", "Audio" or "Video"
    // (each by its switch), every zip file and, with the last switch, the
    // local asset-state file. A file on the keep list is never removed, and
    // neither is anything else the game writes (saves, logs, the log index).
    // Returns the names removed; each removal is logged.
    static std::vector<std::string> deleteAllUnnecessaryFiles(bool image, bool audio, bool video,
                                                              bool localAssetState);
    // A zip package by its name: a character followed by "zip" at the end.
    static bool isZipName(const std::string& name);
};

} // namespace Script::Downloader
