// The traps: their figures, their victims, and what a pause does to them.
#include <gtest/gtest.h>

#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/FieldObjects/InteractiveObjects/SteepSand.h"
#include "Script/Game/FieldObjects/Obstacles/FireBurst.h"
#include "Script/Game/FieldObjects/Obstacles/Oil.h"
#include "Script/Game/FieldObjects/Obstacles/PoisonedGround.h"
#include "Script/Game/FieldObjects/Obstacles/FallingStalagmite.h"
#include "Script/Game/FieldObjects/Obstacles/PoisonBurst.h"
#include "Script/Game/FieldObjects/Obstacles/Quicksand.h"
#include "TrapFixture.h"

namespace traptest {

using Script::Game::FieldObjectConfig;
using namespace Script::Game::FieldObjects;

namespace {
bool logged(const std::string& part) {
    // Looks through all the lines the log still holds, so one written before the step under test
    // would count too.
    for (auto& l : platform::log().lines())
        if (l.message.find(part) != std::string::npos) return true;
    return false;
}
// The record is taken by value, so one record can serve several traps, as the quicksand test does;
// x and y replace what it had under those keys.
FieldObjectConfig at(double x, double y, FieldObjectConfig more = FieldObjectConfig::object()) {
    more["x"] = x;
    more["y"] = y;
    return more;
}
} // namespace

// ---- the family ------------------------------------------------------------------------------

TEST_F(TrapTest, AnUnknownTrapAddsNothingAndSaysSo) {
    EXPECT_EQ(add("obstacle", "lava-lake", at(0, 0)), nullptr);
    EXPECT_TRUE(logged("no trap named \"lava-lake\""));
    EXPECT_TRUE(objects->objects.empty());
}

TEST_F(TrapTest, ADisposedTrapIsHandedOutAgainForItsOwnNameOnly) {
    auto geyser = add("obstacle", "geyser", at(0, 0));
    ASSERT_TRUE(geyser);
    // The test keeps its own pointer, so the geyser stays alive and an equal pointer later can
    // only mean reuse, not a new object at the same address.
    objects->removeFieldObject(geyser->group.get());
    // Asked for while the geyser lies free: a pool shared by the whole obstacle type could hand it
    // out here.
    EXPECT_NE(add("obstacle", "poisoned-tree", at(0, 0)), geyser);
    EXPECT_EQ(add("obstacle", "geyser", at(0, 0)), geyser);
}

// ---- spikes ----------------------------------------------------------------------------------

TEST_F(TrapTest, SpikesHurtWhileOutAtMostOncePerHalfSecondAndNeverAtRest) {
    moveTo(*player, 500, 500);
    ASSERT_TRUE(add("obstacle", "spike", at(500, 500)));
    std::vector<double> hits;
    double last = hp(*player);
    // Runs into the second cycle: 170 ms of rise, 1000 ms out and 3000 ms at rest bring the next
    // rise at about 4170 ms. A hit is read as a drop in HP between two frames.
    while (now() < 4500) {
        trapFrame();
        if (hp(*player) < last) hits.push_back(now());
        last = hp(*player);
    }
    ASSERT_GE(hits.size(), 2u) << "the spikes reach the player while out";
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_GT(hits[i] - hits[i - 1], 500);
    // Out for 1000 ms after a rise of about 170 ms, then 3000 ms at rest.
    for (double t : hits) EXPECT_TRUE(t < 1400 || t > 4200) << "a hit at rest, at " << t;
}

// ---- fire ball --------------------------------------------------------------------------------------

TEST_F(TrapTest, AFireBallLandsAtTwoSecondsAndHitsWhoStaysUpToThreeTimes) {
    moveTo(*player, 500, 500);
    // Full and current HP are both raised so that he outlives every blast and each one shows as a
    // drop.
    player->stats->extendedStats["fullhp"] = 100000;
    player->stats->variableStats["hp"] = 100000;
    auto ball = add("obstacle", "fireball", {{"x", 500}, {"y", 500}, {"atk", 10}, {"dashVal", 0}});
    ASSERT_TRUE(ball);
    std::vector<double> hits;
    double last = hp(*player);
    while (now() < 4200) {
        trapFrame();
        if (hp(*player) < last) hits.push_back(now());
        last = hp(*player);
    }
    // Drops are counted per frame, so exactly three means three blasts in three different frames.
    ASSERT_EQ(hits.size(), 3u) << "one blast per attack frame";
    EXPECT_GE(hits[0], 2000);
    // The 50 ms of slack are about three frames, as the landing is only seen at a frame's end.
    EXPECT_LT(hits[0], 2050);
    EXPECT_LT(hits[2], 2350) << "within the first three explosion frames";
    // The test's own pointer keeps the ball readable after the field has let it go.
    EXPECT_TRUE(ball->willRemoved()) << "faded out by 4000 ms, back to its pool";
}

TEST_F(TrapTest, AFireBallMissesWhoStandsOutsideItsBlast) {
    moveTo(*player, 500, 500);
    const double before = hp(*player);
    ASSERT_TRUE(add("obstacle", "fireball", {{"x", 600}, {"y", 500}}));
    // The ball comes down 100 units to his right, and 2600 ms runs past the landing at 2000 ms and
    // the 2350 ms by which the last blast comes.
    trapMs(2600);
    EXPECT_EQ(hp(*player), before);
}

// ---- fire burst ---------------------------------------------------------------------------------------

TEST_F(TrapTest, AFireBurstLaysItsFlamesAndMarksAndHurtsOnlyBehindItsFront) {
    moveTo(*player, 900, 900);
    // Ranges with equal ends leave nothing to the draw: 100 ms of waiting, then 3000 ms of
    // duration.
    auto o = add("obstacle", "fireburst", {{"x", 300}, {"y", 300}, {"width", 100}, {"delay", {100, 100}}, {"duration", {3000, 3000}},
                                           {"dashVal", 0}});
    ASSERT_TRUE(o);
    auto* burst = dynamic_cast<Script::Game::FieldObjects::FireBurst*>(o.get());
    ASSERT_EQ(burst->flames.size(), 5u) << "four low flames and the first";
    EXPECT_DOUBLE_EQ(burst->homes[3], 154);
    // The last of the five has its home at 0 while the one before it is at 154, so the homes do
    // not rise with the index.
    EXPECT_DOUBLE_EQ(burst->homes[4], 0);
    EXPECT_EQ(burst->mark->children().size(), 13u);
    EXPECT_EQ(burst->phase, "waiting");
    player->stats->extendedStats["fullhp"] = 100000;
    player->stats->variableStats["hp"] = 100000;
    // With no defence a hit costs its raw point, which lets the end of the test compare the HP
    // lost with the number of hits.
    player->stats->extendedStats["def"] = 0;
    // He stands at the left end: the front sweeping from the right reaches him last.
    moveTo(*player, 305, 309);
    // About 50 ms past the delay of 100: the front has set out but is still far from the left end.
    trapMs(150);
    EXPECT_EQ(burst->phase, "spreading");
    EXPECT_EQ(hp(*player), 100000) << "ahead of the front";
    while (burst->phase == "spreading" && now() < 5000) trapFrame();
    ASSERT_EQ(burst->phase, "burning");
    // HP and hits are both noted once the burning has begun, so what the passing front did to him
    // stays out of the count.
    const double before = hp(*player);
    const int hitsBefore = burst->hits;
    trapMs(500);
    const int hits = burst->hits - hitsBefore;
    EXPECT_GE(hits, 5);
    // 500 ms at one check every 50 ms make 10, and one more may fall on the edge of the span.
    EXPECT_LE(hits, 11) << "at most one check every 50 ms";
    EXPECT_DOUBLE_EQ(before - hp(*player), hits) << "one raw point a hit";
}

// ---- poisoned land and puddle --------------------------------------------------------------------------

TEST_F(TrapTest, PoisonedLandSpreadsOverEightSecondsAndHurtsWhatItReachesEveryHalfSecond) {
    player->stats->extendedStats["fullhp"] = 100000;
    player->stats->variableStats["hp"] = 100000;
    moveTo(*player, 575, 500); // 75 right of the centre: out of reach at first
    ASSERT_TRUE(add("obstacle", "poisoned-land", {{"x", 500}, {"y", 500}, {"dashVal", 0}}));
    trapMs(2000);
    EXPECT_EQ(hp(*player), 100000) << "the young stain does not reach";
    std::vector<double> hits;
    double last = hp(*player);
    // Leaves 2500 ms after the eight seconds of spreading, so three hits more than half a second
    // apart fit even if the stain reaches him only at its full size.
    while (now() < 10500) {
        trapFrame();
        if (hp(*player) < last) hits.push_back(now());
        last = hp(*player);
    }
    ASSERT_GE(hits.size(), 3u) << "the grown stain reaches";
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_GT(hits[i] - hits[i - 1], 500);
}

TEST_F(TrapTest, APuddlePoisonsAtOnceThenEveryTickWhileTouchedAndNotWhenDisarmed) {
    moveTo(*player, 900, 900);
    auto o = add("obstacle", "poisoned-puddle", {{"id", "puddle1"}, {"x", 460}, {"y", 480}, {"width", 80}, {"height", 40}});
    ASSERT_TRUE(o);
    auto* puddle = dynamic_cast<Script::Game::FieldObjects::PoisonedPuddle*>(o.get());
    // He steps in after the puddle is laid, so the first tick belongs to the touch and not to the
    // laying.
    moveTo(*player, 500, 500);
    trapMs(50);
    EXPECT_EQ(puddle->ticks, 1) << "at once";
    trapMs(1500);
    EXPECT_EQ(puddle->ticks, 2);
    moveTo(*player, 900, 900);
    // More than twice the 1500 ms that brought the second tick, so a timer still running after he
    // left would show.
    trapMs(3100);
    EXPECT_EQ(puddle->ticks, 2) << "no tick after leaving";
    // Disarmed while nobody touches it: the step back in would otherwise tick at once, as the
    // first one did.
    o->disarm();
    moveTo(*player, 500, 500);
    trapMs(1600);
    EXPECT_EQ(puddle->ticks, 2) << "a disarmed puddle hurts nobody";
}

// ---- oil ----------------------------------------------------------------------------------------------

TEST_F(TrapTest, AnOilSlickShowsNoSplashAtFirstAndEachWithinFiveSeconds) {
    auto o = add("obstacle", "oil", at(400, 400));
    ASSERT_TRUE(o);
    auto* oil = dynamic_cast<Script::Game::FieldObjects::Oil*>(o.get());
    EXPECT_EQ(oil->splashesShown(), 0);
    EXPECT_TRUE(oil->shape == "oil1" || oil->shape == "oil2");
    // Sprites are kept by address, so a splash that shows again and again counts once and a size
    // of 3 means three different ones.
    std::set<const platform::Sprite*> seen;
    while (now() < 5100) {
        trapFrame();
        for (auto& s : oil->splashes)
            if (s->alpha > 0) seen.insert(s.get());
    }
    EXPECT_EQ(seen.size(), 3u);
}

// ---- falling stalagmite ----------------------------------------------------------------------

TEST_F(TrapTest, AStalagmiteTakesAHundredthOfFullHpRounded) {
    struct Case {
        double fullHp, loss;
    };
    // 149 gives 1.49 and loses 1, while 150 gives 1.5 and loses 2, so a half is rounded up.
    for (Case c : {Case{1000, 10}, Case{149, 1}, Case{150, 2}}) {
        // Clears the stalagmite of the round before, so that only the new one can strike in this
        // round.
        objects->removeAll();
        player->stats->extendedStats["fullhp"] = c.fullHp;
        player->stats->variableStats["hp"] = c.fullHp;
        player->stats->baseStats["def"] = 0;
        moveTo(*player, 230, 230);
        // The record has no x or y of its own; each of its two parts brings its place.
        FieldObjectConfig rec = FieldObjectConfig::object();
        rec["stalagmite"] = {{"type", "random-object"}, {"name", "stalagmite"}, {"x", 230}, {"y", 100}};
        rec["shadow"] = {{"type", "random-object"}, {"name", "stalagmite-shadow"}, {"x", 200}, {"y", 200}};
        auto o = add("obstacle", "stalagmite", rec);
        ASSERT_TRUE(o);
        // The shake is over by now at about 830 ms, so unchanged HP shows that the hurt waits for
        // the impact and does not come with the end of the shake.
        trapMs(900);
        EXPECT_EQ(hp(*player), c.fullHp) << "not before the impact";
        // The shake's 50 steps of 10 ms are frame-bound: about 830 ms at 60 frames a second.
        trapMs(800);
        EXPECT_EQ(c.fullHp - hp(*player), c.loss) << "full HP " << c.fullHp;
    }
}

// ---- quicksand -------------------------------------------------------------------------------

TEST_F(TrapTest, QuicksandPullsWithOneStrengthAnywhereNormalisedByTheTwoParts) {
    for (auto [px, py] : {std::pair{0.0, 0.0}, std::pair{-300.0, 40.0}, std::pair{10.0, -90.0}}) {
        auto v = Quicksand::pull(px, py, 50, 50, 150);
        // The sum of the two parts is held at 150, not the length of the vector: 75 and 75 would
        // pass, though together they are only about 106 long.
        EXPECT_NEAR(std::abs(v.x) + std::abs(v.y), 150, 1e-9);
        // The product is positive when the pull points towards x = 50 from either side; the tiny
        // negative bound only forgives rounding.
        EXPECT_GT(v.x * (50 - px), -1e-9);
    }
}

TEST_F(TrapTest, EnemiesTakeAQuarterOfTheDrawnDamageInQuicksand) {
    auto* enemy = spawn("bandit", 600, 600);
    ASSERT_TRUE(enemy);
    for (Creature* c : {static_cast<Creature*>(enemy), static_cast<Creature*>(player.get())}) {
        c->stats->extendedStats["def"] = 0;
        c->stats->extendedStats["fullhp"] = 100000;
        c->stats->variableStats["hp"] = 100000;
        c->damageHistory.reset();
    }
    // The enemy needs a body before the move, so that moveTo brings the body along and the sand's
    // sensor can meet it.
    giveBody(*enemy);
    moveTo(*enemy, 600, 608);
    moveTo(*player, 300, 308);
    // Equal ends fix the draw at 200. The delay of 200 ms is longer than the 50 ms run below, so
    // each victim is hurt once.
    FieldObjectConfig dmg = {{"damage", {200, 200}}, {"damageRadius", 40}, {"damageDelay", 200}};
    ASSERT_TRUE(add("obstacle", "quicksand", at(600, 600, dmg)));
    ASSERT_TRUE(add("obstacle", "quicksand", at(300, 300, dmg)));
    const double enemyBefore = hp(*enemy), playerBefore = hp(*player);
    trapMs(50);
    // Without defence the damage of a drawn value v is v plus 1 to a tenth of v + 2.
    const double enemyLoss = enemyBefore - hp(*enemy), playerLoss = playerBefore - hp(*player);
    // A quarter of 200 is 50, which becomes 51 to about 55; the hero's full 200 becomes 201 to
    // about 220. The upper bounds leave two points of room.
    EXPECT_GE(enemyLoss, 51);
    EXPECT_LE(enemyLoss, 57);
    EXPECT_GE(playerLoss, 201);
    EXPECT_LE(playerLoss, 222);
    EXPECT_TRUE(player->hasImpulse("quicksand") || std::abs(player->getY() - 308) < 1e-9);
}

// ---- steep sand ------------------------------------------------------------------------------

TEST_F(TrapTest, SteepSandPushesByItsSlopeTable) {
    // vx and vy are the walker's own speed, fx and fy the push expected for it.
    struct Case {
        const char* heading;
        int force;
        double vx, vy, fx, fy;
    };
    // Against the slope the push is a share of the walker's speed: heading left with force 1, a
    // speed of 60 gives -30 and a sideways 10 gives 3. Heading down with force 3, climbing at 50
    // gives 47.5, while going down at 20 gives the whole 500.
    for (Case c : {Case{"left", 1, 0, 0, -80, 0}, Case{"left", 1, 60, 10, -30, 3}, Case{"left", 2, 0, 0, -200, 0},
                   Case{"down", 3, 0, -50, 0, 47.5}, Case{"down", 3, 0, 20, 0, 500},
                   Case{"downright", 2, -40, -20, 15, 15}, Case{"upleft", 1, 0, 0, -40, -80}}) {
        auto v = SteepSand::getImpulse(c.heading, c.force, c.vx, c.vy);
        EXPECT_NEAR(v.x, c.fx, 1e-9) << c.heading << " " << c.force;
        EXPECT_NEAR(v.y, c.fy, 1e-9) << c.heading << " " << c.force;
    }
}

TEST_F(TrapTest, SteepSandHoldsWhoStandsOnItAndLetsGoOfWhoLeftDuringAPause) {
    moveTo(*player, 400, 400);
    FieldObjectConfig rec = {{"centerX", 400}, {"centerY", 400}, {"width", 200}, {"height", 100},
                             {"direction", "left"}, {"force", 1}, {"section", sides.battleSide.sec}};
    auto o = add("interactiveObject", "steep-sand", rec);
    ASSERT_TRUE(o);
    auto* sand = dynamic_cast<SteepSand*>(o.get());
    trapMs(50);
    ASSERT_EQ(sand->victims.size(), 1u);
    EXPECT_TRUE(player->hasImpulse("steep-sand"));
    objects->pause();
    moveTo(*player, 900, 900);
    trapMs(100);
    EXPECT_EQ(sand->victims.size(), 1u) << "a paused patch does not react";
    objects->resume();
    // No frame runs between the resume and this check, so the resume itself has to look again at
    // who stands on the sand.
    EXPECT_TRUE(sand->victims.empty()) << "who left during the pause is let go at the resume";
}

// ---- geyser and poisoned tree ----------------------------------------------------------------

TEST_F(TrapTest, APoisonBurstComes1500MsAfterThePlayerStepsInAndHitsWhoIsStillThere) {
    moveTo(*player, 900, 900);
    auto o = add("obstacle", "geyser", {{"x", 500}, {"y", 500}, {"width", 100}, {"height", 100}});
    ASSERT_TRUE(o);
    // He was outside when the geyser was laid, so the 1500 ms count from this step; the two runs
    // below stop about 100 ms before and after the burst.
    moveTo(*player, 550, 550);
    const double before = hp(*player);
    trapMs(1400);
    EXPECT_EQ(hp(*player), before);
    trapMs(200);
    // One hundredth of full HP, rounded. The exact match also means that the poison has taken
    // nothing yet.
    EXPECT_EQ(before - hp(*player), std::round(player->stats->getFullHP() * 0.01));
    EXPECT_TRUE(player->status && player->status->is("poisoned"));
}

TEST_F(TrapTest, APlayerWhoLeavesDuringAPauseIsNotHitByTheBurst) {
    moveTo(*player, 550, 550);
    auto o = add("obstacle", "poisoned-tree", {{"x", 500}, {"y", 500}, {"width", 100}, {"height", 100}});
    ASSERT_TRUE(o);
    // Long enough for the touch to be seen, so a burst is already on its way when the pause comes.
    trapMs(100);
    objects->pause();
    moveTo(*player, 900, 900);
    trapMs(100);
    objects->resume();
    const double before = hp(*player);
    // Longer than the whole 1500 ms, so the burst would be due even if the wait began anew at the
    // resume.
    trapMs(1600);
    EXPECT_EQ(hp(*player), before);
}

// ---- soul fountain ---------------------------------------------------------------------------

TEST_F(TrapTest, TheSoulFountainGivesOneEternalRedOrbEveryTenSecondsOnBattleMapsOnly) {
    ASSERT_TRUE(add("obstacle", "soul-fountain", at(100, 100)));
    // Together with the 200 ms below this closes in on the ten seconds from both sides.
    trapMs(9900);
    EXPECT_EQ(count("addOrb"), 0);
    trapMs(200);
    ASSERT_EQ(count("addOrb"), 1);
    const auto& orb = records["addOrb"][0]["config"];
    EXPECT_TRUE(orb["isEternalOrb"].get<bool>());
    EXPECT_TRUE(orb["isRed"].get<bool>());
    EXPECT_GE(orb["x"].get<double>(), 100 - 59);
    EXPECT_LE(orb["x"].get<double>(), 100 + 60);
    // The kind changes while the fountain is standing, so it has to be read for each orb and not
    // once when the fountain is added; 20 seconds would otherwise bring two more.
    sides.kind = Script::Game::Fields::SceneKind::City;
    trapMs(20000);
    EXPECT_EQ(count("addOrb"), 1);
}

// ---- the hit checker's trap path -------------------------------------------------------------

TEST_F(TrapTest, ATrapThatNamesAStatusPutsItOnWhomItHits) {
    moveTo(*player, 300, 300);
    // A bare record stands in for the trap. Its boundary is an offset from x and y, so it covers
    // 275 to 325 across and 275 to 310 down, with the hero inside.
    nlohmann::json src = {{"x", 300}, {"y", 300}, {"atk", 5}, {"type", "spike"},
                          {"attackBoundary", {{"x", -25}, {"y", -25}, {"width", 50}, {"height", 35}}}};
    // No frame follows, so the status has to be put on during the dispatch itself.
    Script::scene.dispatchEvent("checkObstacleCollision", {{"source", src}, {"applyStatus", "poisoned"}});
    EXPECT_TRUE(player->status && player->status->is("poisoned"));
}

} // namespace traptest

