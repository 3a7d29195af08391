#include "Script/PlatformSpecific/BackButton.h"

#include "Script/Downloader/EulaManager.h"
#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/TitleScreen.h"
#include "Script/Scene.h"
#include "Text/NewGameState.h"
#include "platform/Device.h"

namespace Script::PlatformSpecific {

std::shared_ptr<BackButton> BackButton::get() {
    if (!scene.BackButton) scene.BackButton = std::make_shared<BackButton>();
    return scene.BackButton;
}

BackButton::~BackButton() {
    if (keyListener_) platform::runtime().removeKeyListener(keyListener_);
}

void BackButton::init() {
    scene.BackButton = get();
    if (active) return;
    active = true;
    keyListener_ = platform::runtime().addKeyListener([this](const platform::KeyEvent& e) { return onKey(e); });
}

bool BackButton::routesOn(const std::string& platform) {
    return platform == "android" || platform == "winphone" || platform == "win32" || platform == "linux";
}

bool BackButton::onKey(const platform::KeyEvent& event) {
    if (event.keyName != "back") return false;
    if (event.phase == "down" && routesOn(platform::device().info.platform)) route();
    return true;
}

std::string BackButton::route() {
    // 1. An open pop-up answers first.
    if (scene.PopUpScene) {
        std::string answer = *scene.PopUpScene;
        if (scene.HUD && scene.HUD->PopUp.onBackButton) {
            auto handler = scene.HUD->PopUp.onBackButton;
            handler(answer);
        }
        if (answer != "loading") scene.PopUpScene.reset();
        return "popup";
    }
    // 2. The title's open page.
    if (scene.mainScene == "title") {
        auto* title = scene.TitleScreen.get();
        const std::string sub = scene.subScene;
        if (sub.empty()) return "";
        if (title) {
            if (sub == "contact") { title->menuReturnTransition(); title->hideContact(); }
            else if (sub == "continue") { title->menuReturnTransition(); title->hideLoad(); }
            else if (sub == "eula") { title->menuReturnTransition(); if (scene.EulaManager) scene.EulaManager->hideEula(); }
            else if (sub == "newgame") {
                if (title->groupTitle) title->groupTitle->alpha = 1;
                if (title->backgroundGroup) title->backgroundGroup->alpha = 1;
            }
        }
        if (sub == "webeula") {
            if (scene.EulaManager) {
                scene.EulaManager->hideWebEula();
                scene.EulaManager->showEula();
            }
        } else {
            scene.subScene.clear();
        }
        return "title";
    }
    // 3. The pause menu (its close button is not part of the game yet).
    if (scene.mainScene == "pause" && scene.type != "Event") return "pause";
    // 4. The game itself.
    bool inGame = scene.mainScene == "main" || (Text::NewGameState::text("gameMode") == "default" && !flag);
    bool noFade = (!scene.backScene || scene.backScene->alpha == 0) && (!scene.frontScene || scene.frontScene->alpha == 0);
    if (inGame && scene.type != "Event" && noFade) {
        bool acted = false;
        if (scene.HUD && scene.HUD->PlayerHUD.isVisible) {
            scene.dispatchEvent("pause");
            scene.dispatchEvent("displayPauseMenu");
            scene.HUD->summonBtn.hideSummon();
            acted = true;
        }
        flag = true;
        return acted ? "game" : "";
    }
    return "";
}

} // namespace Script::PlatformSpecific
