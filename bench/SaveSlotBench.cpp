// Writing and reading a full save slot: the record of a long playthrough
// (many quests, events, items and achievement counters) through the same
// path the field uses.
// Figures (RelWithDebInfo, taskset -c 13, nine repetitions under a load of 25
// to 28 on 15 cores, 29 Dec 2026; min / median / max, against the 5 ms goal):
//   a full slot written  2.35 / 3.88 / 5.01 ms   met (min and median)
//   a full slot read     2.04 / 3.32 / 4.10 ms   met (12.4 ms when first measured)
// Again at night (taskset -c 12, load 17): written 2.01 / 2.66 / 4.10 ms, read
// 1.55 / 2.71 / 2.91 ms; met.
// 30 Dec 2026, evening (taskset -c 13, seven repetitions, 15 cores under a load
// of 66 to 81: figures from a busy machine): the save as a frame pays it now,
// the files written beside the game, 1.32 / 1.67 ms wall, 0.79 / 0.87 ms CPU
// (min / median; goal 2 ms); the whole write as before 8.44 / 10.4 ms wall,
// 3.13 / 3.41 ms CPU; a read 6.81 / 8.57 ms wall, 2.74 / 2.87 ms CPU. In the
// game (a late story slot in the hideout, a hundred saves, load about 33) the
// record's building on the frame took 2.5 to 4 ms, the owners' quests the most
// (1.9 -> 1.2 ms once each quest's members are put in order and moved, not
// copied); the frames that waited for the worker's sync before no longer pay it.
// 1 Jan 2027 (taskset -c 3, 15 cores under a load of 8 to 9; BM_SaveOnTheFrame
// as it now runs, the game's own save in tariq from Golem's slot on the disk;
// min / median of five pairs; goals: 2 ms on the frame, 4 ms of CPU in all, no
// later frame waiting over 2 ms):
//                            before          now
//   on the save's frame      1.20 / 1.30 ms  0.27 / 0.35 ms
//   the worker's CPU         2.82 ms         0.77 ms (medians)
//   CPU in all (process)     3.78 / 4.14 ms  1.06 / 1.15 ms   (the probe's: 4.12 / 1.11 ms)
//   wall a save              4.95 ms         1.80 ms
//   longest wait after one   4.37 ms         1.94 ms (median of the runs' longest)
// The worker read and parsed the slot's three copies to count one above them:
// the count is now kept from this run's last read or write of the copies, while
// each copy keeps its stamp (SaveCounters.h). The record grew member by member
// and each growth copied the owners' records written so far (an ordered member
// moves only by copy): its room, and the quests', is made first. What is left
// of a wait is the three syncs a save asks of the disk (the new record, the
// folder, the app-wide save); a loaded disk stretches it (20 ms seen while
// eight builds ran).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ChildRun.h"
#include <sys/resource.h>
#include <unistd.h>

#include "Script/Game/Fields/SaveSlot.h"
#include "platform/Files.h"
#include "platform/Log.h"

using Script::Game::Fields::SaveSlot;
using json = SaveSlot::json;
namespace fs = std::filesystem;

