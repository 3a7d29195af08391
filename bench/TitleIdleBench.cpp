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
// 1 Jan 2027 (taskset -c 5, 15 cores under a load of 17 to 25; three pairs,
// min / median; goal under 0.1): 0.31 / 0.35 CPU seconds a second, each frame
// shown again because the glow behind the dagger moved a little at each of
// them. The glow now moves in steps of a tenth of a second (its pulse as
// before, scale 0.5 to 0.75 and alpha 0.5 to 1 and back in 5 s), so the title
// is shown again ten times a second and at the sparks' turns: 0.083 / 0.087.
// 1 Jan 2027, 17:53 UTC (taskset -c 12-14, load 10 to 12, window scenarios on
// cores beside it): 0.112 / 0.118, the CPU reference 16.5 / 15.7 ms. A profile of
// the idle half: the GL driver's threads 81 % of the samples, the X server 4 %,
// the game 13 % (its walk of the display list under 1 %): what is left is drawing
// and showing the ten changes a second, not the frames where nothing changed.
// 1 Jan 2027, 19:31 UTC (taskset -c 12-14, load 8 to 9, the CPU reference 15.0 to 16.4
// ms), two pairs, the old build and this one: the glow stepping every 100 ms 0.0740 /
// 0.0737, every 208 ms (twelve steps a leg of its pulse) 0.0680 / 0.0665 (perRef 0.0048 ->
// 0.0042). The first title frame in the same runs 195 / 190 ms from the start (goal 300).
// 2 Jan 2027, 01:44-02:00 UTC (taskset -c 4,5, load 6 to 15): the idle title 0.070 / 0.072 CPU
// seconds a second (min / median; perRef 0.0047, the reference 15.3 / 15.5 ms): met. The first
// title frame (now with the reference of its run) 203 / 222 ms from the start (min / median
// of five; perRef 13.1, the reference 16.6 / 16.8 ms) and 228 / 259 (perRef 11.8, the
// reference 16.0 / 28.0 as the machine filled): met; in a run whose reference went 19.0 ->
// 33.6 ms, 340 / 395 (perRef 15.0).
#include <benchmark/benchmark.h>

#include "ChildRun.h"
#include "CpuReference.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
    bench::CpuReference reference;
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
    reference.report(state, {{"cpuSecondsPerSecond_median", perSecond[perSecond.size() / 2]}});
    state.SetLabel("the title left alone, window under Xvfb, " + std::to_string(kIdle) + " frames at the frame rate");
}

