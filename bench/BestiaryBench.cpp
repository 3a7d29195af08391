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
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Random.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Boid/LQProximityDatabase.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/HitChecker.h"
#include "Script/Game/Fields/PopUpInfo.h"
#include "Script/Game/Fields/SparkManager.h"
#include "Script/Game/FakeWorld.h"
#include "Script/Scene.h"

using namespace Script::Game;

namespace {

struct Fighter : Creature {
    Fighter(Fields::World& world, const std::string& type)
        : Creature(world, "", "", "Image.Enemy.soldier.sprite", "Image.Enemy.soldier.stats") {
        name = type;
        setType(type);
        stats->reset(30);
    }
};

constexpr double kMapW = 2000, kMapH = 1200;
const char* const kKinds[] = {"archer", "shaman", "evil-shaman", "flies", "queen-flies", "cavalry", "rider",
                              "mummy-axe", "toad", "djinn", "swarm", "legion", "pikeman", "ghost",
                              "king-scorpion", "old-snake", "gargoyle", "mummy-sword", "djinn", "archer"};

void BM_BestiaryFight(benchmark::State& state) {
    platform::rng().seed(7);
    platform::frameClock().setFps(60);
    platform::frameClock().setFrame(0);
    platform::timers().cancelAll();
    platform::transitions().cancelAll();
    auto db = Script::Boid::LQProximityDatabase::create(kMapW, kMapH, 20, 12);
    db->currentSection = [] { return std::string("1"); };
    Script::Boid::Boid::database() = db;
    testworld::FakeWorld world;
    auto manager = std::make_unique<Fields::EnemyManager>(world);
    auto hits = std::make_unique<Fields::HitChecker>(world, *manager);
    auto popUps = std::make_unique<Fields::PopUpInfo>(world);
    auto sparks = std::make_unique<Fields::SparkManager>(world);
    world.battleSide.spawner = [&](const std::string& kind, double x, double y, int level, bool boss) -> Creature* {
        return manager->addEnemy("1", kind, x, y, level, level, std::nullopt, std::nullopt, boss);
    };
    world.battleSide.counter = [&](const nlohmann::json& q) { return manager->countEnemies(q); };
    Fighter hero(world, "player"), left(world, "ally"), right(world, "ally");
    hero.show({kMapW / 2, kMapH / 2});
    left.show({kMapW / 2 - 80, kMapH / 2 + 40});
    right.show({kMapW / 2 + 80, kMapH / 2 - 40});
    world.thePlayer = &hero;
    world.battleSide.theAllies = {&left, &right};
    // A ring around the three, each kind within its reach of them.
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        const double a = 2 * 3.14159265 * static_cast<double>(i) / std::size(kKinds);
        manager->addEnemy("1", kKinds[i], kMapW / 2 + 150 * std::cos(a), kMapH / 2 + 90 * std::sin(a), 5, 5);
    }
    int64_t frame = 0;
    size_t projectiles = 0, effects = 0;
    auto step = [&] {
        platform::frameClock().setFrame(++frame);
        const double now = platform::frameClock().nowMs();
        platform::timers().update(now);
        platform::transitions().update(now);
        platform::advanceSprites(now);
        platform::FrameEvent ev{now, frame, 1000.0 / 60};
        manager->enterFrame(ev);
        for (auto* c : {static_cast<Creature*>(&hero), static_cast<Creature*>(&left), static_cast<Creature*>(&right)})
            c->stats->variableStats["hp"] = c->stats->getFullHP(); // the three stand for the whole run
    };
    // Into the thick of it: every kind has attacked and shown what it makes.
    for (int i = 0; i < 600; ++i) step();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        for (auto* e : manager->enemies) {
            projectiles += e->projectiles.size();
            effects += e->effects.size();
        }
    }
    state.counters["enemies"] = static_cast<double>(manager->enemies.size());
    state.counters["projectilesPerFrame"] = static_cast<double>(projectiles) / static_cast<double>(state.iterations());
    state.counters["effectsPerFrame"] = static_cast<double>(effects) / static_cast<double>(state.iterations());
    world.thePlayer = nullptr;
    world.battleSide.theAllies.clear();
    world.battleSide.spawner = nullptr;
    world.battleSide.counter = nullptr;
    sparks.reset();
    popUps.reset();
    hits.reset();
    manager.reset();
    hero.remove();
    left.remove();
    right.remove();
    platform::timers().cancelAll();
    platform::transitions().cancelAll();
    Script::Boid::Boid::database().reset();
    Script::scene.clear();
}

} // namespace

BENCHMARK(BM_BestiaryFight)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);
