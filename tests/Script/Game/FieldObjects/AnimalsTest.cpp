// Fleeing and interactive animals: how far and how long they run, when they
// refuse, and what a pause does to them.
#include <gtest/gtest.h>

#include "Script/Game/FieldObjects/InteractiveObjects/FleeingAnimal.h"
#include "Script/Game/FieldObjects/InteractiveObjects/InteractiveAnimal.h"
#include "TrapFixture.h"

namespace traptest {

using Script::Game::FieldObjectConfig;
using namespace Script::Game::FieldObjects;

namespace {
// count is how many reactions the animal has: it becomes triggerCount, goes down by one as a run
// starts, and at zero nothing more moves the animal.
FieldObjectConfig lizard(double x, double y, int count) {
    return {{"x", x}, {"y", y}, {"width", 32}, {"height", 32}, {"count", count}, {"animalName", "lizard"}};
}
} // namespace

class AnimalTest : public TrapTest {
protected:
    FleeingAnimal* fleeing(FieldObjectConfig rec) {
        auto o = add("interactiveObject", "fleeing", std::move(rec));
        return dynamic_cast<FleeingAnimal*>(o.get());
    }
    InteractiveAnimal* bird(double x, double y) {
        FieldObjectConfig rec = {{"x", x}, {"y", y}, {"width", 32}, {"height", 32},
                                 {"animal", {{"name", "bird"}, {"x", x}, {"y", y}, {"width", 32}, {"height", 24}}},
                                 {"shadow", {{"x", x}, {"y", y + 20}, {"width", 24}, {"height", 10}}},
                                 {"trigger", {{"x", x - 40}, {"y", y - 40}, {"width", 40}}}};
        auto o = add("interactiveObject", "animal", rec);
        return dynamic_cast<InteractiveAnimal*>(o.get());
    }
    // Runs frames until the animal stops (or `limit` ms pass); the time it took.
    double untilStill(FleeingAnimal& a, double limit = 20000) {
        // Time is taken in whole frames, so the result can run a little past the true arrival; the
        // checks allow 20 ms for that. After the limit the loop ends with the animal still moving.
        const double from = now();
        while (a.isMoving() && now() - from < limit) trapFrame();
        return now() - from;
    }
};

TEST_F(AnimalTest, AHopperHopsAwayFromThePlayerAndRunsOutOfSightAtItsLastReaction) {
    // The player waits far off so that the direct react() calls are what starts the runs.
    moveTo(*player, 900, 900);
    auto* a = fleeing(lizard(500, 500, 3));
    ASSERT_TRUE(a);
    trapFrame();
    // The player comes from the right: the hops go left and down, 25 x 5 units per step.
    for (int hop = 0; hop < 2; ++hop) {
        const double x0 = a->getX(), y0 = a->getY();
        a->react(x0 + 10);
        EXPECT_TRUE(a->isHeadingLeft);
        const double took = untilStill(*a);
        // The length of a hop is not fixed, so it is worked back from the distance: 75 units left
        // means 3 steps, which must then also give 15 down and 375 ms.
        const double steps = (x0 - a->getX()) / FleeingAnimal::HOP_X;
        EXPECT_GE(steps, 1 - 1e-6);
        EXPECT_LE(steps, 5 + 1e-6);
        EXPECT_NEAR(std::round(steps), steps, 1e-6);
        EXPECT_NEAR(a->getY() - y0, steps * FleeingAnimal::HOP_Y, 1e-6);
        EXPECT_NEAR(took, steps * FleeingAnimal::MS_PER_MULTIPLIER, 20);
        EXPECT_EQ(a->animal->sequence(), "idle");
    }
    // The last one: 100 steps. The player exactly at its x sends it right.
    const double x0 = a->getX(), y0 = a->getY();
    // Two of the three reactions are spent, so this is the last. An equal x counts as a player on
    // the left.
    a->react(x0);
    EXPECT_FALSE(a->isHeadingLeft);
    // 100 steps of 125 ms, 25 units across and 5 down, give 12500 ms, 2500 and 500.
    EXPECT_NEAR(untilStill(*a), 12500, 20);
    EXPECT_NEAR(a->getX() - x0, 2500, 1e-6);
    EXPECT_NEAR(a->getY() - y0, 500, 1e-6);
    // None left: it stays.
    a->react(0);
    EXPECT_FALSE(a->isMoving());
    EXPECT_EQ(a->triggerCount, 0);
}

TEST_F(AnimalTest, AReactionWhileMovingIsRefusedAndCountsNothing) {
    moveTo(*player, 900, 900);
    auto* a = fleeing(lizard(500, 500, 3));
    a->react(600);
    ASSERT_TRUE(a->isMoving());
    // From 400 an accepted reaction would turn it right and bring the count to 1, so both checks
    // below would notice.
    a->react(400);
    EXPECT_EQ(a->triggerCount, 2);
    EXPECT_TRUE(a->isHeadingLeft) << "still running the first way";
}

TEST_F(AnimalTest, ThePlayerWalkingUpStartsItAndWalkingAwayAfterTheHopStartsAnother) {
    moveTo(*player, 900, 900);
    auto* a = fleeing(lizard(500, 500, 5));
    trapMs(50);
    EXPECT_EQ(a->triggerCount, 5) << "nobody near";
    // He steps into the circle just behind where it will stop.
    moveTo(*player, 520, 500);
    trapFrame();
    trapFrame();
    EXPECT_EQ(a->triggerCount, 4);
    untilStill(*a);
    // Stays until it has stopped, then leaves: the sensor follows the animal, so
    // he is still inside only when the hop was short; either way the count never
    // goes down while it runs.
    moveTo(*player, 1500, 1500);
    trapMs(50);
    // It is 3 if he was still in the circle and his leaving set off another run, 4 if the hop had
    // already carried the circle away from him.
    EXPECT_GE(a->triggerCount, 3);
    EXPECT_LE(a->triggerCount, 4);
}

TEST_F(AnimalTest, AFixedRunTakesTenMsPerUnitAndSwitchesItsTriggerOffOnArrival) {
    moveTo(*player, 900, 900);
    FieldObjectConfig rec = {{"x", 0}, {"y", 0}, {"width", 10}, {"height", 10},
                             {"animalName", "lizard"},
                             {"before", {{"x", 100}, {"y", 100}, {"width", 32}, {"height", 32}}},
                             {"after", {{"x", 400}, {"y", 500}}},
                             {"count", 2},
                             {"trigger", {{"x", 50}, {"y", 50}, {"width", 100}, {"height", 100}}}};
    // The animal starts at before, not at the outer x and y of 0, and runs to after: 300 across
    // and 400 down make 500 units, so 5000 ms at 10 ms a unit.
    auto* a = fleeing(rec);
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->getX(), 100);
    moveTo(*player, 100, 100);
    trapFrame();
    trapFrame();
    ASSERT_TRUE(a->isMoving());
    EXPECT_NEAR(untilStill(*a), 5000, 20) << "500 units";
    EXPECT_DOUBLE_EQ(a->getX(), 400);
    EXPECT_DOUBLE_EQ(a->getY(), 500);
    EXPECT_FALSE(a->trigger->isActive());
    // One reaction is left, so it is the inactive trigger and not an empty count that keeps the
    // animal still as the player leaves.
    moveTo(*player, 900, 900);
    trapMs(50);
    EXPECT_EQ(a->triggerCount, 1) << "a switched-off trigger starts nothing";
}

