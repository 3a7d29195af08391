// The story playthrough's pace: chains of tests/e2e/Playthrough.txt played as the
// scenario plays them (a run of the mirage binary from the title, the slot of the
// chain before loaded through "Continue", its two whole probes dumped), in frames
// a second of wall time and as a multiple of real time, min and median of five
// runs. The chains before the measured one are played once, untimed, for its slot.
// A chain of fights: Toad-Marsh (the world map, the marsh's rooms of toads and
// their boss); a chain of towns: Jameel-And-Dunia (the night in the house, Tariq's
// streets and talks).
// Figures (RelWithDebInfo, 15 cores under a load of 60 to 66 from the other
// builds and suites, one core each, 30 Dec 2026), min / median of five runs,
// multiples of real time, the build before these changes beside this one:
//   fights (Toad-Marsh)       126 / 145 x  ->  247 / 278 x  (this benchmark: 262 / 282 x)
//   towns (Jameel-And-Dunia)   68 /  86 x  ->   45 / 184 x  (this benchmark: 130 / 185 x)
// The towns' chain is short (5,001 frames): its start, its slot's load and its
// two probes are most of its run, so a stall of the loaded machine moves it most.
// The whole story as the scenario played it then (33 chains, 433,486 frames,
// English, each chain's two whole probes): 34.3 s of CPU before, 16.1 s now (211
// and 449 times real time by CPU; by wall time on the loaded core 52.4 and 29.3
// s); on a quiet machine before these changes 39.4 s (183 times). Instructions
// (callgrind, with the two probes): Kareem-Errand 2.76 G -> 1.06 G, Black-Market-
// Spring 5.39 G -> 3.02 G. The time went on measuring texts: every bounds asked
// of a text shaped it again through the font (the probe asked each node's bounds
// once per ancestor, a touch each button's), and the title and the pause menu
// parsed every save slot once for each page that shows it. The probes are
// unchanged but for what follows the wall clock (the slots' time stamps and the
// items' times).
// BM_WindowChainMemory: the 568 MB of a player's window through the siege to the final
// boss is not met by the story's own route. 1 Jan 2027 (load 12 to 30 on 15 cores, a
// window of 1136 x 640 under Xvfb): the siege chain from the cardinal's slot, its four
// dungeons, their fights and scenes and the throne room, before the texts' textures gave
// back their unseen lines: resident peak 252 MB (the throne room), now at most 249; the
// C heap 116-133 MB, the pictures 57-64 MiB, the texts 0 -> 8 MiB and cleared, 918 lines
// held. After: peak 238 MB (frame 44,100, the throne room), 224 at the end, the texts
// at most 2 MiB (this benchmark, 873 s on a loaded core). The ending chain after it (the
// palace park at noon, the ending): peak 224 MB. The same siege at 2560 x 1440: 287 MB
// over its first 24,000 frames (the wall, the tower, into the lever works: a larger
// canvas and larger rasters of the texts), not 568. What
// the story's route leaves out of a player's: his own fights (longer, more kills, items
// used), his screen and GL driver (a GPU driver maps its own buffers), and real sound.
// Where the 568 MB came from: the same siege in a window, probed every 500 frames, on
// this build with the zoomed text's raster cap taken out (a text drawn at most four
// times its screen size; all else the same): 237 MB to frame 11,500, then 468 MB by
// 12,000, the wall's "... cleared!" banner flying in at thirty times its size, a line
// of thousands of pixels rastered anew at each frame of its zoom; with the cap the
// same stretch peaks at 249 MB, set by frame 11,000 before the banner, which shows in
// no figure here. The whole siege paced at the frame rate (967 s, before the texts gave
// back their unseen lines) peaked at 250 MB, as back to back. Held along the
// siege with the cap (before the texts gave back their unseen lines): 68-143 pictures,
// no sheet kept as pixels and no cut frame, 17-918 text lines, sounds 0.1-1.4 MB; most
// resident by map: hadjara 189, the wall 237, the tower 240, the lever works 235, the
// bridge 242, the palace park 235, the throne room 249, the aftermath 246 MB.
// After the texts gave back their unseen lines (23:30, load about 25, 258 s): peak 245
// MB by frame 39,600 (the meeting point), 243 at the end; at the peak 91 pictures (58
// MiB), 234 text lines (2 MiB), sounds 1 MB; most resident by map: the wall 233, the
// tower 238, the lever works 236, the palace's front 243, the throne room 244 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "e2e/Playthrough.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 5;
constexpr double kFrameMs = 1000.0 / 60;

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class Playthrough {
public:
    Playthrough() : chains_(e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt")) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "docs");
        std::ofstream(dir_ / "docs/appSave") << R"({"EulaManager": {"Agree": true}})";
        std::ofstream(dir_ / "docs/EulaVersion.txt") << "20260101";
    }
    ~Playthrough() { fs::remove_all(dir_); }

    // The chain's index, or -1.
    int find(const std::string& name) const { return e2e::chainIndex(chains_, name); }
    const e2e::PlaythroughChain& chain(int i) const { return chains_[static_cast<size_t>(i)]; }

    // Plays the chains before `upTo` into the kept documents folder.
    bool playBefore(int upTo) {
        for (int i = 0; i < upTo; ++i)
            if (run(i, dir_ / "docs", false) < 0) return false;
        return true;
    }
    // Wall milliseconds of chain `i` from the kept slot, in a copy of the folder; negative when it failed.
    double timed(int i) {
        const fs::path docs = dir_ / "run";
        fs::remove_all(docs);
        fs::copy(dir_ / "docs", docs, fs::copy_options::recursive);
        return run(i, docs, true);
    }

private:
    double run(int i, const fs::path& docs, bool dumps) {
        const auto& c = chain(i);
        std::ofstream(dir_ / "in.txt") << c.timeline("1");
        std::string cmd = quote(MIRAGE_BINARY) + " --headless --documents " + quote(docs.string()) + " --frames " +
                          std::to_string(c.end + 1) +
                          " --set isSplashScreen=false --set gameMode=menu --set skipDialogs=true --set lang=1 --input " +
                          quote((dir_ / "in.txt").string());
        if (dumps) {
            cmd += " --dump " + std::to_string(c.end) + ":" + quote((dir_ / "end.json").string());
            if (c.loaded >= 0) cmd += " --dump " + std::to_string(c.loaded) + ":" + quote((dir_ / "loaded.json").string());
        }
        cmd += " >/dev/null 2>&1";
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(cmd.c_str());
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return rc == 0 ? ms : -1;
    }

    std::vector<e2e::PlaythroughChain> chains_;
    fs::path dir_ = fs::temp_directory_path() / ("mirage-bench-playthrough-" + std::to_string(::getpid()));
};

