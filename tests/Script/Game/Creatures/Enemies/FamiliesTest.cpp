// The enemy families with more than one hook: cavalry and rider, the stone
// mummies, the snake shamans, the hovering flies, the swarms and the toad.
#include <cmath>

#include "BestiaryFixture.h"

namespace bestiarytest {
namespace {

// Exercises the enemy kinds whose behaviour hangs on several sprite events at once, with one or
// more tests for each. Most tests set `still` and pause the body, so that only the frames they
// send are acted on; others let the enemy think and play by itself until it reaches the state they
// need. Rolls are queued right before the call that draws them. Results are read from the enemy
// list, the effects, the projectiles and the probe, and enemies are disposed of between cases
// where a leftover one would spoil the next.
class Families : public BestiaryTest {
protected:
    // The effects placed on the field's depth-sorted layer, by sequence, with their x.
    std::vector<std::pair<std::string, double>> sortedEffects() const {
        // Entries come out in the order the effects were added to the field, which lets a test
        // compare a whole sequence of them. The record keeps growing, so tests clear it before the
        // event they care about.
        std::vector<std::pair<std::string, double>> out;
        for (auto& [mode, obj] : sides.added)
            if (mode == "sorted")
                if (auto* g = dynamic_cast<Script::Game::Creatures::Component::PooledGroup*>(obj.get()); g && g->type == "effect")
                    for (auto& c : g->children())
                        if (auto* s = dynamic_cast<platform::Sprite*>(c.get())) out.push_back({s->sequence(), g->x});
        return out;
    }
};

TEST_F(Families, TheCavalryDashesBehindItselfAndFallsIntoARiderOfItsLevel) {
    Enemy* e = spawn("cavalry", 900, 300, 7);
    ASSERT_TRUE(e);
    still = true;
    e->sprite->pause();
    for (bool left : {true, false}) {
        if (left) e->headingLeft();
        else e->headingRight();
        sides.added.clear();
        at(*e, "attack-2", 12);
        auto fx = sortedEffects();
        ASSERT_EQ(fx.size(), 1u);
        EXPECT_EQ(fx[0].first, "dash");
        // Heading left means facing larger x, so behind it is 900 - 60 = 840; heading right gives
        // 960.
        EXPECT_DOUBLE_EQ(fx[0].second, left ? 840 : 960) << "60 behind it";
    }
    e->headingLeft();
    e->isDungeonBoss = true;
    sides.added.clear();
    // Sends the whole death by hand, with the proper phase for the first and last of its 22
    // frames, because pieces fall at several of them.
    for (int f = 1; f <= 22; ++f) at(*e, "die", f, f == 1 ? "began" : f == 22 ? "ended" : "next");
    std::vector<std::string> pieces;
    for (auto& [seq, x] : sortedEffects()) pieces.push_back(seq);
    EXPECT_EQ(pieces, (std::vector<std::string>{"die-riderA", "die-glaiveA", "die-camel", "die-riderB", "die-glaiveB",
                                                "die-riderC"}));
    EXPECT_TRUE(ofKind("rider").empty()) << "the rider comes 10 ms after frame 11";
    // Sending events takes no time on the clock, so the 10 ms wait only runs out here.
    runMs(20);
    auto riders = ofKind("rider");
    ASSERT_EQ(riders.size(), 1u);
    EXPECT_EQ(riders[0]->level, 7);
    EXPECT_TRUE(riders[0]->isDungeonBoss);
    // The rider appears 13 towards smaller x and 6 further down than the cavalry stood, and takes
    // over its level, boss mark and facing.
    EXPECT_DOUBLE_EQ(riders[0]->getX(), 887);
    EXPECT_DOUBLE_EQ(riders[0]->getY(), 306);
    EXPECT_TRUE(riders[0]->isHeadingLeft);
}

TEST_F(Families, ACavalryBackInItsPoolBeforeItsRiderCameNeverLeavesOneLater) {
    Enemy* e = spawn("cavalry", 900, 300);
    ASSERT_TRUE(e);
    still = true;
    e->sprite->pause();
    // Frame 11 starts the short wait for the rider; the cavalry is given back before any time has
    // passed.
    at(*e, "die", 11);
    e->dispose();
    manager->removeEnemy(e->group.get());
    // The pool hands out the very same object, so a wait left over from its first life would now
    // act on a living cavalry.
    ASSERT_EQ(spawn("cavalry", 900, 300), e);
    // A pause and resume must not set such an old wait going again either.
    manager->pause();
    manager->resume();
    runMs(50);
    EXPECT_TRUE(ofKind("rider").empty());
}

TEST_F(Families, ACavalrySweptAwayByAStorySceneLeavesNoRider) {
    Enemy* e = spawn("cavalry", 900, 300);
    ASSERT_TRUE(e);
    manager->killAll({{"withoutExp", true}, {"withoutItem", true}});
    // The body is neither paused nor held still here, so the death plays through its frames by
    // itself.
    runMs(3000);
    EXPECT_TRUE(e->dontRespawnOther);
    EXPECT_TRUE(ofKind("rider").empty());
}

TEST_F(Families, TheRiderChainsItsFirstBlowAndKeepsSandAtItsHeelsOnlyWhileItWalks) {
    Enemy* e = spawn("rider", 900, 300);
    ASSERT_TRUE(e);
    still = true;
    // Only a roll of 1 out of 3 leads on to the second blow; 2 and 3 end in the recovery.
    for (auto [r, next] : {std::pair{1L, "attack-2"}, {2L, "after-atk1"}, {3L, "after-atk1"}}) {
        e->setState("attack");
        e->sprite->pause();
        platform::rng().setSequence({roll(r, 1, 3)});
        at(*e, "attack", 9, "ended");
        EXPECT_EQ(e->getState(), next) << r;
    }
    e->setState("attack-2");
    e->sprite->pause();
    at(*e, "attack-2", 10, "ended");
    EXPECT_EQ(e->getState(), "after-atk2");
    at(*e, "walk", 1, "began");
    // The loop event comes while the sand from the first one is still there and must not add
    // another.
    at(*e, "walk", 1, "loop");
    const auto shown = effectSequences(*e);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string("walk-sand")), 1) << "one sand per walk";
    EXPECT_TRUE(e->states->probe(*e)["walkSand"].get<bool>());
    at(*e, "hit", 1, "began");
    EXPECT_FALSE(shows(*e, "walk-sand"));
    for (auto& [g, fx] : e->effects) EXPECT_DOUBLE_EQ(fx->group->xScale, 0.5) << fx->sprite->sequence();
}

