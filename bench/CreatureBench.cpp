// A stand-in world, not the game's frame: the fake world of the tests, no
// field read from a map, no sorted layer nor depth sort, no Box2D bodies
// (DriftBody), no HUD, no drawing. It weighs the creature step alone (the
// 1.15x goal from 50 to 1,000 is read here); the game's frame is in
// GameFrameBench.cpp.
// One frame of n enemies on one map: the walk behaviour's neighbour query
// and avoidance or seek, the steering step, the grid update, the sprite
// clock and a hit roll through the stats. Reported for 50 to 1000 creatures
// in one run; `perCreature_us` should stay flat as the count grows.
// BM_CreatureFrame keeps one density for every n (the map grows with the
// count, 400 creatures fill the Tutorial map), so each creature has as many
// neighbours at 50 as at 1000 and only the per-creature cost is compared.
// BM_CreatureFrameTutorialMap crowds all n onto the Tutorial map itself,
// where each creature also meets more neighbours as n grows.
// BM_CreatureGameFrame is BM_CreatureFrame as a game frame pays it: the rest
// of the frame (drawing, physics, the HUD) runs between two steps and leaves
// the caches holding its own data, so even 50 creatures start cold.
// Figures (RelWithDebInfo, taskset -c 11, quiet machine, best of nine runs;
// medians a tenth to a third higher): perCreature_us at 50 / 200 / 400 / 800 /
// 1000 is 0.29 / 0.34 / 0.35 / 0.38 / 0.40-0.45 us (1000 vs 50: 1.4-1.6x),
// and as a game frame 0.36 / 0.43 / 0.42 / 0.41 / 0.41-0.44 us (1.13-1.19x).
// The old code measured 0.29 / 1000: 0.50 us in the same runs; the heap on huge
// pages did most of that (a crowd's blocks lie on thousands of small pages).
// What is left warm is a crowd outgrowing the core's own cache: each creature's
// first touches of its agent, group, body, sprite, status and stats (about 30
// lines a creature-frame miss a 512 KB core cache at 1000, per cachegrind).
// Prefetching the next creatures' blocks, or the whole heap span between two
// creatures, gained nothing: only fewer lines a creature would, which means
// its frame state in dense arrays rather than in its objects.
// 31 Dec 2026, as a game frame, per cachegrind (512 KB core cache) per
// creature-frame at 50 / 1000: instructions 1664 / 1675, L1 misses 30.7 /
// 37.0, core-cache misses 28.8 / 31.5. Near 1.16 / 1.32 counts the creature
// itself: 0.16 / 0.32 others, about 16 instructions and 0.3 misses of the
// growth. What grows is what two turns of a frame share, cold again at 1000:
// the grid's cells (163 KB at 1000, 8 KB at 50: +4.2 L1 and +0.8 core-cache
// misses a query), a creature's lines that its sprite's event read in the
// sprite pass, and each creature's own neighbour list (the game's walk keeps
// one for the crowd; so does this bench now). The agent on a line of its own
// with what avoidance reads of a neighbour in its first, and the creature's
// frame fields beside it: 28.4 / 29.7 core-cache and 30.7 / 34.9 L1 misses.
// The grid's cells on one line each (64 B: two entries held, more spilled;
// 100 KB at 1000): a query's L1 / core-cache misses at 50 and 1000 went from
// 3.7 / 3.0 and 7.7 / 3.6 to 2.4 / 2.1 and 5.4 / 2.3. As a game frame (taskset
// -c 5, 15 runs, interleaved with the old build twice), min / median: 50 13.0 /
// 13.1 us (13.2 / 13.4 before), 1000 276-277 / 308-312 us (285-289 / 315-322):
// 1000 vs 50 min 1.06-1.07 (1.08-1.10), median 1.18-1.19 (1.17-1.21). The
// median is set by the later runs: the same seeded crowd, built again on a
// heap the runs before it left, measures 276-289 us first and 300-330 after.
// Why: each repetition builds its crowd on a heap the last one left full of
// freed holes, and each block of a creature took the best-fitting hole of its
// size. One process a repetition ran 282-286 us every time; in one process the
// first repetition ran 285 and the next ones 300-324, as a creature's agent,
// group, body and sprite drifted from 18 KB apart (median) to 7 MB apart. All
// of it lay on huge pages throughout, and a fresh heap for every block held
// every repetition at 267-271 us. Now the agent, its group, body and sprite are
// cut from one nest (platform/Memory.h); before the grid's one-line cells, 1000
// ran 277-284 us (min / median, 15 repetitions, core 7) and 50 12.2 / 12.3-12.6
// us (13.1 / 13.2 before): a creature cost 1.14 / 1.13-1.15 times as much at
// 1000 (1.09-1.10 / 1.19-1.22 before). Cachegrind sees no change: it models no
// prefetcher, and its one repetition always builds on a fresh heap.
// 31 Dec 2026, 19:07, both together, 12 runs each on cores 3 and 9, interleaved
// with the build before them: 50 13.05-13.11 / 13.25-13.31 us, 1000 283-286 /
// 295-300 us; 1000 vs 50 min 1.09, median 1.11-1.13 (before: 1.18-1.21 /
// 1.21-1.23). `vs50` reports that figure for each crowd.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Memory.h"
#include "platform/Random.h"
#include "Script/Boid/LQProximityDatabase.h"
#include "Script/Game/Creature.h"
#include "Script/Game/FakeWorld.h"
#include "Script/Game/DriftBody.h"
#include "FrameFigures.h"
#include "RestOfFrame.h"

using namespace Script::Game;

