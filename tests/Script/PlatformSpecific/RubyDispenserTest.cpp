// The free-ruby dispenser's claims and count-down across restarts and wall
// clock changes: its wait runs on play time only, and its day only moves on.
#include "Script/PlatformSpecific/RubyDispenser.h"

#include "../ShellFixture.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "platform/Clock.h"

namespace {

using namespace Script::PlatformSpecific;
using Script::scene;

// 2026-12-29 00:00:00 UTC+9, as seconds since 1970 (UTC).
constexpr std::time_t kMidnight = 1798470000;
constexpr std::time_t kHour = 3600;

class Dispenser : public shelltest::Shell {
protected:
    void SetUp() override {
        shelltest::Shell::SetUp();
        start();
    }
    // A start of the game: the wallet and the app-wide save read back.
    void start() {
        scene.IAPPManager = std::make_shared<IAPPManager>();
        scene.IAPPManager->init();
        IndependentSave::get()->init();
        dispenser().wallClock = [this] { return wall; };
        scene.IndependentSave->load();
        paid = 0;
        scene.addEventListener("acquireRuby", [this](nlohmann::json& e) { paid += e.value("quantity", 0); });
    }
    // Quitting: the dispenser books its time and the app-wide save is written.
    void restart() {
        IndependentSave::pauseDispenserAndSave();
        testsupport::resetWorld();
        platform::files().setFolder(platform::Folder::Documents, docs);
        frameNo = 0;
        start();
    }
    RubyDispenser& dispenser() { return *scene.IndependentSave->rubyDispenser; }
    // Frames of play at 60 a second.
    void play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            platform::frameClock().setFrame(++frameNo);
            dispenser().enterFrame();
        }
    }

    std::time_t wall = kMidnight + 10 * kHour;
    int64_t frameNo = 0;
    int paid = 0;
};

TEST_F(Dispenser, AFirstStartIsReadyWithTenClaimsAndAClaimWaitsFifteenMinutesOfPlay) {
    play(0.1);
    EXPECT_TRUE(dispenser().isUp());
    EXPECT_EQ(dispenser().getRubyLeft(), 10);
    EXPECT_EQ(dispenser().getTimeStr(true), "ready-to-get");
    dispenser().charge(3);
    EXPECT_EQ(paid, 3);
    EXPECT_DOUBLE_EQ(dispenser().getTimePercentage(), 1);
    EXPECT_EQ(dispenser().getTimeStr(true), "00:15:00");
    play(0.5);
    EXPECT_EQ(dispenser().getTimeStr(true), "00:15:00") << "not a whole second yet";
    play(899.5 - 1);
    EXPECT_FALSE(dispenser().isUp());
    wall += 5 * kHour; // the wall clock runs on while the game is paused
    play(1);
    EXPECT_TRUE(dispenser().isUp());
    EXPECT_EQ(dispenser().getRubyLeft(), 9);
}

TEST_F(Dispenser, TheTimeStrings) {
    struct Case {
        const char* name;
        double timeLeft;
        int rubyLeft;
        std::time_t wall;
        const char* withSeconds;
        const char* without;
    };
    const Case cases[] = {
        {"five minutes and three seconds", 303, 4, kMidnight, "00:05:03", "00:05"},
        {"no claim left at 22:30 UTC+9", 300, 0, kMidnight + 22 * kHour + 30 * 60, "01:30:00", "01:30"},
        {"ready", 0, 2, kMidnight, "ready-to-get", "ready-to-get"},
    };
    for (const auto& c : cases) {
        dispenser().timeLeft = c.timeLeft;
        dispenser().rubyLeft = c.rubyLeft;
        wall = c.wall;
        EXPECT_EQ(dispenser().getTimeStr(true), c.withSeconds) << c.name;
        EXPECT_EQ(dispenser().getTimeStr(false), c.without) << c.name;
    }
}

TEST_F(Dispenser, TheWaitSurvivesARestartAndTheHoursTheGameWasClosed) {
    play(0.1);
    dispenser().charge(1);
    play(300);
    restart();
    wall += 3 * kHour;
    EXPECT_DOUBLE_EQ(dispenser().timeLeft, 600);
    play(0.1);
    EXPECT_FALSE(dispenser().isUp()) << "closed hours are no play";
    EXPECT_EQ(dispenser().getRubyLeft(), 9);
    play(600);
    EXPECT_TRUE(dispenser().isUp());
}

TEST_F(Dispenser, AClockSetBackNeverGivesASecondDayOfClaims) {
    play(0.1);
    for (int i = 0; i < 10; ++i) {
        dispenser().clearTime();
        dispenser().charge(1);
    }
    ASSERT_EQ(dispenser().getRubyLeft(), 0);
    dispenser().charge(1);
    EXPECT_EQ(paid, 10) << "no claim is left today";
    for (std::time_t back : {kHour, 24 * kHour, 40 * 24 * kHour, 400 * 24 * kHour}) {
        restart();
        wall = kMidnight + 10 * kHour - back;
        play(1000);
        EXPECT_EQ(dispenser().getRubyLeft(), 0) << "set back by " << back / kHour << " h";
        dispenser().charge(1);
        EXPECT_EQ(paid, 0) << back / kHour << " h";
        wall = kMidnight + 10 * kHour; // and forward again to the day it was
    }
    restart();
    wall = kMidnight + 24 * kHour; // the next day at UTC+9's midnight
    play(0.1);
    EXPECT_EQ(dispenser().getRubyLeft(), 10);
    EXPECT_TRUE(dispenser().isUp());
}

TEST_F(Dispenser, AClaimJustBeforeMidnightIsReadyAgainAtMidnight) {
    wall = kMidnight + 23 * kHour + 55 * 60;
    play(0.1);
    dispenser().charge(2);
    EXPECT_FALSE(dispenser().isUp());
    wall = kMidnight + 24 * kHour;
    play(0.1);
    EXPECT_TRUE(dispenser().isUp());
    EXPECT_EQ(dispenser().getRubyLeft(), 10);
}

TEST_F(Dispenser, DayNumbersGrowAcrossMonthAndYearEnds) {
    const std::time_t days[] = {kMidnight - 40 * 24 * kHour, kMidnight - 1, kMidnight, kMidnight + 3 * 24 * kHour,
                                kMidnight + 40 * 24 * kHour};
    for (std::size_t i = 1; i < std::size(days); ++i)
        EXPECT_LT(RubyDispenser::dayNumber(days[i - 1]), RubyDispenser::dayNumber(days[i])) << i;
    EXPECT_EQ(RubyDispenser::dayNumber(kMidnight), 2026 * 372 + 12 * 31 + 29);
}

// Today is kept with its day's seconds: as the wall clock moves on, back and across
// midnight, the kept answer is the day of the clock's time each time.
TEST_F(Dispenser, TodayIsTheDayOfTheWallClockWhereverItMoves) {
    const std::time_t times[] = {kMidnight + 10 * kHour, kMidnight + 23 * kHour, kMidnight + 24 * kHour - 1,
                                 kMidnight + 24 * kHour, kMidnight + 24 * kHour - 1, kMidnight - 1, kMidnight,
                                 kMidnight + 40 * 24 * kHour, kMidnight - 400 * 24 * kHour, 0, -1, kMidnight + 1};
    for (std::time_t t : times) {
        wall = t;
        EXPECT_EQ(dispenser().today(), RubyDispenser::dayNumber(t)) << t;
    }
}

} // namespace
