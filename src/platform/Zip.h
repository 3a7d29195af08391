#pragma once
// Zip extraction (libzip) for downloaded packages. Every entry name is checked
// before anything is written: an archive that names a path outside the target
// folder (absolute, "..", a backslash or drive form), holds a link, or unpacks
// past the size bound is refused whole.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ZipLimits {
    std::uint64_t maxTotalBytes = 512ull * 1024 * 1024; // all entries, unpacked
    std::size_t maxEntries = 100000;
};

struct ZipResult {
    bool ok = false;
    std::vector<std::string> files; // the files written, relative to the target
    std::string error;              // why not, for the log
};

// Extracts `zip` into `target`. `allowName`, when given, may refuse an entry
// name that is inside the target but not one the caller expects.
ZipResult extractZip(const std::filesystem::path& zip, const std::filesystem::path& target, const ZipLimits& limits,
                     const std::function<bool(const std::string&)>& allowName = nullptr);

// The checks on one entry name alone (no link test): true when it stays inside.
bool isSafeEntryName(const std::string& name);

} // namespace platform
