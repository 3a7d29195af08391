// What one test leaves behind is gone before the next one starts.
#include <gtest/gtest.h>

#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Text/NewGameState.h"
#include "WorldReset.h"
#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"

namespace {

// Notes the starting values, dirties each kind of state, resets, and compares. The expected values
// are read before the first reset, so the world must already be in its starting state on entry;
// firstDraw, for one, has to be the first number after the seed.
TEST(WorldReset, LeavesNothingOfTheTestBefore) {
    const auto documents = platform::files().folder(platform::Folder::Documents);
    const std::string lang = Script::lang;
    const double firstDraw = platform::rng().random();
    testsupport::resetWorld();

    // A test that leaves everything dirty.
    platform::frameClock().setFrame(600);
    platform::timers().performWithDelay(1000, [](const platform::TimerEvent&) {});
    platform::runtime().addEnterFrame([](platform::FrameEvent&) {});
    platform::rng().setSequence({0.25});
    platform::data().put("Text.NewGameState", nlohmann::ordered_json{{"gameMode", "left-behind"}});
    Text::NewGameState::set("sceneCurrent", "left-behind");
    Script::scene.type = Script::Game::Fields::SceneKind::Event;
    Script::scene.addEventListener("pause", [](nlohmann::json&) {});
    platform::files().setFolder(platform::Folder::Documents, "/nonexistent/left-behind");
    Script::lang = "2";
    platform::log().warning("left behind");

    // The folder is put back along with the rest, so the made-up path set above is not left for
    // later tests.
    testsupport::resetWorld();
    EXPECT_EQ(platform::frameClock().nowMs(), 0);
    EXPECT_EQ(platform::timers().activeCount(), 0u);
    EXPECT_DOUBLE_EQ(platform::rng().random(), firstDraw) << "the generator starts again from its seed";
    // The two texts were left by different routes: gameMode through a replaced data module,
    // sceneCurrent through a direct set. Checking both shows that the module and the values set on
    // top of it are gone.
    EXPECT_NE(Text::NewGameState::text("gameMode"), "left-behind") << "the data module is read again";
    EXPECT_NE(Text::NewGameState::text("sceneCurrent"), "left-behind");
    EXPECT_EQ(Script::scene.type, Script::Game::Fields::SceneKind::None);
    EXPECT_FALSE(Script::scene.hasListener("pause"));
    EXPECT_EQ(platform::files().folder(platform::Folder::Documents), documents);
    EXPECT_EQ(Script::lang, lang);
    EXPECT_TRUE(platform::log().lines().empty());
}

// Both ways of changing the modules, put and clearCache, have to empty a DataCache. The module put
// here has nothing to do with the key "a", so one change drops every entry.
TEST(DataCache, WhatWasBuiltFromAModuleIsBuiltAgainOnceTheModulesChange) {
    platform::DataCache<int> built;
    built.entries()["a"] = 1;
    EXPECT_EQ(built.entries().count("a"), 1u) << "kept while the modules stay";
    platform::data().put("Test.Cache", nlohmann::ordered_json::object());
    EXPECT_TRUE(built.entries().empty()) << "a module put in place";
    // Filled again, because the second check would otherwise pass on a map that was already empty.
    built.entries()["a"] = 2;
    platform::data().clearCache();
    EXPECT_TRUE(built.entries().empty()) << "the modules read again";
}

} // namespace
