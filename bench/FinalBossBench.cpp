// A stand-in world (FightWorld.h): no field read from a map, no depth sort, no
// Box2D bodies, no HUD, no drawing; it weighs the fight's own step.
// One frame of the final fight: the final boss in the throne room's arena with
// its afterimages and smoke, the clones of its splits (felled now and then, so
// their broods of snakes join in and the ultimate comes due), its sweeps as a
// snake and its hold on the hero, beside the hero and two allies. The frame:
// timers, transitions, the sprite clock with the kinds' hooks and their
// effects, and the enemy manager with the hit checker. The goal is under
// 0.5 ms on one core; a minute of the fight is timed, frame by frame.
// Figures (RelWithDebInfo, taskset -c 13, load about 16 from other builds):
// best of five 8.8 us a frame, about 14 enemies (the boss, its clones and
// their broods), four splits and one ultimate with its hold in the minute.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "FightWorld.h"
#include "FrameFigures.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"

namespace {

constexpr double kMapW = 3200, kMapH = 800;
constexpr int kFellClonesEvery = 480; // frames

void BM_FinalBossFight(benchmark::State& state) {
    bench::FightWorld fight(kMapW, kMapH, 2000, 500);
    auto& manager = fight.manager;
    // The allies keep close to the hero: the boss that strikes them is near enough to change into the snake.
    fight.left.setPosition(1960, 520);
    fight.right.setPosition(2040, 480);
    Script::Game::Creatures::Enemy* boss = manager->addEnemy("1", "final-boss", 2050, 500, 30, 30);
    boss->stats->extendedStats["fullhp"] = 1e9;
    boss->stats->variableStats["hp"] = 1e9;
    size_t enemies = 0, effects = 0;
    std::vector<Script::Game::Creatures::Enemy*> gone;
    auto step = [&] {
        fight.step();
        if (fight.frame % kFellClonesEvery == 0)
            for (auto* e : manager->enemies)
                if (e->name == "final-boss-clone" && !e->isDying()) e->getHit(1e9);
        // The fallen leave the field as the field's own bookkeeping takes them.
        gone.clear();
        for (auto* e : manager->enemies)
            if (e->group->willRemoved) gone.push_back(e);
        for (auto* e : gone) manager->removeEnemy(e->group.get());
    };
    for (int i = 0; i < 600; ++i) step();
    bench::FrameFigures figures;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        figures.add(seconds);
        state.SetIterationTime(seconds);
        enemies += manager->enemies.size();
        for (auto* e : manager->enemies) effects += e->effects.size();
    }
    figures.report(state);
    const auto tally = boss->states->probe(*boss)["tally"];
    state.counters["enemiesPerFrame"] = static_cast<double>(enemies) / static_cast<double>(state.iterations());
    state.counters["effectsPerFrame"] = static_cast<double>(effects) / static_cast<double>(state.iterations());
    state.counters["splits"] = tally["splits"].get<double>();
    state.counters["ultimates"] = tally["ultimates"].get<double>();
    state.counters["seized"] = tally["seized"].get<double>();
    state.counters["attacks"] = tally["attacks"].get<double>();
    state.counters["passes"] = tally["passes"].get<double>();
}

} // namespace

BENCHMARK(BM_FinalBossFight)->Iterations(3600)->UseManualTime()->Unit(benchmark::kMicrosecond);
