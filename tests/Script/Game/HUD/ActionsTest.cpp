/*
 * Plays touches on the HUD's action buttons (attack, summon, the roulette of slots and its corner
 * area) and checks what comes of them. A touch goes in as "began", "moved" and "ended" at a point,
 * and wait lets time pass for holds and turns. Results are read from the counted scene events, the
 * calls recorded on the hero and the state of the buttons themselves. Some cases call a button's
 * touch directly, which leaves out the search for the button under the finger.
 */
#include "HUDFixture.h"

namespace {

using namespace hudtest;

class Actions : public HUDTest {
protected:
    platform::Point attackAt() const { return centreOf(*actions().attackBtn); }
    // The centre is worked out at each call because the slots travel with the roulette.
    platform::Point slotAt(int i) const { return centreOf(*actions().slotBtns->slot(i)->idle); }
    // A drag that presses slot 1 and goes `degrees` around the roulette's centre
    // (counter-clockwise when positive), then lifts.
    void dragRoulette(double degrees) {
        auto& r = *actions().slotBtns;
        auto s = slotAt(1);
        double d = std::hypot(s.x - r.x, s.y - r.y);
        // Screen y grows downwards, so it is negated here and again for ey to make positive angles
        // counter-clockwise. From a slot straight to the right of the centre, 90 degrees would end
        // straight above it.
        double a = std::atan2(-(s.y - r.y), s.x - r.x) + degrees * 3.14159265358979323846 / 180;
        double ex = r.x + d * std::cos(a), ey = r.y - d * std::sin(a);
        touch("began", s.x, s.y);
        // The middle of the straight line lies at half the angle, so the roulette sees two steps
        // in the same direction.
        touch("moved", (s.x + ex) / 2, (s.y + ey) / 2);
        touch("moved", ex, ey);
        touch("ended", ex, ey);
    }
};

TEST_F(Actions, ATapShorterThanTheHoldAttacksOnRelease) {
    auto a = attackAt();
    touch("began", a.x, a.y);
    EXPECT_EQ(actions().attackBtn->pressState(), "pressed");
    // 250 ms is short of the hold, which the next test places between 290 and 310 ms.
    wait(250);
    touch("ended", a.x, a.y);
    EXPECT_EQ(count("playerAction"), 1);
    EXPECT_EQ(count("cancelAttack"), 0);
    EXPECT_TRUE(hero->calls.empty());
    EXPECT_EQ(actions().attackBtn->pressState(), "free");
}

TEST_F(Actions, AHoldStartsTheSuctionAndItsReleaseHandsBack) {
    auto a = attackAt();
    touch("began", a.x, a.y);
    wait(290);
    EXPECT_TRUE(hero->calls.empty());
    // This brings the press to 310 ms in all: nothing had happened at 290, and now the suction has
    // begun.
    wait(20);
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"suck"}));
    EXPECT_EQ(actions().attackBtn->pressState(), "held");
    wait(40);
    touch("ended", a.x, a.y);
    // A release after the hold is no attack. It cancels, sends one moveStick and leaves the hero
    // standing.
    EXPECT_EQ(count("playerAction"), 0);
    EXPECT_EQ(count("cancelAttack"), 1);
    EXPECT_EQ(count("moveStick"), 1);
    EXPECT_EQ(hero->calls.back(), "stand");
}

TEST_F(Actions, ASecondFingerLiftingElsewhereLeavesAHeldAttackHeld) {
    auto a = attackAt();
    touch("began", a.x, a.y, 1);
    wait(350);
    auto c = stick().centre();
    // Finger 2 comes down beside the stick's centre while finger 1 holds the button. Only the lift
    // of finger 1 may end the hold.
    touch("began", c.x + 30, c.y, 2);
    touch("ended", c.x + 30, c.y, 2); // lifts on the field, not on the button
    touch("ended", 400, 20, 3);       // an "ended" without a "began"
    EXPECT_EQ(actions().attackBtn->pressState(), "held");
    EXPECT_EQ(count("cancelAttack"), 0);
    touch("ended", a.x, a.y, 1);
    EXPECT_EQ(count("cancelAttack"), 1);
    EXPECT_EQ(actions().attackBtn->pressState(), "free");
}

