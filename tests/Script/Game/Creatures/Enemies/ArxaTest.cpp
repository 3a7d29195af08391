// Arxa's shield: it cracks a step per hit reaction, shatters at the threshold,
// leaves the boss dazed and open until it roars the shield back, may call
// wolves after a hit, and a dead arxa never roars again.
#include "BestiaryFixture.h"

#include <cmath>

#include "platform/DataModules.h"

namespace bestiarytest {
namespace {

// Plays the shield's whole cycle by reporting sprite events by hand and reading the boss's probe
// after them. Hit reactions raise a count until the shield shatters, the dazed boss waits on a
// regain timer, and the roar resets the count and restores the protection. The threshold differs
// from one arxa to the next, so tests read it from the boss they spawned and run one reaction more
// than it to break the shield. The wolf roll is drawn in the same reactions, which is why most
// tests fix it first.
class Arxa : public BestiaryTest {
protected:
    Enemy* arxa() {
        still = true;
        Enemy* e = spawn("arxa", 520, 300);
        if (e) e->selectedTarget = player.get();
        return e;
    }
    static nlohmann::json shield(const Enemy& e) { return e.states->probe(e); }
    static int breakAt(const Enemy& e) { return shield(e)["breakAt"].get<int>(); }
    // One hit reaction as the body's clock reports it, begun and ended.
    void reaction(Enemy& e) {
        // The count and the shattering happen on this first event, so a test that needs the moment
        // of shattering reports it alone and leaves out the end.
        at(e, "hit", 1, "began");
        at(e, "hit", 3, "ended");
    }
    bool isProtected(Enemy& e) { return e.status && e.status->is("protected"); }
    int wolves() const { return static_cast<int>(ofKind("wolf").size()); }
    // Every roll draws 99 (no wolves) unless a test says otherwise.
    void noWolves() { platform::rng().setSequence({roll(99)}); }
};

TEST_F(Arxa, EachHitReactionCracksTheShieldAStepAndTheOneAfterTheLastShattersIt) {
    Enemy* e = arxa();
    ASSERT_TRUE(e);
    noWolves();
    const int last = breakAt(*e), power = shield(*e)["shieldPower"].get<int>();
    // The step size is the number of hits per crack. With a threshold of 14 it is ceil(13 / 6) =
    // 3, so the fourth hit shows frame ceil(4 / 3) = 2. Dividing by 6.0 matters: whole-number
    // division would drop the remainder before ceil could round it up.
    EXPECT_EQ(power, static_cast<int>(std::ceil((last - 1) / 6.0))) << "steps fixed from the threshold before it rose";
    EXPECT_TRUE(isProtected(*e));
    EXPECT_EQ(e->states->getHitState(*e), "hit");
    // The count may reach the threshold itself with the shield still up; only the reaction after
    // that breaks it. Loops elsewhere that run from 0 up to and including breakAt therefore make
    // exactly the number needed to shatter.
    for (int n = 1; n <= last; ++n) {
        reaction(*e);
        ASSERT_EQ(shield(*e)["attackCount"], n);
        EXPECT_EQ(shield(*e)["energyFrame"], static_cast<int>(std::ceil(n / static_cast<double>(power)))) << n;
        EXPECT_TRUE(shield(*e)["shieldOn"].get<bool>()) << n;
    }
    // Only the start is reported, because the untouchable moment checked below ends with the very
    // next sprite event.
    at(*e, "hit", 1, "began");
    EXPECT_FALSE(shield(*e)["shieldOn"].get<bool>());
    EXPECT_FALSE(isProtected(*e));
    EXPECT_TRUE(e->stats->unaffected) << "untouchable until the next sprite event";
    EXPECT_EQ(e->states->getHitState(*e), "hit-2");
    // The next event arms the regain and leaves it open to every blow.
    at(*e, "hit", 2);
    EXPECT_TRUE(shield(*e)["regainTimer"].get<bool>());
    EXPECT_FALSE(e->stats->unaffected);
    EXPECT_EQ(wolves(), 0) << "the shattering reaction calls none";
}

TEST_F(Arxa, ALaterArxaOfTheRunNeedsOneHitMore) {
    Enemy* first = arxa();
    Enemy* second = spawn("arxa", 900, 300);
    ASSERT_TRUE(first && second);
    // The threshold rises with every arxa spawned, whether or not the earlier one was beaten, so a
    // fixed number of hits in a test would depend on what was spawned before it.
    EXPECT_EQ(breakAt(*second), breakAt(*first) + 1);
}

TEST_F(Arxa, TheShieldTakesAlmostAllOfABlowAndTheBrokenShieldNone) {
    Enemy* e = arxa();
    ASSERT_TRUE(e);
    noWolves();
    // Both the maximum and the current HP are raised far above the blow of 1000, so that neither
    // hit can kill and the loss can be read off as a plain difference.
    e->stats->extendedStats["fullhp"] = 100000;
    e->stats->variableStats["hp"] = 100000;
    e->getHit(1000);
    const double shielded = 100000 - e->stats->getHP();
    for (int n = 0; n <= breakAt(*e); ++n) reaction(*e);
    at(*e, "hit-2", 1, "began");
    // The shattering leaves the boss untouchable for a moment; the events of the dazed reaction
    // take it past that, so the second blow can land.
    at(*e, "hit-2", 2);
    const double before = e->stats->getHP();
    e->getHit(1000);
    const double open = before - e->stats->getHP();
    EXPECT_GT(open, 0);
    // A ratio holds whatever the boss's defence makes of the blow: if the open hit cost 900 HP,
    // the shielded one must have cost less than 18.
    EXPECT_LT(shielded, open / 50) << shielded << " against " << open;
}

TEST_F(Arxa, TheRoarComesAfterTheDownTimeStunsIgnoresBlowsAndBringsTheShieldBack) {
    Enemy* e = arxa();
    ASSERT_TRUE(e);
    noWolves();
    for (int n = 0; n <= breakAt(*e); ++n) reaction(*e);
    at(*e, "hit-2", 1, "began");
    runMs(8400);
    EXPECT_NE(e->getState(), "roar") << "still dazed before 8500 ms";
    // Brings the time since the daze to 8600 ms, so the two checks close in on 8500 ms from both
    // sides.
    runMs(200);
    ASSERT_EQ(e->getState(), "roar");
    EXPECT_EQ(e->stats->other("possBuffs")["stunned"]["duration"], 5000);
    EXPECT_GE(e->stats->getExtended("eva"), 1000) << "every blow ignored during the roar";
    const double hp = e->stats->getHP();
    e->getHit(50);
    EXPECT_EQ(e->stats->getHP(), hp);
    at(*e, "roar", 1, "began");
    // The count and the protection are back at the roar's first event, while the stun and the
    // raised eva last until its end, checked further down.
    EXPECT_EQ(shield(*e)["attackCount"], 0);
    EXPECT_TRUE(isProtected(*e));
    at(*e, "roar", 12, "ended");
    EXPECT_TRUE(shield(*e)["shieldOn"].get<bool>());
    EXPECT_FALSE(shield(*e)["regainTimer"].get<bool>());
    EXPECT_TRUE(e->stats->other("possBuffs").empty());
    EXPECT_LT(e->stats->getExtended("eva"), 1000);
    EXPECT_EQ(e->states->getHitState(*e), "hit");
}

TEST_F(Arxa, AHitReactionCallsTwoWolvesOnARollBelowTwentyWhileFewerThanTwoRun) {
    Enemy* e = arxa();
    ASSERT_TRUE(e);
    // In turn: a roll of 20 calls none, 19 calls two, and with two running a roll of 1 calls none.
    for (auto [rolled, after] : {std::pair{20L, 0}, {19L, 2}, {1L, 2}}) {
        // The battle side's list is filled by hand from the manager's before each pass, so that
        // the wolves called in the pass before are on it when the boss reacts again.
        sides.battleSide.theEnemies.assign(manager->enemies.begin(), manager->enemies.end());
        platform::rng().setSequence({roll(rolled)});
        reaction(*e);
        runMs(200); // the energy shield's fade ends
        EXPECT_EQ(wolves(), after) << rolled;
    }
    for (Enemy* w : ofKind("wolf")) {
        EXPECT_DOUBLE_EQ(w->getX(), 3014);
        // The height varies within a strip from 4165 to 4392, so only its bounds are checked,
        // while x is fixed.
        EXPECT_GE(w->getY(), 4140 + 25);
        EXPECT_LE(w->getY(), 4140 + 252);
    }
}

TEST_F(Arxa, AnArxaThatDiesWhileDazedNeverRoarsBack) {
    Enemy* e = arxa();
    ASSERT_TRUE(e);
    noWolves();
    for (int n = 0; n <= breakAt(*e); ++n) reaction(*e);
    at(*e, "hit-2", 1, "began");
    e->getHit(e->stats->getHP() + 1000);
    EXPECT_TRUE(e->isDying());
    // Longer than the 8500 ms down time, so a regain timer that survived the death would have
    // brought the roar by now.
    runMs(9000);
    EXPECT_NE(e->getState(), "roar");
    at(*e, "die", 3);
    EXPECT_FALSE(shield(*e)["regainTimer"].get<bool>());
}

TEST_F(Arxa, FelledInTheMiddleOfItsLongestMoveItDiesOnceAndTheMoveGoesNoFurther) {
    Enemy* e = arxa();
    ASSERT_TRUE(e);
    noWolves();
    // Open to blows, in the middle of its three-hit push.
    for (int n = 0; n <= breakAt(*e); ++n) reaction(*e);
    at(*e, "hit-2", 1, "began");
    e->attack("attack-2");
    at(*e, "attack-2", 8);
    still = false;
    // The shield was broken first because it would swallow nearly all of this blow. The second hit
    // lands on a boss already dying and must not start another death, which would show as a second
    // requestItem.
    e->getHit(e->stats->getHP() + 1000);
    e->getHit(1000);
    EXPECT_TRUE(e->isDying());
    EXPECT_EQ(e->getState(), "die");
    runMs(9000);
    EXPECT_EQ(count("requestItem"), 1) << "one death, one drop";
    EXPECT_NE(e->getState(), "attack-2");
    EXPECT_NE(e->getState(), "roar");
    EXPECT_TRUE(e->deathStep == "D" || e->deathStep == "released") << e->deathStep << ": its death ran to its end";
}

TEST_F(Arxa, WithoutItsShieldSheetItIsOneLogLineAndStillFightsBehindItsShield) {
    // Put in place before either boss is spawned, so both meet the empty sheet and the single log
    // line proves the message is not repeated for each arxa.
    platform::data().put("Image.Enemy.arxa.properties", nlohmann::ordered_json::object());
    Enemy* e = arxa();
    Enemy* second = spawn("arxa", 900, 300);
    ASSERT_TRUE(e && second);
    noWolves();
    EXPECT_FALSE(runsDefault(*e));
    EXPECT_EQ(linesWith("Image.Enemy.arxa.properties"), 1);
    EXPECT_TRUE(shield(*e)["plates"].empty());
    // Cracking and shattering run on the count alone, so they work the same with no plates to
    // show.
    for (int n = 0; n <= breakAt(*e); ++n) reaction(*e);
    at(*e, "hit", 1, "began");
    EXPECT_FALSE(shield(*e)["shieldOn"].get<bool>());
}

} // namespace
} // namespace bestiarytest
