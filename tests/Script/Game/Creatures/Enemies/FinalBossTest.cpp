// The final boss and its clone on the small combat world: where a split puts
// the two, when the clone shows, the ultimate's seizure and squeeze, a boss
// that dies in the middle of them, the clone's brood and a missing sheet.
#include "BestiaryFixture.h"

#include <set>

#include "platform/DataModules.h"
#include "Script/Game/Creatures/Enemies/final-boss/SpecialState.h"

namespace bestiarytest {
namespace {

namespace fb = Script::Game::Creatures::Enemies::final_boss;
constexpr auto Eva = Script::Game::Creatures::Component::StatId::Eva;

class FinalBoss : public BestiaryTest {
protected:
    // The boss in the throne room's arena, the hero beside it; nobody thinks on their own.
    Enemy* boss(double y = 500) {
        still = true;
        player->setPosition(2000, y);
        Enemy* e = spawn("final-boss", 2100, y);
        // A failed spawn comes back as null before anything touches it, so a test has to assert
        // the result before using it.
        if (!e) return e;
        e->selectedTarget = player.get();
        // Its first moment, stood out: from its first live frame it holds still a while.
        e->states->attack(*e);
        // The 20 ms on top of the opening put the boss just past its hold, so the next attack call
        // a test makes is a real choice of move.
        runMs(fb::OPENING + 20);
        return e;
    }
    // Casting to a reference throws when the behaviour is of another type, so a boss that fell
    // back to the default fails here at once. Tests use this to call handleClone directly, which
    // splits the boss without waiting for its cooldown or going through its attack choice.
    static fb::SpecialState& of(Enemy& e) { return dynamic_cast<fb::SpecialState&>(*e.states); }
    static nlohmann::json probe(const Enemy& e) { return e.states->probe(e); }
    // The ultimate, come due and started beside the hero; the hero stepped into the snake's head.
    void seized(Enemy& e) {
        runMs(46000);
        ASSERT_TRUE(probe(e)["ultimateDue"].get<bool>());
        ASSERT_EQ(probe(e)["nextMove"], "ultimate");
        e.states->attack(e);
        ASSERT_TRUE(until(e, "ultimate-snake", 3000));
        // Contact is what starts the hold: the hero is put exactly on the snake, and the frames
        // run by until() notice the touch. No further attack call is needed.
        player->setPosition(e.getX(), e.getY());
        ASSERT_TRUE(until(e, "ultimate-hold", 3000));
    }
    // A hero without a status component counts as having no status, so the negative checks also
    // hold before anything has afflicted him.
    bool heroHas(const char* s) const { return player->status && player->status->is(s); }
};

// The two figures stand 80 apart, 40 above and 40 below the boss, inside a zone from 350 to 700.
// From 500 they land on 460 and 540. From 360 the upper one would be at 320, so the pair moves
// down to 350 and 430; from 690 the lower one would be at 730, so the pair moves up to 620 and
// 700. A boss at 200, outside the zone, gives the same pair as 360.
TEST_F(FinalBoss, ASplitKeepsBothFiguresInsideThePlacingZone) {
    struct Case {
        double y, top, bottom;
    };
    for (const Case& c : {Case{360, 350, 430}, Case{690, 620, 700}, Case{500, 460, 540}, Case{200, 350, 430}}) {
        SCOPED_TRACE(c.y);
        Enemy* e = boss(c.y);
        ASSERT_TRUE(e);
        // Puts the boss back on the exact height of the case, whatever the frames of the opening
        // did to its position.
        e->setPosition(2100, c.y);
        of(*e).handleClone(*e);
        auto clones = ofKind("final-boss-clone");
        ASSERT_EQ(clones.size(), 1u);
        // A set compares the two heights without saying which figure takes the upper place; only
        // the pair is fixed. Two figures on one height would collapse to a single entry and fail.
        std::set<double> ys{e->getY(), clones[0]->getY()};
        EXPECT_EQ(ys, (std::set<double>{c.top, c.bottom}));
        EXPECT_EQ(clones[0]->getX(), e->getX());
        // Clears the boss and its clone, since the next round expects to find exactly one clone.
        manager->removeAll();
    }
}

TEST_F(FinalBoss, TheCloneShowsOnlyWhenTheSplitEffectHasEnded) {
    Enemy* e = boss();
    ASSERT_TRUE(e);
    // The clone exists as soon as this call returns, but it is hidden. The checks at 300 ms and at
    // 700 ms in all lie on either side of the 500 ms effect.
    of(*e).handleClone(*e);
    Enemy* clone = ofKind("final-boss-clone").at(0);
    EXPECT_FALSE(clone->group->isVisible);
    runMs(300);
    EXPECT_FALSE(clone->group->isVisible) << "the effect plays 500 ms";
    runMs(400);
    EXPECT_TRUE(clone->group->isVisible);
}

TEST_F(FinalBoss, ASplitUnderWayIsNotStartedAgainAndEndsWithTheBossWhole) {
    Enemy* e = boss();
    ASSERT_TRUE(e);
    runMs(14000); // the clone cooldown has run out: the next attack frame splits
    e->states->attack(*e);
    ASSERT_EQ(e->getState(), "clone-start");
    // Ten attack calls with no frame between them: a split that did not guard itself would restart
    // or add clones, which the single clone and the tally of one below would show.
    for (int i = 0; i < 10; ++i) e->states->attack(*e);
    EXPECT_EQ(e->getState(), "clone-start");
    EXPECT_EQ(e->stats->getExtended(Eva), 9999) << "untouchable while it dissolves";
    // Waits for the split to run out by itself. Only then must the raised evasion be taken back
    // and the hit body, if there is one, be active again.
    ASSERT_TRUE(until(*e, "idle", 3000));
    EXPECT_EQ(ofKind("final-boss-clone").size(), 1u);
    EXPECT_LT(e->stats->getExtended(Eva), 9999);
    EXPECT_TRUE(e->hitBody == nullptr || e->hitBody->isActive());
    EXPECT_EQ(probe(*e)["tally"]["splits"], 1);
}

TEST_F(FinalBoss, AMoveCutShortLeavesTheBossWholeAndFighting) {
    struct Case {
        const char* move;
        // How long to wait until the move is the one chosen: 14000 ms for the split, 46000 ms for
        // the ultimate. By then the split has come due as well, but the ultimate goes first.
        double dueAfter;
    };
    for (const Case& c : {Case{"clone-start", 14000}, Case{"ultimate-snake", 46000}}) {
        SCOPED_TRACE(c.move);
        Enemy* e = boss();
        ASSERT_TRUE(e);
        runMs(c.dueAfter);
        e->states->attack(*e);
        // The split shows its state straight from the attack call, while the snake comes only
        // after "ultimate-start", hence a wait instead of a direct comparison.
        ASSERT_TRUE(until(*e, c.move, 3000));
        // Something else takes its sprite: a stun, a walk ordered without a body to stop it.
        e->setState("walk");
        frame();
        EXPECT_EQ(probe(*e)["nextMove"], "attack") << "it chooses again";
        EXPECT_LT(e->stats->getExtended(Eva), 9999) << "it can be struck";
        EXPECT_FALSE(probe(*e)["dark"].get<bool>());
        EXPECT_TRUE(player->group->isVisible);
        EXPECT_FALSE(heroHas("snaked"));
        // Squaring accepts 1 and -1, so the boss may face either way but may not keep a scale left
        // over from the move.
        EXPECT_EQ(e->group->xScale * e->group->xScale, 1.0);
        // Readiness is set by hand, so the attack call below tests the choice of move and not the
        // wait between strikes.
        e->readyAttack = true;
        e->states->attack(*e);
        // And fights on: a strike, or the split its cooldown has called for meanwhile.
        EXPECT_TRUE(e->getState() == "attack" || e->getState() == "clone-start") << e->getState();
        manager->removeAll();
    }
}

TEST_F(FinalBoss, TheUltimateStartsOnceAndSeizesTheHeroItTouches) {
    Enemy* e = boss();
    ASSERT_TRUE(e);
    runMs(46000);
    e->states->attack(*e);
    ASSERT_EQ(e->getState(), "ultimate-start");
    EXPECT_TRUE(heroHas("snaked"));
    // Attack frames go on while it plays; it is not started over.
    for (int i = 0; i < 60; ++i) {
        e->states->attack(*e);
        frame();
    }
    ASSERT_TRUE(until(*e, "ultimate-snake", 2000)) << "the change runs to its end";
    EXPECT_EQ(probe(*e)["tally"]["ultimates"], 1);
    EXPECT_TRUE(probe(*e)["dark"].get<bool>());
    EXPECT_TRUE(e->getX() < fb::MAP_LEFT || e->getX() > fb::MAP_RIGHT) << "it waits outside the arena";
    // Until now the hero was only "snaked"; putting him on the waiting snake brings the seizure,
    // which adds "constricted" and hides him.
    player->setPosition(e->getX(), e->getY());
    ASSERT_TRUE(until(*e, "ultimate-attack", 500));
    EXPECT_TRUE(heroHas("constricted"));
    EXPECT_FALSE(player->group->isVisible);
    EXPECT_EQ(e->getX(), player->getX()) << "it coils where the hero stood";
}

TEST_F(FinalBoss, TheHoldSqueezesAtMostTenTimesAndLeavesTheHeroAfflicted) {
    Enemy* e = boss();
    ASSERT_TRUE(e);
    seized(*e);
    // The next test relies on a squeeze coming within 520 ms, so ten of them take about 5200 ms at
    // most and fit into the 6000 allowed here.
    ASSERT_TRUE(until(*e, "ultimate-finish", 6000));
    const int squeezes = probe(*e)["tally"]["squeezes"].get<int>();
    EXPECT_GE(squeezes, 9);
    EXPECT_LE(squeezes, 10);
    ASSERT_TRUE(until(*e, "idle", 3000));
    EXPECT_TRUE(player->group->isVisible);
    // The two statuses of the ultimate must be gone once the boss idles, while the three
    // afflictions checked next are meant to outlast it.
    EXPECT_FALSE(heroHas("constricted") || heroHas("snaked"));
    EXPECT_TRUE(heroHas("cursed") && heroHas("poisoned") && heroHas("bleeded"));
    EXPECT_FALSE(probe(*e)["dark"].get<bool>());
}

TEST_F(FinalBoss, AHeroBreakingFreeIsReleasedAtTheNextSqueeze) {
    Enemy* e = boss();
    ASSERT_TRUE(e);
    seized(*e);
    // Taking the status away stands for the hero breaking free. The boss does not react at once
    // but finds it missing at its next squeeze, which 520 ms is long enough to reach.
    player->removeStatus("constricted");
    runMs(520);
    EXPECT_EQ(e->getState(), "ultimate-finish");
    // The status was removed above, so finding it here means that the finish has put it on him
    // again.
    EXPECT_TRUE(heroHas("constricted")) << "held through the finishing animation";
}

TEST_F(FinalBoss, ABossKilledInItsHoldDiesOnceAndItsMoveStops) {
    Enemy* e = boss();
    ASSERT_TRUE(e);
    seized(*e);
    runMs(1100);
    const int squeezes = probe(*e)["tally"]["squeezes"].get<int>();
    ASSERT_GE(squeezes, 1);
    e->getHit(1e9);
    ASSERT_TRUE(e->isDying());
    // The second blow falls on a boss that is already dying and must not set off another death;
    // the orb count at the end would show two.
    e->getHit(1e9);
    // Read after the death, so the squeezes before it do not count; from here on the hero's hit
    // points must not move.
    const double hp = player->stats->getHP();
    EXPECT_TRUE(player->group->isVisible) << "the hero is let go with its death";
    EXPECT_FALSE(heroHas("constricted") || heroHas("snaked"));
    // Longer than the 520 ms in which a squeeze is due, so a hold still running would have hurt
    // the hero by now.
    runMs(600); // the death still plays
    EXPECT_EQ(player->stats->getHP(), hp) << "no squeeze from a dead boss";
    EXPECT_EQ(probe(*e)["tally"]["squeezes"], squeezes);
    runMs(6000);
    EXPECT_EQ(e->getState(), "die") << "no release or coming back";
    // The hero was freed by the death itself, so the ordinary release at the end of a hold must
    // not have been counted.
    EXPECT_EQ(probe(*e)["tally"]["releases"], 0);
    EXPECT_EQ(count("addOrb"), 1) << "one death";
    EXPECT_EQ(probe(*e)["darkness"], 0.0);
}

TEST_F(FinalBoss, ABossKilledAsItBecomesTheSnakeStaysDead) {
    Enemy* e = boss();
    ASSERT_TRUE(e);
    runMs(46000);
    e->states->attack(*e);
    runMs(800);
    ASSERT_EQ(e->getState(), "ultimate-start");
    // The raised evasion makes even this blow miss, and getHit reports false. The death therefore
    // has to come through killAll, which takes the boss in spite of its evasion.
    EXPECT_FALSE(e->getHit(1e9)) << "untouchable while it changes";
    manager->killAll(); // swept away as the field is cleared
    ASSERT_TRUE(e->isDying());
    // Long enough for the change to have ended and a sweep to have begun, had the move outlived
    // the boss.
    runMs(3000);
    EXPECT_EQ(e->getState(), "die");
    EXPECT_EQ(probe(*e)["tally"]["passes"], 0) << "no sweep from a dead boss";
    EXPECT_EQ(e->group->xScale * e->group->xScale, 1.0);
    EXPECT_EQ(count("addOrb"), 1);
    EXPECT_FALSE(heroHas("snaked"));
}

TEST_F(FinalBoss, TheCloneBurstsIntoABroodKeptUnderItsCaps) {
    // The burst adds 4 to 6 snakes and 2 or 3 old snakes, cut down to what the caps of 15 and 9
    // leave: with 13 and 8 present, just 2 and 1 are added. Each kind has its own cap, so 15
    // snakes stop the snakes but not the old snakes. Without the boss on the field nothing comes.
    struct Case {
        int snakes, oldSnakes; // registered before
        bool bossThere;
        long snakesLo, snakesHi, oldLo, oldHi; // how many it adds
    };
    for (const Case& c : {Case{0, 0, true, 4, 6, 2, 3}, Case{13, 8, true, 2, 2, 1, 1}, Case{15, 0, true, 0, 0, 2, 3},
                          Case{0, 0, false, 0, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.snakes << " " << c.oldSnakes << " " << c.bossThere);
        still = true;
        if (c.bossThere) spawn("final-boss", 2600, 600);
        for (int i = 0; i < c.snakes; ++i) spawn("snake", 100 + 10 * i, 700);
        for (int i = 0; i < c.oldSnakes; ++i) spawn("old-snake", 100 + 10 * i, 750);
        // Level 12 gives the brood 12 - 15 = -3, raised to 1, up to 12 - 10 = 2, which is the
        // upper limit checked below.
        Enemy* clone = spawn("final-boss-clone", 2000, 500, 12);
        ASSERT_TRUE(clone);
        clone->getHit(1e9);
        ASSERT_TRUE(until(*clone, "die", 100));
        runMs(1000);
        const long addedSnakes = static_cast<long>(ofKind("snake").size()) - c.snakes;
        const long addedOld = static_cast<long>(ofKind("old-snake").size()) - c.oldSnakes;
        EXPECT_GE(addedSnakes, c.snakesLo);
        EXPECT_LE(addedSnakes, c.snakesHi);
        EXPECT_GE(addedOld, c.oldLo);
        EXPECT_LE(addedOld, c.oldHi);
        for (Enemy* s : ofKind("snake")) {
            // The clone's level minus 15 to minus 10, at least 1.
            if (s->getX() > 1900) {
                EXPECT_LE(s->level, 2);
            }
        }
        manager->removeAll();
    }
}

TEST_F(FinalBoss, WithoutItsSmokeSheetItSaysSoOnceAndStillSplits) {
    // The sheet has to be emptied before the boss is spawned, because the boss is expected to do
    // without its shadow from the start.
    platform::data().put("Image.Enemy.final-boss.fx", nlohmann::ordered_json::object());
    Enemy* e = boss();
    ASSERT_TRUE(e);
    EXPECT_TRUE(probe(*e)["shadow"].is_null());
    of(*e).handleClone(*e);
    ASSERT_EQ(ofKind("final-boss-clone").size(), 1u);
    EXPECT_EQ(linesWith("Image.Enemy.final-boss.fx is missing"), 1);
    runMs(1000);
    EXPECT_TRUE(ofKind("final-boss-clone")[0]->group->isVisible);
    // Drops the emptied sheet, so later tests load the real one again.
    platform::data().clearCache();
}

} // namespace
} // namespace bestiarytest