TEST_F(AnimalTest, APauseStopsARunWhereItIs) {
    moveTo(*player, 900, 900);
    // A count of 1 makes this the long last run of 12.5 s. A hop, at most 5 steps or 625 ms, would
    // be over before the pause.
    auto* a = fleeing(lizard(500, 500, 1));
    a->react(600);
    trapMs(1000);
    objects->pause();
    const double x = a->getX();
    trapMs(1000);
    EXPECT_DOUBLE_EQ(a->getX(), x);
    objects->resume();
    trapMs(100);
    EXPECT_LT(a->getX(), x);
}

TEST_F(AnimalTest, ABirdTakesOffOnceForThePlayerOnlyAndFliesOutOfView) {
    auto* enemy = spawn("bandit", 500, 500);
    ASSERT_TRUE(enemy);
    // The bandit needs a body to touch the trigger; without one, a bird that stays put would prove
    // nothing.
    giveBody(*enemy);
    moveTo(*enemy, 500, 500);
    moveTo(*player, 900, 900);
    auto* b = bird(500, 500);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->animal->isVisible);
    EXPECT_FALSE(b->animalShadow->isVisible);
    const double scale = b->animal->xScale;
    trapMs(600);
    EXPECT_FALSE(b->isFirstTime) << "an enemy does not startle it";
    moveTo(*player, 500, 500);
    trapFrame();
    trapFrame();
    // The flag is false until the player startles the bird and true from then on.
    ASSERT_TRUE(b->isFirstTime);
    trapMs(450);
    EXPECT_DOUBLE_EQ(b->animal->x, 500) << "it waits half a second";
    trapMs(100);
    EXPECT_NE(b->animal->x, 500);
    // Half-way through the flight the game pauses: it hangs where it is.
    trapMs(2000);
    objects->pause();
    const double x = b->animal->x, alpha = b->animal->alpha;
    trapMs(1000);
    EXPECT_DOUBLE_EQ(b->animal->x, x);
    objects->resume();
    // Added to the two seconds or so flown before the pause, this is enough for the flight to end.
    trapMs(3200);
    EXPECT_DOUBLE_EQ(b->animal->alpha, 0);
    EXPECT_LT(b->animal->alpha, alpha);
    // The distance is checked and not the direction, so the test holds whichever way the bird
    // goes.
    EXPECT_NEAR(std::hypot(b->animal->x - 500, b->animal->y - 500), InteractiveAnimal::FLIGHT_DISTANCE, 1e-6);
    EXPECT_NEAR(b->animal->xScale, scale * InteractiveAnimal::FINAL_SCALE, 1e-9);
    EXPECT_DOUBLE_EQ(b->animalShadow->x, b->animal->x) << "the shadow goes the same way";
    EXPECT_EQ(b->probeState()["state"], "gone");
}

TEST_F(AnimalTest, ATakeOffThatHasNotBegunWaitsThroughAPause) {
    moveTo(*player, 500, 500);
    auto* b = bird(500, 500);
    trapFrame();
    trapFrame();
    ASSERT_TRUE(b->isFirstTime);
    objects->pause();
    // Twice the half-second wait, so a wait that went on through the pause would have ended in a
    // take-off.
    trapMs(1000);
    EXPECT_DOUBLE_EQ(b->animal->x, 500);
    objects->resume();
    trapMs(550);
    EXPECT_NE(b->animal->x, 500);
}

} // namespace traptest
