#pragma once
// A stand-in world: no field read from a map, no depth sort, no Box2D bodies,
// no HUD, no drawing (GameFrameBench.cpp runs the game's own frame).
// A fight on the tests' fake world as the fight benchmarks run it: the
// proximity database, the enemy manager with the hit checker, the pop-ups and
// the sparks, and the hero with two allies who stand for the whole run. One
// step is a game frame of the fight: timers, transitions, the sprite clock
// with the kinds' hooks and effects, and the enemy manager.
#include <memory>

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

namespace bench {

struct Fighter : Script::Game::Creature {
    Fighter(Script::Game::Fields::World& world, const std::string& type)
        : Creature(world, "", "", "Image.Enemy.soldier.sprite", "Image.Enemy.soldier.stats") {
        name = type;
        setType(type);
        stats->reset(30);
    }
};

class FightWorld {
public:
    // The three stand at (x, y), the allies either side of the hero.
    FightWorld(double mapW, double mapH, double x, double y) {
        platform::rng().seed(7);
        platform::frameClock().setFps(60);
        platform::frameClock().setFrame(0);
        platform::timers().cancelAll();
        platform::transitions().cancelAll();
        auto db = Script::Boid::LQProximityDatabase::create(mapW, mapH, 20, 12);
        db->currentSection = [] { return std::string("1"); };
        Script::Boid::Boid::database() = db;
        manager = std::make_unique<Script::Game::Fields::EnemyManager>(world);
        hits = std::make_unique<Script::Game::Fields::HitChecker>(world, *manager);
        popUps = std::make_unique<Script::Game::Fields::PopUpInfo>(world);
        sparks = std::make_unique<Script::Game::Fields::SparkManager>(world);
        world.battleSide.spawner = [this](const std::string& kind, double ex, double ey, int level,
                                          bool boss) -> Script::Game::Creature* {
            return manager->addEnemy("1", kind, ex, ey, level, level, std::nullopt, std::nullopt, boss);
        };
        world.battleSide.counter = [this](const nlohmann::json& q) { return manager->countEnemies(q); };
        hero.show({x, y});
        left.show({x - 80, y + 40});
        right.show({x + 80, y - 40});
        world.thePlayer = &hero;
        world.battleSide.theAllies = {&left, &right};
    }
    ~FightWorld() {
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

    void step() {
        platform::frameClock().setFrame(++frame);
        const double now = platform::frameClock().nowMs();
        platform::timers().update(now);
        platform::transitions().update(now);
        platform::advanceSprites(now);
        platform::FrameEvent ev{now, frame, 1000.0 / 60};
        manager->enterFrame(ev);
        for (Script::Game::Creature* c : {static_cast<Script::Game::Creature*>(&hero),
                                          static_cast<Script::Game::Creature*>(&left),
                                          static_cast<Script::Game::Creature*>(&right)})
            c->stats->variableStats["hp"] = c->stats->getFullHP(); // the three stand for the whole run
    }

    testworld::FakeWorld world;
    std::unique_ptr<Script::Game::Fields::EnemyManager> manager;
    std::unique_ptr<Script::Game::Fields::HitChecker> hits;
    std::unique_ptr<Script::Game::Fields::PopUpInfo> popUps;
    std::unique_ptr<Script::Game::Fields::SparkManager> sparks;
    Fighter hero{world, "player"}, left{world, "ally"}, right{world, "ally"};
    int64_t frame = 0;
};

} // namespace bench
