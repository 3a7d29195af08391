// What the achievement debug page writes: completions with two decimals and
// kill-counter names cut to fit a quarter of the page.
#include <gtest/gtest.h>

#include "Script/Game/HUD/PauseMenus/Systems/AchievementDebug.h"

namespace {

using Script::Game::HUDParts::PauseMenus::Systems::AchievementDebug;

// Values are rounded to two decimals, so 66.666 becomes 66.67%, and held between 0 and 100: 250
// shows 100.00% and -5 shows 0.00%.
TEST(AchievementDebugPage, CompletionsShowTwoDecimalsWithinZeroAndAHundred) {
    struct Case {
        double percent;
        const char* shown;
    } cases[] = {{0, "0.00%"}, {100.0 / 3, "33.33%"}, {66.666, "66.67%"}, {100, "100.00%"}, {250, "100.00%"}, {-5, "0.00%"}};
    for (auto& c : cases) EXPECT_EQ(AchievementDebug::percentText(c.percent), c.shown) << c.percent;
}

// The numbers are the name's width and its room. At 90 against 60 the name keeps seven letters and
// gains three dots; at 50 it fits. "bandit" has only six letters, so it stays whole even when too
// wide.
TEST(AchievementDebugPage, ANameWiderThanItsRoomIsCutToSevenLetters) {
    EXPECT_EQ(AchievementDebug::fitName("kingscorpion", 90, 60), "kingsco...");
    EXPECT_EQ(AchievementDebug::fitName("kingscorpion", 50, 60), "kingscorpion");
    EXPECT_EQ(AchievementDebug::fitName("bandit", 90, 60), "bandit") << "nothing to cut";
}

TEST(AchievementDebugPage, TheTableHoldsTheTwentyTwoAchievementsInTheirOrder) {
    const auto& c = AchievementDebug::CONTROLS();
    ASSERT_EQ(c.size(), 22u);
    EXPECT_STREQ(c.front().name, "DUN_1_ONE_S_RANK");
    EXPECT_STREQ(c[15].title, "Finish tutorial");
    EXPECT_STREQ(c.back().name, "STY_7_CLEAR_SHAMMAS");
    int toggles = 0, none = 0;
    // One pass counts two kinds, joined by the comma operator. Of the 22 rows, 10 are toggles and
    // 5 have no control, which leaves 7 of other kinds.
    for (auto& r : c) toggles += r.kind == AchievementDebug::Control::Toggle, none += r.kind == AchievementDebug::Control::None;
    EXPECT_EQ(toggles, 10);
    EXPECT_EQ(none, 5);
}

} // namespace