namespace {

// On a memory file system when there is one, so the figures are the game's
// own cost and not the disk's flush time.
fs::path benchFolder() {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("mirage-bench-saveslot-" + std::to_string(::getpid()));
}

struct Fixture {
    fs::path dir = benchFolder();
    SaveSlot slot;
    Fixture() {
        fs::create_directories(dir);
        platform::files().setFolder(platform::Folder::Documents, dir);
        slot.hooks.noonOrNightPeriod = [] { return std::string("night"); };
        slot.hooks.isKnownMap = [](const std::string&, const std::string&) { return true; };
        json full = slot.build();
        for (int i = 0; i < 300; ++i) {
            json quest = {{"state", "active"}, {"tasks", {{{"kind", "kill"}, {"count", i}, {"target", 10}}}}};
            full["QuestManager"][i % 2 ? "completed" : "active"]["quest-" + std::to_string(i)] = quest;
            full["EventManager"]["startedEvent"]["Event-" + std::to_string(i)] = true;
            full["FieldObjectManager"]["triggeredObjects"]["map-1-" + std::to_string(i)] = true;
        }
        for (int i = 0; i < 60; ++i)
            full["ItemManager"]["items"].push_back(
                {{"name", "item-" + std::to_string(i)}, {"num", i}, {"time", 1000 + i}, {"deleted", i % 7 == 0}});
        for (int i = 0; i < 80; ++i)
            full["AchievementsProgress"]["data"]["ACH_" + std::to_string(i)] = {
                {"achievementName", "ACH_" + std::to_string(i)}, {"percentComplete", i}, {"progressData", {{"value", false}}}};
        full["Player"]["lastPosition"] = {{"map", "tariq"}, {"type", "City"}, {"section", "1"},
                                          {"portal", nullptr}, {"portalID", nullptr}, {"x", 10}, {"y", 20}};
        platform::writeFileAtomic(dir / "saveSlot1", full.dump());
        slot.load(1); // the stand-ins now hold the full record
        platform::log().clear();
    }
    ~Fixture() { fs::remove_all(dir); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_SaveFullSlot(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        auto r = f.slot.save(2);
        if (!r.ok) state.SkipWithError(r.message.c_str());
    }
    platform::log().clear();
}
BENCHMARK(BM_SaveFullSlot)->Unit(benchmark::kMillisecond);

// What a save costs as the game pays it: the game itself (the mirage binary,
// headless) continues a late story slot (Golem, a 104 KB record), goes to
// tariq and is asked for "saveAll" a hundred times, a save every kEvery
// frames: the record built by the field's owners, the app-wide save, the
// achievements' check, the files written, synced and renamed in a documents
// folder on the disk. The same run without the saves is subtracted: CPU in
// all (the game's thread and the file worker) and wall time a save, as the
// process pays them. Beside them, the same figures as the game's probe reads
// them in that run ("cost": the saving frames, the next frames' waits for the
// worker, the worker's CPU), and a check that the two CPU figures agree within
// kAgreement. Left out: a window's drawing (headless draws nothing) and a
// phone's slower disk.
constexpr int kSaves = 100, kEvery = 30, kPairs = 5;
constexpr long kFrom = 480; // the slot loaded and tariq entered
constexpr long kTo = kFrom + static_cast<long>(kSaves) * kEvery + 60;
constexpr double kAgreement = 2.0;

using bench::quote;

struct SavingRun {
    double cpuMs = -1, wallMs = -1;
    json cost; // the probe's at kTo
};

// On the disk, not a memory file system: the sync is the game's to pay.
SavingRun playSaving(const fs::path& dir, int saves) {
    const fs::path docs = dir / "docs";
    fs::remove_all(docs);
    fs::create_directories(docs);
    const fs::path slots = fs::path(MIRAGE_SOURCE_DIR) / "tests/e2e/story-slots/Golem/English";
    for (const auto& f : fs::directory_iterator(slots)) {
        const std::string name = f.path().filename().string();
        fs::copy_file(f.path(), docs / (name.rfind("saveSlot", 0) == 0 ? "saveSlot1" : name));
    }
    std::ofstream(docs / "EulaVersion.txt") << "20260101"; // the licence agreed to, as the slot's appSave says
    {
        std::ofstream in(dir / "in.txt");
        in << "60 tap 448 220\n140 tap 244 160\n160 tap 329 182\n" // "Continue", slot 1's card, "yes"
           << "420 event changeMap {\"target\": \"tariq\", \"type\": \"City\", \"section\": \"1\"}\n";
        for (int i = 0; i < saves; ++i) in << kFrom + i * kEvery << " event saveAll {\"slot\": 1}\n";
    }
    const fs::path dump = dir / "cost.json";
    fs::remove(dump);
    const std::string cmd = quote(MIRAGE_BINARY) + " --headless --seed 7 --documents " + quote(docs.string()) +
                            " --set isSplashScreen=false --set gameMode=menu --input " + quote((dir / "in.txt").string()) +
                            " --frames " + std::to_string(kTo + 1) + " --dump " + std::to_string(kTo) + ":" +
                            quote(dump.string()) + ":cost,scene.field.current >/dev/null 2>&1";
    SavingRun r;
    const double cpuFrom = bench::childCpuSeconds() * 1e3;
    const auto wallFrom = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) return r;
    r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallFrom).count();
    r.cpuMs = bench::childCpuSeconds() * 1e3 - cpuFrom;
    std::ifstream in(dump);
    json d = json::parse(in, nullptr, false);
    const auto at = json::json_pointer("/scene/field/current");
    if (!d.is_object() || !d.contains(at) || d[at] != "tariq" || !d["cost"].contains("fileWork")) r.cpuMs = -1;
    else r.cost = d["cost"];
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void BM_SaveOnTheFrame(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("mirage-bench-saves-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<double> cpu, wall, frame, worker, probeCpu, worstWait;
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i) {
            const SavingRun none = playSaving(dir, 0), saving = playSaving(dir, kSaves);
            if (none.cpuMs < 0 || saving.cpuMs < 0) {
                state.SkipWithError("mirage failed or did not reach tariq");
                fs::remove_all(dir);
                return;
            }
            if (saving.cost.value("fileFrames", 0L) < kSaves) {
                state.SkipWithError("the probe counted fewer saving frames than saves");
                fs::remove_all(dir);
                return;
            }
            cpu.push_back((saving.cpuMs - none.cpuMs) / kSaves);
            wall.push_back((saving.wallMs - none.wallMs) / kSaves);
            // The saving frames' cost, less the frames that asked for file work without a save (the load's).
            auto frameSum = [](const json& c) { return c.value("fileFrameMeanMs", 0.0) * c.value("fileFrames", 0.0); };
            const double onFrame = (frameSum(saving.cost) - frameSum(none.cost)) / kSaves;
            const double aside = (saving.cost["fileWork"].value("cpuMs", 0.0) - none.cost["fileWork"].value("cpuMs", 0.0)) / kSaves;
            frame.push_back(onFrame);
            worker.push_back(aside);
            probeCpu.push_back(onFrame + aside);
            worstWait.push_back(saving.cost.value("worstFileWaitMs", 0.0));
        }
    fs::remove_all(dir);
    state.counters["cpuMsASave_min"] = least(cpu);
    state.counters["cpuMsASave_median"] = median(cpu);
    state.counters["wallMsASave_median"] = median(wall);
    state.counters["probe_frameMs_min"] = least(frame);
    state.counters["probe_frameMs_median"] = median(frame);
    state.counters["probe_workerCpuMs_median"] = median(worker);
    state.counters["probe_cpuMsASave_median"] = median(probeCpu);
    state.counters["probe_worstWaitMs_median"] = median(worstWait);
    // The process's figure and the probe's, medians: agreed within kAgreement either way.
    const double ratio = median(probeCpu) / std::max(1e-6, median(cpu));
    state.counters["probeOverProcess"] = ratio;
    state.SetLabel("Golem's slot in tariq, " + std::to_string(kSaves) + " saves, " + std::to_string(kPairs) + " pairs");
    if (ratio > kAgreement || ratio < 1 / kAgreement)
        state.SkipWithError(("the probe's CPU a save and the process's disagree: ratio " + std::to_string(ratio)).c_str());
}
BENCHMARK(BM_SaveOnTheFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadFullSlot(benchmark::State& state) {
    auto& f = fixture();
    f.slot.save(2);
    for (auto _ : state) {
        auto r = f.slot.load(2);
        if (!r.ok) state.SkipWithError(r.message.c_str());
    }
    platform::log().clear();
}
BENCHMARK(BM_LoadFullSlot)->Unit(benchmark::kMillisecond);

} // namespace