TEST_F(Families, AStoneMummyWakesOnlyForACandidateInsideItsBoxInItsSection) {
    struct Case {
        double dx, dy;
        bool wakes;
    };
    // The box reaches 200 in each direction, border included: 200 by 200 wakes it, 201 on either
    // axis does not.
    const Case cases[] = {{200, 200, true}, {-200, -200, true}, {201, 0, false}, {0, 201, false}};
    for (const auto& c : cases) {
        Enemy* e = spawn("mummy-axe", 1000, 1000);
        ASSERT_TRUE(e);
        player->setPosition(1000 + c.dx, 1000 + c.dy);
        // The mummy has to think for itself to wake, so frames run here without `still`.
        frames(3);
        EXPECT_EQ(e->fsm->current() != "stone", c.wakes) << c.dx << "," << c.dy;
        EXPECT_EQ(e->getState() == "stone", !c.wakes);
        // Cleared away, so that the next case begins with a single mummy that is stone again.
        e->dispose();
        manager->removeEnemy(e->group.get());
    }
}

TEST_F(Families, AWokenMummyStrikesWithItsOwnBlowAndIsAStatueAgainAfterAStoryScene) {
    player->setPosition(1000, 1000);
    Enemy* axe = spawn("mummy-axe", 1050, 1000);
    // It stands 50 from the hero, just like the other one, so that only its section can keep it
    // asleep.
    Enemy* sword = manager->addEnemy("2", "mummy-sword", 950, 1000);
    ASSERT_TRUE(axe && sword);
    frames(3);
    EXPECT_EQ(sword->fsm->current(), "stone") << "another section never wakes it";
    // The limit of 300 frames turns a mummy that never strikes into a failed check instead of an
    // endless loop.
    int guard = 0;
    while (axe->getState() != "axe" && guard++ < 300) frame();
    EXPECT_EQ(axe->getState(), "axe");
    manager->setOnEvent(true);
    frames(2);
    // He is now 550 from the axe mummy, well outside its box, so nothing wakes it again after the
    // scene.
    player->setPosition(1600, 1000); // the scene took him away
    manager->setOnEvent(false);
    frames(2);
    EXPECT_EQ(axe->fsm->current(), "stone");
    EXPECT_EQ(axe->getState(), "stone");
}