namespace traptest {

// ---- sandstorm waves and sand spikes ---------------------------------------------------------

TEST_F(TrapTest, ASandstormWaveCrossesAThousandUnitsInASecondAndIsPooledForTheNext) {
    moveTo(*player, 2000, 300);
    auto wave = add("obstacle", "sandstorm", {{"sandY", 300}, {"order", "top"}});
    ASSERT_TRUE(wave);
    // The wave starts 500 units right of the hero and ends 500 left of him, at 1500.
    EXPECT_DOUBLE_EQ(wave->getX(), 2500);
    trapMs(1000);
    // At a thousand units a second one frame covers about 17, so a tolerance of 20 allows for one
    // frame.
    EXPECT_NEAR(wave->getX(), 1500, 20);
    trapMs(200);
    EXPECT_TRUE(objects->objects.empty()) << "handed back after the sweep and the fade";
    EXPECT_EQ(add("obstacle", "sandstorm", {{"sandY", 300}}), wave);
    // The second sound shows that a wave taken from the pool is started afresh like a new one.
    EXPECT_EQ(std::count(sides.sounds.begin(), sides.sounds.end(), "sandstorm"), 2);
}

TEST_F(TrapTest, ASandSpikeHurtsThePlayerOnceAndNeverAnEnemy) {
    auto* enemy = spawn("bandit", 700, 300);
    ASSERT_TRUE(enemy);
    giveBody(*enemy);
    // He stands on his own spike with a body, just as the hero does on the other, so his unchanged
    // HP cannot come from a touch that was never seen.
    moveTo(*enemy, 700, 326);
    moveTo(*player, 300, 326);
    const double enemyBefore = hp(*enemy), playerBefore = hp(*player);
    ASSERT_TRUE(add("obstacle", "sandspike", {{"x", 300}, {"y", 300}, {"damage", {40, 40}}}));
    ASSERT_TRUE(add("obstacle", "sandspike", {{"x", 700}, {"y", 300}, {"damage", {40, 40}}}));
    trapMs(400);
    // The loss is measured rather than set at 40, since the hero keeps his defence here; the later
    // check only asks that it has not grown.
    const double once = playerBefore - hp(*player);
    EXPECT_GT(once, 0);
    EXPECT_EQ(hp(*enemy), enemyBefore);
    trapMs(100);
    EXPECT_EQ(playerBefore - hp(*player), once) << "one touch, one hurt";
}

} // namespace traptest
