// A stand-in world, not the game's frame: the fake world of the tests, no
// field read from a map, no sorted layer nor depth sort, no Box2D bodies (each
// enemy drifts on a DriftBody), no HUD, no drawing; the hero never strikes and
// the busy battle's statuses renew outside the timed part. Kept to weigh the
// crowd's own step; the frame the game pays is BM_BattleGameFrame and
// BM_StatusGameFrame (GameFrameBench.cpp), read beside the probe.
// One frame of a battle of n enemies against the player: the enemy manager's
// frame (default behaviour, steering with avoidance, the state machine), the
// sprite clock whose attack entries ask the hit checker, the hits with their
// numbers and sparks, and the timers and transitions they start.
// Reported for 50, 200, 800 and 1,000; BM_BattleGameFrame runs the rest of a game
// frame's cache traffic between two frames (see RestOfFrame.h).
// Figures (RelWithDebInfo, taskset -c 11, quiet machine, best of nine runs):
// perEnemy_us 0.49 / 0.60 / 0.60 us (800 vs 50: 1.2x; 200 enemies 120 us a
// frame), as a game frame 0.64 / 0.66 / 0.64 us (1.0-1.1x). The old code: 0.57
// / 0.62 / 0.78 us in the same runs; last session 1.10 / 1.21 / 1.31 us under
// load 20-40, from 1.43 / 1.78 / 2.30 us before the state machine walked
// per-state rows and the enemy frame stopped allocating its neighbour lists.
// BM_BusyBattleFrame (1,000 enemies, three statuses each, about 2,000 live
// pop-up numbers; 10,000 timers and 11,000 transitions), taskset -c 13 under a
// load of about 16 on 15 cores, five runs: 0.94 / 0.98 / 0.99 ms a frame (min /
// median / max), from 1.26-1.58 ms on the same machine the same morning before
// the timers read only those that may be due and a transition's step touched
// one or two cache lines. callgrind: 4.17 M instructions a frame (from 4.32 M):
// the gain is in cache misses more than in instructions. Its phases: the
// enemies' frame about 0.55 ms, timers (the statuses' ticks with their hits
// and pop-ups) 0.16-0.20 ms, transitions 0.17 ms, the sprite clock 0.07 ms.
// About 1,050 allocations a frame, nearly all the hits' pop-ups: their event
// payloads, their tweens' property maps and callbacks.
// 29 Dec 2026, evening: a hit's pop-up event is built in place, a number's fall
// keeps its callback off the heap, an ended number is found near the front of
// the live list, the crowd compares sections by name. taskset -c 14, seven runs
// each of this build and the one before, interleaved, under a load of 23 to 28
// on 15 cores: 1.016 / 1.104 / 1.125 ms a frame (min / median / max), from
// 1.120 / 1.264 / 1.381 ms; three runs under a load of 15: 0.958 / 0.969 /
// 0.969 ms. Against the 1 ms goal: met at load 15, over by 2 % (min) and 10 %
// (median) at load 23 and more. callgrind: 3.78 M instructions a frame (from
// 4.09 M): the enemies' frame 2.05 M, timers 0.67 M, transitions 0.70 M, the
// sprite clock 0.36 M; 440 allocations a frame (from 805), the rest still the
// pop-ups' event payloads and their transitions' callbacks.
// 29 Dec 2026, night: a display object's liveness and transform lead it, beside
// its shared block; a transition's target sits with its hot fields; the walk of
// the transitions fetches those a few turns ahead and their targets. taskset -c
// 12, five runs each of this build and the one before, interleaved, under a
// load of 17 on 15 cores: 0.881 / 0.882 / 0.927 ms a frame (min / median /
// max), from 0.922 / 0.928 / 0.955 ms; the transitions 0.11-0.12 ms from 0.15
// ms. Against the 1 ms goal: met, min and median, with 12 % to spare at load
// 17. callgrind: 3.84 M instructions a frame (from 3.78 M, the prefetches): the
// gain is the wait for memory, not instructions.
// 30 Dec 2026, morning: taskset -c 14, five runs each of this build and the
// one before, interleaved, under a load of 25 to 30 on 15 cores: 1.004 /
// 1.055 ms a frame (min / median), from 0.995 / 1.082 ms; 411 allocations a
// frame from 420 (transitions and timers cut from slabs). Against the 1 ms
// goal: not met at this load (the median 5 % over). callgrind (600 frames):
// the enemies' frame 43 % of the run's instructions (the state machine and
// chase 31 %, avoidance 13 %, the proximity queries 8 %), transitions 16 %,
// timers 14 % (the statuses' ticks, each hit's pop-up sent as an event with a
// JSON payload and read back by the pop-ups: 5 %), sprites 7 %; string
// compares of state names (isState, the state machine's rows) 4.7 %.
// 30 Dec 2026, 08:00: the enemies' walk prefetches, a few enemies ahead, their
// statuses, sprites, state tables and bodies, then their status items. taskset
// -c 13, fifteen runs each of this build and the one before, interleaved, under
// a load of 1 to 5 on 15 cores: 0.768 / 0.840 ms a frame (min / median), from
// 0.840 / 0.908 ms (-8.6 % / -7.5 %). Against the 1 ms goal: met with 16 % to
// spare at that load.
// 30 Dec 2026, evening: the frames measured come after ten seconds of the fight
// (the pop-up pool filled, the crowd set back where it stood); before, the first
// ten seconds were measured, pool growth and all. A hit's pop-up, spark and
// boundary check travel the event bus as typed records (JSON is built only for
// a listener that reads JSON), an enemy bar's fade keeps its timer's callback
// off the heap, the avoidance lists are shared by the crowd, the callbacks'
// names are spelled in a kept buffer and the expo easings use exp2, not pow.
// Allocations a frame: 437.7 -> 10.6 (what is left: the hero struck, his
// poisoning's status record and the sparks' names). taskset -c 13 under a load
// of 10 to 12 on 15 cores, sixteen runs: 0.922 / 0.98 ms a frame (min /
// median); the timers' phase 0.15 ms (0.21 ms in the first ten seconds before the
// change, this evening under a load of 18). callgrind
// over warm-up and measured frames: 3.84 M instructions a frame in the four
// phases, timers 0.54 M (from 0.72 M), the enemies' frame 2.25 M, still the
// most of it (the proximity queries, the state machine's string compares).
// 31 Dec 2026, night: the states and sequences a frame asks about are compared
// as ids, a state machine finds its row by number and keeps its functions in its
// own blocks (each one small enough to sit inside its std::function), a query
// passes by empty cells and an empty grid (the obstacles' here), a handle reaches
// its database without taking a count, the timers' walk reads their due times
// from a list of their own, an easing is found by hash, and an ended pop-up leaves
// the live list without moving the rest. Every figure's outcome (the label) is the
// one of the build before. taskset -c 13, eight runs each of this build and the
// one before, interleaved, under a load of 11 to 23 on 15 cores: 0.816 / 0.900 ms
// a frame (min / median), from 0.911 / 1.064 ms; ten runs each under a load of
// about 20, before the pop-up list's change: 0.795 / 0.852 ms from 0.926 / 0.992
// ms. callgrind over warm-up and measured frames: 3.48 M instructions a frame in
// the four phases (from 4.00 M), the enemies' frame 1.74 M (from 2.25 M).
// Allocations a frame: 10.9 (from 10.6: the live list's deque takes a block
// for each 64 numbers that pass through it). Against the 0.6 ms goal: not met.
// 31 Dec 2026, 03:00: a spark's sprite keeps one relay for the effect's life, its
// end-of-pass release is a flag and its delay's callback holds no more than the
// effect, and the spark table's names are read in place: 6.0 allocations a frame
// (from 10.9). What is left, by MIRAGE_BENCH_TRACE_FROM: the hero struck (his
// hit tint, the zoom's event, his poisoning's record: about 1.7 a frame), the
// sparks' names in the shown list (0.5), the pop-up list's deque (0.3), the
// crowd's grid bins growing (0.35) and long sequence names in sprite events
// (0.2). callgrind: 3.48 M instructions a frame, as before (an allocation is a
// few hundred). The outcome is the one of the build before. Per creature, as a
// game frame (BM_BattleGameFrame, callgrind): 2,090 instructions an enemy at 50,
// 1,950 at 1,000: the work stays flat, what grows is the wait for memory.
// 31 Dec 2026, 06:00: the timers' walk reads only the due times up to the share
// whose owners it asks, and closes the list up from the first timer that ended;
// a pop-up sets a digit's sequence only where the digit shows another, and an
// easing is found by a short hash of its name. callgrind over warm-up and
// measured frames: 3.25 M instructions a frame in the four phases (from 3.48 M),
// the timers' phase 0.41 M (from 0.63 M; their own walk 73,000 from 207,000),
// a pop-up's show 5,300 instructions (from 8,270). taskset -c 9, twelve runs each
// of this build and the one before, interleaved, under a load of 4 to 9 on 15
// cores: 0.793 / 1.007 ms a frame (min / median), from 0.870 / 1.026 ms; the
// timers' phase 0.135 / 0.156 ms from 0.166 / 0.189 ms. The outcome is the one of
// the build before. A third line fetched ahead of each transition (a rise's
// third track) was tried: 31 of 58 interleaved pairs faster, not kept.
// 31 Dec 2026, 09:00, the neighbour query (about 630 a frame, 2.9 cells, 11
// entries read, 2.1 found; more than half the cells hold over two entries as
// the crowd closes in): tried and not kept, since none paid. Entries of 16
// bytes (whole pixels, the client by number) with four in the cell, and the
// query's cells and crowded cells' entries fetched ahead by the enemies' walk
// (one to four enemies ahead): taskset -c 5, 20 interleaved pairs under a load
// of 8 to 9, 0.690 / 0.770 ms (min / median) against 0.700 / 0.748 ms, 10 of
// 20 pairs faster; the query keeps its share of the samples (7.4 % from 8 %).
// It waits on its own instructions (about 370 a query: the four cell bounds'
// divisions, the distance test of each entry), not on memory.
// 31 Dec 2026, 09:30: the enemies of one behaviour share one copy of their state
// machine's rows, frames and conditions (each machine keeps its state, request and
// tables' handle in one line, and calls the row's functions without a virtual hop),
// and what a frame reads of an enemy lies together. taskset -c 3, interleaved with
// the build before (74a6d24c) under a load of 6 to 16 on 15 cores: 0.637 / 0.742 ms
// a frame (min / median, 15 runs each), from 0.754 / 0.814 ms; the enemies' phase
// 0.34 / 0.36 ms from 0.41 / 0.43 ms. callgrind: 3.15 M instructions a frame (from
// 3.20 M), the state machines' step 0.95 M from 1.08 M: the gain is in waiting for
// memory. The outcome is the one of the build before. Against the 0.6 ms goal: not met.
// 31 Dec 2026, 09:40: a pop-up's rise and drift, and later its fall and drift,
// each move in one transition that eases each property by its own easing (two
// of its five transitions gone); a transition keeps its easings as bytes and
// eases the linear ones without a call; the sprite clock reads of each sprite
// its head and its clock fields only, holds it only while its listeners may run
// and moves its entry without touching its counts; a sheet names its sequences
// when it is made. callgrind over warm-up and measured frames: transitions 0.54
// M instructions a frame (from 0.63 M), the sprite clock 0.23 M (from 0.32 M),
// timers 0.41 M. taskset -c 7, ten runs each of this build and main's (with the
// enemies' shared tables), interleaved, under a load of 8 on 15 cores: 0.706 /
// 0.755 ms a frame (min / median), from 0.783 / 0.890 ms; transitions 0.104 /
// 0.117 ms from 0.138 / 0.161 ms, the sprite clock 0.060 / 0.065 ms from 0.067
// / 0.076 ms. The outcome is the one of the build before.
// 31 Dec 2026, 11:50: a status container keeps a bit for each worn status, so
// its group questions (cantBeAttacked, isParalyzed ...) read one word; the
// default behaviour's frames and conditions are plain functions, which the
// state machine calls without the std::function's hop. callgrind over warm-up
// and measured frames: 32,000 instructions a frame fewer (3,999.8 M -> 3,960.9 M
// in the run), the state machines' step 1.03 M -> 1.00 M, an enemy's look for a
// target (available) 0.10 M -> 0.07 M. taskset -c 3, ten runs each of this build
// and main's, interleaved, under a load of 6 to 9: 0.697 / 0.750 ms a frame (min
// / median) against 0.669 / 0.724 ms: the gain is under the noise. The outcome
// is the one of the build before.
// 31 Dec 2026, 12:00: those questions are answered inline (the groups' rows as
// bits, filled by the first container), a status item's frame is called
// without a virtual hop, and the enemies' walk reads each enemy's place (its
// group's x and y, which the behaviour's first look reads) four enemies ahead.
// callgrind: 3,941.6 M in the run (16,000 a frame fewer again; 48,000 a frame
// fewer than at 11:10). taskset -c 3, ten runs each against main at 11:10,
// interleaved, under a load of 5 to 7: 0.637 / 0.770 ms a frame (min / median)
// against 0.693 / 0.782 ms, the enemies' phase 0.346 / 0.396 ms against 0.375 /
// 0.411 ms; 6 of the 10 pairs faster. The outcome is the one of the build before.
// 31 Dec 2026, 12:15: an enemy's avoidance asks once which neighbour it spares
// and calls its steps without a hop, the neighbour query keeps its centre and the
// grid's fields in locals (each find's store made them be read again), and the
// crowd's avoidance lists need no guard. callgrind over warm-up and measured
// frames: the enemies' avoidance 0.434 M instructions a frame from 0.460 M
// (avoidNeighbors 0.099 M from 0.113 M, the query 0.244 M from 0.250 M); 3.275 M
// a frame in all with the status flags' change, from 3.334 M. taskset -c 5, twelve
// runs each of this build and 0708c1d8, interleaved, under a load of 11: 0.720 /
// 0.879 ms a frame (min / median) against 0.714 / 0.842 ms: under the noise. The
// outcome is the one of the build before. Tried and not kept: one walk for both
// (the close neighbour and the threats: fewer instructions, but a third more of
// the approach times' divisions and square roots, weighed for neighbours before
// the close one); a query asking for each of its cells' first and last entries
// before reading any (8 interleaved pairs, 0.766 / 0.854 ms against 0.773 / 0.855
// ms); a step within the pixel it stood on keeping its entry without the floor (as
// many instructions: the test costs what the floor saved). perf: 40 % of the
// query's samples wait on the first read of a cell and of its entries.
// 31 Dec 2026, 12:15: a creature's auras step inline in its status frame and
// ask the world once a frame whether an event scene plays (each asked it
// before). callgrind: 3,898.7 M in the run; the enemy manager's frame 1.553 M
// instructions a frame from 1.638 M at 11:10 (the statuses' frame 0.125 M from
// 0.162 M, the state machines' step 0.984 M from 1.034 M). taskset -c 3, ten
// runs each against main at 11:10, interleaved, under a load of 12 to 17:
// 0.682 / 0.747 ms a frame (min / median) against 0.726 / 0.772 ms, the enemies'
// phase 0.353 / 0.392 ms against 0.391 / 0.416 ms (9 of the 10 pairs faster).
// The outcome is the one of the build before.
// 31 Dec 2026, 12:05: the timers' walk lists first the entries it reads (the due
// ones and the share whose owners it asks), then asks for each timer and its
// owner's count sixteen entries ahead, and closes the list up run by run; a hit's
// pop-up finds its pool by its kind's place, asks for the lines of its digits
// before it writes them and for those of the next of its kind after, knows the
// sequence each digit shows, and a plain number's end leaves its unfiltered
// digits alone; an enemy bar reads its level glyphs only when the level differs
// from the one it shows. callgrind over warm-up and measured frames: timers 0.37 M
// instructions a frame (from 0.41 M), a pop-up's dispatch and show 5,930 (from
// 6,460); the run 3,953 M from 4,000 M. taskset -c 7, twelve runs each of this
// build and 0708c1d8, interleaved, under a load of 5 to 8: 0.609 / 0.659 ms a
// frame (min / median) from 0.646 / 0.693 ms; timers 0.111 / 0.122 ms from 0.130
// / 0.139 ms, transitions 0.086 / 0.093 ms from 0.095 / 0.104 ms. Where it waited
// was memory (the timers' and owners' lines, cold pooled digits), not
// instructions. The outcome is the one of the build before. Not kept: skipping
// the bar's fade-in when it stands whole (the burn ticks come once it has begun
// to fade: it rarely applies); the event bus's name lookup is 0.1 % of the cycles.
// 31 Dec 2026, 12:00: a transition's frame steps inline in the walk, writing its
// properties without a call (its start and the end of a pass are called out of
// it), the sprite clock steps each sprite's clock inline, and a creature's
// sprite event reads the event's sequence in place. callgrind over warm-up and
// measured frames: transitions 0.48 M instructions a frame (from 0.54 M), the
// sprite clock 0.21 M (from 0.23 M), 74,000 a frame fewer in all. taskset -c 9,
// twelve runs each of this build and main's, interleaved, under a load of 4 to
// 8: transitions 0.086 / 0.095 ms (min / median) from 0.097 / 0.102 ms, the
// sprite clock 0.050 / 0.057 ms from 0.058 / 0.061 ms; the frame 0.628 / 0.664
// ms from 0.650 / 0.668 ms. The outcome is the one of the build before. Not
// done: writing a property only where its value changed (nothing observes a
// write, but the compare costs what the store does).
// 31 Dec 2026, 15:05: an agent's handle keeps the bounds of the cell its bin
// covers, so a step within it needs no cell reckoning (binFor's divisions); a
// neighbour query hands its finds straight to the caller's list; an enemy asks
// for obstacles only when the map holds any; the timers' walk keeps its scratch
// lists in the timers. callgrind: 3,622.0 M in the run from 3,722.5 M, 84,000
// instructions a frame fewer (placing the agents 99,700 a frame from 127,500,
// the neighbour queries 249,600 from 288,600, the enemies' avoidance 378,900
// from 434,200). taskset -c 3, twelve rounds of three runs each of this build
// and main's (2fa550e9), interleaved, under a load of 4 to 6: 0.602 / 0.654 ms
// a frame (min / median) against 0.583 / 0.674 ms, the enemies' phase 0.318 /
// 0.342 ms against 0.321 / 0.360 ms; 9 of the 12 rounds faster. The outcome
// is the one of the build before.
// 31 Dec 2026, 15:25: a step within its cell places the agent without saving
// registers or making a call (crossing into another bin is reckoned out of
// line). callgrind: 3,601.9 M in the run from 3,622.0 M (16,800 instructions a
// frame fewer). taskset -c 3, interleaved with the build before under a load of
// 6 to 13: 0.549 / 0.613 ms a frame (min / median, 16 rounds of three) against
// 0.558 / 0.612 ms, and 0.585 / 0.665 ms against 0.546 / 0.662 ms; 8 of 16
// rounds faster; BM_CreatureGameFrame 1000 faster in 9 of 20 pairs: the gain is
// under the noise. The outcome is the one of the build before.
// 31 Dec 2026, 15:40: a neighbour query reads the grid's measures once for its
// four cell bounds (each bound read them again and converted the cell counts).
// callgrind: 3,591.6 M in the run from 3,601.9 M (8,600 instructions a frame
// fewer, 14 a query). taskset -c 3, 16 rounds of three interleaved with the
// build before under a load of 10 to 13: 0.558 / 0.618 ms a frame (min / median)
// against 0.544 / 0.631 ms, 10 of 16 rounds faster; BM_CreatureGameFrame 1000
// faster in 6 of 16 pairs: under the noise. The outcome is the one of the build
// before. Not worth trying: a floor of its own for a step (gcc already floors
// inline, with no call, in about as many instructions).
// 31 Dec 2026, 15:50: a creature's sprite report asks its sheet's attack,
// lunge and throw entries by the sequence's id (a short list of the sequences
// that have any, copied from the tables when the sheet is read; most reports
// find none), and the phase as a view; an enemy's look for a target reads the
// allies in place (no list made per look; the field's list is filled, not
// made). callgrind, on the 15:05 build (before 15:25): 3,560.7 M in the run
// from 3,622.0 M, 51,000 instructions a frame fewer; the sprite clock 205.7 M
// from 244.0 M (an enemy's report 300 instructions from 530), the look for a
// target 88.7 M from 108.5 M. taskset -c 7, eight rounds of main's (2fa550e9) and this
// build, each order in turn, under a load of 9 to 11: 0.581 / 0.649 ms a frame
// (min / median) against 0.606 / 0.671 ms; the sprite clock 0.054 / 0.064 ms
// against 0.056 / 0.064 ms. The outcome is the one of the build before. Tried
// and not kept: whether a creature is dead answered inline (fewer instructions,
// but each caller then asked the creature's state through its virtual table,
// where out of line the compiler had guessed the common one: the enemies'
// phase 6 % slower, 0.361 ms median against 0.340 ms in 16 runs each).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Memory.h"
#include "platform/Random.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Boid/LQProximityDatabase.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/HitChecker.h"
#include "Script/Game/Fields/PopUpInfo.h"
#include "Script/Game/Fields/SparkManager.h"
#include "Script/Game/FakeWorld.h"
#include "Script/Game/DriftBody.h"
#include "Script/Scene.h"
#include "FrameFigures.h"
#include "HeapCount.h"
#include "RestOfFrame.h"

