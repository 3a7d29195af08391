/*
 * Presses the back key and checks which screen answers. Screens push named entries onto a stack,
 * the last one pushed is asked first, and an entry leaves the stack when its owner drops it. The
 * fixture puts the game's own handler at the bottom and counts the pause events it causes, so a
 * count that stays at zero shows that a press was taken by a screen in front or ignored. The tests
 * use either the runtime's key event, which includes the platform and phase checks, or the route
 * call directly.
 */
#include "Script/PlatformSpecific/BackButton.h"

#include "../ShellFixture.h"
#include "Script/Downloader/EulaManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Tools/Utils.h"
#include "Script/Game/TitleScreen.h"
#include "Script/GameScene.h"
#include "platform/Composer.h"
#include "platform/Device.h"

namespace {

using Script::scene;
using Script::PlatformSpecific::BackButton;

class Back : public shelltest::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        // The device record is shared by the whole process, so the platform is put back in
        // TearDown. It is "android" here because the key is not acted on under "ios".
        savedPlatform = platform::device().info.platform;
        platform::device().info.platform = "android";
        scene.view = platform::newGroup();
        Script::Game::HUD::load();
        scene.addEventListener("pause", [this](nlohmann::json&) { ++pauses; });
        scene.addEventListener("displayPauseMenu", [this](nlohmann::json&) { ++menus; });
        BackButton::get()->init();
        // Pushed before any screen opens, so it stays at the bottom and answers last. The handle
        // must be kept in a member: losing it would take the handler off the stack.
        game = BackButton::get()->push("game", Script::GameScene::onBackButton);
    }
    void TearDown() override {
        platform::device().info.platform = savedPlatform;
        Shell::TearDown();
    }
    // Returns whether the key was consumed, which is not the same as acted on.
    bool press(const std::string& phase = "down", const std::string& key = "back") {
        return platform::runtime().keyEvent({key, phase});
    }
    std::string savedPlatform;
    BackButton::Entry game;
    int pauses = 0, menus = 0;
};

TEST_F(Back, APopUpAnswersFirstAndTheNextPressActsBehindIt) {
    std::vector<std::string> answers;
    scene.HUD->initialize();
    scene.HUD->PlayerHUD->isVisible = true;
    scene.mainScene = "main";
    scene.HUD->PopUp->showConfirmation("?", [&](const std::string& a) {
        // Raising this signal is what closes the pop-up. Without it the pop-up would stay in front
        // and take the second press as well.
        Script::Tools::Utils::checkSignal(Script::Game::HUDParts::PopUp::CONFIRMATION);
        answers.push_back(a);
    });
    EXPECT_TRUE(press());
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
    EXPECT_FALSE(scene.PopUpScene);
    EXPECT_EQ(pauses, 0);
    // With the pop-up gone, the same key now reaches the game's handler.
    press();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(menus, 1);
}

TEST_F(Back, TheLoadingCircleKeepsThePopUpOnEveryPress) {
    scene.HUD->initialize();
    scene.HUD->PopUp->showLoadingCircle();
    scene.mainScene = "main";
    scene.HUD->PlayerHUD->isVisible = true;
    // The HUD and the main scene are set up so that a press would open the pause menu if it got
    // past the circle.
    for (int i = 0; i < 3; ++i) press();
    EXPECT_EQ(scene.PopUpScene, std::optional<std::string>("loading"));
    EXPECT_TRUE(scene.HUD->PopUp->isOpen());
    EXPECT_EQ(pauses, 0);
    // The loading signal closes the circle, as no press could.
    Script::Tools::Utils::checkSignal(Script::Game::HUDParts::PopUp::LOADING);
    EXPECT_FALSE(scene.HUD->PopUp->isOpen());
}

TEST_F(Back, TitlePagesCloseAndTheWebEulaGoesBackToTheEulaPage) {
    auto title = Script::Game::TitleScreen::load();
    scene.EulaManager = std::make_shared<Script::Downloader::EulaManager>();
    title->showTitleMenu();
    auto& eula = *scene.EulaManager;
    // The EULA icon's page, then its link to the full text.
    eula.showEula();
    eula.hideEula();
    eula.showWebEula();
    // The first press leads from the full text back to the EULA page, the second from there to the
    // title, one level at a time.
    press();
    EXPECT_EQ(scene.subScene, "eula");
    EXPECT_FALSE(eula.webPage->isVisible);
    EXPECT_TRUE(eula.page && eula.page->isVisible);
    press();
    EXPECT_EQ(scene.subScene, "");
    EXPECT_FALSE(eula.page->isVisible);

    // Pairs the method that opens a page with the address of the member holding that page. The
    // address is followed only after the call, so a group made while opening is seen too.
    for (auto [open, page] : {std::pair{&Script::Game::TitleScreen::showContact, &title->groupContact},
                              std::pair{&Script::Game::TitleScreen::showLoad, &title->load_}}) {
        (title.get()->*open)();
        EXPECT_TRUE((*page)->isVisible);
        press();
        EXPECT_EQ(scene.subScene, "");
        EXPECT_FALSE((*page)->isVisible);
    }

    // Stands for a title dimmed behind the new-game page; going back must restore its full opacity
    // as well as clear the sub-scene.
    title->groupTitle->alpha = 0.2;
    scene.subScene = "newgame";
    press();
    EXPECT_EQ(title->groupTitle->alpha, 1);
    EXPECT_EQ(scene.subScene, "");
    EXPECT_EQ(BackButton::get()->route(), "") << "the title menu itself has no back action";
    EXPECT_EQ(BackButton::get()->stack(), (std::vector<std::string>{"game", "title"}));
    platform::composer().reset();
}