void BM_PlaythroughChain(benchmark::State& state, std::string name) {
    Playthrough story;
    const int i = story.find(name);
    if (i < 0 || !story.playBefore(i)) {
        state.SkipWithError("the chains before it did not play");
        return;
    }
    const long frames = story.chain(i).end + 1;
    std::vector<double> rates;
    for (auto _ : state)
        for (int r = 0; r < kRuns; ++r) {
            const double ms = story.timed(i);
            if (ms < 0) {
                state.SkipWithError("mirage failed");
                return;
            }
            rates.push_back(frames / (ms / 1000));
        }
    std::sort(rates.begin(), rates.end());
    state.counters["framesPerSecond_min"] = rates.front();
    state.counters["framesPerSecond_median"] = rates[rates.size() / 2];
    state.counters["xRealTime_min"] = rates.front() * kFrameMs / 1000;
    state.counters["xRealTime_median"] = rates[rates.size() / 2] * kFrameMs / 1000;
    state.SetLabel(name + ", " + std::to_string(frames) + " frames from its title, two whole probes");
}

// A window's memory over a played piece of the story: the chains after a story slot
// (tests/e2e/story-slots, English) played in turn as the scenario plays them, those
// before the measured one headless, the measured one in a window under Xvfb (its frames
// back to back), the probe read every kEvery frames: the resident peak, where it was
// reached, the resident now at the end, and the C heap, pictures' and texts' textures,
// the pictures and text lines held and the sounds decoded at the peak's probe; its label
// gives the most resident on each map met.
void BM_WindowChainMemory(benchmark::State& state, std::string slot, std::vector<std::string> before, std::string measured) {
    constexpr long kEvery = 300;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    auto chainOf = [&](const std::string& name) -> const e2e::PlaythroughChain* {
        const int i = e2e::chainIndex(chains, name);
        return i < 0 ? nullptr : &chains[static_cast<size_t>(i)];
    };
    const fs::path dir = fs::temp_directory_path() / ("mirage-bench-chainmemory-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "docs");
    for (const auto& f : fs::directory_iterator(fs::path(MIRAGE_SOURCE_DIR) / "tests/e2e/story-slots" / slot / "English"))
        fs::copy_file(f.path(), dir / "docs" / f.path().filename());
    std::ofstream(dir / "docs/EulaVersion.txt") << "20260101";
    auto play = [&](const e2e::PlaythroughChain& c, bool window, const std::string& dumps) {
        std::ofstream(dir / "in.txt") << c.timeline("1");
        const std::string shown = window ? "SDL_RENDER_VSYNC=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' " : "";
        const std::string cmd = shown + quote(MIRAGE_BINARY) + (window ? " --unpaced" : " --headless") + " --documents " +
                                quote((dir / "docs").string()) + " --frames " + std::to_string(c.end + 1) +
                                " --set isSplashScreen=false --set gameMode=menu --set lang=1 --input " + quote((dir / "in.txt").string()) +
                                dumps + " >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    };
    const auto* last = chainOf(measured);
    double peak = 0, endNow = 0, heapAtPeak = 0, picturesAtPeak = 0, textsAtPeak = 0, soundsAtPeak = 0;
    nlohmann::json heldAtPeak;
    long peakFrame = -1;
    std::string peakPlace;
    std::vector<std::pair<std::string, double>> byPlace; // the most resident now on each map, in the order met
    for (auto _ : state) {
        for (const auto& name : before) {
            const auto* c = chainOf(name);
            if (!c || !play(*c, false, "")) {
                state.SkipWithError(("the chain " + name + " did not play").c_str());
                fs::remove_all(dir);
                return;
            }
        }
        std::string dumps;
        std::vector<long> at;
        for (long f = kEvery; last && f <= last->end; f += kEvery) at.push_back(f);
        for (long f : at) dumps += " --dump " + std::to_string(f) + ":" + quote((dir / ("m" + std::to_string(f) + ".json")).string()) + ":cost,render.textureBytes,render.textBytes,render.held,"
                                                                                                          "audio.decodedBytes,scene.current";
        if (!last || !play(*last, true, dumps)) {
            state.SkipWithError(("the chain " + measured + " did not play in a window").c_str());
            fs::remove_all(dir);
            return;
        }
        double highest = 0;
        for (long f : at) {
            std::ifstream in(dir / ("m" + std::to_string(f) + ".json"));
            const auto d = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
            if (!d.is_object()) continue;
            const auto c = d.value("cost", nlohmann::json::object());
            const auto r = d.value("render", nlohmann::json::object());
            const std::string place = d.value("scene", nlohmann::json::object()).value("current", std::string("the title"));
            const double mb = c.value("peakResidentMB", 0.0);
            endNow = c.value("residentMB", 0.0);
            auto seen = std::find_if(byPlace.begin(), byPlace.end(), [&](const auto& p) { return p.first == place; });
            if (seen == byPlace.end()) byPlace.emplace_back(place, endNow);
            else seen->second = std::max(seen->second, endNow);
            if (mb > highest) {
                highest = mb;
                peakFrame = f;
                peakPlace = place;
                heapAtPeak = c.value("mallocInUseMB", 0.0);
                picturesAtPeak = r.value("textureBytes", 0.0) / (1 << 20);
                textsAtPeak = r.value("textBytes", 0.0) / (1 << 20);
                heldAtPeak = r.value("held", nlohmann::json::object());
                soundsAtPeak = d.value("audio", nlohmann::json::object()).value("decodedBytes", 0.0) / (1 << 20);
            }
        }
        peak = highest;
    }
    fs::remove_all(dir);
    if (peakFrame < 0) {
        state.SkipWithError("the probe was not read");
        return;
    }
    state.counters["residentPeakMB"] = peak;
    state.counters["residentPeak_frame"] = static_cast<double>(peakFrame);
    state.counters["residentMB_end"] = endNow;
    state.counters["mallocMB_atPeak"] = heapAtPeak;
    state.counters["picturesMB_atPeak"] = picturesAtPeak;
    state.counters["textsMB_atPeak"] = textsAtPeak;
    state.counters["soundsMB_atPeak"] = soundsAtPeak;
    state.counters["picturesHeld_atPeak"] = heldAtPeak.value("pictures", 0.0);
    state.counters["textLinesHeld_atPeak"] = heldAtPeak.value("texts", 0.0);
    std::string places;
    for (const auto& [place, mb] : byPlace) places += (places.empty() ? "" : " ") + place + ":" + std::to_string(static_cast<int>(mb + 0.5));
    state.SetLabel(measured + " in a window from " + slot + ", the peak reached by frame " + std::to_string(peakFrame) + " on " + peakPlace +
                   ", held there " + heldAtPeak.dump() + "; most resident by map: " + places);
}

} // namespace

BENCHMARK_CAPTURE(BM_PlaythroughChain, Fights, std::string("Toad-Marsh"))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlaythroughChain, Towns, std::string("Jameel-And-Dunia"))->Iterations(1)->Unit(benchmark::kMillisecond);
// The siege of Shammas as the story plays it (the wall, the tower, the lever works, the
// palace park and the throne room, their fights and scenes), and the ending after it.
BENCHMARK_CAPTURE(BM_WindowChainMemory, Siege, std::string("Capture-And-Cardinal"), std::vector<std::string>{"Hadjara-Again"},
                  std::string("Siege"))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowChainMemory, Ending, std::string("Capture-And-Cardinal"), std::vector<std::string>{"Hadjara-Again", "Siege"},
                  std::string("Ending"))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
