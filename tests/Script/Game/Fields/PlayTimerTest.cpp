/*
 * Checks how PlayTimer counts, formats, saves and restores the time played. Most tests give it a
 * wall clock they move by hand in whole seconds, while one uses the default clock that follows the
 * game's frames. The total is what was loaded plus what has passed since, without suspended time,
 * and it goes into the save record together with a time stamp.
 */
#include "Script/Game/Fields/PlayTimer.h"

#include <regex>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"

using Script::Game::Fields::PlayTimer;

namespace {

struct PlayTimerTest : ::testing::Test {
    // Must stay declared before the timer: members are initialised in order, and the timer takes
    // its starting point from this clock when it is built.
    int64_t wall = 1'700'000'000;
    PlayTimer timer{[this] { return wall; }};
    void TearDown() override {
        platform::timers().cancelAll();
        platform::frameClock().reset();
    }
};

// Play time is the game's own time: two hours of frames are two hours, however
// fast a headless run plays them, and the host's clock adds nothing.
TEST(PlayTimerClock, CountsTheGamesOwnClockNotTheHosts) {
    // No fixture resets the clock for this test, so it does so itself, before the timer takes its
    // starting point and again at the end.
    platform::frameClock().reset();
    PlayTimer timer;
    // 432000 frames at 60 a second make 7200 seconds.
    const int64_t twoHours = 2 * 3600 * 60;
    platform::frameClock().setFrame(twoHours);
    EXPECT_EQ(timer.now(), 7200);
    EXPECT_EQ(timer.getHMFormat(), (std::pair<std::string, std::string>{"02", "00"}));
    PlayTimer::json saved = PlayTimer::json::object();
    timer.save(saved);
    EXPECT_EQ(saved["PlayTimer"]["totalElapsedTime"], 7200);
    platform::frameClock().reset();
}

// Seconds are cut off, not rounded: 59 gives no minute and 3599 gives 59 minutes. Two digits are a
// minimum, so 360000 seconds show as 100 hours.
TEST_F(PlayTimerTest, HoursAndMinutesArePaddedAndHoursMayGrow) {
    struct Case {
        int64_t seconds;
        const char *h, *m;
    } cases[] = {{0, "00", "00"}, {59, "00", "00"}, {3599, "00", "59"}, {3600, "01", "00"}, {360000, "100", "00"},
                 {36000 + 9 * 60, "10", "09"}};
    for (auto& c : cases) {
        auto [h, m] = timer.getHMFormat(c.seconds);
        EXPECT_EQ(h, c.h) << c.seconds;
        EXPECT_EQ(m, c.m) << c.seconds;
    }
}

TEST_F(PlayTimerTest, SaveRightAfterLoadAddsThePlaySinceTheLoad) {
    PlayTimer::json state = {{"PlayTimer", {{"totalElapsedTime", 120}, {"timeStamp", "2024/03/07 09:05:00"}}}};
    timer.load(state);
    EXPECT_EQ(timer.timeStamp, "2024/03/07 09:05:00");
    // 30 seconds on top of the loaded 120 make the 150 expected in the save.
    wall += 30;
    PlayTimer::json saved = PlayTimer::json::object();
    timer.save(saved);
    EXPECT_EQ(saved["PlayTimer"]["totalElapsedTime"], 150);
    // Only the shape is checked, since the digits depend on the clock and the local time zone.
    EXPECT_TRUE(std::regex_match(saved["PlayTimer"]["timeStamp"].get<std::string>(),
                                 std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})")));
    // The keys in their order.
    auto it = saved["PlayTimer"].begin();
    EXPECT_EQ(it.key(), "totalElapsedTime");
    EXPECT_EQ((++it).key(), "timeStamp");
}

TEST_F(PlayTimerTest, TimeStampIsYearMonthDayAndClockZeroPadded) {
    std::tm tm{};
    // The fields of std::tm count years from 1900 and months from 0, so 2 is March. With tm_isdst
    // at -1 mktime works out summer time itself, and the way to a time value and back gives the
    // same text in any zone.
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 7;
    tm.tm_hour = 9;
    tm.tm_min = 5;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    EXPECT_EQ(PlayTimer::formatTimeStamp(std::mktime(&tm)), "2024/03/07 09:05:00");
}

TEST_F(PlayTimerTest, SuspendedTimeIsNotCountedAndASecondSuspendCountsNothingTwice) {
    timer.listenToSystemEvents();
    wall += 100;
    platform::runtime().systemEvent({"applicationSuspend"});
    // A repeated suspend must leave the first one in force: the count stands at 100 through the
    // 3600 seconds away, and after the resume 5 more seconds give 105.
    platform::runtime().systemEvent({"applicationSuspend"});
    wall += 3600;
    EXPECT_EQ(timer.now(), 100);
    platform::runtime().systemEvent({"applicationResume"});
    wall += 5;
    EXPECT_EQ(timer.now(), 105);
}

TEST_F(PlayTimerTest, AWallClockSetBackNeverTakesPlayTimeAway) {
    wall += 500;
    EXPECT_EQ(timer.now(), 500);
    // The total holds at 500 and counting goes on from the clock's new, lower reading, so 20
    // seconds later it is 520 and not a negative sum.
    wall -= 10'000; // the user sets the clock back
    EXPECT_EQ(timer.now(), 500);
    wall += 20;
    EXPECT_EQ(timer.now(), 520);
    PlayTimer::json saved = PlayTimer::json::object();
    timer.save(saved);
    EXPECT_EQ(saved["PlayTimer"]["totalElapsedTime"], 520);
}

TEST_F(PlayTimerTest, ANewGameCountsFromZero) {
    timer.load({{"PlayTimer", {{"totalElapsedTime", 7200}, {"timeStamp", "x"}}}});
    wall += 40;
    // Drops the loaded 7200 seconds, the 40 played since and the old time stamp together.
    timer.newGame();
    EXPECT_EQ(timer.now(), 0);
    EXPECT_EQ(timer.timeStamp, "");
    wall += 3;
    EXPECT_EQ(timer.now(), 3);
}

TEST_F(PlayTimerTest, ABrokenRecordLoadsAsZero) {
    // In turn: no record, a record that is not an object, a total given as text, and a negative
    // total. The wall clock stands still, so now() shows the loaded total alone.
    for (auto bad : {PlayTimer::json::object(), PlayTimer::json{{"PlayTimer", "text"}},
                     PlayTimer::json{{"PlayTimer", {{"totalElapsedTime", "12"}}}},
                     PlayTimer::json{{"PlayTimer", {{"totalElapsedTime", -40}}}}}) {
        timer.load(bad);
        EXPECT_EQ(timer.now(), 0) << bad.dump();
    }
}

TEST_F(PlayTimerTest, RefreshTimerLogsEveryFiveMinutesAndRestartsOnce) {
    platform::log().clear();
    timer.startRefreshTimer();
    timer.startRefreshTimer(); // a restart replaces the running one
    auto count = [] {
        int n = 0;
        for (auto& l : platform::log().lines()) n += l.message == "timer onRefresh";
        return n;
    };
    // Steps of one second up to and including the third period. Were both started timers alive,
    // the count would be 6 instead of 3.
    for (double t = 0; t <= 3 * PlayTimer::REFRESH_RATE; t += 1000) {
        platform::frameClock().setNow(t, 0);
        platform::timers().update(t);
    }
    EXPECT_EQ(count(), 3);
}

} // namespace
