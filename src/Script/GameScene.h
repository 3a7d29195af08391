#pragma once
// The one scene that holds the game; its view becomes the root `scene`.
// It starts the services in a fixed order, waits for the EULA agreement,
// builds the layer stack and the world, and runs the frame loop.
#include <string>

#include "platform/Composer.h"
#include "platform/Runtime.h"

namespace Script {

class GameScene : public platform::Scene {
public:
    static constexpr const char* kName = "Script.GameScene";

    GameScene();
    ~GameScene() override;

    void create(platform::Group& view) override;
    void destroy() override;

    static void initLog();
    static void standardCreate();
    static void runtimeCreate();
    static void startGameWithoutShow();
    static void startGame();
    // Runs inside a cooperative task: "default" or "new-game".
    static void gameLoad(const std::string& mode);
    static void enterFrame(platform::FrameEvent& event);
    static void cloudEnterFrame(platform::FrameEvent& event);
    static void resize();

    // The scene events' handlers.
    static void onPause(bool isPartial);
    static void onResume(bool isPartial, bool isExcDunMan);
    static void onSwitchEnterFrame(bool mode);
    // The back key in the game: the pause menu's answer, or opening it.
    static std::string onBackButton();

    // Frame-loop state, for the probe and tests.
    static bool isLoopRunning();
    static bool isCloudOnly();
};

} // namespace Script