using namespace Script::Game;

namespace {

using testworld::DriftBody;

// The fight's outcome as one number: where every enemy stands, its HP, its
// behaviour and sequence, and the random stream's next draw. A speed-up must
// leave it as it was.
struct Outcome {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void add(double v) { add(&v, sizeof v); }
    void add(const std::string& s) { add(s.data(), s.size() + 1); }
};

struct Hero : Creature {
    explicit Hero(Fields::World& world)
        : Creature(world, "", "", "Image.Enemy.soldier.sprite", "Image.Enemy.soldier.stats") {
        name = "player";
        setType("player");
        stats->reset(30);
    }
};

constexpr double kMapW = 3713, kMapH = 1725; // the Tutorial map
constexpr int kWarmUpFrames = 600;

// A battle of n enemies; busy: each wears three statuses (two ticking) for the whole run.
void battleFrame(benchmark::State& state, bool asGameFrame, bool busy = false) {
    const int n = static_cast<int>(state.range(0));
    std::optional<bench::RestOfFrame> rest;
    if (asGameFrame) rest.emplace();
    platform::rng().seed(7);
    platform::frameClock().setFps(60);
    platform::frameClock().setFrame(0);
    platform::timers().cancelAll();
    platform::transitions().cancelAll();
    auto db = Script::Boid::LQProximityDatabase::create(kMapW, kMapH, static_cast<int>(kMapW * 0.01),
                                                        static_cast<int>(kMapH * 0.01));
    db->setSection("1"); // as the field does when it enters a section
    Script::Boid::Boid::database() = db;
    testworld::FakeWorld world;
    auto manager = std::make_unique<Fields::EnemyManager>(world);
    auto hits = std::make_unique<Fields::HitChecker>(world, *manager);
    auto popUps = std::make_unique<Fields::PopUpInfo>(world);
    auto sparks = std::make_unique<Fields::SparkManager>(world);
    Hero hero(world);
    hero.show({kMapW / 2, kMapH / 2});
    world.thePlayer = &hero;
    std::vector<std::shared_ptr<DriftBody>> bodies;
    // Spread around the hero at one density for every n, so a frame's cost per
    // enemy is comparable; at 200 they fill about the hero's sight.
    const double spread = std::sqrt(n / 200.0);
    for (int i = 0; i < n; ++i) {
        const double x = kMapW / 2 + (platform::rng().random() - 0.5) * 1400 * spread;
        const double y = kMapH / 2 + (platform::rng().random() - 0.5) * 800 * spread;
        auto* e = manager->addEnemy("1", i % 2 ? "bandit" : "scorpion", x, y, 5, 5);
        auto b = std::make_shared<DriftBody>();
        e->group->physicsBody = b;
        bodies.push_back(b);
    }
    using Creatures::Component::Status;
    const size_t burned = *Status::tableRow("burned"), poisoned = *Status::tableRow("poisoned");
    auto wear = [](Creature& c) {
        c.setStatus("burned", {{"silence", true}});
        c.setStatus("poisoned", {{"silence", true}});
        c.setStatus("hastened", {{"silence", true}, {"duration", 1e12}});
    };
    if (busy)
        for (auto* e : manager->enemies) {
            // Enough HP that the ticks fell nobody during the run.
            e->stats->extendedStats[Creatures::Component::StatId::FullHP] = 1e9;
            e->stats->variableStats[Creatures::Component::StatId::HP] = 1e9;
            wear(*e);
        }
    int64_t frame = 0;
    const double dt = 1.0 / 60;
    long hitsTaken = 0;
    std::uint64_t allocations = 0;
    std::chrono::steady_clock::duration phases[4]{}; // timers, transitions, sprites, enemies
    // One frame of the fight. The time it returns holds, as it always did, the
    // hero kept standing and the bodies' drift; renewing the statuses is left out.
    auto step = [&]() {
        const auto start = std::chrono::steady_clock::now();
        platform::frameClock().setFrame(++frame);
        const double now = platform::frameClock().nowMs();
        const double hp = hero.stats->getHP();
        const auto allocationsBefore = bench::heapCount().allocations;
        platform::timers().update(now);
        const auto afterTimers = std::chrono::steady_clock::now();
        platform::transitions().update(now);
        const auto afterTransitions = std::chrono::steady_clock::now();
        platform::advanceSprites(now);
        const auto afterSprites = std::chrono::steady_clock::now();
        platform::FrameEvent ev{now, frame, 1000.0 / 60};
        manager->enterFrame(ev);
        const auto afterEnemies = std::chrono::steady_clock::now();
        allocations += bench::heapCount().allocations - allocationsBefore;
        phases[0] += afterTimers - start;
        phases[1] += afterTransitions - afterTimers;
        phases[2] += afterSprites - afterTransitions;
        phases[3] += afterEnemies - afterSprites;
        if (hero.stats->getHP() < hp) ++hitsTaken;
        hero.stats->variableStats["hp"] = hero.stats->getFullHP(); // the hero stands for the whole run
        for (size_t i = 0; i < manager->enemies.size(); ++i) {
            auto* e = manager->enemies[i];
            e->group->x += bodies[i]->v.x * dt;
            e->group->y += bodies[i]->v.y * dt;
        }
        // Renewing a status that ran out is the set-up's doing, not the frame's.
        const auto end = std::chrono::steady_clock::now();
        if (busy)
            for (auto* e : manager->enemies)
                if (!e->status->isAt(burned) || !e->status->isAt(poisoned)) wear(*e);
        return end - start;
    };
    platform::adviseHeap(); // as the game's frame loop does, once the crowd is built
    // The first seconds of a fight fill the pools (pop-up numbers, the crowd's
    // lists) that a fight in progress draws on: the frames measured come after,
    // with the crowd set back where it stood, since by then it has closed in on
    // the hero and each enemy would have more neighbours than the figures had.
    std::vector<std::pair<double, double>> stood;
    for (auto* e : manager->enemies) stood.emplace_back(e->group->x, e->group->y);
    for (int i = 0; i < kWarmUpFrames; ++i) step();
    for (size_t i = 0; i < manager->enemies.size() && i < stood.size(); ++i) {
        manager->enemies[i]->group->x = stood[i].first;
        manager->enemies[i]->group->y = stood[i].second;
    }
    const int64_t measuredFrom = frame;
    allocations = 0;
    hitsTaken = 0;
    for (auto& p : phases) p = {};
    bench::startHeapCount();
    bench::FrameFigures figures;
    for (auto _ : state) {
        if (rest) rest->run();
        const double seconds = std::chrono::duration<double>(step()).count();
        figures.add(seconds);
        state.SetIterationTime(seconds);
    }
    figures.report(state);
    bench::stopHeapCount();
    const double measured = static_cast<double>(frame - measuredFrom);
    const char* phaseNames[] = {"timers_us", "transitions_us", "sprites_us", "enemies_us"};
    for (int i = 0; i < 4; ++i)
        state.counters[phaseNames[i]] = std::chrono::duration<double, std::micro>(phases[i]).count() / measured;
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / measured;
    state.counters["framesWithHits"] = static_cast<double>(hitsTaken) / measured;
    state.counters["popUps"] = static_cast<double>(popUps->infos.size());
    Outcome outcome;
    for (auto* e : manager->enemies) {
        outcome.add(e->group->x);
        outcome.add(e->group->y);
        outcome.add(e->stats->getHP());
        outcome.add(e->fsm ? e->fsm->current() : std::string());
        outcome.add(e->getState());
    }
    outcome.add(hero.stats->getHP());
    outcome.add(static_cast<double>(popUps->infos.size()));
    outcome.add(platform::rng().random());
    char label[64];
    std::snprintf(label, sizeof label, "%d enemies, outcome %016" PRIx64, n, outcome.h);
    state.SetLabel(label);
    state.counters["perEnemy_us"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    world.thePlayer = nullptr;
    sparks.reset();
    popUps.reset();
    hits.reset();
    manager.reset();
    hero.remove();
    platform::timers().cancelAll();
    platform::transitions().cancelAll();
    Script::Boid::Boid::database().reset();
    Script::scene.clear();
}

void BM_BattleFrame(benchmark::State& state) { battleFrame(state, false); }
void BM_BusyBattleFrame(benchmark::State& state) { battleFrame(state, false, true); }
void BM_BattleStandInFrame(benchmark::State& state) { battleFrame(state, true); }

} // namespace

// The same 600 frames (ten seconds of fighting) for every n, so the three figures compare one phase of the battle.
BENCHMARK(BM_BattleFrame)->Arg(50)->Arg(200)->Arg(800)->Arg(1000)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleStandInFrame)->Arg(50)->Arg(200)->Arg(800)->Arg(1000)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
// The busy battle: 1,000 enemies steering, three statuses each, the hits and the pop-up numbers they make.
BENCHMARK(BM_BusyBattleFrame)->Arg(1000)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
