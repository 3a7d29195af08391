/*
 * Checks the HUD as a whole: its display modes, its save record, the place and look of its save
 * button, and how it treats touch records. Most of these tests drive it through scene events and
 * then look at what is visible or what was recorded. Switching the kind of scene takes effect only
 * with the next displayHUD event, so the two go together wherever a test moves from one map to
 * another. Faulty input is judged by the state that remains and by the number of warnings in the
 * log.
 */
#include "HUDFixture.h"

#include "Script/Game/HUD/MiniMap.h"
#include "Script/Game/HUD/PlaceHUD.h"

namespace {

using namespace hudtest;

class Root : public HUDTest {};

TEST_F(Root, StickOpacityMapsOntoAQuarterToMostOfFullAlpha) {
    struct Case {
        std::optional<double> setting;
        double alpha;
    };
    // The cases lie on 0.25 + 0.6 × setting, so 0.5 gives 0.55. A setting that was never made
    // counts as the full 1.
    for (auto c : {Case{0.0, 0.25}, Case{1.0, 0.85}, Case{std::nullopt, 0.85}, Case{0.5, 0.55}}) {
        hud->setJoystickOpacity(c.setting);
        EXPECT_DOUBLE_EQ(stick().alpha, c.alpha);
        EXPECT_DOUBLE_EQ(actions().alpha, c.alpha);
    }
}

TEST_F(Root, ShowingTwiceKeepsEveryListenerSingle) {
    // SetUp has already shown the HUD once, so these are the second and third time.
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    auto c = stick().centre();
    touch("began", c.x + 40, c.y);
    EXPECT_EQ(count("movePlayer"), 2); // the stop and the lean, once each
}

TEST_F(Root, PlacesModeHidesTheControlsAndHideLeavesNothingPressed) {
    scene.dispatchEvent("displayHUD", {{"mode", "places"}});
    EXPECT_FALSE(stick().isVisible);
    EXPECT_FALSE(actions().isVisible);
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    auto a = centreOf(*actions().attackBtn);
    touch("began", a.x, a.y);
    // Held long enough for the press to turn into suction, which the single "suck" at the end of
    // the test confirms.
    wait(350);
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    EXPECT_EQ(actions().attackBtn->pressState(), "free");
    EXPECT_EQ(count("cancelAttack"), 1); // the suction ends with the press
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    // Longer than the hold that started the suction. A press that survived hiding would have
    // started it again and added a second "suck".
    wait(400);
    EXPECT_EQ(std::count(hero->calls.begin(), hero->calls.end(), "suck"), 1);
}

TEST_F(Root, TheSaveRecordKeepsItsKeyOrderAndTheOpacityIsNotReadBack) {
    hud->setJoystickOpacity(0.3);
    // An ordered object keeps its keys as they were inserted, whereas a plain json object would
    // sort them and hide a change of order.
    nlohmann::ordered_json state;
    hud->save(state);
    std::vector<std::string> keys;
    for (auto& [k, v] : state["HUD"].items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"tutorialState", "activeNotification", "dialogSpeed", "Auction", "EatingContest",
                                              "unlockedTabs", "slotsItem", "unlockedChar", "unlockedEnemy", "unlockedTown",
                                              "unlockedLog", "newIconTracker", "joystickOpacity"}));
    EXPECT_EQ(state["HUD"]["slotsItem"].size(), 8u);
    EXPECT_EQ(state["HUD"]["slotsItem"][0]["name"], "red-pot1"); // the new game's quick slot 1
    // An empty quick slot is saved as null, so the slots behind it keep their places.
    EXPECT_TRUE(state["HUD"]["slotsItem"][2].is_null());
    EXPECT_TRUE(state["HUD"]["tutorialState"]["action"].get<bool>());
    // Differs from the 0.3 set above, so the check after loading shows which of the two the HUD
    // keeps.
    state["HUD"]["joystickOpacity"] = 0.9;
    state["HUD"]["EatingContest"] = {{"won", true}};
    hud->load(state);
    EXPECT_DOUBLE_EQ(hud->joystickOpacity, 0.3);
    nlohmann::ordered_json again;
    hud->save(again);
    EXPECT_EQ(again["HUD"]["EatingContest"], nlohmann::ordered_json::object()); // its owner keeps nothing of a contest
    EXPECT_TRUE(again["HUD"]["Auction"]["item"].is_array()) << "the whole auction item list";
}

