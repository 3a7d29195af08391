/*
 * Drives the on-screen stick with synthetic touches and checks the "movePlayer" events it sends,
 * along with its own lean, bearing and finger state. A "began" inside the steering area gives the
 * thumb to one finger, moves by that finger change the lean, and its "ended" sends a stop. The
 * event record grows until cleared, so tests clear it before counting what a single step sends.
 */
#include "HUDFixture.h"

namespace {

using namespace hudtest;

class Stick : public HUDTest {};

struct AreaCase {
    double x, y;
    bool steers;
};

TEST_F(Stick, OnlyTheLowerSeventyPercentOfTheLeftHalfSteers) {
    // Content 480 x 320: x below 240, y above 96; both limits are outside.
    for (auto c : {AreaCase{240, 200, false}, AreaCase{239.9, 200, true}, AreaCase{100, 96, false},
                   AreaCase{100, 96.1, true}, AreaCase{300, 300, false}}) {
        // Without this, the events of a steering case such as 239.9 would still be counted in the
        // next case, which expects none.
        clearEvents();
        touch("began", c.x, c.y);
        EXPECT_EQ(stick().thumbFocus.has_value(), c.steers) << c.x << "," << c.y;
        // The release frees the thumb, so the next case starts with no finger holding it.
        touch("ended", c.x, c.y);
        EXPECT_FALSE(stick().thumbFocus.has_value());
        EXPECT_EQ(count("movePlayer") > 0, c.steers) << c.x << "," << c.y;
    }
}

// The lean is capped: 100 units to the right becomes 26, which is percent 1 and bearing 90.
// Payloads are read by position, so the stop and the move must be the first two events recorded.
TEST_F(Stick, AFarTouchLeansTheFullTwentySixUnitsAndTheFirstTouchSendsAStopFirst) {
    auto c = stick().centre();
    touch("began", c.x + 100, c.y);
    EXPECT_DOUBLE_EQ(stick().distance, 26);
    EXPECT_DOUBLE_EQ(stick().percent, 1);
    EXPECT_NEAR(stick().thumb->x, 26, 1e-9);
    EXPECT_NEAR(stick().angle, 90, 1e-9);
    ASSERT_EQ(count("movePlayer"), 2);
    EXPECT_EQ(payloads[0]["deltaX"], 0); // the state it had: a stop
    EXPECT_FALSE(payloads[0].contains("run"));
    EXPECT_NEAR(payloads[1]["deltaX"].get<double>(), 1, 1e-9);
    EXPECT_NEAR(payloads[1]["deltaY"].get<double>(), 0, 1e-9);
    EXPECT_TRUE(payloads[1]["run"].get<bool>());
    EXPECT_EQ(payloads[1]["heading"], "left"); // the bearing 90 folds into the "left" range; the side is isHeadingLeft
    EXPECT_TRUE(stick().isHeadingLeft());
}

// Five units of the 26 give a percent of about 0.19, below the 0.2 checked here. At that lean the
// scene kind alone decides between walking and running.
TEST_F(Stick, ASmallLeanWalksInTownAndRunsOnABattleMap) {
    auto c = stick().centre();
    for (auto [kind, run] : {std::pair{SceneKind::City, false}, std::pair{SceneKind::Battle, true}}) {
        scene.type = kind;
        touch("began", c.x, c.y - 5);
        EXPECT_LT(stick().percent, 0.2);
        EXPECT_EQ(last("movePlayer")["run"].get<bool>(), run);
        EXPECT_EQ(last("movePlayer")["heading"], "up");
        touch("ended", c.x, c.y - 5);
    }
}

// On a field map the stop is sent within the "ended" call itself. In an Event scene it waits 35
// ms, so it is absent after 20 ms and present after 40.
TEST_F(Stick, ReleaseStopsAtOnceOnFieldMapsAndAfterThirtyFiveMillisecondsInStoryScenes) {
    auto c = stick().centre();
    touch("began", c.x + 50, c.y);
    clearEvents();
    touch("ended", c.x + 50, c.y);
    ASSERT_EQ(count("movePlayer"), 1);
    EXPECT_EQ(last("movePlayer")["deltaX"], 0);

    scene.type = SceneKind::Event;
    // The events go straight to the stick's handler, and both carry id 4 because only the finger
    // that took the thumb can release it.
    stick().onDrag([&] { platform::TouchEvent t; t.phase = "began"; t.x = c.x + 50; t.y = c.y; t.id = 4; return t; }());
    clearEvents();
    stick().onDrag([&] { platform::TouchEvent t; t.phase = "ended"; t.x = c.x + 50; t.y = c.y; t.id = 4; return t; }());
    EXPECT_EQ(count("movePlayer"), 0);
    wait(20);
    EXPECT_EQ(count("movePlayer"), 0);
    wait(20);
    EXPECT_EQ(count("movePlayer"), 1);
    EXPECT_DOUBLE_EQ(stick().percent, 0);
}

// Bearings above 180 are mirrored before the range is chosen: 300 becomes 60 and reads "upleft",
// 200 becomes 160 and reads "down". A limit belongs to the range below it, so 22.5 is still "up".
TEST_F(Stick, HeadingsTakeTheLowerRangeAtEachLimitAndLeftBeforeAnyTouch) {
    struct Case {
        double bearing;
        const char* heading;
    };
    EXPECT_EQ(stick().getHeading(), "left"); // never touched since the map began
    for (auto c : {Case{0, "up"}, Case{22.5, "up"}, Case{67.5, "upleft"}, Case{112.5, "left"}, Case{157.5, "downleft"},
                   Case{180, "down"}, Case{200, "down"}, Case{300, "upleft"}})
        EXPECT_EQ(HP::Stick::headingOf(c.bearing), c.heading) << c.bearing;
    // Mirroring drops the side from the heading, so it is asked for separately: 90 counts as left,
    // 200 does not.
    stick().angle = 200;
    EXPECT_FALSE(stick().isHeadingLeft());
}

TEST_F(Stick, ASecondFingerAndStrayPhasesNeverTakeTheThumb) {
    auto c = stick().centre();
    touch("moved", c.x + 20, c.y, 7); // no "began" for this finger
    touch("ended", c.x + 20, c.y, 7);
    EXPECT_EQ(count("movePlayer"), 0);
    touch("began", c.x + 20, c.y, 1);
    // Finger 2 pulls straight up, which would turn the bearing to 0 if it were heard.
    touch("began", c.x, c.y - 20, 2);
    touch("moved", c.x, c.y - 20, 2);
    touch("ended", c.x, c.y - 20, 2);
    EXPECT_EQ(stick().thumbFocus, 1);
    EXPECT_NEAR(stick().angle, 90, 1e-9); // still the first finger's lean
    touch("ended", c.x + 20, c.y, 1);
    EXPECT_FALSE(stick().thumbFocus.has_value());
    EXPECT_EQ(last("movePlayer")["deltaX"], 0);
}

// The lean is 30 units down, capped to 26, so deltaY is 1: positive y points down the screen.
// Hiding the HUD must send exactly one stop and also free the thumb, though the finger never
// lifted.
TEST_F(Stick, MoveStickResendsTheHeldLeanAndHidingTheHUDStopsTheHero) {
    auto c = stick().centre();
    touch("began", c.x, c.y + 30);
    clearEvents();
    scene.dispatchEvent("moveStick");
    EXPECT_NEAR(last("movePlayer")["deltaY"].get<double>(), 1, 1e-9);
    clearEvents();
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    ASSERT_EQ(count("movePlayer"), 1) << ::testing::PrintToString(events);
    EXPECT_EQ(last("movePlayer")["deltaX"], 0);
    EXPECT_FALSE(last("movePlayer").contains("run"));
    EXPECT_FALSE(stick().thumbFocus.has_value());
    clearEvents();
    touch("moved", c.x, c.y + 10); // the paused stick hears nothing
    EXPECT_EQ(count("movePlayer"), 0);
}

TEST_F(Stick, TouchesInSummonModeDoNotSteer) {
    // The flag is set directly, without opening the wheel, so it alone has to keep the touch from
    // steering.
    summon().isSummonning = true;
    auto c = stick().centre();
    touch("began", c.x + 40, c.y); // beside the thumb, which summon mode hides anyway
    EXPECT_FALSE(stick().thumbFocus.has_value());
    EXPECT_EQ(count("movePlayer"), 0);
}

} // namespace