namespace {
using testworld::DriftBody;

struct Walker : Creature {
    explicit Walker(Fields::World& world)
        : Creature(world, "", "Image/Enemy/scorpion/sprite.png", "Image.Enemy.scorpion.sprite",
                   "Image.Enemy.scorpion.stats") {
        name = "scorpion";
        setType("enemy");
        section = "1";
        stats->reset(5);
        initializeBoidVariables();
        body_ = std::make_shared<DriftBody>();
        group->physicsBody = body_;
    }
    std::shared_ptr<DriftBody> body_;
    size_t nearCount = 0; // neighbours found in the last frame
};

constexpr double kTutorialW = 3713, kTutorialH = 1725; // the Tutorial map
constexpr int kTutorialCrowd = 400;                     // creatures on it at the one density

enum class Crowd { OneDensity, TutorialMap, GameFrame };

// The scaling figure as a game frame pays it: each larger crowd's cost a creature
// against the median of this run's 50-creature repetitions (one counter to read,
// `vs50`, at most 1.15 where the cost stays flat).
std::vector<double>& smallCrowdCosts() {
    static std::vector<double> costs; // us a creature, one a repetition
    return costs;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void creatureFrame(benchmark::State& state, Crowd crowd) {
    const int n = static_cast<int>(state.range(0));
    const bool oneDensity = crowd != Crowd::TutorialMap;
    std::optional<bench::RestOfFrame> rest;
    if (crowd == Crowd::GameFrame) rest.emplace();
    const double grow = oneDensity ? std::sqrt(static_cast<double>(n) / kTutorialCrowd) : 1.0;
    const double mapW = kTutorialW * grow, mapH = kTutorialH * grow;
    platform::rng().seed(7);
    platform::frameClock().setFps(30);
    platform::frameClock().setFrame(0);
    auto db = Script::Boid::LQProximityDatabase::create(mapW, mapH, static_cast<int>(mapW * 0.01),
                                                        static_cast<int>(mapH * 0.01));
    db->setSection("1");
    Script::Boid::Boid::database() = db;
    testworld::FakeWorld world;
    std::vector<std::unique_ptr<Walker>> all;
    for (int i = 0; i < n; ++i) {
        auto w = std::make_unique<Walker>(world);
        w->show({platform::rng().random() * mapW, platform::rng().random() * mapH, "walk"});
        w->setTarget(platform::rng().random() * mapW, platform::rng().random() * mapH);
        all.push_back(std::move(w));
    }
    // One list for the whole crowd, as the enemies' walk keeps: a list of each
    // creature's own would charge it a line of its own that the game never reads.
    std::vector<Script::Boid::Boid*> near;
    int64_t frame = 0;
    double timedSeconds = 0;
    const double dt = 1.0 / 30;
    platform::adviseHeap(); // as the game's frame loop does, once the crowd is built
    bench::FrameFigures figures;
    for (auto _ : state) {
        if (rest) rest->run();
        const auto start = std::chrono::steady_clock::now();
        platform::frameClock().setFrame(++frame);
        const double now = platform::frameClock().nowMs();
        platform::advanceSprites(now);
        for (auto& w : all) {
            if (w->isOnTarget()) w->setTarget(platform::rng().random() * mapW, platform::rng().random() * mapH);
            near.clear();
            w->token->findNeighbors(w->position, w->radius * 3, near);
            w->nearCount = near.size();
            auto avoid = w->avoidNeighbors(near);
            w->force.add(avoid.magnitudeSquared() > 0 ? avoid : w->moveToTargetWithoutParameter());
            w->enterFrame(now);
            w->group->x += w->body_->v.x * dt;
            w->group->y += w->body_->v.y * dt;
            benchmark::DoNotOptimize(w->stats->isEvade(100) || w->stats->damageBy(w->stats->get(Script::Game::Creatures::Component::StatId::Atk), false, 0) > 0);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        timedSeconds += seconds;
        figures.add(seconds);
        state.SetIterationTime(seconds);
    }
    figures.report(state);
    if (crowd == Crowd::GameFrame && state.iterations() > 0) {
        const double perCreatureUs = timedSeconds * 1e6 / static_cast<double>(state.iterations()) / n;
        if (n == 50) smallCrowdCosts().push_back(perCreatureUs);
        else if (!smallCrowdCosts().empty()) state.counters["vs50"] = perCreatureUs / median(smallCrowdCosts());
    }
    size_t maxBin = 0, nearSum = 0;
    for (auto& b : db->lq->bins) maxBin = std::max(maxBin, b.size());
    for (auto& w : all) nearSum += w->nearCount;
    state.counters["maxBin"] = static_cast<double>(maxBin);
    state.counters["near"] = static_cast<double>(nearSum) / n;
    state.SetLabel(std::to_string(n) + " creatures");
    state.counters["perCreature_us"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    for (auto& w : all) w->remove();
    Script::Boid::Boid::database().reset();
    platform::frameClock().setFps(60);
}

void BM_CreatureFrame(benchmark::State& state) { creatureFrame(state, Crowd::OneDensity); }
void BM_CreatureFrameTutorialMap(benchmark::State& state) { creatureFrame(state, Crowd::TutorialMap); }
void BM_CreatureStandInFrame(benchmark::State& state) { creatureFrame(state, Crowd::GameFrame); }
} // namespace

BENCHMARK(BM_CreatureFrame)->Arg(50)->Arg(200)->Arg(400)->Arg(800)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreatureFrameTutorialMap)->Arg(50)->Arg(200)->Arg(400)->Arg(800)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
// The sweep between frames costs far more than a small crowd's frame: a fixed count keeps the run short.
BENCHMARK(BM_CreatureStandInFrame)->Arg(50)->Arg(200)->Arg(400)->Arg(800)->Arg(1000)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMicrosecond);
