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
#include <filesystem>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "Script/Game/Fields/SaveSlot.h"
#include "platform/FileWork.h"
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

// What a save costs the frame that asks for it, as a run of the game saves:
// the record is built on the frame, the files are written beside it. The
// worker's write is waited for outside the timing, as the next frame would.
void BM_SaveOnTheFrame(benchmark::State& state) {
    auto& f = fixture();
    platform::fileWork().setBeside(true);
    for (auto _ : state) {
        auto r = f.slot.save(2);
        if (!r.ok) state.SkipWithError(r.message.c_str());
        state.PauseTiming();
        platform::fileWork().deliver();
        state.ResumeTiming();
    }
    platform::fileWork().setBeside(false);
    platform::log().clear();
}
BENCHMARK(BM_SaveOnTheFrame)->Unit(benchmark::kMillisecond);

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
