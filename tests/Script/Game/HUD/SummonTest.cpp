/*
 * Exercises summon mode from the tap that opens it to each way out: the time limit, two quick taps
 * on the field, or a direct call to fadeIn. In between, a portrait dragged to the centre of the
 * wheel starts a delayed summon, which leaving the mode cancels. Most tests begin with open(),
 * whose 250 ms already count towards the mode's four seconds.
 */
#include "HUDFixture.h"

namespace {

using namespace hudtest;

class Summon : public HUDTest {
protected:
    void open() {
        auto s = centreOf(*summon().button->idle);
        tap(s.x, s.y);
        wait(250); // the slide and the fades
    }
    HP::SummonButton::Portrait& first() { return summon().portraits.at(0); }
    // Leaves the finger down, so the caller decides whether and where to let go. The start point
    // is read once, before the portrait moves, which keeps the offset measured from its resting
    // place.
    void drag(double dx, double dy, int id = 5) {
        auto at = centreOf(*first().colour);
        touch("began", at.x, at.y, id);
        touch("moved", at.x + dx, at.y + dy, id);
    }
    platform::Point wheelCentre() const { return summon().summonHUD->localToContent(0, 0); }
};

TEST_F(Summon, ATapOnABattleMapOpensSummonModeAndItEndsByItselfAfterFourSeconds) {
    open();
    auto& s = summon();
    EXPECT_TRUE(s.isSummonning);
    EXPECT_TRUE(s.summonHUD->isVisible);
    EXPECT_EQ(count("pause"), 1);
    EXPECT_TRUE(last("pause")["isPartial"].get<bool>());
    EXPECT_EQ(hero->periods.front(), "summon-djinn");
    EXPECT_FALSE(actions().attackBtn->isVisible); // faded out and hidden
    EXPECT_EQ(s.button->look(), "summoning");
    // With the 250 ms spent in open() this reaches 3950 ms, just short of the limit; the next 100
    // ms pass it.
    wait(3700);
    EXPECT_TRUE(s.isSummonning);
    wait(100);
    EXPECT_FALSE(s.isSummonning);
    EXPECT_EQ(count("resume"), 1);
    EXPECT_EQ(hero->periods[1], "night!"); // the field's colour returns at once
    EXPECT_FALSE(s.summonHUD->isVisible);
    wait(250);
    EXPECT_DOUBLE_EQ(actions().attackBtn->alpha, 1);
}

TEST_F(Summon, NotInATownAndNotWhenParalysed) {
    auto s = centreOf(*summon().button->idle);
    scene.type = SceneKind::City;
    tap(s.x, s.y);
    EXPECT_FALSE(summon().isSummonning);
    // Back on a battle map, so paralysis is the only thing left to refuse the second tap.
    scene.type = SceneKind::Battle;
    hero->paralyzed = true;
    tap(s.x, s.y);
    EXPECT_FALSE(summon().isSummonning);
}

TEST_F(Summon, APortraitOnTheCentreSummonsOnce100MillisecondsLater) {
    open();
    auto c = wheelCentre();
    auto at = centreOf(*first().colour);
    // The offset from portrait to wheel centre puts the portrait exactly on the centre. The summon
    // is only scheduled at that point, hence the count of zero straight afterwards.
    drag(c.x - at.x, c.y - at.y);
    EXPECT_EQ(count("summonDjinn"), 0);
    touch("moved", c.x + 1, c.y, 5); // moving on adds nothing
    touch("ended", c.x + 1, c.y, 5);
    wait(120);
    ASSERT_EQ(count("summonDjinn"), 1);
    EXPECT_EQ(last("summonDjinn")["target"], 1);
    EXPECT_TRUE(last("summonDjinn")["isStart"].get<bool>());
}

TEST_F(Summon, APortraitLetGoOutsideTheSquareGoesBackAndSendsNothing) {
    open();
    drag(10, 10);
    // The content corner lies well away from the wheel, and the 300 ms give the portrait time to
    // return to its mark.
    touch("ended", 0, 0, 5);
    wait(300);
    EXPECT_EQ(count("summonDjinn"), 0);
    EXPECT_DOUBLE_EQ(first().colour->x, first().markX);
    EXPECT_DOUBLE_EQ(first().colour->y, first().markY);
}

TEST_F(Summon, LeavingSummonModeCancelsAPendingSummon) {
    open();
    auto c = wheelCentre();
    auto at = centreOf(*first().colour);
    drag(c.x - at.x, c.y - at.y);
    summon().fadeIn(); // the wheel goes before the 100 ms are over
    // Twice the summon's delay, so a timer that survived fadeIn would have fired by now.
    wait(200);
    EXPECT_EQ(count("summonDjinn"), 0);
}

TEST_F(Summon, TheGlowStaysFiniteWithThePortraitOnTheCentre) {
    open();
    auto& p = first();
    // Puts the portrait at distance zero from the centre, the extreme case for a glow sized by
    // closeness; isfinite rejects both infinity and NaN.
    p.colour->x = p.colour->y = 0;
    platform::TouchEvent t;
    t.phase = "began";
    t.id = 9;
    summon().dragPortrait(p, t);
    EXPECT_TRUE(std::isfinite(summon().glowImg->xScale));
}

// The second tap comes too late to pair with the first but counts as a new first one, so the
// third, 300 ms later, completes a pair. Only about 1150 ms have passed by then, so the time limit
// cannot be what ends the mode.
TEST_F(Summon, TwoTapsOnTheField300MillisecondsApartLeaveSummonModeAnd600DoNot) {
    open();
    tap(100, 100, 11);
    wait(600);
    tap(100, 100, 12);
    EXPECT_TRUE(summon().isSummonning);
    wait(300);
    tap(100, 100, 13);
    EXPECT_FALSE(summon().isSummonning);
}

TEST_F(Summon, AQuickShortFlickCountsAsATapAndALongSwipeDoesNot) {
    open();
    // About 29.1 units. The long swipes cover 34.1 and the short flicks 14.5, one on each side of
    // the limit.
    double step = 320.0 / 11;
    // Long: farther than an eleventh of the height.
    touch("began", 100, 100, 21);
    touch("moved", 100 + step + 5, 100, 21);
    touch("ended", 100 + step + 5, 100, 21);
    touch("began", 100, 100, 22);
    touch("moved", 100 + step + 5, 100, 22);
    touch("ended", 100 + step + 5, 100, 22);
    EXPECT_TRUE(summon().isSummonning);
    // Lets the tap window run out, so nothing before this point can pair with the flicks below.
    wait(600);
    // Short and quick, twice.
    for (int id : {23, 24}) {
        touch("began", 100, 100, id);
        touch("moved", 100 + step / 2, 100, id);
        touch("ended", 100 + step / 2, 100, id);
    }
    EXPECT_FALSE(summon().isSummonning);
}

TEST_F(Summon, MarksShowReadinessAndLackOfSoulWinsOverACooldown) {
    // Every djinn reports a cooldown and a cost of 40, whichever name is asked for, so the marks
    // depend on the soul value alone.
    struct CoolingHero : RecordingHero {
        std::optional<double> cooldownLeft(const std::string&) const override { return 1000; }
        double summonCost(const std::string&) const override { return 40; }
    };
    auto h = std::make_shared<CoolingHero>();
    hud->setHeroLink(h);
    EXPECT_FALSE(summon().updateCooldownIndicator());
    EXPECT_EQ(summon().cooldownIndicator[0].shown, "cooldown");
    EXPECT_EQ(summon().cooldownIndicator[1].shown, "empty");
    // Ten is less than the cost of 40, so the mark changes to "noSoul" although the cooldown is
    // still running. The test keeps its own pointer to the hero to change this after handing it to
    // the HUD.
    h->soulValue = 10;
    summon().updateCooldownIndicator();
    EXPECT_EQ(summon().cooldownIndicator[0].shown, "noSoul");
    summon().updateSummonText();
    EXPECT_DOUBLE_EQ(summon().minimumCost, 40);
}

} // namespace
