#pragma once
// The executable's options and frame loop: a window, or headless with a
// fixed step, scripted input, screenshots and probes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace runner {

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<int> fps;
    std::optional<uint64_t> seed;
    int screenWidth = 1136, screenHeight = 640;
    std::string documents, resources;
    std::optional<std::string> art; // the made art's folder; "none" draws stand-ins only
    std::vector<std::pair<std::string, std::string>> settings;
    std::string inputFile;
    std::vector<std::pair<long, std::string>> screenshots;
    // A dump names the parts of the probe it wants ("scene.field.player"); none: the whole probe.
    struct Dump {
        long frame = 0;
        std::string file;
        std::vector<std::string> parts;
    };
    std::vector<Dump> dumps;
    bool logStdout = false;
    bool unpaced = false; // a window driven by a timeline runs its frames back to back
    bool help = false;
};

// false with a message on a bad option.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
std::string usage();
// Why a --set key is refused ("" when the build settings have it, or cannot be read).
std::string unknownSetting(const std::string& key, const nlohmann::ordered_json& settings);

// Runs the game; returns the process exit code.
int run(const Options& opt);
int main(int argc, char** argv);

} // namespace runner