TEST_F(Actions, SlidingOffTheAttackButtonOnlyCancels) {
    auto a = attackAt();
    touch("began", a.x, a.y);
    // The finger leaves the button before the hold time is up, so neither the tap nor the suction
    // may follow.
    touch("moved", a.x - 200, a.y - 150);
    touch("ended", a.x - 200, a.y - 150);
    EXPECT_EQ(count("playerAction"), 0);
    EXPECT_EQ(count("cancelAttack"), 0); // cancelled within the hold: no action at all
    EXPECT_EQ(actions().attackBtn->pressState(), "free");
}

TEST_F(Actions, PressingAgainWhileAHoldIsPendingStopsTheEarlierOneFirst) {
    auto& btn = *actions().attackBtn;
    platform::TouchEvent t;
    t.id = 1;
    // The button is called directly so that it gets two "began" in a row with no "ended" between
    // them.
    btn.touch("began", t);
    t.id = 2;
    btn.touch("began", t); // the platform lost the first release
    // The second press first ends the earlier one, and does so exactly once.
    EXPECT_EQ(count("stopSuckOrbs"), 1);
    EXPECT_EQ(count("cancelAttack"), 1);
}

TEST_F(Actions, FacesFollowTheIndicatorAndAPressKeepsItsLookAcrossAChange) {
    auto& btn = *actions().attackBtn;
    auto a = attackAt();
    touch("began", a.x, a.y);
    scene.dispatchEvent("changeAttackButtonState", {{"indicator", "talk"}});
    EXPECT_EQ(btn.attackMode, "NPC");
    // The press was made on the attack face, and the new face takes over its pressed look.
    EXPECT_TRUE(btn.buttons["NPC"].isClicked());
    // An event without an indicator brings back the attack face, here no longer pressed although
    // no "ended" was sent.
    scene.dispatchEvent("changeAttackButtonState");
    EXPECT_EQ(btn.attackMode, "attack");
    EXPECT_FALSE(btn.buttons["attack"].isClicked());
    int alerts = 0;
    // The comparison adds 1 for a portal alert and 0 for other modes.
    scene.addEventListener("displayAlertMessage", [&](nlohmann::json& e) { alerts += e["mode"] == "portal"; });
    scene.dispatchEvent("changeAttackButtonState", {{"indicator", "door"}});
    EXPECT_EQ(btn.attackMode, "portal");
    EXPECT_EQ(alerts, 1);
    // An unknown indicator falls back to attack instead of keeping the portal face.
    scene.dispatchEvent("changeAttackButtonState", {{"indicator", "unheard-of"}});
    EXPECT_EQ(btn.attackMode, "attack");
}

TEST_F(Actions, APressMadeBeforeTheDoorsFaceCameHoldsTheDoorAndReleasesIt) {
    auto a = attackAt();
    touch("began", a.x, a.y);
    scene.dispatchEvent("changeAttackButtonState", {{"indicator", "door"}});
    // The finger is already down when the door's face comes, so the push is sent at once, without
    // a new "began".
    EXPECT_EQ(count("pushPortalButton"), 1);
    wait(350);
    EXPECT_TRUE(hero->calls.empty()); // no suction: the press is the door's now
    touch("ended", a.x, a.y);
    EXPECT_EQ(count("releasePortalButton"), 1);
    EXPECT_EQ(count("playerAction"), 0);
    // Without a press, the door's face coming pushes nothing.
    scene.dispatchEvent("changeAttackButtonState");
    scene.dispatchEvent("changeAttackButtonState", {{"indicator", "door"}});
    // The count is still the 1 from the press above.
    EXPECT_EQ(count("pushPortalButton"), 1);
}

