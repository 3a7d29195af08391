#include "Stale.h"

#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace artgen {

namespace {

// A path of the list that names a file of ours: relative, plain names only.
bool ownedShape(const fs::path& rel) {
    if (rel.empty() || rel.has_root_path()) return false;
    for (const auto& part : rel)
        if (part == ".." || part == "." || part.empty()) return false;
    return rel != kMadeList;
}

// No link on the way from the folder down to the file, the file itself a plain file.
bool plainInside(const fs::path& outDir, const fs::path& rel) {
    std::error_code ec;
    fs::path at = outDir;
    for (const auto& part : rel) {
        at /= part;
        const auto st = fs::symlink_status(at, ec);
        if (ec || fs::is_symlink(st)) return false;
    }
    return fs::is_regular_file(fs::symlink_status(at, ec)) && !ec;
}

} // namespace

int removeStale(const fs::path& outDir, const std::set<std::string>& made) {
    std::ifstream list(outDir / kMadeList, std::ios::binary);
    if (!list) return 0;
    int removed = 0;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (made.count(line)) continue;
        const fs::path rel(line);
        if (!ownedShape(rel) || !plainInside(outDir, rel)) continue;
        std::error_code ec;
        if (!fs::remove(outDir / rel, ec) || ec) {
            std::cerr << "artgen: cannot remove " << (outDir / rel) << ": " << ec.message() << "\n";
            continue;
        }
        ++removed;
        // The folders of its path, innermost first, while they are left empty: never the output folder itself.
        for (fs::path sub = rel.parent_path(); !sub.empty(); sub = sub.parent_path())
            if (!fs::is_empty(outDir / sub, ec) || ec || !fs::remove(outDir / sub, ec) || ec) break;
    }
    return removed;
}

} // namespace artgen
