// The townspeople's own routines, by their figures: a musician decides at
// most once in three seconds, Hamid's rock lands at 60, 80 and 100 with four
// puffs of dust, and neither leaves a timer behind once the NPC is gone.
#include "NPCFixture.h"

#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace npctest {
namespace {

using Script::Game::Creatures::NPCs::BandState;
using Script::Game::Creatures::NPCs::HamidState;

using RoutineTest = SceneNPCTest;

TEST_F(RoutineTest, AMusicianDecidesAtMostOnceInThreeSecondsWhateverTheDraws) {
    struct Case {
        std::string alias;
        double draw; // every draw of 1..100 comes out as this fraction
        int decisions;
        std::string type;
    };
    const Case cases[] = {
        {"vocalist", 0.0, 4, "vocalist"},    // always changes: the bridge, then the other way
        {"rebanist-2", 0.995, 4, "rebanist"}, // never changes: the timer alone keeps the gap
        {"drummer", 0.0, 0, ""},             // not a musician of the band: it only idles
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        platform::rng().setSequence(std::vector<double>(2000, c.draw));
        NPC* n = add("band", {{"alias", c.alias}});
        auto* b = dynamic_cast<BandState*>(n->states.get());
        ASSERT_TRUE(b);
        playMs(10000);
        EXPECT_EQ(b->decisions, c.decisions);
        EXPECT_EQ(b->type, c.type);
        if (c.type.empty()) {
            EXPECT_EQ(n->getState(), "idle");
        }
        manager->removeAll();
        platform::rng().clearSequence();
    }
}

TEST_F(RoutineTest, AVocalistWhoChangesCrossesTheBridgeToHerSecondWay) {
    platform::rng().setSequence(std::vector<double>(50, 0.0));
    NPC* n = add("band", {{"alias", "vocalist"}});
    play();
    play();
    EXPECT_EQ(n->getState(), "vocalist-mid");
    playMs(500);
    EXPECT_EQ(n->getState(), "vocalist-2");
    platform::rng().clearSequence();
}

TEST_F(RoutineTest, ARemovedMusicianLeavesNoTimerRunning) {
    const size_t before = platform::timers().activeCount();
    platform::rng().setSequence(std::vector<double>(50, 0.0));
    add("band", {{"alias", "guitarist"}});
    play();
    play();
    EXPECT_GT(platform::timers().activeCount(), before);
    manager->removeAll();
    playMs(50);
    EXPECT_EQ(platform::timers().activeCount(), before);
    playMs(4000); // nothing fires on a musician that is gone
    platform::rng().clearSequence();
}

TEST_F(RoutineTest, HamidsRockLandsAtSixtyEightyAndAHundredAndGoesAfterItsRest) {
    for (bool angryFirst : {false, true}) {
        SCOPED_TRACE(angryFirst);
        NPC* n = add("hamid", {{"alias", "Hamid"}});
        auto* h = dynamic_cast<HamidState*>(n->states.get());
        ASSERT_TRUE(h);
        if (angryFirst) {
            // Already raging when he kicks: the kick still has a rock to send off.
            n->setState("angry");
            n->sprite->play();
            playMs(200);
            ASSERT_TRUE(h->hasEmoji);
        }
        n->setState("kick");
        n->sprite->play();
        playMs(450); // frame 5 of the kick
        EXPECT_TRUE(h->hasRock);
        playMs(1000);
        EXPECT_EQ(h->landings, (std::vector<double>{60, 80, 100}));
        EXPECT_EQ(h->dusts, 4) << "at the kick and at each landing";
        EXPECT_FALSE(h->hasRock) << "gone 200 ms after the last landing";
        n->setState("idle");
        n->sprite->play();
        play();
        EXPECT_FALSE(h->hasEmoji);
        manager->removeAll();
    }
}

TEST_F(RoutineTest, OnlyTheSecondLeadInBringsHamidsEmoji) {
    NPC* n = add("hamid", {{"alias", "Hamid"}});
    auto* h = dynamic_cast<HamidState*>(n->states.get());
    n->setState("pre-rebut1");
    n->sprite->play();
    playMs(400);
    n->setState("rebuttal");
    n->sprite->play();
    playMs(300);
    EXPECT_FALSE(h->hasEmoji);
    n->setState("pre-rebut2");
    n->sprite->play();
    playMs(100);
    EXPECT_TRUE(h->hasEmoji);
    n->setState("walk");
    n->sprite->play();
    playMs(50);
    EXPECT_FALSE(h->hasEmoji);
}

} // namespace
} // namespace npctest

