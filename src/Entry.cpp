/*
 * Prepares the device and the random generator, registers both scenes by name, then sends the
 * composer to the first one. The isSplashScreen setting picks which.
 */
#include "Entry.h"

#include "Script/GameScene.h"
#include "Script/Globals.h"
#include "Script/SplashScreen.h"
#include "Text/NewGameState.h"
#include "platform/Clock.h"
#include "platform/Composer.h"
#include "platform/Device.h"
#include "platform/Random.h"

namespace entry {

void registerScenes() {
    using namespace platform;
    // The composer gets a factory, not a scene: the object is built when the lambda is called.
    composer().registerScene(Script::SplashScreen::kName, [] { return std::make_unique<Script::SplashScreen>(); });
    composer().registerScene(Script::GameScene::kName, [] { return std::make_unique<Script::GameScene>(); });
}

void run(std::optional<uint64_t> seed) {
    using namespace platform;
    device().setStatusBar(false);
    device().setIdleTimer(false);
    // Seeded from the clock since start (or --seed), then three draws thrown away.
    rng().seed(seed ? *seed : static_cast<uint64_t>(frameClock().nowMs()));
    for (int i = 0; i < 3; ++i) rng().random();
    // Must come before gotoScene below, which asks for a scene by its registered name.
    registerScenes();
    ::Text::NewGameState::get();
    if (::Text::NewGameState::flag("isImmersiveMode") && device().info.platform == "android") {
        std::string mode = Script::androidSystemUiMode(device().info.platformVersion);
        device().setAndroidSystemUiVisibility(mode);
        // Any other mode still goes to the device but leaves Script::immersiveMode unchanged.
        if (mode == "immersiveSticky") Script::immersiveMode = true;
    }
    composer().gotoScene(::Text::NewGameState::flag("isSplashScreen") ? Script::SplashScreen::kName
                                                                     : Script::GameScene::kName);
}

} // namespace entry
