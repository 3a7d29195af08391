// A camel racer's motion: speed up to its cap, a stun that blinks and caps
// the speed at a quarter, the turbo that doubles the distance and drains the
// reserve, and a jump that lands on the baseline.
#include <gtest/gtest.h>

#include "Script/Game/HUD/MiniGames/Racer.h"

namespace {

using Script::Game::HUDParts::MiniGames::Racer;

// One frame at 60 a second, in milliseconds, about 16.67.
constexpr double FRAME = 1000.0 / 60;

// The 150 is the baseline the jump test measures from. Acceleration and top speed are per second,
// while update takes milliseconds.
Racer racer(double acceleration = 300, double maxSpeed = 300) {
    Racer r;
    r.initialize(210, 150, acceleration, maxSpeed, Racer::SIDE_PLAYER);
    return r;
}

TEST(Racer, SpeedGrowsToItsCapAndTurboDoublesTheDistanceOnly) {
    Racer r = racer();
    // Speed is raised first and the new speed is used for the whole step: 300 x 0.5 = 150, then
    // 150 x 0.5 = 75 travelled.
    r.update(500);
    EXPECT_DOUBLE_EQ(r.speed, 150);
    EXPECT_DOUBLE_EQ(r.travel, 75);
    r.update(1000);
    EXPECT_DOUBLE_EQ(r.speed, 300) << "cut to the cap";
    r.activateTurbo();
    const double before = r.travel;
    // 300 x 2 x 0.1 = 60 travelled. The reserve loses 20 in 100 ms, which is 200 a second.
    r.update(100);
    EXPECT_DOUBLE_EQ(r.speed, 300) << "the doubled speed is not kept";
    EXPECT_DOUBLE_EQ(r.travel - before, 60);
    EXPECT_DOUBLE_EQ(r.turboEnergy, 980);
}

TEST(Racer, TheTurboReserveIsClampedAndAnEmptyOneSwitchesTurboOff) {
    struct Case {
        double start, amount, energy;
        bool turboAfter;
    } cases[] = {
        {950, 100, 1000, true}, // a pick-up at 950 gives 1000
        {50, -50, 0, false},
        {10, -200, 0, false},
        {500, -100, 400, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Racer r = racer();
        // Set before turbo is engaged, so each case starts from its own reserve and not the full
        // 1000. Reaching exactly 0, as 50 - 50 does, already switches turbo off.
        r.turboEnergy = c.start;
        r.activateTurbo();
        r.changeTurboEnergy(c.amount);
        EXPECT_DOUBLE_EQ(r.turboEnergy, c.energy);
        EXPECT_EQ(r.turbo, c.turboAfter);
    }
    Racer r = racer();
    r.changeTurboEnergy(std::nullopt);
    EXPECT_DOUBLE_EQ(r.turboEnergy, 1000) << "no amount changes nothing";

    // From a full reserve, turbo lasts 5 seconds.
    r.activateTurbo();
    // 1000 at 200 a second is 5 seconds, or 300 frames. One frame either way allows for rounding
    // in the summed steps, and the limit of 1000 ends the loop if turbo never goes off.
    int frames = 0;
    while (r.turbo && frames < 1000) {
        r.update(FRAME);
        ++frames;
    }
    EXPECT_NEAR(frames, 300, 1);
    // Engaged with an empty reserve it gives no extra distance and is off after one update.
    r.speed = 300;
    r.activateTurbo();
    const double before = r.travel;
    r.update(100);
    EXPECT_FALSE(r.turbo);
    // 300 x 0.1 = 30, the plain distance; a doubled step would give 60.
    EXPECT_DOUBLE_EQ(r.travel - before, 30);
}

TEST(Racer, AJumpRisesAndLandsOnItsBaselineAndAPressInTheAirDoesNothing) {
    Racer r = racer();
    ASSERT_TRUE(r.startJump());
    double peak = 150;
    int frames = 0;
    bool pressedInAir = true;
    while (r.jumping && frames < 200) {
        r.update(FRAME);
        // Y grows downwards, so the highest point of the jump is the smallest bottom edge.
        peak = std::min(peak, r.getSpriteBottom());
        if (frames == 10) pressedInAir = r.startJump();
        ++frames;
    }
    EXPECT_FALSE(pressedInAir);
    EXPECT_DOUBLE_EQ(r.getSpriteBottom(), 150);
    EXPECT_DOUBLE_EQ(r.jumpSpeed, 0);
    EXPECT_GT(150 - peak, 48);
    EXPECT_LT(150 - peak, 56);
    // The tolerance of 40 ms accepts 38 to 42 frames in the air.
    EXPECT_NEAR(frames * FRAME, 667, 40);
    EXPECT_TRUE(r.startJump()) << "the first press after landing jumps";
}

TEST(Racer, AHitStunsForEightHundredMillisecondsBlinkingAtAQuarterOfItsSpeed) {
    struct Case {
        const char* what;
        int framesIntoJump;
        bool rising;
    } cases[] = {{"rising", 5, true}, {"falling", 30, false}};
    // A jump lasts about 667 ms, so 5 frames (83 ms) are still on the way up and 30 frames (500
    // ms) are on the way down. A positive jumpSpeed means rising.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Racer r = racer();
        r.speed = 300;
        r.activateTurbo();
        r.startJump();
        for (int i = 0; i < c.framesIntoJump; ++i) r.update(FRAME);
        const double speedBefore = r.jumpSpeed;
        ASSERT_EQ(speedBefore > 0, c.rising);
        r.onCollide();
        EXPECT_FALSE(r.turbo);
        EXPECT_DOUBLE_EQ(r.speed, 0);
        EXPECT_DOUBLE_EQ(r.jumpSpeed, c.rising ? 0 : speedBefore) << "a hit ends a rise, a fall goes on";
    }
    // The higher acceleration lets one step reach the stunned cap: 1000 x 0.1 = 100, cut to 300 /
    // 4 = 75. At 300 the speed would be only 30 and the cap would not show.
    Racer r = racer(1000, 300);
    r.onCollide();
    r.update(100);
    EXPECT_DOUBLE_EQ(r.speed, 75) << "a quarter of the maximum";
    EXPECT_DOUBLE_EQ(r.sprite->alpha, 0.5) << "700 ms left: the first of the 150 ms steps";
    // 250 ms after the hit, in the second 150 ms step, where the sprite is unseen.
    r.update(150);
    EXPECT_DOUBLE_EQ(r.sprite->alpha, 0);
    EXPECT_DOUBLE_EQ(r.speed, 75);
    // This step ends 850 ms after the hit, past the 800 ms stun. The full cap must apply within
    // this same update: 75 + 1000 x 0.6 = 675, cut to 300.
    r.update(600);
    EXPECT_DOUBLE_EQ(r.sprite->alpha, 1);
    EXPECT_DOUBLE_EQ(r.speed, 300) << "the stun is over: the cap is the maximum again";
}

} // namespace