namespace npctest {
namespace {

using Script::Game::Creatures::NPCs::SmokerState;

TEST_F(RoutineTest, TheSmokerHuffsOnlyAtALoopOfIdleAndBlowsThreePuffsThatTheSmokeFollows) {
    NPC* n = add("smoker", {{"alias", "Man"}});
    auto* s = dynamic_cast<SmokerState*>(n->states.get());
    ASSERT_TRUE(s);
    // Draws of 1..5: 2 means "huff"; none is taken at the start of "idle".
    platform::rng().setSequence(std::vector<double>(20, 0.25));
    playMs(1700);
    EXPECT_EQ(n->getState(), "idle");
    playMs(200); // the loop at 1750 ms
    EXPECT_EQ(n->getState(), "huff");
    playMs(1900);
    EXPECT_EQ(n->getState(), "puff");
    playMs(1700);
    EXPECT_EQ(s->puffCount, 3) << "at entries 2, 5 and 8";
    EXPECT_EQ(n->getState(), "pre-idle");
    EXPECT_EQ(s->smokeSequence, "pre-idle") << "the smoke follows every pose";
    platform::rng().clearSequence();
}

} // namespace
} // namespace npctest

namespace npctest {
namespace {

using Script::Game::Creatures::NPCs::GolemState;

TEST_F(RoutineTest, TheGolemsBlowShowsItsTrailStrikeAndSoundOnceWhileTheScenesOwnAttackShowsNothing) {
    NPC* n = add("golem", {{"alias", "Golem"}});
    auto* g = dynamic_cast<GolemState*>(n->states.get());
    ASSERT_TRUE(g);
    n->setState("attack-event");
    n->sprite->play();
    playMs(1100);
    EXPECT_TRUE(g->shown.empty());
    EXPECT_TRUE(world.sounds.empty());
    n->setState("attack");
    n->sprite->play();
    playMs(1100);
    EXPECT_EQ(g->shown, (std::vector<std::string>{"attack-trail", "first-strike"}));
    EXPECT_EQ(std::count(world.sounds.begin(), world.sounds.end(), "bam"), 1);
    EXPECT_EQ(g->used, 0) << "both hidden once they end";
    n->setState("idle");
    play();
    n->setState("attack");
    n->sprite->play();
    playMs(1100);
    EXPECT_EQ(g->shown.size(), 4u);
    EXPECT_EQ(g->used, 0);
}

TEST_F(RoutineTest, TheBrokenHandFadesAfterASecondAndItsFadeEndsWithTheGolem) {
    NPC* n = add("golem", {{"alias", "Golem"}});
    auto* g = dynamic_cast<GolemState*>(n->states.get());
    n->setState("die");
    n->sprite->play();
    playMs(900); // the hand's sequence has ended: it lies there
    ASSERT_EQ(g->shown, (std::vector<std::string>{"destroyed-hand"}));
    EXPECT_EQ(g->used, 1);
    const size_t running = platform::transitions().activeCount();
    playMs(1500); // fading
    EXPECT_EQ(g->used, 1);
    manager->removeAll();
    play();
    EXPECT_LT(platform::transitions().activeCount(), running) << "the fade went with the Golem";
    playMs(1000); // nothing of it fires afterwards
}

} // namespace
} // namespace npctest

namespace npctest {
namespace {

TEST_F(RoutineTest, AnAliasThatNamesAPoseTakesItFromIdleAndAnyOtherAliasStaysIdle) {
    struct Case {
        std::string kind, alias, pose;
    };
    const Case cases[] = {
        {"soldier-stand", "archer-1", "archer"}, {"soldier-stand", "swordman-1", "swordman"}, {"soldier-stand", "NPC", "idle"},
        {"soldier-corpse", "corpse-5", "corpse-5"}, {"soldier-corpse", "corpse-1", "corpse-1"},
        {"kid-6", "Cry-Kid", "cry"}, {"kid-6", "side-quest-33-1", "sob"}, {"kid-7", "child-event8", "sob"},
        {"kid-5", "Kid", "idle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind + " " + c.alias);
        NPC* n = add(c.kind, {{"alias", c.alias}});
        playMs(100);
        EXPECT_EQ(n->getState(), c.pose);
        // A scene that sets "idle" sees the pose again at the next event.
        n->setState("idle");
        n->sprite->play();
        playMs(100);
        EXPECT_EQ(n->getState(), c.pose);
        manager->removeAll();
    }
}

} // namespace
} // namespace npctest
