// The pause-menu frame: opening and closing with play stopped and resumed,
// the back key, tab moves, the tutorial's close, the special-shop lock, the
// footer's play time and the tabs that need the story or ziv.
#include "PauseMenuFixture.h"
#include "Script/Game/HUD/Choices.h"

#include "Script/Game/HUD/PauseMenus/SpecialShop.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/Tools/Utils.h"

namespace pausetest {
namespace {

using Script::PlatformSpecific::BackButton;
namespace Utils = Script::Tools::Utils;

// Every mark of an open menu is read here: the two flags, the tab an argument-free open() lands
// on, the main scene's name, the last event sent and the top of the back stack. The second half
// expects one back press to undo them all.
TEST_F(PauseMenuTest, OpeningStopsPlayOnStatusAndTheBackKeyClosesAndResumes) {
    open();
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(menu->isPaused);
    EXPECT_EQ(menu->currentTab, "Status");
    EXPECT_EQ(scene.mainScene, "pause");
    EXPECT_EQ(sent.back().first, "displayHUD");
    EXPECT_EQ(sent.back().second["mode"], "hide");
    EXPECT_EQ(BackButton::get()->stack().back(), "pause");

    // route() returns the name of the entry that took the key. "pause" shows that the press
    // reached the menu and nothing stacked elsewhere.
    EXPECT_EQ(BackButton::get()->route(), "pause");
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(menu->isPaused);
    EXPECT_EQ(scene.mainScene, "main");
    EXPECT_EQ(sentCount("resume"), 1);
    EXPECT_EQ(sent.back().second.value("mode", ""), "default");
    // The whole stack is searched and not just its top, because an entry left deeper down would
    // still take a later back press for a menu that is closed.
    for (auto& n : BackButton::get()->stack()) EXPECT_NE(n, "pause") << "the menu's back entry outlives it";
}

// A line said while the menu is open (the hero's word after the reward lesson)
// stands over the menu's veil and goes on at the player's taps.
TEST_F(PauseMenuTest, ALineSaidWhileTheMenuIsOpenStandsOverItAndAnswersTaps) {
    open("Quest");
    ASSERT_TRUE(menu->isOpen());
    bool closed = false;
    Script::Game::HUDParts::Dialog::Request r;
    r.npc = "Zared";
    r.content = json::array({{{"text", "A reward for tonight's trouble."}}, {{"text", "Now some sleep."}}});
    r.isOnEvent = true;
    // The sentinel reports the line's end; its optional number is ignored. It writes to a local
    // through a reference, so the line has to be finished before the test returns.
    r.sentinel = [&](std::optional<int>) { closed = true; };
    hud->Dialog->showDialog(std::move(r));
    auto* view = scene.view.get();
    // A child with a higher index in its group is drawn later, so "in front" can be tested as a
    // plain comparison of two indexes in the same view.
    EXPECT_GT(view->indexOf(hud->Dialog.get()), view->indexOf(menu)) << "the line is drawn over the menu";
    // Reopening the menu under a line keeps the line on top.
    scene.dispatchEvent("displayPauseMenu", json{{"tab", "Quest"}});
    EXPECT_GT(view->indexOf(hud->Dialog.get()), view->indexOf(menu));
    EXPECT_TRUE(tapThroughLines());
    EXPECT_TRUE(closed) << "the taps reach the line, not the menu beneath";
    EXPECT_TRUE(menu->isOpen());
}

// A line said while the screen is black stands over the fade, its choices over it, and
// takes the taps.
TEST_F(PauseMenuTest, ALineSaidOnABlackScreenStandsOverTheFadeAndAnswersTaps) {
    auto* view = scene.view.get();
    auto fade = platform::newRect(nullptr, 0, 0, 568, 320);
    fade->alpha = 1;
    view->insert(fade);
    // The scene outlives the local fade, so the old front scene is kept and put back on the last
    // line. Without that the scene would go on holding this test's rectangle.
    auto before = scene.frontScene;
    scene.frontScene = fade;
    bool closed = false;
    Script::Game::HUDParts::Dialog::Request r;
    r.npc = "Zared";
    r.content = json::array({{{"text", "Psst. Over here."}}});
    r.isOnEvent = true;
    r.sentinel = [&](std::optional<int>) { closed = true; };
    hud->Dialog->showDialog(std::move(r));
    EXPECT_GT(view->indexOf(hud->Dialog.get()), view->indexOf(fade.get())) << "the box is drawn over the black";
    // Indexes can be compared only between children of one group, so the choices are checked only
    // when they exist and hang directly in this view.
    if (hud->Choices && hud->Choices->parent() == view) {
        EXPECT_GT(view->indexOf(hud->Choices.get()), view->indexOf(hud->Dialog.get())) << "the choices over the box";
    }
    EXPECT_TRUE(tapThroughLines());
    EXPECT_TRUE(closed);
    scene.frontScene = before;
}

// A shop is the one page that stays over a line: the seller's farewell, said as his shop
// opens, waits under it and takes no tap meant for the shop.
TEST_F(PauseMenuTest, AShopStaysOverItsSellersFarewellUntilItCloses) {
    Script::Game::HUDParts::Dialog::Request r;
    r.npc = "nr-weapon2-1";
    r.content = json::array({{{"text", "Keep the edge keen."}}});
    // The farewell has to be on screen before the shop opens: the test is about a page that
    // arrives over a line already standing, the reverse of the two tests above.
    hud->Dialog->showDialog(std::move(r));
    scene.dispatchEvent("pause");
    // If the event alone has not stopped the field, it is paused by hand, so the shop opens over a
    // field at rest in either case.
    if (!field->isPaused) field->pause(false);
    menu->displayPauseMenu({{"tab", "ItemShop"}, {"shopData", {{"items", {{{"name", "red-pot1"}}}}}}});
    ASSERT_TRUE(menu->isOpen());
    auto* view = scene.view.get();
    EXPECT_GT(view->indexOf(menu), view->indexOf(hud->Dialog.get())) << "the shop is drawn over the farewell";
    // Thirty frames are about half a second, so the tap falls on a farewell that has stood for a
    // while and not on one that has just appeared.
    frames(30);
    touch("began", 284, 260);
    touch("ended", 284, 260);
    EXPECT_TRUE(hud->Dialog->isOpen()) << "a tap on the shop does not close the farewell beneath it";
}

// lastTab is an optional that moveTab() fills with the tab being left: from Item to Equip it holds
// "Item". An opening empties it, even one on the page shown last.
TEST_F(PauseMenuTest, TabMovesKeepTheLastTabUntilTheNextOpening) {
    open("Item");
    EXPECT_EQ(menu->currentTab, "Item");
    EXPECT_FALSE(menu->lastTab) << "every opening clears the last tab";
    menu->moveTab("Equip");
    EXPECT_EQ(menu->lastTab.value_or(""), "Item");
    EXPECT_TRUE(menu->page("Equip")->isVisible);
    EXPECT_FALSE(menu->page("Item")->isVisible);
    menu->onCloseClick();
    // The next opening on the current page shows it again, with no tab move.
    open("Equip");
    EXPECT_FALSE(menu->lastTab);
    EXPECT_TRUE(menu->page("Equip")->isVisible);
}

TEST_F(PauseMenuTest, InTheTutorialTheBackKeyWaitsForTheCloseButtonsLesson) {
    bool released = false;
    // The coroutine parks on "press-close" and sets the flag only once that signal is released.
    // The flag therefore tells whether the lesson was passed, apart from whether the menu closed.
    Utils::runCoroutine([&] {
        Utils::waitSignal("press-close");
        released = true;
    });
    // Set before open(), because the opening itself must already behave differently: the close
    // button does not listen and no displayHUD event goes out.
    menu->isTutorial = true;
    open();
    EXPECT_FALSE(menu->close->listening);
    BackButton::get()->route();
    EXPECT_TRUE(menu->isOpen()) << "the back key took the close button's path before its lesson";
    EXPECT_FALSE(released);
    // The lesson must still be waiting: a back press that used up the signal would leave the
    // tutorial's next step with nothing to release it.
    EXPECT_TRUE(Utils::isWaitingSignal("press-close"));

    // With the tutorial mode ended, the same back press takes the close button's path: it hides
    // the menu and releases the parked coroutine.
    menu->endTutorialMode();
    BackButton::get()->route();
    EXPECT_FALSE(menu->isOpen());
    EXPECT_TRUE(released);
    EXPECT_EQ(sentCount("displayHUD"), 0) << "the tutorial keeps the play HUD as it is";
}

TEST_F(PauseMenuTest, TheSpecialShopLockRefusesInItsOrder) {
    struct Case {
        Script::Game::Fields::SceneKind kind;
        std::vector<std::string> started;
        // The key of the text that explains the refusal; an empty optional means that the shop may
        // open.
        std::optional<std::string> refusal;
    };
    using K = Script::Game::Fields::SceneKind;
    // The first row meets two reasons at once, since After-Battle-Recurrent alone turns the city's
    // free entry into PauseMenu5. Its PauseMenu2 shows that the kind of scene is judged before the
    // story. A city with no event started gives PauseMenu3, and Tutorial-Djinn by itself lifts the
    // lock.
    const Case cases[] = {
        {K::Battle, {"Tutorial-Djinn", "After-Battle-Recurrent"}, "PauseMenu2"},
        {K::City, {}, "PauseMenu3"},
        {K::City, {"Tutorial-Djinn", "After-Battle-Recurrent"}, "PauseMenu5"},
        {K::City, {"Tutorial-Djinn"}, std::nullopt},
    };
    for (auto& c : cases) {
        scene.type = c.kind;
        // The set is replaced as a whole, so no event of the row before leaks into this one. The
        // refusal is asked of the class and not of a menu, so scene and events must be in place
        // before the call.
        field->EventManager->startedEvent = {c.started.begin(), c.started.end()};
        EXPECT_EQ(Script::Game::HUDParts::PauseMenu::specialShopRefusal(), c.refusal);
    }
}

TEST_F(PauseMenuTest, PlayTimeShowsHoursWithoutBoundAndMinutes) {
    // Seconds are dropped, not rounded: 3725 is 1 h 2 min 5 s and shows 01:02, and 359999, one
    // second short of a hundred hours, still shows 99:59. Hours are padded to two digits and grow
    // to three at 360000.
    const std::pair<int64_t, const char*> cases[] = {{0, "00:00"}, {3725, "01:02"}, {359999, "99:59"}, {360000, "100:00"}};
    for (auto& [t, text] : cases) EXPECT_EQ(Script::Game::HUDParts::PauseMenu::formatPlayTime(t), text);
}

TEST_F(PauseMenuTest, BookAndDjinnTabsWaitForTheStoryAndZiv) {
    // Emptied first, so the Book tab is locked whatever events the fixture had started.
    field->EventManager->startedEvent.clear();
    open();
    EXPECT_FALSE(menu->isTabEnabled("Book"));
    // Compared with the handler's own answer and not with a fixed value, so the check holds
    // whether or not the fixture's hero has ziv.
    EXPECT_EQ(menu->isTabEnabled("Djinn"), field->Player->DjinnHandler->isActive("ziv"));
    EXPECT_TRUE(menu->isTabEnabled("Quest"));
    // A touch on a disabled tab changes nothing.
    press(*menu->idleTabs["Book"]);
    EXPECT_EQ(menu->currentTab, "Status");
    menu->onCloseClick();
    // The event is added while the menu is closed; the next opening must pick it up and enable the
    // tab.
    field->EventManager->startedEvent.insert("Scripture-Binder");
    open();
    EXPECT_TRUE(menu->isTabEnabled("Book"));
    press(*menu->idleTabs["Book"]);
    EXPECT_EQ(menu->currentTab, "Book");
}

TEST_F(PauseMenuTest, ASentinelRunsOnceWhenTheMenuNextHides) {
    int runs = 0;
    scene.dispatchEvent("pause");
    // The sentinel goes with this one showing of the menu. Its count must stay at 0 while closing
    // merely steps back from SpecialShop to ItemShop, reach 1 at the real close, and stay there
    // through a later opening and closing.
    menu->displayPauseMenu({{"tab", "ItemShop"}, {"shopData", {{"items", {{{"name", "red-pot1"}}}}}}}, [&] { ++runs; });
    menu->moveTab("SpecialShop");
    menu->onCloseClick(); // back to the merchant, still open
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(menu->currentTab, "ItemShop");
    EXPECT_EQ(runs, 0);
    menu->onCloseClick();
    EXPECT_EQ(runs, 1);
    open();
    menu->onCloseClick();
    EXPECT_EQ(runs, 1);
}

TEST_F(PauseMenuTest, TheShopOpenedOverAFallenHeroAsksForARevivePaidInRubiesWhenClosed) {
    struct Case {
        const char* what;
        // Travels in the opening event and is what isAutoReviving() reports until the request is
        // used or dropped.
        bool autoRevive;
        double rubies;
        bool leftTheShop; // a tab change hides the shop, and with it the request
        bool revive;
    };
    // A revive is asked for only when three things hold together: the shop was opened for it,
    // rubies are held and the shop is still the page shown at the close. Each row after the first
    // breaks one of them.
    const Case cases[] = {
        {"opened to revive, rubies held", true, 7, false, true},
        {"opened to revive, an empty wallet", true, 0, false, false},
        {"opened as a plain shop", false, 7, false, false},
        {"opened to revive, then another page", true, 7, true, false},
    };
    scene.IAPPManager = std::make_shared<Script::PlatformSpecific::IAPPManager>();
    // The event is recorded so that it appears in `sent`, where the loop counts it and reads its
    // fields.
    recordEvents({"checkDungeonProgress"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene.IAPPManager->ruby = c.rubies;
        // The hero is put back into the "die" state for each row, and the assertion stops the test
        // if that fails, since the request has a meaning only over a fallen hero.
        field->Player->setState("die");
        ASSERT_TRUE(field->Player->isState("die"));
        scene.dispatchEvent("pause");
        scene.dispatchEvent("displayPauseMenu", {{"tab", "SpecialShop"}, {"autoRevive", c.autoRevive}});
        auto* shop = menu->pageAs<PM::SpecialShop>("SpecialShop");
        ASSERT_TRUE(shop);
        EXPECT_EQ(shop->isAutoReviving(), c.autoRevive);
        if (c.leftTheShop) menu->moveTab("Status");
        // Cleared right before the close, so the single checkDungeonProgress counted below comes
        // from closing and not from opening or from the tab move.
        sent.clear();
        menu->onCloseClick();
        EXPECT_FALSE(menu->isOpen());
        ASSERT_EQ(sentCount("checkDungeonProgress"), 1);
        for (auto& [name, e] : sent)
            if (name == "checkDungeonProgress") {
                // The fallback is the opposite of what is expected, so an event without the
                // "revive" field fails too. For the first row it is false where true is wanted.
                EXPECT_EQ(e.value("revive", !c.revive), c.revive) << e.dump();
                EXPECT_EQ(e.value("playerIsDead", false), true);
            }
        EXPECT_FALSE(shop->isAutoReviving()) << "the request is used once";
    }
}

} // namespace
} // namespace pausetest
