#pragma once
// A write that cannot land: a folder holds every temporary name a whole-file
// write of `file` may take ("<file>.tmp", then ".tmp.1" to ".tmp.8").
#include <filesystem>
#include <string>

namespace testsupport {

inline void blockTemporaries(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.string() + ".tmp");
    for (int n = 1; n <= 8; ++n) std::filesystem::create_directories(file.string() + ".tmp." + std::to_string(n));
}

} // namespace testsupport
