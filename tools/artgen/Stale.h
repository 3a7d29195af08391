#pragma once
// What an earlier run made and this one no longer makes leaves the output
// folder, so a picture dropped from the data cannot still be loaded.
#include <filesystem>
#include <set>
#include <string>

namespace artgen {

// The list of what a run made, inside its output folder: one relative path a line.
inline constexpr const char* kMadeList = "artgen-made.txt";

// Removes the files the folder's list names and `made` does not, and the
// folders that leaves empty. Only paths of that list are touched, and only
// plain files inside `outDir` (no absolute path, no "..", nothing reached
// through a link); a folder without a list loses nothing. Returns how many
// files went.
int removeStale(const std::filesystem::path& outDir, const std::set<std::string>& made);

} // namespace artgen
