// What an idle title screen costs in a window under Xvfb, where the GL driver
// draws on the CPU: the title left alone at its own pace, its glow pulsing and
// its sparks turning. CPU seconds a second of the title (the game, the driver's
// threads and the X server beside it), from a long run less a short one, so
// the start and the first frames count in neither.
// 31 Dec 2026, night (15 cores under a load of 38 to 52; three pairs, min /
// median): drawn whole every frame, 1.64 / 1.73 CPU seconds a second. Drawn
// into a kept canvas only where the frame differs from the one before (the
// glow's corner, about a seventh of the window, and the sparks' when they
// turn), and not shown again where nothing changed: 0.71 / 0.72, and 0.74 /
// 0.74 in a second run. What is left is mostly the copy of the canvas to the
// window and its showing, each frame the glow moves.
#include <benchmark/benchmark.h>

#include "ChildRun.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr long kLead = 120;      // the title built and its pictures read
constexpr long kIdle = 600;      // ten seconds at 60 frames a second
constexpr int kPairs = 3;

using bench::quote;

// CPU seconds of a paced window run of the title for that many frames; negative when it failed.
double titleCpu(const fs::path& dir, long frames) {
    const fs::path docs = dir / "docs";
    fs::remove_all(docs);
    fs::create_directories(docs);
    std::ofstream(docs / "appSave") << R"({"EulaManager": {"Agree": true}})";
    std::ofstream(docs / "EulaVersion.txt") << "20260101";
    const std::string cmd = "SDL_RENDER_VSYNC=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' " + quote(MIRAGE_BINARY) +
                            " --seed 7 --documents " + quote(docs.string()) + " --set isSplashScreen=false --set gameMode=menu --frames " +
                            std::to_string(frames) + " >/dev/null 2>&1";
    const double from = bench::childCpuSeconds();
    if (std::system(cmd.c_str()) != 0) return -1;
    return bench::childCpuSeconds() - from;
}

void BM_IdleTitle(benchmark::State& state) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("mirage-bench-title-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<double> perSecond;
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i) {
            const double a = titleCpu(dir, kLead), b = titleCpu(dir, kLead + kIdle);
            if (a < 0 || b < 0) {
                state.SkipWithError("mirage failed");
                fs::remove_all(dir);
                return;
            }
            perSecond.push_back((b - a) / (kIdle / 60.0));
        }
    fs::remove_all(dir);
    std::sort(perSecond.begin(), perSecond.end());
    state.counters["cpuSecondsPerSecond_min"] = perSecond.front();
    state.counters["cpuSecondsPerSecond_median"] = perSecond[perSecond.size() / 2];
    state.SetLabel("the title left alone, window under Xvfb, " + std::to_string(kIdle) + " frames at the frame rate");
}

} // namespace

BENCHMARK(BM_IdleTitle)->Iterations(1)->Unit(benchmark::kMillisecond);
