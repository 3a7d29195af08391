// The creature step alone, on the tests' fake world: no field, no depth sort,
// no bodies, no HUD, no drawing; the statuses tick with their hits and
// numbers (none silenced). Per creature at 1,000 against 50 is this
// benchmark's goal (1.15x); the game's frame is BM_StatusGameFrame.
// 1 Jan 2027, unsilenced, taskset -c 9 under a load of 31: a creature 0.104 us
// at 50, 0.119 at 200 (1.14x), 0.198 at 1,000 (1.90x): not met at 1,000.
// Later, taskset -c 11, load 2, two runs each, mean us a frame (median frame):
// before, 50 10.6-11.5 (2.7-3.0), 1,000 320-368 (104-113), 1.39-1.74x a creature;
// after a skeleton's group kept its room when emptied (a slot changing pictures
// emptied it, freed its list and grew a new one, every few frames an aura),
// 50 5.1-5.2 (1.11-1.13), 1,000 156-164 (36-37), 1.53-1.59x: half the time at
// every size, the growth not met. By perf at 1,000 the step's time is in the first
// reads of each creature's status items, skeletons and slot images (Status::enterFrame's
// read of an item's isActive, updateWorldTransform), not in a list walked a creature.
// The creatures are walked as the game walks its spawned ones (TestCreatures), by
// staticEnterFrameAll. perCreatureCpu_us / vs50cpu: the same from the thread's CPU
// time, which a busy machine's preemptions leave out (its caches' sharing it does not).
// 1 Jan 2027, 03:25-03:41 UTC, taskset -c 13, the old and the new build run in turns,
// mean us a creature (vs50), median frame us at 1,000: under a load of 16-17, before
// 0.205-0.227 (1.56-1.76x by CPU time), median 44-46; after the walk asks for each
// creature's chain some creatures ahead (creature, statuses, items, effects, skeletons,
// pictures), a skeleton's pictures lie in one list and its animation state reads only
// its playing track: 0.146-0.176 (1.10-1.31x), median 33-34. Under a load of 17-19
// (others' benchmarks sharing the cache): before 0.29-0.40 (2.3-3.1x), after
// 0.23-0.28 (1.85-2.3x), median 47-49 -> 33-34, min 35-37 -> 26-28. At 50 nothing
// moved (0.11-0.13; median frame 1.33-1.42 us, 0.1 us more with the asking ahead).
// The final build, 04:03 UTC, load 15.5-15.7, two runs each in turns: before 0.170-0.171
// at 1,000, 0.107 at 50: 1.59-1.60x (1.46-1.47x by CPU time), median frame 39-40 us;
// after 0.135-0.145, 0.108-0.112: 1.25-1.30x (1.16-1.21x by CPU time), median 27-29.
// By perf, what is left is the fifth frame that steps every aura (6-14 times a quiet
// frame's cost): a slot changing its picture (reading its new one, emptying and filling
// its group) and a new aura's first pictures being made. Not met: 1.15x. The game's
// frame, BM_StatusGameFrame/1000 in the benchmarks' process, old and new build in
// turns: under a load of 17-18 no change to read (mean 0.24-0.33 ms, median
// 0.071-0.078); under 14.5, mean 0.197-0.218 -> 0.184-0.204 ms, median 0.068 ->
// 0.064-0.065, min 0.038 -> 0.033-0.035 (at 50 unchanged, median 0.0071-0.0073).
// 1 Jan 2027, 06:00-06:15 UTC, taskset -c 13 (BM_StatusGameFrame -c 12), old and new
// build in turns, after a skeleton turns no angle its setup or its regions already give
// as a matrix (every bone and slot of every aura did, each step) and a slot swapping its
// picture takes out and puts in only that picture (its group was emptied and filled
// again): under a load of 14.5, mean us a creature at 50 0.133 -> 0.105-0.107, at
// 1,000 0.188-0.213 -> 0.152-0.188, vs50 1.41-1.60 -> 1.44-1.75x; under 9.2-9.7, 50
// 0.128-0.131 -> 0.100-0.105, 1,000 0.278-0.313 -> 0.223-0.248, vs50 2.15-2.44 ->
// 2.22-2.36x. Median frames unchanged (1.5 and 31-35 us). Frames by their place in the
// five (timed apart by a build of the benchmark kept out of the repository), in turns at
// 06:33 UTC under a load of 17.4-17.7: the aura frame at 50 0.49-0.50 -> 0.36-0.38 us a
// creature, at 1,000 1.14-1.39 -> 0.80-0.93; the other four at 50 0.034 either, at 1,000
// 0.050-0.060 -> 0.046-0.048 (the aura frame 2.3-2.8x a creature before, 2.1-2.6x
// after). The work was cut at every size, so the growth stays: what is left at 1,000
// is each aura's blocks read from far (its status item, wrapper, skeleton and animation
// state, two or three lines of each picture placed; about 20 lines an aura, 3,000
// auras), which a busy machine's shared cache makes worse. Moving the fields a step reads to the front of the wrapper, skeleton and
// animation state read no faster in turns (inside the noise), and was left out. Not
// met: 1.15x. BM_StatusGameFrame, load 8.1-8.4: at 50 mean 0.0144-0.0155 ->
// 0.0127-0.0132 ms (median 0.0083-0.0087 either); at 1,000 mean 0.22-0.36 -> 0.28-0.29
// ms, median 0.074-0.080 -> 0.078-0.087 (inside the noise).
// perCreatureFive_min_us / _median_us: a creature's frame over runs of five frames in a
// row, which hold every aura's step once whatever its phase. 1 Jan 2027, 08:50 UTC,
// taskset -c 14, load 1.4-1.5, five runs: at 50 min 0.074-0.077 us, median 0.093-0.095;
// at 200 0.080-0.085 / 0.104-0.106 (1.06-1.10x by the min); at 1,000 0.094-0.098 /
// 0.14-0.30 (1.26-1.29x by the min, 1.47-3.2x by the median; the mean 1.67-3.0x). The
// 1,000 run's min moves 4 % from run to run while its median doubles: what moves it is
// the cache the machine's other work shares, not the step. By callgrind's cache model
// (48 KiB L1, 1 MiB last level, as a core here has), at 1,000 about 19 lines a creature
// a frame miss the 1 MiB (at 50 almost none): an aura's step reads its item, effect,
// skeleton, animation state and two pictures (about 13 lines), and every frame reads
// the creature, its status list and items (about 7). Then the skeleton's pose, the
// animation state's tracks and the effect's step fields were laid at their fronts, no
// bone keeps its world, a picture's shown flag lies beside its place and the creature's
// step fields together: 24 % fewer misses an instruction (15 lines a creature a frame).
// In turns, 09:12 UTC, load 0.3-0.9, min_time 2, three runs each: at 1,000 the min
// 0.100-0.142 -> 0.093-0.137 us, at 50 0.075-0.083 -> 0.078-0.084: 1.34-1.71x -> 1.20-1.64x
// by the min; medians 0.16-0.45 either, the machine's other work moving them. The
// auras' lines at 1,000 alone (some 28 a creature, 1.8 MiB) are more than the core's
// cache holds, so each five frames reads them from afar whatever is laid out where.
// Not met: 1.15x.
// 2 Jan 2027, 01:57 UTC, taskset -c 9, load 6.4-6.6, the old build and the new in turn, once
// each creature's auras step on a frame of their own in the five: the mean a creature at 1,000
// 0.174 -> 0.171 us, at 50 0.104 -> 0.096; vs50 1.68 -> 1.78x, vs50five 1.58 -> 1.59x; the median
// frame at 1,000 39 -> 137 us (a fifth of the auras on every frame, where four in five had none),
// the five-frame median a creature 0.136 -> 0.142 us. The same work, spread.
// 200 and 1000 creatures, each wearing three statuses with skeletal auras and ticking
// timers: one frame of timers, transitions, sprites and creature steps.
// Expect StatusFrame/1000 under 1 ms on one core (RelWithDebInfo, taskset -c 11):
// 400-570 us on a quiet machine (best of nine; medians 570-770 us), 690-930 us
// while another engineer builds beside it, from 700-1060 us in the same runs
// before the heap took huge pages and an effect's skeleton, animation state and
// tracks came to share one block.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Memory.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Game/Creature.h"
#include "Script/Game/CreatureFrames.h"
#include "Script/Game/FakeWorld.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "FrameFigures.h"

