// The ayn: which attack its rolls give and where it stands for each, the
// gate's place kept inside its rectangle, its target, the arrow targets that
// are the only way to wear it down, and the hero's blows that never find it.
#include "BestiaryFixture.h"

#include "Script/Game/Creatures/Component/Stats.h"

namespace bestiarytest {
namespace {

// Steps the ayn through one decision at a time on the small combat world. The fixture's boss()
// stops enemies from thinking, so each test queues the random rolls, calls the attack, the target
// choice or a sprite event itself, and then reads state, position, HP or the probe. Rolls are
// consumed in the order they are queued, so that order has to match the order in which the
// behaviour draws them.
class Ayn : public BestiaryTest {
protected:
    Enemy* ayn() { return boss("ayn"); }
    // The attack frame function with the special and position rolls given (then the place rolls, mid-range).
    void attackWith(Enemy& e, long special, long position) {
        platform::rng().setSequence({roll(special), roll(position), 0.5, 0.5});
        e.selectedTarget = player.get();
        // An attack clears this flag, as the first test checks, so it is raised again before each
        // call.
        e.readyAttack = true;
        e.states->attack(e);
    }
    // An arrow target the ayn planted, felled by the hero.
    void fellArrowTarget(Enemy& ayn) {
        at(ayn, "special-attack", 10);
        runMs(300); // the great arrow flies and sticks
        auto targets = ofKind("ayn-arrow");
        // A failed ASSERT returns only from this helper; the calling test carries on with its
        // loop.
        ASSERT_FALSE(targets.empty());
        Enemy* t = targets.back();
        t->getHit(t->stats->getHP() + 1000);
        ASSERT_TRUE(t->isDying());
        // The felled target would still be in the manager's list, so it is taken out by hand and
        // ofKind() finds only standing ones.
        manager->enemies.erase(std::find(manager->enemies.begin(), manager->enemies.end(), t));
    }
};

TEST_F(Ayn, ASpecialRollOfTwentyTriesTheGateAndTwentyOneDoesNot) {
    struct Case {
        long special, position;
        const char* sequence;
        bool headingLeft;
    };
    // Each pair sits on a border: special 20 opens the gate and 21 does not. The position roll
    // then splits into up to 25 for up, 26 to 50 for down, 51 to 75 for the side blow facing left,
    // and from 76 the same sequence facing right.
    const Case cases[] = {
        {20, 60, "special-attack", true}, {21, 60, "attack-left", true}, {1, 25, "special-attack", true},
        {90, 25, "attack-up", true},      {90, 26, "attack-down", true}, {90, 50, "attack-down", true},
        {90, 51, "attack-left", true},    {90, 75, "attack-left", true}, {90, 76, "attack-left", false},
    };
    Enemy* e = ayn();
    ASSERT_TRUE(e);
    for (const auto& c : cases) {
        // Facing is reset for each case, so the roll of 76 has to turn it by itself.
        e->headingLeft();
        attackWith(*e, c.special, c.position);
        EXPECT_EQ(e->getState(), c.sequence) << c.special << "/" << c.position;
        if (std::string(c.sequence) != "special-attack") {
            EXPECT_EQ(e->isHeadingLeft, c.headingLeft) << c.position;
        }
        EXPECT_FALSE(e->readyAttack);
    }
}

TEST_F(Ayn, ANormalAttackStandsAtItsRadiusFromTheTarget) {
    Enemy* e = ayn();
    ASSERT_TRUE(e);
    const double px = player->getX(), py = player->getY();
    struct Case {
        long position;
        double dx, dy;
    };
    // minRadius {200, 100}; the half-range rolls sit in the middle (0).
    for (auto c : {Case{10, 0, -100}, {30, 0, 100}, {60, -200, 0}, {90, 200, 0}}) {
        // Special 90 is above 20 and rules out the gate. Position 60, for example, puts it at px -
        // 200 on the hero's own y.
        attackWith(*e, 90, c.position);
        EXPECT_NEAR(e->getX(), px + c.dx, 1) << c.position;
        EXPECT_NEAR(e->getY(), py + c.dy, 1) << c.position;
    }
}

TEST_F(Ayn, TheGatesPlaceNeverLeavesItsRectangle) {
    Enemy* e = ayn();
    ASSERT_TRUE(e);
    // The first two places lie far outside the rectangle on opposite sides; the third, 3100 by
    // 2700, lies inside it.
    for (auto [x, y] : {std::pair{300.0, 300.0}, {9000.0, 9000.0}, {3100.0, 2700.0}}) {
        player->setPosition(x, y);
        attackWith(*e, 1, 10);
        ASSERT_EQ(e->getState(), "special-attack");
        EXPECT_GE(e->getX(), 2950);
        EXPECT_LE(e->getX(), 3300);
        EXPECT_GE(e->getY(), 2520);
        EXPECT_LE(e->getY(), 2900);
        EXPECT_EQ(e->getX(), std::ceil(e->getX()));
    }
}

TEST_F(Ayn, WhileAnArrowTargetStandsItOnlyAttacksNormally) {
    Enemy* e = ayn();
    ASSERT_TRUE(e);
    attackWith(*e, 1, 10);
    ASSERT_EQ(e->getState(), "special-attack");
    at(*e, "special-attack", 10);
    runMs(300);
    ASSERT_EQ(ofKind("ayn-arrow").size(), 1u);
    EXPECT_EQ(probe(*e)["arrowTargets"], 1);
    // Special roll 1 would open the gate; with a target standing, position roll 10 is used instead
    // and gives the upward blow.
    attackWith(*e, 1, 10);
    EXPECT_EQ(e->getState(), "attack-up") << "the target still stands";
}

TEST_F(Ayn, WithOneAllyItsTargetIsAlwaysTheHeroWithTwoItMayBeAnAlly) {
    Enemy* e = ayn();
    ASSERT_TRUE(e);
    Dummy a(sides, "ally"), b(sides, "ally");
    a.show({300, 300});
    b.show({300, 300});
    sides.battleSide.theAllies = {&a};
    platform::rng().setSequence({roll(90)});
    e->states->onattack(*e);
    EXPECT_EQ(e->selectedTarget, player.get());
    sides.battleSide.theAllies = {&a, &b};
    platform::rng().setSequence({roll(90), roll(2, 1, 2)});
    // Two allies bring a second draw, from 1 to 2; the 2 picks the second entry, b.
    e->states->onattack(*e);
    EXPECT_EQ(e->selectedTarget, &b);
    player->setStatus("invulnerabled", {{"duration", 5000}});
    e->states->onattack(*e);
    EXPECT_EQ(e->selectedTarget, nullptr) << "none while the hero cannot be struck";
    EXPECT_FALSE(e->group->isVisible);
}

TEST_F(Ayn, EachArrowTargetFelledCostsItTwentyOnePercentAndTheFifthFellsIt) {
    Enemy* e = ayn();
    ASSERT_TRUE(e);
    // With full HP at 100 each target costs 21 points: 79, 58, 37, 16, and the fifth takes more
    // than is left.
    e->stats->extendedStats["fullhp"] = 100;
    e->stats->variableStats["hp"] = 100;
    for (int n = 1; n <= 5; ++n) {
        fellArrowTarget(*e);
        if (n < 5) {
            EXPECT_NEAR(e->stats->getHP(), 100 - 21 * n, 1e-9) << n;
            EXPECT_NE(e->getState(), "hit") << "no hit reaction";
        }
        runMs(4000); // the damage window passes
    }
    EXPECT_TRUE(e->isDying());
}

TEST_F(Ayn, NoBlowFindsItAndTheHeroIsNotDrawnAfterIt) {
    Enemy* e = ayn();
    Enemy* bandit = spawn("bandit", 520, 300);
    ASSERT_TRUE(e && bandit);
    // Shown by hand, so that being hidden cannot be why the blows miss it.
    e->group->isVisible = true;
    player->setPosition(480, 300);
    player->headingLeft();
    // The bandit stands on the same spot as the ayn, 40 from the hero, and serves as the control:
    // the same boxes must find one and not the other.
    player->autoTargetBoundary = Script::Game::Creatures::Box{-100, -100, 200, 200};
    player->attackBoundary = Script::Game::Creatures::Box{-100, -100, 200, 200};
    EXPECT_TRUE(hits->checkAutoTargetCollision(*player, *bandit));
    EXPECT_FALSE(hits->checkAutoTargetCollision(*player, *e));
    EXPECT_TRUE(hits->checkCollision(*player, *bandit));
    EXPECT_FALSE(hits->checkCollision(*player, *e));
}

} // namespace
} // namespace bestiarytest
