#pragma once
// Folders, whole-file reads and atomic whole-file writes, JSON files.
#include <cstdint>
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

    // Whether a file can be made in the documents folder (tried when the
    // folder is set); why not, in `documentsProblem`.
    bool documentsWritable() const { return documentsProblem_.empty(); }
    const std::string& documentsProblem() const { return documentsProblem_; }

    // A folder searched for a resource the resource folder lacks: the art and
    // sound the build makes. Empty for none.
    void setResourceOverlay(const fs::path& path) { overlay_ = path; }
    // Downloaded assets: a picture, sound or video ("Image/", "Audio/",
    // "Video/") found here is taken before the resource folder's. Empty for none.
    void setAssetFolder(const fs::path& path) { assets_ = path; }
    const fs::path& assetFolder() const { return assets_; }
    const fs::path& resourceOverlay() const { return overlay_; }

private:
    std::string documentsProblem_;
    fs::path documents_, resources_, temporary_, overlay_, assets_;
};

inline Files& files() { return Files::instance(); }

// The most a whole-file read takes in; a save or the app-wide save is far smaller.
constexpr std::uintmax_t kReadMaxBytes = 64u << 20;
constexpr std::uintmax_t kSaveMaxBytes = 8u << 20;
// Reads a whole regular file of at most `maxBytes`. Anything else (a folder, a
// pipe, a device, a larger file) is refused without waiting on it, with the
// reason in `why` when given.
std::optional<std::string> readFile(const fs::path& path, std::string* why = nullptr,
                                    std::uintmax_t maxBytes = kReadMaxBytes);
// Makes `path` as a new file for writing, never opening one that exists (nor
// through a link): a regular file left under the name (a temporary a kill left)
// is removed first; where something else holds the name, `path` + ".1" to ".8"
// is made instead, and `path` says which. The descriptor, or -1.
int createNewFile(fs::path& path);
// Writes a temporary file beside the target, flushes it and renames it into
// place, so a crash never leaves half a file. Returns false (and logs) on failure.
bool writeFileAtomic(const fs::path& path, const std::string& content);

// Renames a file that cannot be read to "<name>.unreadable-<n>" beside it
// (the first free n), so nothing is ever written over it; returns the new
// name, or empty when it could not be moved.
std::string keepUnreadableAside(const fs::path& path);

// Replaces `path` by `content` so that `path` holds its old or its new content
// at every instant, a kill at any moment included: the content is written
// whole as `fresh`, the current file is hard-linked (or, where links fail,
// copied) to `backup` when `keepBackup`, and `fresh` is renamed over `path`
// in one step. False with `error` when the new content is not in place.
bool replaceFileKeepingBackup(const fs::path& path, const fs::path& fresh, const fs::path& backup,
                              const std::string& content, bool keepBackup, std::string& error);

struct JsonReadResult {
    std::optional<nlohmann::ordered_json> value;
    std::string error; // empty when the file is simply missing
    bool missing = false;
    std::vector<std::string> repairs; // what the parse mended, a line each
    bool refused = false; // not read at all: not a regular file, too large, or unreadable
};
JsonReadResult readJsonFile(const fs::path& path, std::uintmax_t maxBytes = kReadMaxBytes);
bool writeJsonFile(const fs::path& path, const nlohmann::ordered_json& value, int indent = -1);

} // namespace platform
