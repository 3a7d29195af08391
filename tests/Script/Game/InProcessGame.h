#pragma once
// The whole game started in this process as `mirage --headless` starts it
// (the game scene, its field, HUD and loading screen, straight onto a map by
// the build settings), and its frames run as the headless loop runs them:
// timers, transitions, sprites, then every frame listener (the physics step,
// the field, the HUD). Keys go in as the input timeline's do. For tests that
// walk the hero over many maps without one process per case.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "Entry.h"
#include "Script/Game/Field.h"
#include "Script/Game/LoadingScreen.h"
#include "Script/Scene.h"
#include "Text/NewGameState.h"
#include "WorldReset.h"
#include "platform/BuildPaths.h"
#include "platform/Clock.h"
#include "platform/Composer.h"
#include "platform/Files.h"
#include "platform/FileWork.h"
#include "platform/Http.h"
#include "platform/KeyTouches.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace ingame {

class InProcessGame : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '-';
        docs = fs::temp_directory_path() / ("mirage-ingame-" + std::to_string(::getpid()) + "-" + name);
    }
    void TearDown() override {
        testsupport::resetWorld();
        std::filesystem::remove_all(docs);
    }

    // Starts the game afresh on `map` (its start section), as a player who has agreed to the
    // licence and starts there, and runs it until the map is shown.
    bool start(const std::string& map, const std::string& type) {
        namespace fs = std::filesystem;
        testsupport::resetWorld();
        fs::remove_all(docs);
        fs::create_directories(docs);
        platform::files().setFolder(platform::Folder::Documents, docs);
        platform::files().setFolder(platform::Folder::Resources, platform::builtAssetsDir());
        std::ofstream(docs / "appSave", std::ios::binary) << R"({"EulaManager": {"Agree": true}})";
        std::ofstream(docs / "EulaVersion.txt", std::ios::binary) << "20260101";
        ::Text::NewGameState::set("isSplashScreen", false);
        ::Text::NewGameState::set("gameMode", "default");
        ::Text::NewGameState::set("sceneCurrent", map);
        ::Text::NewGameState::set("sceneType", type);
        platform::frameClock().setFps(60);
        platform::frameClock().setFrame(0);
        frameNo = 0;
        configure();
        // The physics world lives as long as the program and starts stepping once; the reset
        // between games empties the frame listeners, so a later game steps it itself.
        const bool stepLost = platform::physics().isStarted();
        entry::run(1);
        if (stepLost)
            platform::runtime().addEnterFrame(
                [](platform::FrameEvent&) { platform::physics().step(platform::frameClock().frameStepMs()); });
        started();
        return runUntil([&] { return settledOn(map); }, 600);
    }
    // Called before the game is made: what a test sets in the new game's state.
    virtual void configure() {}
    // Called once the game is made, before its first frame.
    virtual void started() {}

    // One frame of the headless loop.
    void frame() {
        using namespace platform;
        frameClock().setFrame(frameNo);
        const double now = frameClock().nowMs();
        fileWork().deliver(true);
        keyTouches().enterFrame();
        http().poll();
        timers().update(now);
        transitions().update(now);
        advanceSprites(now);
        FrameEvent fe{now, frameNo, 0};
        runtime().enterFrame(fe);
        ++frameNo;
    }
    // Runs frames until `done` holds (true) or `most` frames have passed (false).
    bool runUntil(const std::function<bool()>& done, int most) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    void key(const std::string& name, bool down) { platform::inputKey({name, down ? "down" : "up"}); }
    // A finger down and up at (x, y) in content units, then the tap: the input timeline's "tap".
    void tap(double x, double y) {
        platform::runtime().tapAt(platform::composer().stage(), x, y, platform::frameClock().nowMs());
    }

    // The map is entered and shown: no loading screen over it.
    static bool settledOn(const std::string& map) {
        using Script::scene;
        return scene.isGameLoaded && scene.Field && scene.Field->ready && scene.current == map &&
               !(scene.LoadingScreen && scene.LoadingScreen->isShown());
    }

    std::filesystem::path docs;
    long frameNo = 0;
};

} // namespace ingame
