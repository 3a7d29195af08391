/*
 * Puts the shared clock, timers, transitions, random source and data store into a known state
 * before a test, and takes its listener and running timers away after it. SetUp has to come before
 * any creature is made, as the creature's constructor names the sprite and stats modules that
 * SetUp puts in the data store. From then on time stands still until a test asks for frames, and
 * each frame hands one and the same time to timers, transitions, sprites and the listed creatures.
 * A test therefore knows to the frame when a tick or an expiry falls due.
 */
#pragma once
// A creature on the virtual clock, for the component tests: 1000 full HP,
// round stats, a small descriptor, and a frame stepper that runs timers,
// transitions, sprites and the creature's own frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"
#include "Script/Scene.h"
#include "Script/Tools/BonefxWrapper.h"
#include "Script/Game/FakeWorld.h"

namespace statustest {

using nlohmann::json;
using nlohmann::ordered_json;

struct Mob : Script::Game::Creature {
    explicit Mob(Script::Game::Fields::World& world, const std::string& type = "enemy",
                 const std::string& statsModule = "Test.Status.stats")
        : Creature(world, "Image/Enemy/mob/mob-shadow.png", "Image/Enemy/mob/sprite.png", "Test.Status.sprite", statsModule) {
        name = "mob";
        setType(type, type);
        stats->reset(1);
        initializeBoidVariables();
    }
    int hits = 0;
    std::vector<double> damages;
    // The loss is read from the HP before and after the base call, not from point, so damages
    // holds what really came off: at 5 HP, a tick of 35 that leaves 1 HP is recorded as 4.
    bool getHit(double point, const Script::Game::BuffRecord* buff, const Script::Game::HitConfig* config) override {
        ++hits;
        double before = stats->getHP();
        bool dead = Creature::getHit(point, buff, config);
        damages.push_back(before - stats->getHP());
        return dead;
    }
    using Creature::initializeBoidVariables;
};

struct StatusTest : ::testing::Test {
    std::vector<json> quickMessages;
    testworld::FakeWorld world; // before the creatures a test makes
    // Bound to the world's own list, so world must be declared above it, and clearing sounds
    // clears the world's record.
    std::vector<std::string>& sounds = world.sounds;
    void SetUp() override {
        platform::timers().cancelAll();
        platform::transitions().cancelAll();
        platform::frameClock().setFps(60);
        platform::frameClock().setFrame(0);
        platform::rng().clearSequence();
        platform::rng().seed(7);
        platform::files().setFolder(platform::Folder::Resources, MIRAGE_ASSETS_DIR);
        platform::data().setRoot(MIRAGE_DATA_DIR); // before the puts: a new root forgets them
        platform::data().put("Test.Status.sprite", ordered_json::parse(R"({
          "sheet": {"frames": []},
          "sequenceData": [
            {"name": "idle", "start": 1, "count": 4, "time": 400},
            {"name": "stand", "start": 1, "count": 4, "time": 400},
            {"name": "hit", "start": 5, "count": 3, "time": 300, "loopCount": 1},
            {"name": "die", "start": 8, "count": 3, "time": 300, "loopCount": 1}],
          "hitBoundary": {"x": -20, "y": -60, "width": 40, "height": 67}})"));
        platform::data().put("Test.Status.stats", ordered_json::parse(R"({
          "extendedStats": {"fullhp": 1000, "fullsp": 200, "atk": 100, "def": 40, "sty": 50, "acc": 90,
                            "eva": 20, "cri": 20, "criDmg": 1.5},
          "otherStats": {"movementSpeed": 120, "projectileSpeed": 15, "projectileRange": 500}})"));
        // The listener captures this fixture, so TearDown must remove it before the fixture is
        // gone.
        Script::scene.addEventListener("displayQuickMessage", [this](json& e) { quickMessages.push_back(e); });
    }
    void TearDown() override {
        Script::scene.removeEventListeners("displayQuickMessage");
        platform::timers().cancelAll();
        platform::transitions().cancelAll();
        platform::rng().clearSequence();
    }
    // Draws of 1..100 the next rolls give (as random() fractions).
    static void nextDraws(std::vector<int> draws) {
        // The half puts the fraction in the middle of its hundredth, away from rounding at the
        // edges: a draw of 5 becomes 0.045.
        std::vector<double> v;
        for (int d : draws) v.push_back((d - 0.5) / 100.0);
        platform::rng().setSequence(v);
    }
    // Plain pointers that own nothing: a test clears the list before its creatures are destroyed
    // if more frames are to run.
    std::vector<Script::Game::Creature*> stepped;
    void frames(long n) {
        for (long i = 0; i < n; ++i) {
            platform::frameClock().setFrame(platform::frameClock().frame() + 1);
            double now = platform::frameClock().nowMs();
            platform::timers().update(now);
            platform::transitions().update(now);
            platform::advanceSprites(now);
            for (auto* c : stepped) c->staticEnterFrame(now);
        }
    }
    // Rounds to whole frames at 60 a second: 1250 ms is 75 frames, while 1020 ms is 61.2 and runs
    // 61.
    void runMs(double ms) { frames(static_cast<long>(ms * 60 / 1000 + 0.5)); }
};

} // namespace statustest
