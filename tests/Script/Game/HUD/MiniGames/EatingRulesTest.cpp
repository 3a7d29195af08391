// The eating contest's numbers: a plate's bites and pictures, the stomach's
// filling, cooling and drinking, the spice levels drawn, the queue of coming
// dishes and the opening countdown's pictures.
#include <gtest/gtest.h>

#include <deque>

#include "Script/Game/HUD/MiniGames/EatingRules.h"

namespace {

using namespace Script::Game::HUDParts::MiniGames::Eating;

// Draws that come from a list, in order.
Draw scripted(std::deque<long> values) {
    auto q = std::make_shared<std::deque<long>>(std::move(values));
    return [q](long m, long) {
        if (q->empty()) return m;
        long v = q->front();
        q->pop_front();
        return v;
    };
}

TEST(EatingRules, APlateIsEmptyAfterSevenBitesAndChangesItsPictureAtTheThirdFifthAndSeventh) {
    PlateCount p;
    p.newFood(2);
    std::vector<int> pictures;
    std::vector<bool> empty;
    for (int bite = 1; bite <= 8; ++bite) {
        empty.push_back(p.tap());
        pictures.push_back(p.picture());
    }
    EXPECT_EQ(pictures, (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(empty, (std::vector<bool>{false, false, false, false, false, false, true, true}));
    EXPECT_EQ(p.counter, EMPTY_PLATE) << "an extra bite keeps it at empty";
    p.newFood(3);
    EXPECT_EQ(p.counter, FULL_PLATE);
    EXPECT_EQ(p.picture(), 1);
    EXPECT_EQ(p.foodType, 3);
}

TEST(EatingRules, TheStomachIsClampedCoolsByTheMetabolismAndDrinkingEndsInARest) {
    Stomach s;
    s.increase(95);
    s.increase(15);
    EXPECT_DOUBLE_EQ(s.counter, 100) << "a bite past the top sets it to exactly 100";
    s.decrease(250);
    EXPECT_DOUBLE_EQ(s.counter, 0);

    struct Case {
        double m;
        int drinkTicks; // 50 ms ticks of drinking that empty a full stomach
    } cases[] = {{FIRST_METABOLISM, 17}, {METABOLISM, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m);
        Stomach full;
        full.counter = 100;
        full.isChoke = true;
        EXPECT_FALSE(full.tick(c.m));
        EXPECT_DOUBLE_EQ(full.counter, 100) << "a choke keeps the meter full";
        full.isChoke = false;
        full.isDrinking = true;
        int ticks = 0;
        bool ended = false;
        while (!ended && ticks < 100) {
            ended = full.tick(c.m);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.drinkTicks);
        EXPECT_TRUE(full.isResting);
        EXPECT_FALSE(full.isDrinking);
        full.counter = 50;
        EXPECT_FALSE(full.tick(c.m)) << "resting cools at the plain rate";
        EXPECT_NEAR(full.counter, 50 - c.m, 1e-9);
    }
}

TEST(EatingRules, SpiceLevelsAreTheTensOfADrawFromOneToTwentySix) {
    struct Case {
        long r;
        int level;
    } cases[] = {{1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {26, 3}};
    for (const auto& c : cases) EXPECT_EQ(drawFoodType(scripted({c.r})), c.level) << c.r;
    long asked = 0;
    drawFoodType([&](long m, long n) {
        asked = n;
        return m;
    });
    EXPECT_EQ(asked, 26);
}

TEST(EatingRules, TheQueueShiftsUpAndNeverHoldsThreeEqualLevels) {
    DishQueue q;
    // Two level-2 draws, then the third is drawn again until it differs: 15 and 12 are refused.
    q.fill(scripted({15, 12, 15, 12, 3}));
    EXPECT_EQ(q.levels, (std::array<int, 3>{2, 2, 1}));
    q.next(scripted({25}));
    EXPECT_EQ(q.levels, (std::array<int, 3>{2, 1, 3}));
    // Two different levels ahead: any level may follow, the first draw stands.
    q.next(scripted({5}));
    EXPECT_EQ(q.levels, (std::array<int, 3>{1, 3, 1}));
    EXPECT_EQ(q.first(), 1);
}

TEST(EatingRules, TheOpeningCountdownShowsThreeTwoOneThenChowDown) {
    std::vector<std::string> shown;
    for (int c = 11; c >= 1; --c) // at 0 the pictures go
        if (c % 2 == 0) shown.push_back(countdownPicture(c));
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "CHOW-DOWN", "CHOW-DOWN"}));
    EXPECT_EQ(scoreDigits(0), "0");
    EXPECT_EQ(scoreDigits(17), "17");
    EXPECT_EQ(scoreDigits(1234), "999");
}

} // namespace
