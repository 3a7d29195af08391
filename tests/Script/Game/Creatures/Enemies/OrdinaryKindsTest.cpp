// The ordinary kinds that differ from the default by one choice or one hook:
// the archer's volleys, the scorpions' hop, the old snake's idle, the
// pikeman's bubble, the ghost's soul, the king scorpion's tail and eyes, the
// gargoyle's crumbling and the poisoned ground of mummy-osiris.
#include "BestiaryFixture.h"

namespace bestiarytest {
namespace {

class OrdinaryKinds : public BestiaryTest {};

TEST_F(OrdinaryKinds, TheArcherPicksItsVolleyOnARollOfThree) {
    Enemy* e = spawn("archer", 520, 300);
    ASSERT_TRUE(e);
    e->selectedTarget = player.get();
    // One in three rolls gives the double arrow: 1 picks it, while 2 and 3 pick the soldier's
    // arrow.
    for (auto [r, volley] : {std::pair{1L, "double-arrow"}, {2L, "soldier-arrow"}, {3L, "soldier-arrow"}}) {
        // Each attack uses up the readiness, as checked below, so it is given back before the next
        // roll.
        e->readyAttack = true;
        platform::rng().setSequence({roll(r, 1, 3)});
        e->states->attack(*e);
        EXPECT_EQ(e->getState(), volley) << r;
        EXPECT_FALSE(e->readyAttack);
        EXPECT_FALSE(e->isHeadingLeft) << "turned to the hero on its left";
    }
}

TEST_F(OrdinaryKinds, TheArchersArrowsFlyFromItsRangeAndHitTheHero) {
    Enemy* e = spawn("archer", 560, 300);
    ASSERT_TRUE(e);
    const double hp = player->stats->getHP();
    bool flew = false;
    // Stops at the first change of the hero's hit points; the 600 frames are the limit if no arrow
    // lands.
    for (int i = 0; i < 600 && player->stats->getHP() == hp; ++i) {
        frame();
        // The flag stays set once an arrow has been seen in the air, because the projectile may be
        // gone again by the time the hero is hurt.
        for (auto& [g, p] : e->projectiles) flew = flew || (p->name == "soldier-arrow" && p->group->isVisible);
    }
    EXPECT_TRUE(flew);
    EXPECT_LT(player->stats->getHP(), hp);
    EXPECT_NEAR(e->getX(), 560, 30) << "it shoots from where it stands, not from beside him";
}

TEST_F(OrdinaryKinds, ScorpionsHopWhileTheyDie) {
    for (const char* kind : {"scorpion", "night-scorpion", "king-scorpion"}) {
        Enemy* e = spawn(kind, 900, 300);
        ASSERT_TRUE(e) << kind;
        e->setState("die");
        // The resting height, taken before the first death frame; the hop is measured from here,
        // so the sprite's own offset does not matter.
        const double y0 = e->sprite->y;
        std::vector<double> ys;
        for (int f = 1; f <= 8; ++f) {
            at(*e, "die", f);
            ys.push_back(e->sprite->y - y0);
        }
        // Three up for each frame to the fourth, then the same way back: frame 4 gives -12, frame
        // 5 still -12 and frame 6 gives -9.
        EXPECT_EQ(ys, (std::vector<double>{-3, -6, -9, -12, -12, -9, -6, -3})) << kind;
        // The last death frame left the sprite at -3, and a walk frame must leave it there rather
        // than hop on.
        at(*e, "walk", 2);
        EXPECT_DOUBLE_EQ(e->sprite->y - y0, -3) << "only the death hops";
    }
}

TEST_F(OrdinaryKinds, TheOldSnakeSwaysThroughItsMiddleFramesAsOftenAsItRolled) {
    Enemy* a = spawn("old-snake", 900, 300);
    Enemy* b = spawn("old-snake", 1100, 300);
    ASSERT_TRUE(a && b);
    a->setState("idle");
    // With the sprite paused, the frames come from the at() calls alone and the sway does not
    // advance by itself.
    a->sprite->pause();
    platform::rng().setSequence({roll(3, 3, 7)});
    at(*a, "idle", 1);
    std::vector<int> jumps;
    for (int pass = 0; pass < 4 && jumps.size() < 3; ++pass) {
        at(*a, "idle", 8);
        jumps.push_back(a->sprite->frameIndex());
        EXPECT_DOUBLE_EQ(a->sprite->timeScale, jumps.back() == 6 ? 1.5 : 1);
    }
    // A roll of 3 means three passes through the middle frames. The first leads up to frame 8,
    // which then jumps back to 6 twice at 1.5 times the speed; the third time it goes on to 9 at
    // normal speed.
    EXPECT_EQ(jumps, (std::vector<int>{6, 6, 9}));
    EXPECT_EQ(b->states->probe(*b)["idleLoop"], 0) << "each snake rolls its own";
    // The disposed snake had rolled and counted, and one spawned after it must start with its loop
    // at 0.
    a->dispose();
    Enemy* again = spawn("old-snake", 900, 300);
    EXPECT_EQ(again->states->probe(*again)["idleLoop"], 0);
}

TEST_F(OrdinaryKinds, ThePikemanIsDrunkOnARollOfTwentyFiveAndSobersWhenHeMoves) {
    Enemy* e = spawn("pikeman", 900, 300);
    ASSERT_TRUE(e);
    e->sprite->pause();
    still = true;
    // The limit is inclusive: 26 leaves him sober and 25 makes him drunk. The roll is made on the
    // first idle frame, so the sequence is set before it.
    platform::rng().setSequence({roll(26)});
    at(*e, "idle", 1);
    EXPECT_FALSE(shows(*e, "drunken-pikeman"));
    platform::rng().setSequence({roll(25)});
    at(*e, "idle", 1);
    EXPECT_TRUE(shows(*e, "drunken-pikeman"));
    at(*e, "walk", 1, "began");
    EXPECT_FALSE(shows(*e, "drunken-pikeman"));
    // A bubble that hid itself after its second is not given back twice.
    platform::rng().setSequence({roll(1)});
    at(*e, "idle", 1);
    runMs(1100);
    EXPECT_FALSE(shows(*e, "drunken-pikeman"));
    // Counted after the bubble has put itself away. Giving it back again on the walk would raise
    // the number and park the same effect twice.
    const size_t parked = Script::Game::Creatures::Component::DisplayEffect::parkedCount("drunken-pikeman");
    at(*e, "walk", 1, "began");
    EXPECT_EQ(Script::Game::Creatures::Component::DisplayEffect::parkedCount("drunken-pikeman"), parked);
}

TEST_F(OrdinaryKinds, TheGhostsSoulRisesWhenItsDeathEndsAndStartsHiddenWhenShownAgain) {
    Enemy* e = spawn("ghost", 900, 300);
    ASSERT_TRUE(e);
    still = true;
    at(*e, "die", 1, "began");
    EXPECT_TRUE(e->states->probe(*e)["soul"].is_null()) << "not when the death starts";
    at(*e, "die", 11, "ended");
    auto soul = e->states->probe(*e)["soul"];
    ASSERT_TRUE(soul.is_object());
    EXPECT_TRUE(soul["visible"].get<bool>());
    runMs(800);
    // The rise is sampled twice: about 40 up and fully visible after 800 ms, and more than 60 up
    // after 1400 ms.
    EXPECT_NEAR(e->states->probe(*e)["soul"]["y"].get<double>(), -40, 1);
    EXPECT_NEAR(e->states->probe(*e)["soul"]["alpha"].get<double>(), 1, 0.02);
    runMs(600);
    EXPECT_LT(e->states->probe(*e)["soul"]["y"].get<double>(), -60);
    // Taken back mid-rise and shown again: hidden, at rest, the rise cancelled.
    e->dispose();
    Enemy* again = spawn("ghost", 900, 300);
    // The spawn hands back the same object, so whatever the soul's first rise left behind would
    // show up here unless it was reset.
    ASSERT_EQ(again, e);
    soul = e->states->probe(*e)["soul"];
    EXPECT_FALSE(soul["visible"].get<bool>());
    EXPECT_DOUBLE_EQ(soul["y"].get<double>(), 0);
    // Waits long enough for a rise that was not cancelled to move the soul away from 0.
    runMs(1000);
    EXPECT_DOUBLE_EQ(e->states->probe(*e)["soul"]["y"].get<double>(), 0);
}

TEST_F(OrdinaryKinds, TheKingScorpionsTailAndEyesFollowTheBodyAndAreBuiltOnce) {
    Enemy* e = spawn("king-scorpion", 900, 300);
    ASSERT_TRUE(e);
    at(*e, "attack", 3);
    auto p = e->states->probe(*e);
    ASSERT_TRUE(p.contains("tail") && p.contains("eyes"));
    for (const char* part : {"tail", "eyes"}) {
        EXPECT_EQ(p[part]["sequence"], "attack") << part;
        EXPECT_EQ(p[part]["frame"], 3) << part;
    }
    // The parts share the body's sequence and frame but not its placing: each has its own
    // rotation.
    EXPECT_NE(p["tail"]["rotation"], p["eyes"]["rotation"]);
    auto* body = e->animated.get();
    const size_t children = body->numChildren();
    e->dispose();
    // The same enemy object comes back, so an equal number of children means the tail and eyes
    // were not added a second time.
    ASSERT_EQ(spawn("king-scorpion", 900, 300), e);
    EXPECT_EQ(body->numChildren(), children) << "re-inserted, not rebuilt";
    EXPECT_EQ(body->children().back()->xScale, 0.67);
}

TEST_F(OrdinaryKinds, TheGargoyleAsksForTwoOrbsAndCrumblesOutOfPlayOnce) {
    Enemy* e = spawn("gargoyle", 900, 300);
    ASSERT_TRUE(e);
    frame();
    // Clears what the spawn recorded, so the counts below start with the killing blow.
    events.clear();
    e->getHit(10000);
    // The first orb comes with the blow itself; the second waits for frame 5 of the death, which
    // 450 ms are enough to reach.
    EXPECT_EQ(count("addOrb"), 1);
    runMs(450); // its "die" shows frame 5
    EXPECT_EQ(count("addOrb"), 2);
    EXPECT_EQ(count("requestItem"), 0);
    runMs(400); // and ends
    ASSERT_EQ(count("requestItem"), 1);
    EXPECT_EQ(records["requestItem"][0]["object"], "gargoyle");
    // The drop is asked for when the death sequence ends, but the body stays a little longer: it
    // is marked for removal within the next 700 ms.
    EXPECT_FALSE(e->group->willRemoved);
    runMs(700);
    EXPECT_TRUE(e->group->willRemoved);
    EXPECT_EQ(count("somethingRemoved"), 1);
    // Time enough for an ordinary death to finish as well, which would ask for a second drop and
    // report a second removal.
    runMs(3000);
    EXPECT_EQ(count("requestItem"), 1) << "the enemy's own drop does not come as well";
    EXPECT_EQ(count("somethingRemoved"), 1);
}

TEST_F(OrdinaryKinds, MummyOsirisLeavesPoisonedGroundWhereItsDeathEnds) {
    // Listening starts before the mummy is struck, so its event cannot pass uncounted.
    listen({"addFieldObject"});
    Enemy* e = spawn("mummy-osiris", 900, 340);
    ASSERT_TRUE(e);
    frame();
    e->getHit(10000);
    // The death ends between 500 and 900 ms after the blow, so the two checks lie on either side
    // of that moment.
    runMs(500);
    EXPECT_EQ(count("addFieldObject"), 0) << "not before its death ends";
    runMs(400);
    ASSERT_EQ(count("addFieldObject"), 1);
    const auto& r = records["addFieldObject"][0];
    EXPECT_EQ(r["object"], "poisoned-land");
    EXPECT_EQ(r["config"]["order"], "center");
    EXPECT_DOUBLE_EQ(r["config"]["y"].get<double>(), 340);
    // Ended by a story scene without its death: no poisoned ground.
    Enemy* other = spawn("mummy-osiris", 1100, 340);
    Script::Game::Creatures::DieConfig quiet;
    // The poisoned ground hangs on the end of the death sequence. Without the animation that end
    // does not come, so the count stays at the one from the first mummy.
    quiet.withAnimation = false;
    other->die(quiet);
    runMs(2000);
    EXPECT_EQ(count("addFieldObject"), 1);
}

} // namespace
} // namespace bestiarytest
