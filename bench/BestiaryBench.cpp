// A stand-in world (FightWorld.h): no field read from a map, no depth sort, no
// Box2D bodies, no HUD, no drawing; it weighs the fight's own step.
// One frame of the busiest fight the enemy kinds make: twenty enemies of the
// kinds with behaviours of their own (arrows and voodoo dolls in flight,
// summoned snakes, the djinn's elements, croaks, dust and falling pieces)
// beside the hero and two allies. The frame: timers, transitions, the sprite
// clock with the kinds' hooks and their effects, and the enemy manager with
// the hit checker. The goal is under 0.3 ms on one core.
// Figures (RelWithDebInfo, taskset -c 11, load about 20 from other builds):
// 12.9 us a frame with 23 enemies (three called by the shamans and the cavalry's
// rider), about 2 effects and 0.3 projectiles live per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "FightWorld.h"
#include "FrameFigures.h"

namespace {

constexpr double kMapW = 2000, kMapH = 1200;
const char* const kKinds[] = {"archer", "shaman", "evil-shaman", "flies", "queen-flies", "cavalry", "rider",
                              "mummy-axe", "toad", "djinn", "swarm", "legion", "pikeman", "ghost",
                              "king-scorpion", "old-snake", "gargoyle", "mummy-sword", "djinn", "archer"};

void BM_BestiaryFight(benchmark::State& state) {
    bench::FightWorld fight(kMapW, kMapH, kMapW / 2, kMapH / 2);
    auto& manager = fight.manager;
    // A ring around the three, each kind within its reach of them.
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        const double a = 2 * 3.14159265 * static_cast<double>(i) / std::size(kKinds);
        manager->addEnemy("1", kKinds[i], kMapW / 2 + 150 * std::cos(a), kMapH / 2 + 90 * std::sin(a), 5, 5);
    }
    size_t projectiles = 0, effects = 0;
    auto step = [&] { fight.step(); };
    // Into the thick of it: every kind has attacked and shown what it makes.
    for (int i = 0; i < 600; ++i) step();
    bench::FrameFigures figures;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        figures.add(seconds);
        state.SetIterationTime(seconds);
        for (auto* e : manager->enemies) {
            projectiles += e->projectiles.size();
            effects += e->effects.size();
        }
    }
    figures.report(state);
    state.counters["enemies"] = static_cast<double>(manager->enemies.size());
    state.counters["projectilesPerFrame"] = static_cast<double>(projectiles) / static_cast<double>(state.iterations());
    state.counters["effectsPerFrame"] = static_cast<double>(effects) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_BestiaryFight)->Iterations(1200)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
