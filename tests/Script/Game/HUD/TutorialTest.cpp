// The tutorial's lesson steps and its hand: flags set and cleared as the
// steps say, signals released, the hand's gestures on time, pooled ripples.
#include "HUDFixture.h"

#include "Script/Game/HUD/Tutorial.h"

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

} // namespace
