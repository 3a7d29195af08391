#pragma once
// A small fight without the field: a fake world holding a stand-in player
// (and, when a test wants them, allies and breakables), the enemy manager,
// the hit checker and the pop-ups, and a clock the test moves by hand.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Enemy.h"
#include "../FakeWorld.h"
#include "../SmallWorld.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/HitChecker.h"
#include "Script/Game/Fields/PopUpInfo.h"
#include "Script/Game/Fields/SparkManager.h"
#include "Script/Scene.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace combattest {

using Script::Game::Creature;
using Script::Game::Creatures::Enemy;

// A plain creature standing in for the player, an ally or a breakable.
class Dummy : public Creature {
public:
    Dummy(Script::Game::Fields::World& w, const std::string& type, const std::string& kind = "bandit")
        : Creature(w, "", "", "Image.Enemy." + kind + ".sprite", "Image.Enemy." + kind + ".stats") {
        name = type;
        setType(type);
        stats->reset(1);
        stats->extendedStats["fullhp"] = 1000;
        stats->variableStats["hp"] = 1000;
    }
    std::optional<int> combo;
    std::optional<int> attackHandlerCurrent() const override { return combo; }
};

// The fake world with the fight's answers a test sets.
struct TestSides : testworld::FakeWorld {
    Script::Game::Fields::World& world() { return *this; }
    testworld::FakeBattle& fight() { return battleSide; }
};

class CombatTest : public smallworld::SmallWorldTest {
protected:
    void SetUp() override {
        SmallWorldTest::SetUp();
        manager = std::make_unique<Script::Game::Fields::EnemyManager>(sides);
        hits = std::make_unique<Script::Game::Fields::HitChecker>(sides, *manager);
        popUps = std::make_unique<Script::Game::Fields::PopUpInfo>(sides);
        sparks = std::make_unique<Script::Game::Fields::SparkManager>(sides);
        player = std::make_unique<Dummy>(sides, "player");
        player->setPosition(300, 300);
        player->show({300, 300});
        sides.thePlayer = player.get();
        sides.battleSide.spawner = [this](const std::string& kind, double x, double y, int level, bool boss) -> Creature* {
            return manager->addEnemy(sides.battleSide.sec, kind, x, y, level, level, std::nullopt, std::nullopt, boss);
        };
        sides.battleSide.counter = [this](const nlohmann::json& q) { return manager->countEnemies(q); };
        listen({"addOrb", "achievementEvent", "taskQuestTrigger", "requestItem", "somethingRemoved", "addDungeonScore",
                "displayHUD", "finishApproaching", "displayPopUpInfo"});
    }
    void dropManagers() override {
        sparks.reset();
        popUps.reset();
        hits.reset();
        manager.reset();
        player.reset();
    }
    void managersFrame(platform::FrameEvent& e) override { manager->enterFrame(e); }
    void runMs(double ms) { frames(static_cast<int>(ms * 60 / 1000) + 1); }
    // Frames until the clock reads at least `ms`.
    void runUntil(double ms) {
        while (platform::frameClock().nowMs() < ms) frame();
    }
    Enemy* spawn(const std::string& kind = "bandit", double x = 320, double y = 300, int level = 1) {
        return manager->addEnemy(sides.battleSide.sec, kind, x, y, level, level);
    }
    // The next draws of random whole numbers 1..100 (or any range) give these values.
    static double roll(long value, long lo = 1, long hi = 100) {
        return (static_cast<double>(value - lo) + 0.5) / static_cast<double>(hi - lo + 1);
    }

    TestSides sides;
    std::unique_ptr<Script::Game::Fields::EnemyManager> manager;
    std::unique_ptr<Script::Game::Fields::HitChecker> hits;
    std::unique_ptr<Script::Game::Fields::PopUpInfo> popUps;
    std::unique_ptr<Script::Game::Fields::SparkManager> sparks;
    std::unique_ptr<Dummy> player;
};

} // namespace combattest