TEST_F(Families, TheShamanSummonsBelowItsRatioAndUnderTheCapAndThrowsVoodooOtherwise) {
    Enemy* e = spawn("shaman", 900, 300);
    ASSERT_TRUE(e);
    e->selectedTarget = player.get();
    struct Case {
        int snakes;
        long r;
        const char* seq;
    };
    // The first pair tests the roll, 14 against 15; the second tests the cap, where nine snakes
    // still allow a tenth and ten do not.
    const Case cases[] = {{0, 14, "spawn-snake"}, {0, 15, "voodoo"}, {9, 1, "spawn-snake"}, {10, 1, "voodoo"}};
    // Snakes are only ever added between cases, so the cases have to stay in rising order of their
    // count.
    for (const auto& c : cases) {
        while (static_cast<int>(ofKind("snake").size()) < c.snakes) spawn("snake", 3000, 300 + 10.0 * ofKind("snake").size());
        e->readyAttack = true;
        platform::rng().setSequence({roll(c.r)});
        e->states->attack(*e);
        EXPECT_EQ(e->getState(), c.seq) << c.snakes << " snakes, roll " << c.r;
    }
}

TEST_F(Families, TheShamansSnakeComesOutInFrontAndTheDollIsConjuredSwungAndThrown) {
    Enemy* e = spawn("shaman", 900, 300, 5);
    ASSERT_TRUE(e);
    e->selectedTarget = player.get();
    e->headingRight(); // facing the hero on its left
    still = true;
    e->setState("spawn-snake");
    e->sprite->pause();
    // The first roll is the distance in front: 900 - 60 = 840. The second shifts it down by 10, on
    // top of a fixed 25, which gives 335.
    platform::rng().setSequence({roll(60, 50, 100), roll(10, -50, 50), roll(5, 3, 5)});
    at(*e, "spawn-snake", 6, "ended");
    auto snakes = ofKind("snake");
    ASSERT_EQ(snakes.size(), 1u);
    EXPECT_DOUBLE_EQ(snakes[0]->getX(), 840);
    EXPECT_DOUBLE_EQ(snakes[0]->getY(), 335);
    EXPECT_EQ(e->getState(), "spawn-effect");
    EXPECT_TRUE(shows(*e, "spawn-snake"));
    // The doll: above and behind it at frame 5, thrown at frame 11.
    e->attack("voodoo");
    e->sprite->pause();
    at(*e, "voodoo", 5);
    auto conjured = e->states->probe(*e)["conjured"];
    ASSERT_TRUE(conjured.is_object());
    EXPECT_EQ(conjured["sequence"], "spawn");
    // Heading right it faces smaller x, so 910 is 10 behind it, and 220 is 80 above its own y.
    EXPECT_DOUBLE_EQ(conjured["x"].get<double>(), 910);
    EXPECT_DOUBLE_EQ(conjured["y"].get<double>(), 220);
    at(*e, "voodoo", 9);
    runMs(250);
    conjured = e->states->probe(*e)["conjured"];
    // The swing carries the doll 70 forward and 50 down from where it was conjured.
    EXPECT_NEAR(conjured["x"].get<double>(), 840, 0.5);
    EXPECT_NEAR(conjured["y"].get<double>(), 270, 0.5);
    at(*e, "voodoo", 11);
    // Once thrown it is no longer the conjured doll but stays among the projectiles, which must
    // hold exactly one.
    EXPECT_TRUE(e->states->probe(*e)["conjured"].is_null());
    ASSERT_EQ(e->projectiles.size(), 1u);
    auto& thrown = e->projectiles.begin()->second;
    EXPECT_EQ(thrown->sprite->sequence(), "voodoo");
    EXPECT_TRUE(thrown->transition) << "in flight";
}

