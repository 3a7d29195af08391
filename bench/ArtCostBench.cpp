// What the made art costs. A window under Xvfb draws the busiest scene a
// player meets (the tutorial battle with three allies) and the busiest town
// (the market) with the generator's atlases: each frame's work, as the game's
// probe measures it ("cost"), against the 16.7 ms a frame has at 60 a second,
// and the game's peak resident memory, in the window and headless. The
// generator: a clean run into an empty folder, and the build's art step when
// nothing changed.
// Figures (RelWithDebInfo, Mesa's software GL driver under Xvfb, the present
// not waiting for the display's refresh; the machine under a load of 19 to 23
// on 15 cores, shared with seven other builds):
//   busiest scene, window      16.2 ms mean, 40.8 ms p99 a frame, 193 of 600 frames over 16.7 ms; peak 202 MB
//     the same with stand-ins  12.6 ms mean, 29.6 ms p99,          88 over;                      peak 151 MB
//   busiest town, window       14.1 ms mean, 32.0 ms p99,         137 over;                      peak 173 MB
//   busiest town, headless      0.12 ms mean (one frame drawn);                                  peak 79 MB
//   artgen clean run 7.8 s (4 threads); the art step of an unchanged build: nothing to do (77 ms)
// The same on a quiet machine (load 3.7 on 15 cores), 29 Dec 2026:
//   busiest scene, window       3.6 ms mean,  9.0 ms p99,           1 of 600 frames over 16.7 ms; peak 204 MB
//     the same with stand-ins   3.3 ms mean,  4.6 ms p99,           0 over;                      peak 152 MB
//   busiest town, window        3.2 ms mean,  4.2 ms p99,           0 over;                      peak 177 MB
//   busiest town, headless      0.12 ms mean;                                                    peak 82 MB
// Again after the changes of 29 Dec 2026 (load 11 to 15 on 15 cores):
//   busiest scene, window      11.1 ms mean, 28.2 ms p99,          18 of 600 frames over 16.7 ms; peak 198 MB
//     the same with stand-ins   8.1 ms mean, 20.5 ms p99,          15 over;                      peak 154 MB
//   busiest town, window        7.1 ms mean, 20.2 ms p99,           7 over;                      peak 168 MB
//   busiest town, headless      0.12 ms mean;                                                    peak 82 MB
//   artgen clean run 6.9 s (4 threads); the art step of an unchanged build: nothing to do (70 ms)
// Three quarters of the window's CPU is the GL driver's generated rasterizing
// code, 1 % the game's own; on this loaded machine the driver's fifteen threads
// wait for cores, so the busiest scene does not keep 60 frames a second in the
// window here. A window with no picture drawn yet (the splash with --art none)
// already holds 131 MB: the driver and the X libraries.
// Where the busiest town's window peak goes (heaptrack and /proc/PID/smaps, 29
// Dec 2026): 92 MB is mapped files (54 MB the driver's LLVM, 8 MB swrast, 9 MB
// our program's pages), the heap peaks at 64 MB. Of that heap the driver's
// context and shader compiles take about 20 MB; the game's own share is about
// 30 MB: the 32 pictures the town draws, 14 MB as textures (16 MB at the peak,
// with the surface one is decoded from; no surface is kept after its upload and
// no picture is uploaded twice), text textures 2 MB, FreeType and HarfBuzz 2.4 MB,
// the data tables and the scene 10 to 12 MB. The sound effects were all decoded
// up front with a device (8 MB in the mixer's format); they are now decoded at
// their first play, which took the peak from about 181 to 168-174 MB. Under
// 150 MB is below what the driver alone leaves: the same town drawn with
// stand-ins only peaks at about 152 MB.
// The data tables read into records are no longer also kept as parsed text
// (29 Dec 2026, load 20 to 28, this build beside the one before): our heap's
// peak (GameRunBench's counting heap) in the quiet town 10.9 to 9.2 MB, in the
// busiest scene 12.4 to 10.6 MB; the window's peak, busiest scene 204.6 to
// 200.5 MB, busiest town 173.3 and 174.8 MB (within its run-to-run spread),
// headless town 82.9 to 82.5 MB. The driver's share (an empty window, 131 MB)
// is untouched, so the window's peak stays over 150 MB; ours is under 80 MB.
// A window no longer asks for huge pages (29 Dec 2026, night, load 17): a huge
// page is resident whole however little of it is used, and the driver's
// allocations share our heap. The empty window (the splash, --art none) 128.1
// to 118.2 MB, so 10 MB of the "driver's share" above was ours; the busiest
// town's window 168.1 / 168.5 to 158.4 / 158.3 MB (two runs each). Headless
// runs keep them, for the crowds' address cache. What the busiest town holds
// above the empty window, about 40 MB (smaps and heaptrack): the 32 pictures'
// textures 14.5 MB (the HUD atlas 4.1 MB, the hero's town sheets 2.7 and 1.5
// MB, the rest under 1 MB each), 37 font faces (five DejaVu files at the sizes
// drawn: FreeType 2.4 MB, HarfBuzz 2.0 MB), SDL 2.8 MB, our heap about 10 MB,
// our program's pages 8.8 MB. The driver's LLVM keeps 54 MB of its library
// resident and about 20 MB of heap for its compiled shaders. A sheet's size is
// read from its PNG header, so no sheet is decoded only to be measured: the
// headless tutorial battle's start peaks at 54.0 MB from 61.5 MB. Against 150
// MB: not met (158 MB), though our share is a quarter of the window's peak.
// 30 Dec 2026 (15 cores, load 45 to 60; this build beside the one before,
// three runs each, interleaved): the busiest town's window peaks at 151.8 /
// 151.9 / 152.2 MB, from 157.9 / 158.0 / 158.1 MB. The empty window (the splash
// with --art none), the driver's, X's and the libraries' share with our
// program's pages, is 117.4 MB with either build; our share fell from 40.6 to
// 34.6 MB. What went: the text tables of the two languages not in use (about
// 3 MB of parsed text no longer read), and the font faces: each size of a
// face kept its own glyph tables (about 190 KB) and every size a text was
// fitted at stayed open; only the eight used last stay open now. Of the heap's
// 62 MB peak (heaptrack), 14 MB is the 32 textures the town draws (all drawn),
// 25 MB the driver's rasterizer and 20 MB its compiled shaders. Against 150
// MB: not met by 2 MB, all of it below the driver's own 117 MB.
// 30 Dec 2026, later (load 20 to 28; this build beside the one before, three runs each,
// interleaved, peak at the last frame): the busiest town's window peaks at 148.7 / 148.7 /
// 149.0 MB, from 151.8 / 151.9 / 152.2 MB. What went: libcurl's start (and OpenSSL's under it)
// at the game's start, though nothing is downloaded (libcrypto's resident pages 3.1 to 1.4 MB;
// libcurl now starts at the first request), and the quest manager's own copy of the quest
// table (it shares the table now). The peak is reached late: the hero's idle sheet (1.5 MB as a
// texture) is first drawn when his idle plays, about ten seconds in.
// 30 Dec 2026, morning (load 18 to 33 on 15 cores), with the scene poses of the story's
// people and foes in their own sheets: busiest scene, window 11.3 ms mean, 32.6 ms p99, 49 of
// 600 frames over 16.7 ms, peak 178.8 MB (stand-ins only: 9.5 ms, 20.2 ms, 13 over, 136.9 MB);
// busiest town, window 5.4 ms mean, 13.1 ms p99, 0 over, peak 149.1 MB; headless 0.16 ms, 74.3
// MB. Headless against real time (GameRunBench, median): quiet town 2,004 x, tutorial battle
// 3,271 x, busiest scene 5,869 x. The generator: 19 s to compile (-j6, no cache) and a clean run
// of 10.1 s (4 threads); the art step of an unchanged build 90 ms, nothing run. A pose sheet is
// read only when one of its poses is shown, so no town or fight that plays none pays for them.
// 30 Dec 2026, 10:00 to 10:27, with the pictures a scene will show read while it loads. The
// frames past 16.7 ms at a quiet hour were first draws, each decoding a sheet (libpng, about
// 4 ms a million pixels): jameel's djinn and its effects at his first djinn move (27 to 29
// ms), the hero's second sheet of moves (13 to 26 ms), and in the lead the first blow's slash
// (1000 x 1000, 25 to 29 ms) and the controls showing after the fight's opening (35 ms). The
// probe's cost now names its slowest frames. These pictures are read between the loading's
// frames now (the map's pooled effects, the hero's sheets of moves but not his poses, the
// controls' atlases, an ally's djinn, a boss's joined sheets), and a window's heap gives back
// what their decoding freed. Fonts open in under a millisecond a face, and no GL shader
// compile showed as a frame of its own. Figures, several runs each, load 9 to 27 on 15 cores:
//   busiest scene, window      4.7 / 4.8 / 6.6 ms mean, 11.2 / 12.4 / 19 ms p99, 0 / 1 / 14 of 600
//                              over 16.7 ms at load 9 to 17; 11.1 / 11.5 ms, 23 / 26 ms p99 at
//                              load 21 to 27 (the driver's threads waiting for cores); peak 185 to 187 MB
//     the same with stand-ins  3.2 / 5.3 ms mean, 7.7 / 10.5 ms p99, 0 over;   peak 134 MB
//   busiest town, window       2.9 / 2.9 / 5.2 ms mean, 3.8 / 4.9 / 11.8 ms p99, 0 over; peak 148.8 to 149.3 MB
//   busiest town, headless     0.04 ms mean; peak 82 to 84 MB
// The busiest scene's window peaks 6 MB higher than before (180 MB): the fight's pooled effects
// are read whether or not this run plays them. Headless draws only the frames it shoots, so it
// now shoots one in the lead too: its first drawn frame reads every picture still unread (50 to
// 60 ms); the one frame over 16.7 ms left in the measured stretch is the shot itself, the
// software renderer filling 1136 x 640 (20 to 25 ms), which no player meets.
// The heaviest furnished town (hadjara: 123 townspeople, its pieces and stalls) beside
// the busiest (the market), three runs each, taskset -c 12-14, load 39 to 46 on 15 cores,
// 30 Dec 2026 evening (min / median):
//   heaviest town, window    15.1 / 16.0 ms mean, 24.0 / 24.5 ms p99, 170 / 208 of 600 over 16.7 ms; peak 159 MB
//   busiest town, window     13.0 / 15.3 ms mean, 25.2 / 27.2 ms p99, 122 / 190 over
//   heaviest town, headless  0.047 / 0.057 ms mean
// At this load the window's frame is the driver's threads waiting for cores, as above;
// the town's own work is the headless figure, and GameRunBench's 13 to 16 us a frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

