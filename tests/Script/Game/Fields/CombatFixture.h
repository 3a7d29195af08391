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

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        Script::scene.reset();
        platform::timers().cancelAll();
        platform::transitions().cancelAll();
        platform::physics().removeAll();
        platform::frameClock().reset();
        platform::log().clear();
        platform::rng().clearSequence();
        platform::rng().seed(7);
        manager = std::make_unique<Script::Game::Fields::EnemyManager>(sides);
        hits = std::make_unique<Script::Game::Fields::HitChecker>(sides, *manager);
        popUps = std::make_unique<Script::Game::Fields::PopUpInfo>(sides);
        sparks = std::make_unique<Script::Game::Fields::SparkManager>(sides);
        player = std::make_unique<Dummy>(sides, "player");
        player->setPosition(300, 300);
        player->show({300, 300});
        sides.thePlayer = player.get();
        for (const char* e : {"addOrb", "achievementEvent", "taskQuestTrigger", "requestItem", "somethingRemoved",
                              "addDungeonScore", "displayHUD", "finishApproaching", "displayPopUpInfo"})
            listeners.push_back({e, Script::scene.addEventListener(e, [this, e](nlohmann::json& j) {
                                     events.push_back(e);
                                     records[e].push_back(j);
                                 })});
    }
    void TearDown() override {
        for (auto& [n, id] : listeners) Script::scene.removeEventListener(n, id);
        sparks.reset();
        popUps.reset();
        hits.reset();
        manager.reset();
        player.reset();
        platform::rng().clearSequence();
        platform::timers().cancelAll();
        platform::transitions().cancelAll();
        platform::physics().removeAll();
        Script::scene.reset();
    }

    void frame() {
        ++frameNo;
        platform::frameClock().setFrame(frameNo);
        const double now = platform::frameClock().nowMs();
        platform::timers().update(now);
        platform::transitions().update(now);
        platform::FrameEvent e{now, frameNo, 1000.0 / 60};
        manager->enterFrame(e);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void runMs(double ms) { frames(static_cast<int>(ms * 60 / 1000) + 1); }
    // Frames until the clock reads at least `ms`.
    void runUntil(double ms) {
        while (platform::frameClock().nowMs() < ms) frame();
    }
    double now() const { return platform::frameClock().nowMs(); }
    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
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
    std::vector<std::string> events;
    std::map<std::string, std::vector<nlohmann::json>> records;
    std::vector<std::pair<std::string, int>> listeners;
    long frameNo = 0;
};

} // namespace combattest
