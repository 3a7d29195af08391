// Reading the tutorial map into the field, the biggest map table (DungeonVulture,
// furnished) and the biggest world map (Dulshara) from their files, and the field's
// frame on an empty map.
// Figures (RelWithDebInfo, taskset -c 13, nine repetitions under a load of 25
// to 28 on 15 cores, 29 Dec 2026; min / median / max, against the 5 ms goal):
//   the Dulshara read (file, parse, checks)  4.85 / 7.70 / 9.25 ms   met at the min, not the median
//   its parse alone (BM_ParseDulshara)        1.56 / 2.81 / 3.47 ms
// (7.5 ms when first measured.)
// A road's dots are converted into the table in place, no longer written out as
// text and parsed again: 19.2 M instructions a read from 29.0 M (callgrind), of
// which the file's parse is 13.2 M. taskset -c 12, nine repetitions under a
// load of 17, 29 Dec 2026, night:
//   the Dulshara read  2.07 / 2.36 / 3.42 ms   met (min and median), from 3.24 / 4.01 / 4.41 ms
// With the fight maps' and the keepers' stalls' furniture (taskset -c 14, five
// repetitions, load 39 to 43, 30 Dec 2026 evening):
//   the biggest map read (DungeonVulture)  3.33 / 3.83 ms (min / median)   met
// 1 Jan 2027 (taskset -c 3, load 8): BM_ReadTutorial never stepped the
// transitions of the objects it read, and its refresh timer's log line was
// kept at each read: its repetitions grew 0.69 -> 2.42 ms (six of them), and
// the biggest map read after it in the same process took 3.76 ms against 1.81
// ms alone. The transitions now go at an update after each read, the log is
// emptied, and the benchmark leaves no transition, timer or body behind:
// 0.54 -> 0.63 ms over six repetitions (0.53 -> 0.78 over twelve: no count of
// the world grows; the heap's free lists are the suspects), the biggest map
// after it 1.65 ms.
#include <benchmark/benchmark.h>

#include "Script/Game/Field.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/PlacesReader.h"
#include "Script/Scene.h"
#include "Text/TownList.h"
#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace {

using Script::scene;

std::shared_ptr<Script::Game::Field> freshField() {
    scene.reset();
    platform::physics().removeAll();
    platform::timers().cancelAll();
    scene.view = platform::newGroup();
    return Script::Game::Field::load();
}

bool enter(Script::Game::Field& f, const std::string& map) {
    Script::Game::MapEntry e;
    e.name = map;
    e.type = Script::Game::Fields::SceneKind::Battle;
    e.isLoading = false;
    return f.initialize(e);
}

// Reads `map` into the field and places section 1 each iteration; with `fromFile`, the
// module is read from its file each time too, else once before.
void readEachIteration(benchmark::State& state, const std::string& map, bool fromFile) {
    auto field = freshField();
    if (!fromFile) platform::data().get("Image.Battle." + map + "." + map);
    for (auto _ : state) {
        if (fromFile) {
            // Every other module the read uses is read again outside the timed part (by a read
            // of another map), so only this map's own file is timed with its read.
            state.PauseTiming();
            platform::data().clearCache();
            Script::Game::Fields::MapTables::instance().clear();
            field->clearMap();
            field->Background->removePhysic();
            enter(*field, "Tutorial");
            platform::timers().update(1e9);
            platform::physics().step(1000.0 / 60);
            state.ResumeTiming();
        }
        Script::Game::Fields::MapTables::instance().clear();
        field->clearMap();
        field->Background->removePhysic();
        if (!enter(*field, map)) state.SkipWithError((map + " did not load").c_str());
        platform::timers().update(1e9); // the walls' body
        // A step between reads, as the game runs frames between maps: Box2D
        // empties its move buffer there, so one read costs what the next does.
        state.PauseTiming();
        platform::physics().step(1000.0 / 60);
        // The transitions of the map's objects go with them at the next update, as at
        // the game's next frame; unstepped, they piled up and each read walked them all.
        platform::transitions().update(1e9);
        platform::log().clear(); // the field's refresh timer logs a line at each read's update
        state.ResumeTiming();
    }
    field->removeAll();
    scene.reset();
    // The process as it was found, for the benchmarks after.
    platform::transitions().cancelAll();
    platform::timers().cancelAll();
    platform::physics().removeAll();
    platform::log().clear();
}

// The whole read: parsing the module into records, then placing section 1.
void BM_ReadTutorial(benchmark::State& state) { readEachIteration(state, "Tutorial", false); }
BENCHMARK(BM_ReadTutorial)->Unit(benchmark::kMillisecond);

// The biggest map table (the vultures' nest: 12 rooms and their furniture) read from its file,
// parsed and placed, as entering it reads it the first time.
void BM_ReadBiggestMapFromItsFile(benchmark::State& state) { readEachIteration(state, "DungeonVulture", true); }
BENCHMARK(BM_ReadBiggestMapFromItsFile)->Unit(benchmark::kMillisecond);

// The file read and parsed, then checked into the world map's table, as a journey's map read does.
void BM_ReadDulshara(benchmark::State& state) {
    for (auto _ : state) {
        // The town list the table is checked against is read again outside the timed part.
        state.PauseTiming();
        platform::data().clearCache();
        Text::TownList::instance().row("tariq");
        state.ResumeTiming();
        if (!Script::Game::Fields::PlacesReader::readTable("Dulshara")) state.SkipWithError("Dulshara did not read");
    }
    platform::log().clear();
}
BENCHMARK(BM_ReadDulshara)->Unit(benchmark::kMillisecond);

void BM_EmptyMapFrame(benchmark::State& state) {
    platform::data().put("Image.Battle.Empty.Empty", nlohmann::ordered_json::parse(R"({
        "width": 480, "height": 320, "startPortal": "1", "startPositionX": 240, "startPositionY": 160,
        "section": {"1": {"x": 0, "y": 0, "width": 480, "height": 320}}})"));
    auto field = freshField();
    if (!enter(*field, "Empty")) state.SkipWithError("the empty map did not load");
    platform::FrameEvent e{0, 0, 1000.0 / 60};
    for (auto _ : state) {
        ++e.frame;
        field->enterFrame(e);
    }
    field->removeAll();
    scene.reset();
}
BENCHMARK(BM_EmptyMapFrame)->Unit(benchmark::kMicrosecond);

} // namespace