constexpr long kLead = 300;      // frames past the start, the map read and the allies' joining
constexpr long kMeasured = 600;  // ten seconds of play

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Place {
    std::string map, kind;
    bool withAllies = false;
    bool art = true; // false: stand-ins only, to see what the made art adds
};

class Runs {
public:
    explicit Runs(const Place& place) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream timeline(dir_ / "in.txt");
        if (place.withAllies)
            for (const char* ally : {"jameel", "goltas", "mirage"})
                timeline << "60 event testAddParty {\"ally\": \"" << ally << "\"}\n";
        // The hero is healed now and then, so no death ends a battle early.
        if (place.kind == "Battle")
            for (long f = 120; f < kLead + kMeasured; f += 120) timeline << f << " event testSetPlayerStatus {\"hp\": 100000}\n";
        place_ = place;
    }
    ~Runs() { fs::remove_all(dir_); }

    // The probe's cost after the lead and at the end; empty when the run failed.
    std::pair<nlohmann::json, nlohmann::json> run(bool window) {
        const fs::path docs = dir_ / "docs";
        fs::remove_all(docs);
        fs::create_directories(docs);
        std::ofstream(docs / "appSave") << R"({"EulaManager": {"Agree": true}})";
        std::ofstream(docs / "EulaVersion.txt") << "20260101";
        const long end = kLead + kMeasured;
        std::string cmd = quote(MIRAGE_BINARY) + (window ? "" : " --headless") + " --seed 7 --documents " + quote(docs.string()) +
                          " --set isSplashScreen=false --set gameMode=default --set sceneCurrent=" + place_.map +
                          " --set sceneType=" + place_.kind + " --input " + quote((dir_ / "in.txt").string()) + " --frames " +
                          std::to_string(end) + " --dump " + std::to_string(kLead) + ":" + quote((dir_ / "lead.json").string()) +
                          ":cost --dump " + std::to_string(end - 1) + ":" + quote((dir_ / "end.json").string()) + ":cost" +
                          (place_.art ? "" : " --art none");
        // Headless draws only the frames it shoots: shoot two, so the atlases are loaded as a window loads them.
        // The first drawn frame reads every picture the scene did not read while it loaded: shot in the lead,
        // as a window draws from the scene's first frame, it leaves the measured stretch as a window's.
        if (!window)
            for (long f : {kLead - 2, end - 2}) cmd += " --screenshot " + std::to_string(f) + ":" + quote((dir_ / "shot.png").string());
        // Without the wait for the display's refresh in the present, which would count as work; the loop still paces the frames.
        if (window) cmd = "SDL_RENDER_VSYNC=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' " + cmd;
        if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) return {};
        auto lead = nlohmann::json::parse(slurp(dir_ / "lead.json"), nullptr, false);
        auto last = nlohmann::json::parse(slurp(dir_ / "end.json"), nullptr, false);
        if (lead.is_discarded() || last.is_discarded()) return {};
        return {lead["cost"], last["cost"]};
    }