TEST_F(Families, AHitDuringTheConjuringDropsTheDollAndADeadShamanLeavesAnOldSnake) {
    Enemy* e = spawn("shaman", 900, 300, 6);
    ASSERT_TRUE(e);
    e->isDungeonBoss = true;
    still = true;
    e->attack("voodoo");
    e->sprite->pause();
    at(*e, "voodoo", 5);
    // The doll is held as a projectile from the moment it is conjured, so dropping it has to clear
    // both places.
    ASSERT_EQ(e->projectiles.size(), 1u);
    e->setState("hit");
    e->sprite->pause();
    EXPECT_TRUE(e->states->probe(*e)["conjured"].is_null());
    // The loop only runs when something is left, and then names it in the failure.
    for (auto& [g, p] : e->projectiles) ADD_FAILURE() << "still holds " << p->name;
    at(*e, "die", 11);
    runMs(20);
    auto old = ofKind("old-snake");
    ASSERT_EQ(old.size(), 1u);
    EXPECT_TRUE(old[0]->isDungeonBoss);
    // No roll is queued for the level, so the full range is accepted: for a shaman of level 6 that
    // is 4 to 6.
    EXPECT_GE(old[0]->level, 4);
    EXPECT_LE(old[0]->level, 6);
    // The evil shaman leaves nothing.
    Enemy* evil = spawn("evil-shaman", 1200, 300);
    at(*evil, "die", 11);
    runMs(20);
    // The one snake counted is still that of the first shaman.
    EXPECT_EQ(ofKind("old-snake").size(), 1u);
}

TEST_F(Families, FliesHoverWhileTheyIdleAndTheirShadowFollowsTheLunge) {
    Enemy* e = spawn("flies", 900, 300);
    ASSERT_TRUE(e);
    still = true;
    e->setState("idle");
    e->sprite->pause();
    const double rest = e->sheet->offsetY("idle");
    at(*e, "idle", 1, "began");
    EXPECT_TRUE(e->states->probe(*e)["hovering"].get<bool>());
    // 3 units at 90 ms take 270 ms, so 280 lands just past the top.
    runMs(280); // the first rise: 3 units at 90 ms each
    EXPECT_NEAR(e->sprite->y, rest + 3, 0.2);
    // The sink takes 6 x 90 = 540 ms and goes from 3 above the rest value to 3 below it.
    runMs(540);
    EXPECT_NEAR(e->sprite->y, rest - 3, 0.2) << "and a sink of 6 units";
    at(*e, "attack2", 5);
    EXPECT_FALSE(e->states->probe(*e)["hovering"].get<bool>());
    EXPECT_DOUBLE_EQ(e->shadow->x, 55);
    at(*e, "hit", 1, "began");
    // A hit breaks off the lunge, and the shadow must come back under the body rather than stay 55
    // ahead.
    EXPECT_DOUBLE_EQ(e->shadow->x, 0);
}

TEST_F(Families, TheQueenLungesLongOnlyAtATargetLevelWithHerAndFarEnough) {
    Enemy* q = spawn("queen-flies", 900, 300);
    ASSERT_TRUE(q);
    q->selectedTarget = player.get();
    struct Case {
        double dx, dy;
        const char* lunge;
    };
    // The long lunge needs more than 75 in x on either side and a dy from -29 to 4. Each case
    // stands on one of these borders: 76 against 75, -29 against -30, and 4 against 5.
    const Case cases[] = {{76, 4, "attack2"}, {75, 4, "attack1"}, {-100, -30, "attack1"}, {-100, 5, "attack1"}, {-100, -29, "attack2"}};
    for (const auto& c : cases) {
        player->setPosition(900 + c.dx, 300 + c.dy);
        q->readyAttack = true;
        q->states->attack(*q);
        EXPECT_EQ(q->getState(), c.lunge) << c.dx << "," << c.dy;
    }
}

