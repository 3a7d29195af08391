#pragma once
// Folders, whole-file reads and atomic whole-file writes, JSON files.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

namespace fs = std::filesystem;

enum class Folder { Documents, Resources, Temporary };

class Files {
public:
    static Files& instance();

    void setFolder(Folder which, const fs::path& path);
    const fs::path& folder(Folder which) const;
    // Joins a plain file name onto a folder. Names that would leave the
    // folder (absolute paths, "..") are refused with an empty result.
    std::optional<fs::path> pathFor(const std::string& name, Folder which = Folder::Documents) const;

    std::vector<std::string> list(Folder which, const std::string& sub = "") const;

private:
    fs::path documents_, resources_, temporary_;
};

inline Files& files() { return Files::instance(); }

std::optional<std::string> readFile(const fs::path& path);
// Writes a temporary file beside the target, flushes it and renames it into
// place, so a crash never leaves half a file. Returns false (and logs) on failure.
bool writeFileAtomic(const fs::path& path, const std::string& content);

struct JsonReadResult {
    std::optional<nlohmann::ordered_json> value;
    std::string error; // empty when the file is simply missing
    bool missing = false;
};
JsonReadResult readJsonFile(const fs::path& path);
bool writeJsonFile(const fs::path& path, const nlohmann::ordered_json& value, int indent = -1);

} // namespace platform
