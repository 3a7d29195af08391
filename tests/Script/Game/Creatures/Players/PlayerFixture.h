/*
 * Builds a hero in a fake world for each test and drives it by hand: frame() advances a 60 fps
 * clock and then everything that depends on it, and runMs() and runUntil() repeat that step. Scene
 * events are the other channel: tests dispatch input such as tap() and read what came out of
 * `sent`. The clock, timers, log, scene and data modules are shared by the whole process, so
 * SetUp() and TearDown() put them in order around each test.
 */
#pragma once
// A hero made with a small world, the clocks stepped frame by frame, and the
// scene events it sends recorded by name.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/AttackHandler.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Creatures/Players/SpriteHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/FakeWorld.h"
#include "Script/Scene.h"
#include "Setting/BattleSetting.h"
#include "Text/Dictionary.h"

namespace playertest {

using Script::Game::Creatures::Player;
using Script::Game::Fields::SceneKind;
using nlohmann::json;
using nlohmann::ordered_json;

class PlayerFixture : public ::testing::Test {
protected:
    // Declared before the hero, who is constructed with it, so it is also destroyed after him.
    testworld::FakeWorld world;
    std::unique_ptr<Player> player;
    // Holds only the events SetUp() listens for. Indexing by a name that was never sent yields an
    // empty list, so a test can ask for empty() directly.
    std::map<std::string, std::vector<json>> sent;
    std::vector<std::pair<std::string, int>> listeners;

    void SetUp() override {
        platform::log().clear();
        platform::frameClock().setFps(60);
        platform::frameClock().setFrame(0);
        platform::timers().cancelAll();
        Script::scene.current = "Tutorial";
        Script::scene.section = "1";
        for (const char* e : {"updatePlayerHUD", "updatePlayerHUDBackground", "displayAlertMessage", "moveStick",
                              "addDungeonScore", "displayHUD", "switchEnterFrame", "changeAttackButtonState",
                              "checkBoundaryCollision", "displayActionIndicator", "taskQuestTrigger",
                              "displayPopUpInfo", "callAllyFunction"})
            listeners.emplace_back(e, Script::scene.addEventListener(e, [this, name = std::string(e)](json& ev) {
                // Stores a copy, so what a later listener writes into the event does not show up
                // here.
                sent[name].push_back(ev);
            }));
        world.kind = SceneKind::Battle;
        player = std::make_unique<Player>(world);
        world.thePlayer = player.get();
        player->resume();
    }
    void TearDown() override {
        // The hero goes while the listeners still stand. They capture this fixture, so they must
        // be removed before it is gone.
        player.reset();
        for (auto& [n, id] : listeners) Script::scene.removeEventListener(n, id);
        platform::rng().clearSequence();
        platform::timers().cancelAll();
        platform::data().clearCache();
    }
    // One game frame: the clocks, then the hero's frame step.
    void frame() {
        // The clock moves first because the rest reads its time. Timers, transitions and sprites
        // come before the hero, so his step sees the results of the same frame.
        platform::frameClock().setFrame(platform::frameClock().frame() + 1);
        double now = platform::frameClock().nowMs();
        platform::timers().update(now);
        platform::transitions().update(now);
        platform::advanceSprites(now);
        platform::FrameEvent e;
        e.time = now;
        e.frame = platform::frameClock().frame();
        player->enterFrame(e);
    }
    void runMs(double ms) {
        // Runs whole frames, so it may end late: 20 ms take two frames, 33.3 ms. The small
        // tolerance keeps a rounding error from adding another.
        double end = platform::frameClock().nowMs() + ms;
        while (platform::frameClock().nowMs() < end - 1e-9) frame();
    }
    // Frames until the hero shows `sequence` (at most `limit`); false when it never does.
    bool runUntil(const std::string& sequence, int limit = 600) {
        // Looks before it steps, so a sequence already shown costs no frame.
        for (int i = 0; i < limit; ++i) {
            if (player->sprite && player->sprite->sequence() == sequence) return true;
            frame();
        }
        return player->sprite && player->sprite->sequence() == sequence;
    }
    // Shows the hero standing on a battle map with its weapon drawn.
    void standOnBattleMap(double x = 100, double y = 100) {
        world.kind = SceneKind::Battle;
        player->show(x, y);
        player->drawWeapon();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(runUntil("stand-left"));
    }
    void tap() { Script::scene.dispatchEvent("playerAction", {{"data", {{"phase", "ended"}}}}); }
    size_t warnings() const {
        size_t n = 0;
        // Counts from the last clearing of the log, which SetUp() does, errors included.
        for (auto& l : platform::log().lines())
            if (l.level >= platform::LogLevel::Warning) ++n;
        return n;
    }
};

} // namespace playertest