TEST_F(Root, ARecordWithWrongTypesLoadsWithDefaultsAndALogLineEach) {
    nlohmann::ordered_json state{{"HUD",
                                  {{"tutorialState", "yes"},
                                   {"unlockedTabs", "three"},
                                   {"slotsItem", {{{"name", 5}}, nullptr, {{"name", "remedy"}, {"num", "two"}}}}}}};
    hud->load(state);
    int warnings = 0;
    for (auto& l : platform::log().lines()) warnings += l.level == platform::LogLevel::Warning;
    // One each for tutorialState, unlockedTabs, the name in slot 1 and the count in slot 3. The
    // null in slot 2 is an ordinary empty slot and logs nothing.
    EXPECT_EQ(warnings, 4);
    EXPECT_TRUE(hud->isTutorialState("action")); // kept as it was
    // Without a usable name the whole entry is dropped; a bad count, as in slot 3, only falls back
    // to 0 and keeps the item.
    EXPECT_FALSE(actions().slotBtns->slot(1)->item);
    ASSERT_TRUE(actions().slotBtns->slot(3)->item);
    EXPECT_EQ(actions().slotBtns->slot(3)->item->num, 0);
    nlohmann::ordered_json again;
    hud->save(again);
    EXPECT_EQ(again["HUD"]["unlockedTabs"], 1);
    // Here the whole HUD record has the wrong type, and the state loaded earlier has to stay.
    hud->load(nlohmann::ordered_json{{"HUD", 7}});
    EXPECT_TRUE(hud->isTutorialState("action"));
}

TEST_F(Root, ASaveButtonReleaseDuringAFadeRestoresItsLook) {
    // The button is hidden on the battle map that SetUp chooses, so the scene has to change before
    // it can be pressed.
    scene.type = SceneKind::City;
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    auto& b = hud->saveButton;
    ASSERT_TRUE(b.group->isVisible);
    auto at = centreOf(*b.idle);
    touch("began", at.x, at.y);
    EXPECT_TRUE(b.pressed->isVisible);
    scene.frontScene = platform::newRect(nullptr, 0, 0, 10, 10);
    scene.frontScene->alpha = 0.5; // a fade starts while the finger is down
    touch("ended", at.x, at.y);
    EXPECT_FALSE(b.pressed->isVisible);
    EXPECT_TRUE(b.idle->isVisible);
    // The finger must be let go as well; otherwise later touches with this id would still go to
    // the button.
    EXPECT_EQ(platform::runtime().focus(1), nullptr);
}

TEST_F(Root, TheSaveButtonStandsUnderTheMinimapOrUnderTheDayDial) {
    scene.type = SceneKind::City;
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    // Measured anew at each call, because the button moves between the checks.
    auto button = [&] { return hud->saveButton.idle->contentBounds(); };
    auto minimap = hud->MiniMap->background()->contentBounds();
    EXPECT_NEAR(button().xMax, minimap.xMax - 2, 1e-6);
    EXPECT_NEAR(button().yMin, minimap.yMax + 2, 1e-6);

    scene.type = SceneKind::Places;
    scene.dispatchEvent("displayHUD", {{"mode", "places"}});
    auto dial = hud->PlaceHUD->dayNightPanel()->contentBounds();
    // Comparing the sums of the two edges compares the centres without halving either side.
    EXPECT_NEAR(button().xMin + button().xMax, dial.xMin + dial.xMax, 1e-6);
    EXPECT_NEAR(button().yMin, dial.yMax + 2, 1e-6);
    hud->resize(); // the world map keeps it under the dial
    EXPECT_NEAR(button().yMin, dial.yMax + 2, 1e-6);

    scene.type = SceneKind::City;
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    EXPECT_NEAR(button().yMin, minimap.yMax + 2, 1e-6);
}

TEST_F(Root, OnABattleMapTheSaveButtonIsHidden) {
    EXPECT_FALSE(hud->saveButton.group->isVisible);
}

TEST_F(Root, TrailStrokesBelongToTheirIds) {
    auto& t = *hud->DjinnEffect;
    t.trail({{"id", 1}, {"phase", "ended"}}); // never began
    // A stroke exists only from its "began", so neither an end nor a move may create one.
    t.trail({{"id", 1}, {"phase", "moved"}, {"x", 5}, {"y", 5}});
    EXPECT_TRUE(t.strokes.empty());
    t.trail({{"id", 1}, {"phase", "began"}});
    t.trail({{"id", 2}, {"phase", "began"}});
    t.trail({{"id", 1}, {"phase", "moved"}, {"x", 5}, {"y", 5}});
    // The id is sent as a number, but the strokes are kept under its text.
    EXPECT_EQ(t.strokes.at("1")->numChildren(), 1u);
    t.trail({{"id", 1}, {"phase", "ended"}});
    wait(60);
    t.trail({{"id", 1}, {"phase", "ended"}}); // neither restarts nor shortens the fade
    // The check falls 110 ms after the first end but only 50 ms after the second. The stroke is
    // already gone, so the fade ran from the first.
    wait(50);
    EXPECT_EQ(t.strokes.count("1"), 0u);
    EXPECT_EQ(t.strokes.count("2"), 1u);
}

TEST_F(Root, BadTouchRecordsAreDroppedWithALogLine) {
    // This record lacks its y, and the next is not a record at all. Each must cost one warning and
    // move nothing.
    scene.dispatchEvent("stickTouch", {{"data", {{"phase", "began"}, {"x", 60}}}});
    scene.dispatchEvent("actionTouch", {{"data", "nonsense"}});
    EXPECT_EQ(count("movePlayer"), 0);
    int warnings = 0;
    for (auto& l : platform::log().lines()) warnings += l.level == platform::LogLevel::Warning;
    EXPECT_EQ(warnings, 2);
}

} // namespace
