#pragma once
// What every fuzz target shares: a documents folder of its own (in memory
// where the system has one, so the saves' flushes cost little), whole-file
// reads and writes, a stop that names what failed, and a quiet log.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <SDL_ttf.h>

#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/Log.h"

namespace fuzz {

namespace fs = std::filesystem;

inline const fs::path& documents() {
    // Never destroyed: the clean-up at exit still needs it.
    static const fs::path& dir = *new fs::path([] {
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("mirage-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        platform::files().setFolder(platform::Folder::Documents, d);
        std::atexit([] { std::error_code ec; fs::remove_all(documents(), ec); });
        return d;
    }());
    return dir;
}

inline void emptyDocuments() {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(documents(), ec)) fs::remove_all(e.path(), ec);
}

inline void put(const std::string& name, const std::string& text) {
    std::ofstream(documents() / name, std::ios::binary) << text;
}

inline std::string read(const std::string& name) {
    std::ifstream in(documents() / name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Stops the run as a finding, with the reason and the two texts that differ.
[[noreturn]] inline void fail(const std::string& why, const std::string& a = "", const std::string& b = "") {
    std::fprintf(stderr, "FUZZ FINDING: %s\n--- first\n%s\n--- second\n%s\n", why.c_str(), a.c_str(), b.c_str());
    std::abort();
}

// The log keeps every line; a long run would fill memory with them.
inline void quietLog() { platform::log().clear(); }

// Warnings go to stdout, which scripts/fuzz closes (-close_fd_mask=1): a
// fuzzer makes bad input by the million, and stderr is kept for findings.
inline const bool kLogToStdout = (platform::log().setEchoStdout(true), true);

// The fonts the text box opened are closed at exit, as the game closes them,
// so the leak check at the end sees none. The font cache is made first, so
// it is destroyed only after the closing.
inline const bool kClosesFontsAtExit = [] {
    platform::fonts();
    std::atexit([] {
        platform::fonts().shutdown();
        if (TTF_WasInit()) TTF_Quit();
    });
    return true;
}();

} // namespace fuzz
