#include "Script/Game/TitleScreen.h"

#include "Script/Downloader/EulaManager.h"
#include "Script/Game/LoadingScreen.h"
#include "Script/GameScene.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "platform/Renderer.h"

namespace Script::Game {

std::shared_ptr<TitleScreen> TitleScreen::load() {
    if (scene.TitleScreen) return scene.TitleScreen;
    auto t = std::make_shared<TitleScreen>();
    t->name = kName;
    if (scene.view) scene.view->insert(t);
    scene.TitleScreen = t;
    return t;
}

void TitleScreen::initialize() {
    if (hasInit_) return;
    hasInit_ = true;
    using namespace platform;
    const double cw = renderer().contentWidth(), ch = renderer().contentHeight();
    backgroundGroup = newGroup(this);
    backgroundGroup->name = "backgroundGroup";
    auto back = newRect(backgroundGroup.get(), cw / 2, ch / 2, cw, ch);
    back->fill = Color::rgb(0.85, 0.75, 0.55, 1);
    groupTitle = newGroup(this);
    groupTitle->name = "groupTitle";
    newText(groupTitle.get(), "Mirage", cw / 2, ch * 0.3, "", 28)->fill = Color::rgb(0.3, 0.2, 0.1, 1);
    auto start = newText(groupTitle.get(), "New Game", cw / 2, ch * 0.65, "", 16);
    start->name = "new-game";
    start->fill = Color::rgb(0.2, 0.15, 0.1, 1);
    start->onTap = [](TapEvent&) {
        if (!scene.TitleScreen || scene.mainScene != "title" || scene.isGameLoaded) return true;
        scene.mainScene = "main";
        scene.TitleScreen->back_.pop();
        if (scene.LoadingScreen) scene.LoadingScreen->show("", "");
        Tools::Utils::runCoroutine([] { GameScene::gameLoad("new-game"); });
        return true;
    };
    isVisible = false;
}

void TitleScreen::showTitleMenu() {
    initialize();
    isVisible = true;
    groupTitle->isVisible = true;
    scene.mainScene = "title";
    scene.subScene.clear();
    pushBack();
}

void TitleScreen::showWithoutLoadGameScene() {
    initialize();
    isVisible = true;
    groupTitle->isVisible = false;
    scene.mainScene = "title";
    pushBack();
}

void TitleScreen::hide() {
    isVisible = false;
    back_.pop();
}

void TitleScreen::pushBack() {
    if (!back_) back_ = PlatformSpecific::BackButton::get()->push("title", [this] { return onBackButton(); });
}

std::string TitleScreen::onBackButton() {
    if (scene.mainScene != "title") return "";
    const std::string sub = scene.subScene;
    if (sub.empty()) return "";
    if (sub == "contact") { menuReturnTransition(); hideContact(); }
    else if (sub == "continue") { menuReturnTransition(); hideLoad(); }
    else if (sub == "eula") { menuReturnTransition(); if (scene.EulaManager) scene.EulaManager->hideEula(); }
    else if (sub == "newgame") {
        if (groupTitle) groupTitle->alpha = 1;
        if (backgroundGroup) backgroundGroup->alpha = 1;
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

void TitleScreen::clearTitleScreen() {
    if (groupTitle) groupTitle->removeSelf();
    if (backgroundGroup) backgroundGroup->removeSelf();
    groupTitle.reset();
    backgroundGroup.reset();
    titleScreenBGM.reset();
    back_.pop();
    hasInit_ = false;
}

void TitleScreen::menuReturnTransition() {
    if (groupTitle) groupTitle->isVisible = true;
}

} // namespace Script::Game
