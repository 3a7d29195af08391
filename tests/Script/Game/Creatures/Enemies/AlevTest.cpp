// Alev: the attack roll, the crest that holds off a second bleeding, the hide
// that no hit gets through, the rear teleport and the ultimate whose strength
// follows the hero's bleed level and which cures what it fed on.
#include "BestiaryFixture.h"

#include "Script/Game/Creatures/Component/Stats.h"

namespace bestiarytest {
namespace {

// Drives the boss step by step and reads back what each step left: its state, its stats, the
// probe's crest and hide flags and the hero's bleeding. A test fixes the roll with choose, which
// picks the move, then reports sprite frames with at, because the chains pass from one sequence to
// the next on those reports; runMs covers what runs on time. Order matters, as the crest, the
// hidden stats and the raised attack are set by one step and taken back by a later one. Loops
// replace the boss but keep the hero, so his status carries over.
class Alev : public BestiaryTest {
protected:
    Enemy* alev() { return boss("alev"); }
    int bleedLevel() { return player->status->getBleededLv(); }
    void bleed(int levels) { player->setStatus("bleeded", {{"duration", 60000}, {"incrementLevel", levels}}); }
};

TEST_F(Alev, TheRollChoosesTheUltimateTheBuffOrThePlainAttack) {
    struct Case {
        long rolled;
        const char* move;
    };
    // The values sit on the edges of the three bands: 91 and up starts the ultimate, 71 to 90 the
    // buff, 70 and below the plain attack.
    for (auto c : {Case{100, "pre-ulti"}, {91, "pre-ulti"}, {90, "buff"}, {71, "buff"}, {70, "attack"}, {1, "attack"}}) {
        Enemy* e = alev();
        ASSERT_TRUE(e);
        choose(*e, c.rolled);
        EXPECT_EQ(e->getState(), c.move) << c.rolled;
        EXPECT_FALSE(e->readyAttack) << "no wait is armed before the chain ends";
        manager->removeAll();
    }
}

// The chase's walk may take the sprite from a chain before its end, where the next wait
// is armed: the wait is armed then, or alev would never strike again until hit.
TEST_F(Alev, AChainCutShortByTheChaseStillArmsTheNextAttack) {
    struct Case {
        long rolled;
        const char* sequence;
        int lastFrame;
        const char* cutIn;
    };
    for (auto c : {Case{50, "attack", 8, "attack-loop"}, {80, "buff", 6, "buff-loop"}}) {
        Enemy* e = alev();
        ASSERT_TRUE(e);
        choose(*e, c.rolled);
        ASSERT_EQ(e->getState(), c.sequence);
        // The two chains move on at different reports, the attack at a plain frame and the buff at
        // its sequence's end. The std::string makes this a comparison of text; two const char*
        // would compare addresses.
        at(*e, c.sequence, c.lastFrame, c.sequence == std::string("buff") ? "ended" : "next");
        ASSERT_EQ(e->getState(), c.cutIn);
        e->setState("walk");
        runMs(100);
        EXPECT_FALSE(e->readyAttack) << c.cutIn << ": the wait runs";
        // With the 100 ms above this makes 1100 ms, past the longest wait of 1000 ms that a
        // chain's end arms.
        runMs(1000);
        EXPECT_TRUE(e->readyAttack) << c.cutIn;
        manager->removeAll();
    }
}

TEST_F(Alev, AHitDuringAChainKeepsTheShorterWaitOfAnInterruptedAttack) {
    Enemy* e = alev();
    ASSERT_TRUE(e);
    choose(*e, 50);
    at(*e, "attack", 8);
    e->getHit(1);
    ASSERT_EQ(e->getState(), "hit");
    // 750 ms falls between the two waits: the 700 ms one is over, while even the shortest chain
    // wait of 800 ms would still be running.
    runMs(750);
    EXPECT_TRUE(e->readyAttack) << "700 ms, not the 800 to 1000 of a chain's end";
}

TEST_F(Alev, TheCrestBleedsTheTargetByFiveAndHoldsOffTheNextBuffUntilItHasFaded) {
    Enemy* e = alev();
    ASSERT_TRUE(e);
    choose(*e, 80);
    ASSERT_EQ(e->getState(), "buff");
    at(*e, "buff", 6, "ended");
    ASSERT_EQ(e->getState(), "buff-loop") << "its first frame is where the target bleeds";
    EXPECT_EQ(bleedLevel(), 5);
    EXPECT_TRUE(probe(*e)["crest"].get<bool>());
    EXPECT_TRUE(shows(*player, "buff-crest"));
    at(*e, "buff-loop", 8, "ended");
    EXPECT_EQ(e->getState(), "idle");
    // The same roll of 80 that gave the buff above now falls through to the plain attack, so the
    // crest is checked after the roll and no turn is lost.
    choose(*e, 80);
    EXPECT_EQ(e->getState(), "attack") << "the crest still stands";
    e->setState("idle");
    runMs(1000 + 600 + 50);
    EXPECT_FALSE(probe(*e)["crest"].get<bool>());
    EXPECT_FALSE(shows(*player, "buff-crest"));
    choose(*e, 80);
    EXPECT_EQ(e->getState(), "buff");
}

TEST_F(Alev, HiddenItIgnoresEveryHitStartsNoAttackAndComesBackBehindTheTarget) {
    Enemy* e = alev();
    ASSERT_TRUE(e);
    // Read before the move starts, because hiding raises eva to 1000 or more and the end of the
    // ultimate has to restore exactly this value.
    const double eva = e->stats->getExtended("eva");
    player->headingLeft(); // faces +x: its back is on the -x side
    choose(*e, 95);
    ASSERT_EQ(e->getState(), "pre-ulti");
    EXPECT_TRUE(probe(*e)["hide"].get<bool>());
    EXPECT_GE(e->stats->getExtended("eva"), 1000);
    const double hp = e->stats->getHP();
    e->getHit(30);
    EXPECT_EQ(e->stats->getHP(), hp);
    at(*e, "pre-ulti", 15, "ended");
    EXPECT_EQ(e->sprite->alpha, 0);
    // A roll of 50 means the plain attack in any other moment, so only the hide can be what
    // refuses it here.
    choose(*e, 50);
    EXPECT_NE(e->getState(), "attack") << "no attack while hidden";
    runMs(350);
    EXPECT_EQ(e->getState(), "ulti");
    // The hero faces +x, so behind him is the smaller x: with him at 400 the boss would stand at
    // 340, on the same y.
    EXPECT_DOUBLE_EQ(e->getX(), player->getX() - 60);
    EXPECT_DOUBLE_EQ(e->getY(), player->getY());
    EXPECT_TRUE(e->isHeadingLeft) << "it faces the way its target faces";
    EXPECT_GE(e->stats->getExtended("eva"), 1000) << "still out of reach while it strikes";
    at(*e, "ulti", 20, "ended");
    EXPECT_FALSE(probe(*e)["hide"].get<bool>());
    EXPECT_DOUBLE_EQ(e->stats->getExtended("eva"), eva);
    EXPECT_FALSE(e->stats->unaffected);
    EXPECT_EQ(e->getState(), "idle");
}

TEST_F(Alev, WithoutATargetTheUltimatePlaysInPlaceAndTheStatsComeBackAtOnce) {
    Enemy* e = alev();
    ASSERT_TRUE(e);
    const double x = e->getX(), eva = e->stats->getExtended("eva");
    choose(*e, 95);
    // Dropped only after the ultimate was chosen, so the boss is already hiding when it finds
    // nobody to appear behind. The raised eva must then be gone as soon as the ultimate starts,
    // not at its end as with a target.
    e->selectedTarget = nullptr;
    at(*e, "pre-ulti", 15, "ended");
    runMs(350);
    EXPECT_EQ(e->getState(), "ulti");
    EXPECT_DOUBLE_EQ(e->getX(), x);
    EXPECT_DOUBLE_EQ(e->stats->getExtended("eva"), eva);
    EXPECT_FALSE(e->stats->unaffected);
}

TEST_F(Alev, TheUltimateStrikesHarderWithTheHerosBleedingAndCuresIt) {
    struct Case {
        int level;
        double mul;
    };
    // The expected factors follow 1 + level / 20, held at 3: level 20 gives 2, level 40 gives 3,
    // and level 60 stays at 3 where the formula alone would give 4.
    for (auto c : {Case{0, 1}, {20, 2}, {40, 3}, {60, 3}}) {
        Enemy* e = alev();
        ASSERT_TRUE(e);
        // The hero outlives the boss of each pass, so the level left by the case before has to go
        // or it could count toward this one.
        player->removeStatus("bleeded");
        if (c.level) bleed(c.level);
        ASSERT_EQ(bleedLevel(), c.level);
        const double atk = e->stats->getExtended("atk");
        // Entered directly, without pre-ulti, so that neither the hide nor the teleport plays a
        // part in the attack values measured here.
        e->setState("ulti");
        ASSERT_TRUE(e->inflictBuff());
        EXPECT_EQ(e->inflictBuff()->name, "curebleeded") << "its blows cure the bleeding";
        at(*e, "ulti", 12);
        EXPECT_NEAR(e->stats->getExtended("atk"), atk * c.mul, 1e-9) << c.level;
        at(*e, "ulti", 20, "ended");
        // The factor lasts for one ultimate. If it stayed, the next one would multiply an attack
        // that was already raised.
        EXPECT_NEAR(e->stats->getExtended("atk"), atk, 1e-9);
        EXPECT_EQ(e->inflictBuff()->name, "bleeded");
        EXPECT_EQ(e->inflictBuff()->data["duration"], 8000);
        manager->removeAll();
    }
    // What the cure form does to the one it strikes.
    bleed(10);
    player->setStatus("curebleeded", {{"duration", 100}});
    EXPECT_EQ(bleedLevel(), 0);
}

} // namespace
} // namespace bestiarytest