TEST_F(Actions, TheSummonButtonWinsThenTheAttackButtonThenTheHighestSlot) {
    auto& a = actions();
    // Put everything on one point.
    auto p = attackAt();
    auto& sb = *summon().button;
    sb.x += p.x - centreOf(*sb.idle).x;
    sb.y += p.y - centreOf(*sb.idle).y;
    for (int i : {2, 6}) {
        auto* s = a.slotBtns->slot(i);
        auto at = centreOf(*s->idle);
        // A slot's x and y are in the coordinates of its parent, which turns with the roulette.
        // Both points are converted first, because a shift measured on the screen would move the
        // slot in another direction.
        auto local = s->parent()->contentToLocal(p.x, p.y);
        auto from = s->parent()->contentToLocal(at.x, at.y);
        s->x += local.x - from.x;
        s->y += local.y - from.y;
    }
    EXPECT_EQ(a.checkTappedButtons(p.x, p.y)->buttonName(), "summon");
    // Hiding the winner each time shows who is next in line: summon, attack, then slot 6 ahead of
    // slot 2.
    summon().isVisible = false;
    EXPECT_EQ(a.checkTappedButtons(p.x, p.y)->buttonName(), "attack");
    a.attackBtn->isVisible = false;
    EXPECT_EQ(a.checkTappedButtons(p.x, p.y)->buttonName(), "slot6");
    hud->setTutorialState("ontutorial-attacking", true);
    // Slots 2 and 6 still lie under the point, but this tutorial state lets none of them be found.
    EXPECT_EQ(a.checkTappedButtons(p.x, p.y), nullptr);
}

TEST_F(Actions, TheSummonButtonIsHitOnlyInsideItsMiddle) {
    auto b = summon().button->idle->contentBounds();
    double w = b.xMax - b.xMin;
    double y = (b.yMin + b.yMax) / 2;
    // A quarter of the way across misses and 0.35 hits, so the left edge of the touch area lies
    // between the two.
    EXPECT_FALSE(actions().isButtonTapped(*summon().buttonProtocol(), b.xMin + 0.25 * w, y));
    EXPECT_TRUE(actions().isButtonTapped(*summon().buttonProtocol(), b.xMin + 0.35 * w, y));
}

TEST_F(Actions, ASlotPressTurnsIntoADragBeyondTenUnits) {
    auto& roulette = *actions().slotBtns;
    // Moving 9 units is still a press and uses one remedy, 3 to 2. Moving 11 makes it a drag and
    // leaves all 3.
    for (auto [move, used] : {std::pair{9.0, true}, std::pair{11.0, false}}) {
        hud->setQuickSlot(1, {{"name", "remedy"}, {"num", 3}});
        auto s = slotAt(1);
        touch("began", s.x, s.y);
        EXPECT_TRUE(roulette.slot(1)->isClicked());
        touch("moved", s.x, s.y + move);
        EXPECT_EQ(roulette.slot(1)->isClicked(), used) << move;
        touch("ended", s.x, s.y + move);
        EXPECT_EQ(roulette.slot(1)->item->num, used ? 2 : 3) << move;
        EXPECT_FALSE(roulette.roulette);
        // Any turn still settling can end here, so the next round finds slot 1 at rest.
        wait(600);
    }
}

TEST_F(Actions, UsingTheLastPotionEmptiesTheSlotAndItsQuickSlot) {
    hud->setQuickSlot(2, {{"name", "remedy"}, {"num", 1}});
    actions().slotBtns->slot(2)->touch("began", {});
    actions().slotBtns->slot(2)->touch("ended", {});
    EXPECT_FALSE(actions().slotBtns->slot(2)->item);
    // Slots are numbered from 1 and quickSlots from 0, so slot 2 is index 1.
    EXPECT_FALSE(hud->quickSlots()[1]);
    scene.type = SceneKind::City; // towns use nothing
    hud->setQuickSlot(2, {{"name", "remedy"}, {"num", 1}});
    actions().slotBtns->slot(2)->touch("began", {});
    actions().slotBtns->slot(2)->touch("ended", {});
    EXPECT_EQ(actions().slotBtns->slot(2)->item->num, 1);
}

