/*
 * Checks how a period of the day, the current map and a kind of object combine into a colour
 * multiplier. Tests call changePeriod, either at once or over a duration, then read the raw tint
 * in _r, _g and _b or the per-kind result of getColorMultiply. The fixture answers the map query,
 * counts the apply callbacks and moves the shared frame clock by hand, so a timed change needs
 * advance before its tint is read.
 */
#include "Script/Game/Fields/DayTime.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Timers.h"

using Script::Game::Fields::DayTime;
using Script::Game::Fields::Rgba;

namespace {

struct DayTimeTest : ::testing::Test {
    DayTime day;
    std::string map = "desert-field";
    int applied = 0;
    double now = 0;
    void SetUp() override {
        platform::frameClock().reset();
        // Captures the fixture, not a copy of the name, so a test can assign map and call
        // changePeriod again.
        day.currentMap = [this] { return map; };
        day.onApply = [this](const std::string&) { ++applied; };
    }
    void TearDown() override {
        // Timers and the clock are shared by the whole process; a transition left running would
        // reach into the next test.
        platform::timers().cancelAll();
        platform::frameClock().reset();
    }
    void advance(double ms) {
        for (double end = now + ms; now < end;) {
            // The last step is cut short so that now lands exactly on end, and the clock is set
            // before the timers read it.
            now = std::min(end, now + 1000.0 / 60);
            platform::frameClock().setNow(now, 0);
            platform::timers().update(now);
        }
    }
};

void expectColor(const Rgba& c, double r, double g, double b, const std::string& what) {
    EXPECT_NEAR(c.r, r, 1e-9) << what;
    EXPECT_NEAR(c.g, g, 1e-9) << what;
    EXPECT_NEAR(c.b, b, 1e-9) << what;
}

TEST_F(DayTimeTest, NightTintsByKindInAMapWithoutLamps) {
    day.changePeriod("night", true);
    struct Case {
        const char* kind;
        double r, g, b;
    } cases[] = {{"Scenery", 0.33, 0.6, 1},  {"Player", 0.65, 0.92, 1}, {"Enemy", 0.65, 0.92, 1},
                 {"NPC", 0.65, 0.92, 1},     {"Ally", 0.65, 0.92, 1},   {"DroppedItem", 0.65, 0.92, 1},
                 {"Avatar", 0.73, 1, 1},     {"Place", 0.53, 0.8, 1},   {"Searchable", 0.33, 0.6, 1}};
    for (auto& c : cases) expectColor(day.getColorMultiply(c.kind), c.r, c.g, c.b, c.kind);
    EXPECT_EQ(day.getNoonOrNightPeriod(), "night");
}

TEST_F(DayTimeTest, LampLitMapsAndTheThroneRoom) {
    map = "tariq";
    day.changePeriod("night", true);
    for (auto kind : {"Scenery", "Player", "Avatar", "Place"}) expectColor(day.getColorMultiply(kind), 1, 1, 1, kind);
    map = "Throne-Room";
    day.changePeriod("night", true);
    expectColor(day.getColorMultiply("NPC"), 0.33, 0.6, 1, "NPC in the throne room");
    expectColor(day.getColorMultiply("Player"), 0.65, 0.92, 1, "player in the throne room");
}

TEST_F(DayTimeTest, MorningSummonAndFinal) {
    day.changePeriod("morning", true);
    expectColor(day.getColorMultiply("Scenery", "morning"), 0.75, 0.84, 1, "morning scenery");
    // Red keeps the tint's 0.75, but green is lifted from 0.84 to 0.92, the same floor the player
    // has at night.
    expectColor(day.getColorMultiply("Player", "morning"), 0.75, 0.92, 1, "morning player");
    EXPECT_EQ(day.getNoonOrNightPeriod(), "noon");

    day.changePeriod("summon-djinn", true);
    expectColor(day.getColorMultiply("Scenery", "summon-djinn"), 0.2, 0.2, 0.5, "summon scenery");
    expectColor(day.getColorMultiply("Player", "summon-djinn"), 0.52, 0.52, 0.82, "summon player");
    expectColor(day.getColorMultiply("Avatar", "summon-djinn"), 0.6, 0.6, 0.9, "summon avatar");
    EXPECT_EQ(day.getNoonOrNightPeriod(), "noon");

    struct Case {
        std::optional<double> p;
        double r, g, b;
    } finals[] = {{0.5, 0.665, 0.8, 1}, {0.0, 0.33, 0.6, 1}, {1.0, 1, 1, 1}, {std::nullopt, 1, 1, 1}};
    // The fraction runs from the night tint to full white: at 0.5, red is 0.33 + 0.67 * 0.5 =
    // 0.665. Without a fraction the result is white.
    for (auto& c : finals) {
        day.changePeriod("final", true, std::nullopt, nullptr, c.p);
        expectColor({day._r, day._g, day._b, 1}, c.r, c.g, c.b, "final");
    }
    day.changePeriod("afternoon", true);
    EXPECT_EQ(day.getNoonOrNightPeriod(), "noon");
}

TEST_F(DayTimeTest, AlphaIsUnsetAfterTheFirstImmediateChange) {
    EXPECT_EQ(day._a, 1.0);
    day.changePeriod("noon", true);
    EXPECT_FALSE(day._a.has_value());
    EXPECT_EQ(day.getColorMultiply("Player").a, 1);
}

TEST_F(DayTimeTest, TransitionFollowsTheTintDownToTheFloorAndCallsItsSentinelOnce) {
    int sentinel = 0;
    day.changePeriod("noon", true, std::nullopt, [&] { ++sentinel; });
    EXPECT_EQ(sentinel, 0); // never for an immediate change
    day.changePeriod("night", false, 2000, [&] { ++sentinel; });
    EXPECT_EQ(day.lastPeriod, "night"); // set at once, before the tint arrives
    advance(1000);
    EXPECT_NEAR(day._r, 1 - 0.67 * 0.5, 0.01);
    auto mid = day.getColorMultiply("Player");
    // Halfway, red is about 0.665, just over the player's 0.65; green would be 0.8, so its floor
    // of 0.92 applies.
    EXPECT_NEAR(mid.r, day._r, 1e-9); // still above the floor
    EXPECT_NEAR(mid.g, 0.92, 1e-9);   // already at its floor
    // Cleared so that only callbacks from the rest of the transition count.
    applied = 0;
    advance(1100);
    EXPECT_GT(applied, 0);
    expectColor(day.getColorMultiply("Player"), 0.65, 0.92, 1, "end of the transition");
    EXPECT_EQ(sentinel, 1);
    EXPECT_FALSE(day.isTransitionRunning());
}

TEST_F(DayTimeTest, PausedTransitionStandsStillAndACancelLeavesTheTint) {
    day.changePeriod("night", false, 1000);
    advance(500);
    double r = day._r;
    day.pause();
    advance(5000);
    EXPECT_DOUBLE_EQ(day._r, r);
    day.resume();
    advance(250);
    EXPECT_LT(day._r, r);
    // Only 750 of the 1000 ms have run, so the cancel comes mid-way and red stays above night's
    // 0.33.
    day.cancelTransition();
    double left = day._r;
    advance(2000);
    EXPECT_DOUBLE_EQ(day._r, left);
    EXPECT_GT(left, 0.33);
}

} // namespace
