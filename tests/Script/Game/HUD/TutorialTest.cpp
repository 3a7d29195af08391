// The tutorial's lesson steps and its hand: flags set and cleared as the
// steps say, signals released, the hand's gestures on time, pooled ripples.
#include "HUDFixture.h"

#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/Tutorial.h"
#include "config.h"
#include "platform/Composer.h"
#include "platform/Renderer.h"
#include "platform/StandInCount.h"

namespace {

using namespace hudtest;
namespace Utils = Script::Tools::Utils;

class TutorialSteps : public HUDTest {
protected:
    HP::Tutorial& tutorial() { return *hud->Tutorial; }
    HP::TutorialHand& hand() { return *hud->Tutorial->Hand; }
};

TEST_F(TutorialSteps, TheStickLessonSetsItsFlagAndLeavesTheDoneFlagForGood) {
    hud->startTutorial("move");
    EXPECT_TRUE(hud->isTutorialState("ontutorial-move"));
    hud->startTutorial("enable-move");
    EXPECT_TRUE(tutorial().isVisible);
    EXPECT_EQ(hand().gesture, "drag");
    hud->endTutorial("move");
    EXPECT_FALSE(hud->isTutorialState("ontutorial-move"));
    EXPECT_TRUE(hud->isTutorialState("move"));
    EXPECT_FALSE(tutorial().isVisible);
    EXPECT_FALSE(hand().isVisible());
    // Ends of steps with no end of their own, or ended twice, change nothing more.
    hud->endTutorial("enable-move");
    hud->endTutorial("move");
    EXPECT_TRUE(hud->isTutorialState("move"));
}

TEST_F(TutorialSteps, TheActionLessonEndsAStickLessonStillRunning) {
    hud->startTutorial("move");
    hud->startTutorial("action");
    EXPECT_FALSE(hud->isTutorialState("ontutorial-move"));
    EXPECT_TRUE(hud->isTutorialState("move"));
    EXPECT_TRUE(hud->isTutorialState("ontutorial-action"));
    EXPECT_TRUE(hud->isTutorialState("action"));
    EXPECT_EQ(hand().gesture, "hold");
    hud->endTutorial("action");
    EXPECT_FALSE(hud->isTutorialState("ontutorial-action"));
    EXPECT_TRUE(hud->isTutorialState("action")) << "a done flag stays";
}

TEST_F(TutorialSteps, TheRouletteEndClearsTheItemStepToo) {
    hud->startTutorial("roulette");
    EXPECT_EQ(hud->getTutorialState("ontutorial-attacking"), nlohmann::json(false));
    hud->startTutorial("item");
    EXPECT_TRUE(hud->isTutorialState("ontutorial-item"));
    hud->endTutorial("roulette");
    EXPECT_FALSE(hud->isTutorialState("ontutorial-roulette"));
    EXPECT_FALSE(hud->isTutorialState("ontutorial-item"));
    EXPECT_TRUE(hud->isTutorialState("roulette"));
}

TEST_F(TutorialSteps, TheSummonEndClearsBothFlagsAndReleasesTheStory) {
    bool released = false;
    Utils::runCoroutine([&] {
        Utils::waitSignal("tutorial-summon-djinn");
        released = true;
    });
    hud->setTutorialState("ontutorial-summon-target", nlohmann::json{{"soulAttack", 18}});
    auto& wheel = hud->Actions->summonBtn->summonHUD;
    ASSERT_TRUE(wheel);
    hud->startTutorial("summon-djinn");
    EXPECT_TRUE(hud->isTutorialState("ontutorial-summon"));
    // The wheel is dragged on while the HUD root is hidden, so it is lent to the layer.
    EXPECT_EQ(wheel->parent(), hud->Tutorial.get());
    hud->endTutorial("summon-djinn");
    EXPECT_EQ(wheel->parent(), hud.get());
    EXPECT_EQ(hud->indexOf(wheel.get()), 0) << "back beneath every other HUD part";
    EXPECT_TRUE(released);
    EXPECT_FALSE(hud->isTutorialState("ontutorial-summon"));
    EXPECT_FALSE(hud->isTutorialState("ontutorial-summon-target"));
}

TEST_F(TutorialSteps, AnUnknownStepIsLoggedAndIgnored) {
    hud->startTutorial("juggle");
    EXPECT_FALSE(tutorial().isVisible);
    EXPECT_EQ(tutorial().log.back(), "start juggle (no such step)");
}

TEST_F(TutorialSteps, ATapPressesFirstAfterOneAndAHalfSeconds) {
    hand().click(100, 100);
    wait(1400);
    EXPECT_EQ(hand().presses, 0);
    wait(150);
    EXPECT_EQ(hand().presses, 1);
    EXPECT_TRUE(hand().pressed);
    wait(120);
    EXPECT_FALSE(hand().pressed) << "released 100 ms after the press";
    const auto tip = hand().fingertip();
    EXPECT_NEAR(tip.x, 100, 1e-9);
    EXPECT_NEAR(tip.y, 100, 1e-9);
}

TEST_F(TutorialSteps, ADragOnTheSpotPressesAt100AndReleasesAt475) {
    HP::TutorialHand::DragOptions o;
    o.isReleased = true;
    o.iteration = 1;
    bool over = false;
    o.sentinel = [&] { over = true; };
    hand().drag(50, 50, 50, 50, o);
    wait(90);
    EXPECT_FALSE(hand().pressed);
    wait(30);
    EXPECT_TRUE(hand().pressed);
    wait(340); // 460 ms
    EXPECT_TRUE(hand().pressed);
    wait(40); // 500 ms
    EXPECT_FALSE(hand().pressed);
    wait(150);
    EXPECT_TRUE(over);
}

TEST_F(TutorialSteps, HideStopsTheGestureAndALentRippleComesBackByItself) {
    auto other = platform::newGroup();
    hand().hold(200, 100);
    wait(1600);                              // the hold's first ripple is alive
    hand().ripple(10, 10, other.get());      // and one lent to the dialog box
    EXPECT_EQ(hand().ripplesShown(), 2u);
    hand().hide();
    EXPECT_EQ(hand().poolSize(), 1u) << "the hand's own ripple is back at once";
    EXPECT_FALSE(hand().isVisible());
    const int presses = hand().presses;
    wait(3000);
    EXPECT_EQ(hand().presses, presses) << "no gesture after hide";
    EXPECT_EQ(hand().poolSize(), hand().ripplesShown()) << "every ripple back in the pool, the lent one too";
}

// The hand and its ripples are pictures of the HUD's sheet, the open and the pressing hand in
// turn; without a sheet the plain shapes that stand in for them say so, and the stand-in tally counts them.
TEST_F(TutorialSteps, TheHandAndItsRipplesArePicturesOfTheHudSheet) {
    hand().click(300, 200);
    wait(1550);
    ASSERT_TRUE(hand().pressed);
    std::vector<std::string> frames;
    std::function<void(const platform::DisplayObject&)> walk = [&](const platform::DisplayObject& o) {
        if (auto* g = dynamic_cast<const platform::Group*>(&o)) {
            for (auto& c : g->children()) walk(*c);
            return;
        }
        if (o.name.rfind("hand-", 0) != 0) return;
        auto* img = dynamic_cast<const platform::Image*>(&o);
        ASSERT_NE(img, nullptr) << o.name << " is drawn as a plain shape";
        EXPECT_EQ(img->path, "Image/HUD/HUD.png") << o.name;
        EXPECT_TRUE(img->hasFrame) << o.name;
        if (o.isVisible) frames.push_back(o.name);
    };
    walk(tutorial());
    std::sort(frames.begin(), frames.end());
    EXPECT_EQ(frames, (std::vector<std::string>{"hand-2", "hand-ripple"})) << "the pressing hand over its ripple";

    auto layer = platform::newGroup();
    HP::TutorialHand bare(*layer);
    bare.click(100, 100);
    wait(1550);
    platform::StandInTally tally;
    EXPECT_EQ(tally.take(*layer), 2) << "the pressing hand and its ripple, drawn as shapes, are stand-ins";
}

// A tap where a hint points works the control it teaches, on every screen the game fits.
TEST_F(TutorialSteps, EachHintPointsAtTheControlItTeachesOnEveryScreen) {
    const double w0 = platform::renderer().contentWidth(), h0 = platform::renderer().contentHeight();
    struct Lesson {
        const char* step;
        std::function<const HP::ActionButton*()> control;
    };
    const std::vector<Lesson> lessons{
        {"enable-attack", [&] { return actions().attackBtn.get(); }},
        {"action", [&] { return actions().attackBtn.get(); }},
        {"summon-button", [&] { return summon().buttonProtocol(); }},
    };
    for (auto [pw, ph] : {std::pair{1136, 640}, {960, 640}, {2048, 1536}}) {
        const auto area = config::contentAreaFor(pw, ph);
        SCOPED_TRACE(std::to_string(pw) + "x" + std::to_string(ph));
        platform::renderer().setContent(area.width, area.height);
        hud->resize();
        scene.dispatchEvent("displayHUD", {{"mode", "default"}});
        for (const auto& l : lessons) {
            SCOPED_TRACE(l.step);
            hud->startTutorial(l.step);
            const auto tip = hand().fingertip();
            EXPECT_EQ(actions().checkTappedButtons(tip.x, tip.y), l.control()) << tip.x << "," << tip.y;
            hand().hide();
        }
        // The item lesson taps quick slot 1 of the turned roulette.
        hud->startTutorial("roulette");
        hud->startTutorial("item");
        const auto tip = hand().fingertip();
        EXPECT_TRUE(actions().isButtonTapped(*actions().slotBtns->slot(1), tip.x, tip.y)) << tip.x << "," << tip.y;
        hud->endTutorial("roulette");
        // The stick lesson's drag starts on the stick.
        hud->startTutorial("enable-move");
        const auto from = hand().fingertip();
        const auto c = stick().localToContent(0, 0);
        EXPECT_LT(std::hypot(from.x - c.x, from.y - c.y), HP::Stick::THUMB_LIMIT);
        EXPECT_TRUE(HP::Stick::inTouchArea(from.x, from.y));
        hand().hide();
    }
    platform::renderer().setContent(w0, h0);
}

// The attack button lesson on a HUD whose "action" is not yet done: the
// cluster comes up, the stick goes, and a finger on the stick lets go.
TEST_F(TutorialSteps, TheActionLessonShowsTheAttackButtonAndTakesTheStickAway) {
    hud->setTutorialState("action", std::nullopt);
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    ASSERT_FALSE(actions().attackBtn->isVisible) << "no attack button before its lesson";
    ASSERT_TRUE(stick().isVisible);
    const auto c = stick().localToContent(0, 0);
    touch("began", c.x, c.y);
    touch("moved", c.x + 20, c.y);
    ASSERT_TRUE(stick().thumbFocus);
    clearEvents();
    hud->startTutorial("action");
    EXPECT_TRUE(actions().attackBtn->visibleInTree());
    EXPECT_FALSE(stick().isVisible);
    EXPECT_FALSE(stick().thumbFocus) << "the thumb was let go";
    EXPECT_EQ(last("movePlayer")["deltaX"], 0) << "the hero stops with the stick";
    EXPECT_NE(std::find(hero->calls.begin(), hero->calls.end(), "stopMove"), hero->calls.end());
    // Nor does a new finger bring the stick back while the lesson runs.
    touch("ended", c.x + 20, c.y);
    touch("began", c.x, c.y, 2);
    EXPECT_FALSE(stick().isVisible);
}

// Keys drive the stick whenever a finger could: after the fight lesson hid it
// and once a finger's touch would bring it back.
TEST_F(TutorialSteps, AfterTheFightLessonTheKeysDriveTheStickAsAFingerWould) {
    platform::composer().stage().insert(scene.view);
    hud->startTutorial("attack");
    hud->startTutorial("enable-attack");
    EXPECT_FALSE(stick().isVisible) << "the lesson teaches the attack button alone";
    hud->endTutorial("attack");
    EXPECT_TRUE(stick().isVisible) << "the stick comes back with the first attack";
    clearEvents();
    platform::inputKey({"right", "down"});
    EXPECT_GT(last("movePlayer").value("deltaX", 0.0), 0.5);
    platform::inputKey({"right", "up"});
    // A stick hidden outside any lesson comes back at a finger's touch, and so at a key's.
    stick().isVisible = false;
    clearEvents();
    platform::inputKey({"left", "down"});
    EXPECT_LT(last("movePlayer").value("deltaX", 0.0), -0.5);
    platform::inputKey({"left", "up"});
    scene.view->removeSelf();
}

// The panel waits for the bars lesson, the soul counter for the first djinn.
TEST_F(TutorialSteps, ThePanelShowsFromTheBarsLessonAndTheSoulCounterWithTheFirstDjinn) {
    auto& panel = *hud->PlayerHUD;
    hud->setTutorialState("stats", std::nullopt);
    hero->ownsZiv = false;
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    EXPECT_FALSE(panel.isVisible) << "no bars before their lesson";
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    hud->startTutorial("stats");
    EXPECT_TRUE(panel.visibleInTree()) << "the lesson shows the bars above the hidden HUD";
    EXPECT_FALSE(panel.soulInfo->isVisible) << "no soul counter without a djinn";
    hud->endTutorial("stats");
    EXPECT_FALSE(panel.isVisible);
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    EXPECT_TRUE(panel.visibleInTree()) << "the bars follow the HUD once taught";
    hero->ownsZiv = true;
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    EXPECT_TRUE(panel.soulInfo->visibleInTree());
}

} // namespace