// 1 Jan 2027 (taskset -c 12,13, 15 cores under a load of 23 to 25, a cold
// build beside it; min / median of five; goal 300 ms): 251 / 263 ms from the
// start, the title frame 127 / 129 ms, when that frame decoded the title's
// sheet (2.4 MB of PNG, about 60 ms of inflating); decoded beside the start,
// while the window opens and the game reads its data: 220 / 267 ms, the frame
// 92 / 104 ms. What is left of the frame is the pictures' upload into the GL
// driver, the title's texts and the rest of the pictures it names.
// The first title frame, from the program's start (its static initialisation,
// after the libraries are loaded) to the end of that frame's work, as the
// probe reads it: a window under Xvfb, the title first (no splash, the licence
// agreed to), five runs. The title is built on frame 1. Left out: the loading of
// the program's libraries before its start, and the present of that frame.
// 2 Jan 2027, 03:25-03:50 UTC, perf of three starts on one core (taskset -c 9): the title's
// frame read and uploaded the game's HUD sheets under it (the HUD's two and the dropped items',
// 20 ms of inflating), which it covers, since the pictures named while a scene loads were read
// before that frame's draw; and it decoded the title's second sheet (877 x 1737, 18 ms). The
// pictures a step named and its draw did not read are now read at the start of the next
// frame, and the second sheet is decoded beside the start with the backdrop, while the window
// opens. taskset -c 3, load 4 to 7, six starts each, main's build and this one in turns:
//   from the start:   231.6 / 236.6 ms (min / median) -> 209.4 / 212.6
//   the title frame:  103.8 / 105.0 ms               -> 64.2 / 65.0
// What is left before it: the window's opening, the GL driver loaded and its first context
// (about 100 ms of the main thread, a third of it page faults, of the driver's relocations and
// heap); the game's scene under the title (the HUD 21 ms, 12 of it the pause menu's pages;
// the field 18, 8.5 of it the quests' texts); the title's textures made (29 ms of page faults
// as the driver clears their memory).
// 2 Jan 2027, 04:20-04:45 UTC, on main with the lead's merges, seven rounds (taskset -c 14 / 10
// / 8 / 2 / 5 / 4 / 7, load 19 falling to 3, the CPU reference 14.9-16.3 ms before each): from the
// start 201-212 ms (median of five) in the five rounds at load 3 to 14 (min 199-211; perRef
// 10.0-13.5), 258 and 316 in the two at load 16 to 19 (perRef 16.0 and 15.9, the reference going
// 15.9 -> 23.7 ms in the second); the title's frame 60-65 ms. Met but under the heaviest load.
// The idle title in the same rounds 0.067-0.080 CPU seconds a second (perRef 0.0026-0.0051): met.
void BM_FirstTitleFrame(benchmark::State& state) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    bench::CpuReference reference;
    const fs::path dir = fs::temp_directory_path() / ("mirage-bench-firsttitle-" + std::to_string(::getpid()));
    std::vector<double> sinceStart, frameMs;
    for (auto _ : state)
        for (int i = 0; i < 5; ++i) {
            fs::remove_all(dir);
            fs::create_directories(dir / "docs");
            std::ofstream(dir / "docs/appSave") << R"({"EulaManager": {"Agree": true}})";
            std::ofstream(dir / "docs/EulaVersion.txt") << "20260101";
            const std::string cmd = "SDL_RENDER_VSYNC=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' " + quote(MIRAGE_BINARY) +
                                    " --seed 7 --documents " + quote((dir / "docs").string()) +
                                    " --set isSplashScreen=false --set gameMode=menu --frames 3 --dump 1:" + quote((dir / "d1.json").string()) +
                                    ":cost,scene.mainScene --dump 2:" + quote((dir / "d2.json").string()) + ":cost >/dev/null 2>&1";
            std::ifstream in1, in2;
            if (std::system(cmd.c_str()) == 0) {
                in1.open(dir / "d1.json");
                in2.open(dir / "d2.json");
            }
            const auto first = nlohmann::json::parse(in1, nullptr, false), next = nlohmann::json::parse(in2, nullptr, false);
            if (!first.is_object() || !next.is_object() || first["scene"].value("mainScene", std::string()) != "title") {
                state.SkipWithError("mirage failed or showed no title on frame 1");
                fs::remove_all(dir);
                return;
            }
            sinceStart.push_back(first["cost"].value("sinceStartMs", 0.0));
            for (const auto& slow : next["cost"]["slowest"])
                if (slow.value("frame", -1L) == 1) frameMs.push_back(slow.value("ms", 0.0));
        }
    fs::remove_all(dir);
    std::sort(sinceStart.begin(), sinceStart.end());
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["msFromStart_min"] = sinceStart.front();
    state.counters["msFromStart_median"] = sinceStart[sinceStart.size() / 2];
    if (!frameMs.empty()) {
        state.counters["titleFrameMs_min"] = frameMs.front();
        state.counters["titleFrameMs_median"] = frameMs[frameMs.size() / 2];
    }
    reference.report(state, {{"msFromStart_median", sinceStart[sinceStart.size() / 2]}});
    state.SetLabel("window under Xvfb, the title first");
}

} // namespace

BENCHMARK(BM_IdleTitle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstTitleFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