private:
    fs::path dir_ = fs::temp_directory_path() / ("mirage-bench-artcost-" + std::to_string(::getpid()));
    Place place_;
};

void BM_ArtInPlay(benchmark::State& state, Place place, bool window) {
    if (window && std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    Runs runs(place);
    nlohmann::json lead, last;
    for (auto _ : state) {
        std::tie(lead, last) = runs.run(window);
        if (last.is_null()) {
            state.SkipWithError("mirage failed");
            return;
        }
    }
    // The measured stretch: the whole run's sums less the lead's.
    const double frames = last["frames"].get<double>() - lead["frames"].get<double>();
    const double sum = last["meanMs"].get<double>() * last["frames"].get<double>() -
                       lead["meanMs"].get<double>() * lead["frames"].get<double>();
    state.counters["frameMs_mean"] = frames > 0 ? sum / frames : 0;
    state.counters["frameMs_p99"] = last["p99Ms"].get<double>();
    state.counters["framesOver16ms"] = last["overBudget"].get<double>() - lead["overBudget"].get<double>();
    state.counters["peakResidentMB"] = last["peakResidentMB"].get<double>();
    state.SetLabel(place.map + (place.withAllies ? " with three allies" : "") + (window ? ", window under Xvfb" : ", headless") +
                   (place.art ? "" : ", stand-ins only"));
}

BENCHMARK_CAPTURE(BM_ArtInPlay, BusiestSceneWindow, Place{"Tutorial", "Battle", true}, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArtInPlay, BusiestSceneWindowStandIns, Place{"Tutorial", "Battle", true, false}, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArtInPlay, BusiestTownWindow, Place{"tariq-market", "City"}, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArtInPlay, BusiestTownHeadless, Place{"tariq-market", "City"}, false)->Iterations(1)->Unit(benchmark::kMillisecond);
// The heaviest furnished town: Hadjara's 123 townspeople among its houses, pines and fences.
BENCHMARK_CAPTURE(BM_ArtInPlay, HeaviestFurnishedTownWindow, Place{"hadjara", "City"}, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArtInPlay, HeaviestFurnishedTownHeadless, Place{"hadjara", "City"}, false)->Iterations(1)->Unit(benchmark::kMillisecond);

// The generator: a clean run into a fresh folder, with the build's four threads.
void BM_ArtgenCleanRun(benchmark::State& state) {
    const fs::path build = fs::path(MIRAGE_BINARY).parent_path();
    const fs::path out = fs::temp_directory_path() / ("mirage-bench-artgen-" + std::to_string(::getpid()));
    const std::string cmd = quote((build / "artgen").string()) + " --data " + quote(MIRAGE_DATA_DIR) + " --tables " +
                            quote((fs::path(MIRAGE_DATA_DIR).parent_path() / "tools" / "artgen").string()) + " --out " +
                            quote(out.string()) + " --jobs 4 >/dev/null 2>&1";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        state.ResumeTiming();
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("artgen failed");
    }
    fs::remove_all(out);
}
BENCHMARK(BM_ArtgenCleanRun)->Iterations(2)->Unit(benchmark::kMillisecond);

// The build's art step when nothing changed: ninja finds nothing to do.
void BM_ArtStepOfAnUnchangedBuild(benchmark::State& state) {
    const fs::path build = fs::path(MIRAGE_BINARY).parent_path();
    const std::string cmd = "cmake --build " + quote(build.string()) + " --target art 2>&1";
    std::string said;
    for (auto _ : state) {
        said.clear();
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("cmake cannot be run");
            return;
        }
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) said += buf;
        ::pclose(p);
    }
    const bool idle = said.find("no work to do") != std::string::npos;
    state.counters["artRerun"] = said.find("artgen:") != std::string::npos;
    if (!idle) state.SetLabel("the step did work: " + said.substr(0, 200));
}
BENCHMARK(BM_ArtStepOfAnUnchangedBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