TEST_F(Actions, ThirtyFiveDegreesTurnsHalfAWayAndTwentyFiveSettlesBack) {
    auto& r = *actions().slotBtns;
    // 25 degrees is too little for a turn: the roulette returns to 205 and no turning sound is
    // played.
    dragRoulette(25);
    wait(600);
    EXPECT_DOUBLE_EQ(r.rotation, 205);
    EXPECT_EQ(std::count(hero->calls.begin(), hero->calls.end(), "sound:roulette"), 0);
    dragRoulette(35); // counter-clockwise: a half turn "left"
    wait(600);
    // A left turn takes off half a circle: 205 - 180 = 25. The right turn below adds it again.
    EXPECT_DOUBLE_EQ(r.rotation, 25);
    EXPECT_TRUE(r.showsSecondHalf());
    EXPECT_TRUE(actions().ringBtn->onLeftSeat);
    EXPECT_DOUBLE_EQ(actions().ringBtn->fixedRotation, -360 + 540);
    EXPECT_EQ(std::count(hero->calls.begin(), hero->calls.end(), "sound:roulette"), 1);
    dragRoulette(-35); // clockwise: back "right"
    wait(600);
    EXPECT_DOUBLE_EQ(r.rotation, 205);
    EXPECT_FALSE(actions().ringBtn->onLeftSeat);
}

TEST_F(Actions, HalfTurnsAreComparedModuloAFullTurn) {
    auto& r = *actions().slotBtns;
    struct Case {
        int lefts;
        double rotation;
        bool secondHalf;
    };
    // Each left takes 180 from 205, and the angle is never wrapped. The second half shows where
    // the rotation equals 25 up to full turns: -335 + 360 = 25 does, while -515 + 720 = 205 does
    // not.
    for (auto c : {Case{1, 25, true}, Case{2, -155, false}, Case{3, -335, true}, Case{4, -515, false}}) {
        // Starting again from 205 keeps the cases independent. With false the new rotation can be
        // read at once, without a wait.
        r.toFixed(205, false);
        for (int i = 0; i < c.lefts; ++i) r.turn("left", false);
        EXPECT_DOUBLE_EQ(r.rotation, c.rotation);
        EXPECT_EQ(r.showsSecondHalf(), c.secondHalf) << c.lefts;
    }
}

TEST_F(Actions, ACornerTapTurnsTheRouletteAndASecondTapDuringTheBounceDoesNothing) {
    auto& r = *actions().slotBtns;
    auto b = actions().rouletteArea->contentBounds();
    double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    tap(x, y);
    EXPECT_TRUE(r.inRotation);
    // fixedRotation is where the turn will end and is set by the tap itself, while rotation is
    // checked only once the turn is over.
    EXPECT_DOUBLE_EQ(r.fixedRotation, 25);
    wait(100);
    tap(x, y);
    // The bounce is still running after 100 ms. A second turn to the left would have made this
    // -155.
    EXPECT_DOUBLE_EQ(r.fixedRotation, 25);
    wait(500);
    EXPECT_FALSE(r.inRotation);
    EXPECT_DOUBLE_EQ(r.rotation, 25);
}

TEST_F(Actions, TouchesOnTheClustersEmptySpaceReachTheField) {
    int fieldTouches = 0;
    scene.addEventListener("actionTouch", [&](nlohmann::json&) { ++fieldTouches; });
    // Between the summon button and the roulette: inside the cluster's box, on nothing drawn.
    auto sb = summon().button->idle->contentBounds();
    // The point lies 30 units left of the summon button's box and 60 above it.
    touch("began", sb.xMin - 30, sb.yMin - 60);
    EXPECT_EQ(fieldTouches, 1);
    // No button has claimed the touch, so it went on to the field's listener.
    EXPECT_FALSE(actions().focus.has_value());
}

} // namespace