namespace {

using nlohmann::ordered_json;

struct BenchCreature : Script::Game::Creature {
    explicit BenchCreature(Script::Game::Fields::World& world)
        : Creature(world, "Image/Enemy/mob/mob-shadow.png", "Image/Enemy/mob/sprite.png", "Bench.Status.sprite",
                   "Bench.Status.stats") {
        name = "mob";
        setType("enemy", "enemy");
        stats->reset(1);
    }
};

void StatusFrame(benchmark::State& state) {
    platform::files().setFolder(platform::Folder::Resources, platform::builtAssetsDir());
    platform::data().put("Bench.Status.sprite", ordered_json::parse(R"({"sheet": {"frames": []},
        "sequenceData": [{"name": "idle", "start": 1, "count": 4, "time": 400}],
        "hitBoundary": {"x": -20, "y": -60, "width": 40, "height": 67}})"));
    // Enough HP that nobody dies during the run.
    platform::data().put("Bench.Status.stats",
                         ordered_json::parse(R"({"extendedStats": {"fullhp": 1000000000, "atk": 100, "def": 40, "eva": 20}})"));
    platform::frameClock().setFps(60);
    platform::frameClock().setFrame(0);
    const int n = static_cast<int>(state.range(0));
    testworld::FakeWorld world;
    std::vector<std::unique_ptr<BenchCreature>> mobs;
    auto apply = [](BenchCreature& m) {
        m.setStatus("burned");
        m.setStatus("poisoned");
        m.setStatus("hastened", {{"duration", 1e12}});
    };
    for (int i = 0; i < n; ++i) {
        auto m = std::make_unique<BenchCreature>(world);
        m->show({i * 3.0, 100.0, "idle"});
        apply(*m);
        mobs.push_back(std::move(m));
    }
    using Script::Game::Creatures::Component::Status;
    const size_t burned = *Status::tableRow("burned"), poisoned = *Status::tableRow("poisoned");
    long frame = 0;
    platform::adviseHeap(); // as the game's frame loop does, once the crowd is built
    double timed = 0, cpuTimed = 0;
    bench::FrameFigures figures;
    bench::FrameFigures fiveFrames(5); // every aura steps once in any five frames in a row
    for (auto _ : state) {
        timespec cpu0{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
        const auto start = std::chrono::steady_clock::now();
        platform::frameClock().setFrame(++frame);
        const double now = platform::frameClock().nowMs();
        platform::timers().update(now);
        platform::transitions().update(now);
        platform::advanceSprites(now);
        // The walk the game's spawned creatures take (TestCreatures).
        Script::Game::staticEnterFrameAll(mobs, now);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        timespec cpu1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        cpuTimed += static_cast<double>(cpu1.tv_sec - cpu0.tv_sec) + 1e-9 * static_cast<double>(cpu1.tv_nsec - cpu0.tv_nsec);
        timed += seconds;
        figures.add(seconds);
        fiveFrames.add(seconds);
        state.SetIterationTime(seconds);
        // Keep three statuses on: renewing the ticking ones as they run out is the set-up's doing.
        for (auto& m : mobs)
            if (!m->status->isAt(burned) || !m->status->isAt(poisoned)) apply(*m);
    }
    figures.report(state);
    // A creature's frame, over runs of five frames.
    fiveFrames.report(state, "perCreatureFive_", 5.0 * n);
    if (state.iterations() > 0) {
        // A creature's cost at 50, which the larger crowds are read against.
        static double smallUs = 0, smallCpuUs = 0, smallFive = 0;
        const double us = timed * 1e6 / static_cast<double>(state.iterations()) / n;
        const double cpuUs = cpuTimed * 1e6 / static_cast<double>(state.iterations()) / n;
        const double five = fiveFrames.median() / n;
        state.counters["perCreature_us"] = us;
        state.counters["perCreatureCpu_us"] = cpuUs;
        if (n == 50) {
            smallUs = us;
            smallCpuUs = cpuUs;
            smallFive = five;
        } else if (smallUs > 0) {
            state.counters["vs50"] = us / smallUs;
            state.counters["vs50cpu"] = cpuUs / smallCpuUs;
            if (smallFive > 0) state.counters["vs50five"] = five / smallFive;
        }
    }
    state.counters["creatures"] = n;
    for (auto& m : mobs) m->remove();
    mobs.clear();
    platform::timers().cancelAll();
    platform::transitions().cancelAll();
}

} // namespace

BENCHMARK(StatusFrame)->Arg(50)->Arg(200)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
