#pragma once
// Frame tables for sprite descriptors that name sequences but no frames: a grid
// of cells of the size the game gives such a sheet, laid across the sheet.
#include <filesystem>
#include <string>

namespace artgen {

// The cell a frameless descriptor's frames get, from where it lies and its hit box.
struct Cell {
    double width = 90, height = 120;
};
Cell cellFor(const std::filesystem::path& dataDir, const std::string& relPath);

// Writes a frame table into each descriptor under dataDir that has none, keeping
// the rest of each file as it is. Returns how many files it filled.
int fillFrameTables(const std::filesystem::path& dataDir);

} // namespace artgen
