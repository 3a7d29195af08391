#include "CombatFixture.h"

namespace {

using combattest::CombatTest;

class PopUpInfoTest : public CombatTest {
protected:
    double xOf(size_t i) const { return popUps->infos.at(i)->info->x; }
};

// A hit's number drifts the way its creature faces while it rises, then falls
// on that way, measured from where it started even when the creature has moved
// on, and leaves the live list when it ends; the others keep their order.
TEST_F(PopUpInfoTest, ANumberFallsBehindWhereItStartedAndLeavesTheListWhenItEnds) {
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "heading left" : "heading right");
        const double way = left ? -1 : 1;
        left ? player->headingLeft() : player->headingRight();
        player->setPosition(300, 300);
        const double start = platform::frameClock().nowMs();
        player->hitInfo(12, false);
        ASSERT_EQ(popUps->infos.size(), 1u);
        EXPECT_DOUBLE_EQ(xOf(0), 300);
        runUntil(start + 100);
        player->hitInfo(7, true);
        player->setPosition(600, 300); // walks away; the first number stays where it was shown
        runUntil(start + 400);
        EXPECT_NEAR(xOf(0), 300 + 25 * way, 1);
        runUntil(start + 1030);
        ASSERT_EQ(popUps->infos.size(), 2u);
        EXPECT_NEAR(xOf(0), 300 + 100 * way, 2) << "twice the grid from its start";
        runUntil(start + 1070);
        ASSERT_EQ(popUps->infos.size(), 1u) << "the first has ended";
        EXPECT_EQ(popUps->infos[0]->type, "critical-damage");
        runUntil(start + 1170);
        EXPECT_TRUE(popUps->infos.empty());
        EXPECT_EQ(popUps->idleCount("damage"), 1u);
        EXPECT_EQ(popUps->idleCount("critical-damage"), 1u);
    }
}

} // namespace
