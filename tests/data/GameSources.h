// The game's own source files (src/Script/Game), for data tests that check what the
// events' code asks of the data: each file's path and text, handed to `each`.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace data_tests {

inline void forEachGameSource(const std::function<void(const std::filesystem::path&, const std::string&)>& each) {
    namespace fs = std::filesystem;
    const fs::path code = fs::path(MIRAGE_DATA_DIR).parent_path() / "src" / "Script" / "Game";
    for (auto& e : fs::recursive_directory_iterator(code)) {
        if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        each(e.path(), text.str());
    }
}

} // namespace data_tests
