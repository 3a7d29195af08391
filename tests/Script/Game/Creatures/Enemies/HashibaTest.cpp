// Hashiba: its attack roll, the sinking after a hit (never in a story scene),
// the storm that ticks once a second on the hero and his allies only, lasts
// 10 s from its last storm move, and stands still while the hero lies dead.
#include "BestiaryFixture.h"

#include "Script/Game/Creatures/Component/Stats.h"

namespace bestiarytest {
namespace {

class Hashiba : public BestiaryTest {
protected:
    Enemy* hashiba() { return boss("hashiba"); }
    // Its attack roll runs from 0 to 100.
    void choose(Enemy& e, long rolled) { BestiaryTest::choose(e, rolled, 0, 100); }
    // A storm move, as its first frame reports it.
    void storm(Enemy& e) {
        e.setState("attack-2");
        e.setState("idle");
    }
    static bool on(const Enemy& e) { return probe(e)["isOnSandstorm"].get<bool>(); }
    static int ticks(const Enemy& e) { return probe(e)["ticks"].get<int>(); }
};

TEST_F(Hashiba, ARollOfSixtyNineStrikesAndSeventyRaisesTheStorm) {
    for (auto [rolled, move] : {std::pair{0L, "attack"}, {69L, "attack"}, {70L, "attack-2"}, {100L, "attack-2"}}) {
        Enemy* e = hashiba();
        ASSERT_TRUE(e);
        choose(*e, rolled);
        EXPECT_EQ(e->getState(), move) << rolled;
        EXPECT_FALSE(e->readyAttack);
        manager->removeAll();
    }
}

TEST_F(Hashiba, AHitSendsItIntoTheSandOnARollOfFiveButNeverInAStoryScene) {
    struct Case {
        bool onEvent;
        long rolled;
        bool sinks;
    };
    for (auto c : {Case{false, 5, true}, {false, 4, false}, {true, 5, false}}) {
        Enemy* e = hashiba();
        ASSERT_TRUE(e);
        e->isOnEvent = c.onEvent;
        platform::rng().setSequence({roll(c.rolled, 1, 5)});
        e->setState("hit");
        EXPECT_EQ(probe(*e)["hide"].get<bool>(), c.sinks) << c.onEvent << c.rolled;
        EXPECT_EQ(e->stats->getExtended("eva") >= 1000, c.sinks);
        manager->removeAll();
    }
}

TEST_F(Hashiba, SunkItComesBackBehindItsTargetAndABlowThenEndsItsReturn) {
    Enemy* e = hashiba();
    ASSERT_TRUE(e);
    player->headingLeft();
    platform::rng().setSequence({roll(5, 1, 5)});
    e->setState("hit");
    ASSERT_TRUE(probe(*e)["hide"].get<bool>());
    e->setState("hide");
    at(*e, "hide", 8, "ended");
    runMs(2100);
    EXPECT_NEAR(e->getX(), player->getX() - 30, 1e-6);
    EXPECT_TRUE(e->isState("show-1") || e->isState("show-2")) << e->getState();
    EXPECT_EQ(e->group->alpha, 1);
    // Struck while it comes back, it fights on instead of waiting for the end of a show cut short.
    e->setState("show-1");
    platform::rng().setSequence({roll(1, 1, 5)});
    e->setState("hit");
    EXPECT_FALSE(probe(*e)["hide"].get<bool>());
    choose(*e, 10);
    EXPECT_EQ(e->getState(), "attack");
}

TEST_F(Hashiba, TheStormTicksOnceASecondOnTheHeroAndHisAlliesOnly) {
    Enemy* e = hashiba();
    Enemy* other = spawn("bandit", 900, 300);
    ASSERT_TRUE(e && other);
    Dummy ally(sides, "ally");
    ally.show({300, 320});
    sides.battleSide.theAllies = {&ally};
    player->setStatus("blinded", {{"duration", 60000}});
    storm(*e);
    ASSERT_TRUE(on(*e));
    EXPECT_TRUE(probe(*e)["filter"]["pulsing"].get<bool>());
    const double hero = player->stats->getHP(), friendHp = ally.stats->getHP(), foe = other->stats->getHP();
    runMs(1010);
    EXPECT_EQ(ticks(*e), 1);
    const double hurt = hero - player->stats->getHP(), allyHurt = friendHp - ally.stats->getHP();
    EXPECT_GE(hurt, 8);
    EXPECT_LE(hurt, 11);
    EXPECT_GE(allyHurt, 8);
    EXPECT_LE(allyHurt, 11);
    EXPECT_TRUE(ally.status->is("blinded")) << "blinded for 15 s";
    EXPECT_EQ(other->stats->getHP(), foe) << "never another enemy";
    EXPECT_FALSE(other->status && other->status->is("blinded"));
}

TEST_F(Hashiba, ASecondStormMoveOnlyPushesTheEndTenSecondsOn) {
    Enemy* e = hashiba();
    ASSERT_TRUE(e);
    storm(*e);
    runMs(5000);
    storm(*e);
    EXPECT_EQ(probe(*e)["timers"], (nlohmann::json{"applyEverySecond", "stopStorm"})) << "one pulse, one damage timer";
    runMs(9000);
    EXPECT_TRUE(on(*e));
    EXPECT_LE(ticks(*e), 15) << "a tick a second, not two";
    runMs(1500);
    EXPECT_FALSE(on(*e));
    EXPECT_TRUE(probe(*e)["timers"].empty());
}

TEST_F(Hashiba, WhileTheHeroLiesDeadTheStormStandsStillAndGoesOnWhenHeStands) {
    Enemy* e = hashiba();
    ASSERT_TRUE(e);
    storm(*e);
    runMs(3010);
    const int before = ticks(*e);
    player->setState("die");
    platform::FrameEvent frame{};
    e->states->enterFrame(*e, frame); // the frame hook sees him fall
    runMs(20000);
    EXPECT_EQ(ticks(*e), before);
    EXPECT_TRUE(on(*e));
    EXPECT_FALSE(probe(*e)["filter"]["visible"].get<bool>());
    player->setState("idle");
    e->states->enterFrame(*e, frame);
    runMs(2010);
    EXPECT_EQ(ticks(*e), before + 2);
    EXPECT_TRUE(probe(*e)["filter"]["visible"].get<bool>());
}

} // namespace
} // namespace bestiarytest