TEST_F(Families, TheSwarmLaunchesItsCloudWithTheBlowAndAHitCutsItShort) {
    for (const char* kind : {"swarm", "legion"}) {
        // Close enough to the hero for it to start the blow by its own thinking, which is left on
        // here.
        Enemy* e = spawn(kind, 320, 300);
        ASSERT_TRUE(e) << kind;
        int guard = 0;
        while (e->getState() != "attack" && guard++ < 300) frame();
        ASSERT_EQ(e->getState(), "attack") << kind;
        auto cloud = e->states->probe(*e)["swarm"];
        ASSERT_TRUE(cloud.is_object()) << kind;
        EXPECT_TRUE(cloud["visible"].get<bool>()) << kind;
        // A single point of damage is enough; what matters is the reaction, not the HP lost.
        e->getHit(1);
        EXPECT_FALSE(e->states->probe(*e)["swarm"]["visible"].get<bool>()) << kind;
        e->dispose();
        manager->removeEnemy(e->group.get());
    }
}

TEST_F(Families, TheToadCroaksAtItsIdlesFirstFrameAndOnlyTheDungeonsBossCallsToads) {
    Enemy* e = spawn("toad", 900, 300, 5);
    ASSERT_TRUE(e);
    still = true;
    e->setState("idle");
    platform::rng().setSequence({roll(51)});
    at(*e, "idle", 1);
    EXPECT_FALSE(e->states->probe(*e)["croak"]["visible"].get<bool>());
    // 50 is a roll that croaks, so frame 2 is turned down for its frame and not for its roll.
    platform::rng().setSequence({roll(50), roll(10)});
    at(*e, "idle", 2);
    EXPECT_FALSE(e->states->probe(*e)["croak"]["visible"].get<bool>()) << "only at frame 1";
    at(*e, "idle", 1);
    EXPECT_TRUE(e->states->probe(*e)["croak"]["visible"].get<bool>());
    EXPECT_FALSE(e->sprite->isPlaying()) << "the body waits for the croak";
    EXPECT_EQ(ofKind("toad").size(), 1u) << "not a boss: it calls nobody";
    // After the croak has played out, the body has to be set going again, or the toad would stay
    // frozen in its idle.
    runMs(520);
    EXPECT_FALSE(e->states->probe(*e)["croak"]["visible"].get<bool>());
    EXPECT_TRUE(e->sprite->isPlaying());
    // The boss in its own dungeon's fourth section; with six toads it can make eight.
    sides.stageSide.map = "DungeonToad";
    sides.battleSide.sec = "4";
    Enemy* boss = spawn("toad", 1200, 300, 5);
    boss->isDungeonBoss = true;
    while (ofKind("toad").size() < 6) spawn("toad", 2000, 300 + 30.0 * ofKind("toad").size());
    // The first roll lets it croak, the second lets it call; both are needed for new toads.
    platform::rng().setSequence({roll(1), roll(19)});
    at(*boss, "idle", 1);
    auto toads = ofKind("toad");
    EXPECT_EQ(toads.size(), 8u);
    // The toads it calls are one level below its own 5, and they carry no boss mark, so they
    // cannot call others in turn.
    EXPECT_EQ(toads.back()->level, 4);
    EXPECT_FALSE(toads.back()->isDungeonBoss);
    // Its hits reel one of two ways.
    std::set<std::string> seen;
    // The choice is random and no roll is queued, so many draws are gathered in a set to see both.
    for (int i = 0; i < 20; ++i) seen.insert(e->states->getHitState(*e));
    EXPECT_EQ(seen, (std::set<std::string>{"hit1", "hit2"}));
}

} // namespace
} // namespace bestiarytest