TEST_F(Back, StoryScenesAndFadesIgnoreTheKey) {
    scene.mainScene = "main";
    scene.HUD->PlayerHUD->isVisible = true;
    scene.type = Script::Game::Fields::SceneKind::Event;
    press();
    EXPECT_EQ(pauses, 0);
    // Out of the event scene, so the half-visible front scene is now the one thing that holds the
    // press back. At alpha 0 it no longer does, though it still exists.
    scene.type = Script::Game::Fields::SceneKind::Battle;
    scene.frontScene = platform::newRect(nullptr, 0, 0, 1, 1);
    scene.frontScene->alpha = 0.5;
    press();
    EXPECT_EQ(pauses, 0);
    scene.frontScene->alpha = 0;
    press();
    EXPECT_EQ(pauses, 1);
}

TEST_F(Back, ADefaultModeBuildOpensThePauseMenuOnTheFirstPress) {
    Text::NewGameState::set("gameMode", "default");
    scene.HUD->PlayerHUD->isVisible = false;
    // This press opens nothing because the HUD is hidden, yet it uses up the first-press rule by
    // setting the flag. The next one finds the HUD visible and still does nothing, as mainScene is
    // not "main".
    press();
    EXPECT_EQ(pauses, 0);
    EXPECT_TRUE(BackButton::get()->flag) << "the flag is set even when the HUD is hidden";
    scene.HUD->PlayerHUD->isVisible = true;
    press();
    EXPECT_EQ(pauses, 0) << "after the first press only mainScene \"main\" opens the menu";
}

TEST_F(Back, TheKeyIsAlwaysConsumedButOnlyRoutedOnItsDownPhaseWhereThereIsOne) {
    scene.mainScene = "main";
    scene.HUD->PlayerHUD->isVisible = true;
    // The up phase is swallowed without being routed, while a key other than back is left to
    // others. Under "ios" even the down phase is swallowed and has no effect.
    EXPECT_TRUE(press("up"));
    EXPECT_FALSE(press("down", "a"));
    platform::device().info.platform = "ios";
    EXPECT_TRUE(press());
    EXPECT_EQ(pauses, 0);
    BackButton::get()->init(); // a second init registers nothing more
    platform::device().info.platform = "android";
    press();
    // A second listener from the repeated init would make this 2.
    EXPECT_EQ(pauses, 1);
}

TEST_F(Back, ThePressGoesToTheScreenInFrontAndThenToTheOneBehindItWhenItCloses) {
    using Names = std::vector<std::string>;
    auto title = Script::Game::TitleScreen::load();
    title->showTitleMenu();
    std::vector<std::string> answers;
    scene.HUD->initialize();
    scene.HUD->PopUp->showInfo("!", [&](const std::string& a) {
        Script::Tools::Utils::checkSignal(Script::Game::HUDParts::PopUp::INFO);
        answers.push_back(a);
    });
    EXPECT_EQ(BackButton::get()->stack(), (Names{"game", "title", "popup"}));
    // Set by hand to give the title something to close, so that a press wrongly passed on to it
    // would show as a cleared sub-scene.
    scene.subScene = "contact";
    EXPECT_EQ(BackButton::get()->route(), "popup");
    EXPECT_EQ(answers, Names{"ok"});
    EXPECT_EQ(scene.subScene, "contact") << "the page behind the pop-up stays open";
    EXPECT_EQ(BackButton::get()->route(), "title");
    EXPECT_EQ(scene.subScene, "");
    // A second entry would stay behind after the single hide below.
    title->showTitleMenu(); // shown again: still one entry
    title->hide();
    EXPECT_EQ(BackButton::get()->stack(), Names{"game"});
    scene.mainScene = "main";
    scene.HUD->PlayerHUD->isVisible = true;
    EXPECT_EQ(BackButton::get()->route(), "game");
    EXPECT_EQ(menus, 1);
    platform::composer().reset();
}

TEST_F(Back, AnEntryLeavesTheStackWhenItsOwnerGoesInWhateverOrder) {
    using Names = std::vector<std::string>;
    auto back = BackButton::get();
    std::vector<std::string> calls;
    auto a = back->push("a", [&] { calls.push_back("a"); return std::string("a"); });
    std::optional<BackButton::Entry> b = back->push("b", [&] { calls.push_back("b"); return std::string("b"); });
    // The handler names c inside c's own initialisation, which works because it runs only later,
    // on a press. Popping c from within its own call also checks that the stack copes with an
    // entry removed while it is being asked.
    BackButton::Entry c = back->push("c", [&] {
        calls.push_back("c");
        c.pop(); // a screen that closes on the press
        return std::string("c");
    });
    EXPECT_EQ(back->route(), "c");
    // Taken from between a and c's former place, which must leave a and the game below untouched.
    // It is never called, so "b" is absent from the calls.
    b.reset();
    EXPECT_EQ(back->stack(), (Names{"game", "a"}));
    // Ownership moves with the handle: the old one tests false, and the entry keeps its place and
    // its handler.
    BackButton::Entry moved = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(back->route(), "a");
    // Assigning an empty entry drops the one held before, just as destroying it would.
    moved = {};
    EXPECT_EQ(back->stack(), Names{"game"});
    EXPECT_EQ(calls, (Names{"c", "a"}));
    auto late = back->push("late", [] { return std::string(); });
    // The entries late and game are still held here and end after the button has gone.
    scene.reset(); // the button goes first; the entry's end must not touch it
    back.reset();
}

} // namespace
