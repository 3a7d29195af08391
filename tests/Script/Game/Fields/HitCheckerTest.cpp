// Who a blow reaches and what it does: boxes, evasion, criticals, soul orbs,
// breakables, misses and kill rewards.
#include "CombatFixture.h"

#include "Setting/BattleSetting.h"

namespace combattest {
namespace {

using Script::Game::Creatures::Box;
using Script::Game::Fields::HitChecker;

// Runs blows between creatures whose reach, evasion and dice are fixed, so that each outcome is
// known in advance. A test arms an attacker, sets the target's evasion and position, then calls
// the hit checker and reads the result from HP, the fake sides or the recorded events. Queued
// random values are used up in order, so a sequence must follow the order in which the checker
// rolls. Records pile up across blows, so tests that count per blow or per case clear them first.
class HitCheckerTest : public CombatTest {
protected:
    // A box in front of the attacker that reaches 100 units.
    static void arm(Creature& c) { c.attackBoundary = Box{0, -60, 100, 70}; }
    // The offset is far larger than any ordinary stat, so whether a blow lands no longer hangs on
    // the evasion roll.
    static void neverEvades(Creature& c) { c.stats->extendedStats["eva"] = -10000; }
    static void alwaysEvades(Creature& c) { c.stats->extendedStats["eva"] = 900; }
    int misses() const {
        int n = 0;
        // The lookup is guarded because at() throws for an event that has no entry yet; an empty
        // list then gives 0 misses. Each comparison adds 0 or 1.
        for (auto& r : records.count("displayPopUpInfo") ? records.at("displayPopUpInfo") : std::vector<nlohmann::json>{})
            n += r["type"] == "miss";
        return n;
    }
};

TEST_F(HitCheckerTest, BoxesMirrorWithTheHeadingAndTouchingEdgesMeet) {
    const Box b{10, -20, 30, 20};
    // Facing right, the box starts at 100 + 10 = 110 and ends at 110 + 30 = 140; vertically it
    // runs from 100 - 20 = 80 to 100.
    EXPECT_EQ(HitChecker::place(b, 100, 100, true), (std::array<double, 4>{110, 80, 140, 100}));
    // Facing left, the offset is mirrored: the right edge is 100 - 10 = 90 and the left edge 90 -
    // 30 = 60. A missing heading is placed the same way.
    EXPECT_EQ(HitChecker::place(b, 100, 100, false), (std::array<double, 4>{60, 80, 90, 100}));
    EXPECT_EQ(HitChecker::place(b, 100, 100, std::nullopt), (std::array<double, 4>{60, 80, 90, 100}));
    // The boxes share only the corner (10, 10), which counts as a hit; the gap of 0.5 below does
    // not.
    EXPECT_TRUE(HitChecker::overlaps({0, 0, 10, 10}, {10, 10, 20, 20}));
    EXPECT_FALSE(HitChecker::overlaps({0, 0, 10, 10}, {10.5, 0, 20, 10}));
}

TEST_F(HitCheckerTest, SameSidesAndEmptyBoxesNeverHit) {
    Enemy* a = spawn("bandit", 300, 300);
    Enemy* b = spawn("bandit", 320, 300);
    arm(*a);
    EXPECT_FALSE(hits->checkCollision(*a, *b));
    EXPECT_TRUE(hits->checkCollision(*a, *player));
    // An empty box needs its own refusal: placed, it shrinks to a point, and since touching edges
    // meet, a point on the target would otherwise count as overlap.
    a->attackBoundary = Box{0, 0, 0, 0};
    EXPECT_FALSE(hits->checkCollision(*a, *player));
}

TEST_F(HitCheckerTest, ACriticalByThePlayerDropsAnOrbFourteenTimesInAHundred) {
    const int autoStep = Setting::BattleSetting::values().autoCriticalAttackIndex;
    Enemy* victim = spawn("bandit", 320, 300);
    struct Case {
        int step;
        int criticalRoll;
        int orbs;
    } cases[] = {
        {autoStep, 100, 14}, // the combo step is always critical: a soul roll below 15
        {1, 100, 0},         // a normal hit never drops an orb from the roll
    };
    for (auto& c : cases) {
        player->combo = c.step;
        events.clear();
        int criticals = 0;
        for (long r = 1; r <= 100; ++r) {
            // The critical roll is read first and the soul roll second. Both cases use a critical
            // roll of 100, which makes no critical at step 1, so the criticals of the other case
            // come from the combo step alone. Soul rolls 1 to 14 then drop an orb and 15 to 100 do
            // not.
            platform::rng().setSequence({roll(c.criticalRoll), roll(r)});
            criticals += hits->attackPointByCreature(*player, *victim, false).second;
            // Values left unread must not leak into the next round, where they would shift the
            // order of the rolls.
            platform::rng().clearSequence();
        }
        EXPECT_EQ(count("addOrb"), c.orbs) << "step " << c.step;
        EXPECT_EQ(criticals, c.step == autoStep ? 100 : 0);
    }
}

// Through the whole blow: the victim takes a critical hit, shows its critical
// number and loses more than a plain blow takes.
TEST_F(HitCheckerTest, TheComboStepTheSettingNamesLandsEveryBlowAsACritical) {
    const int autoStep = Setting::BattleSetting::values().autoCriticalAttackIndex;
    arm(*player);
    player->stats->extendedStats["cri"] = -1000; // its own roll never makes a critical
    Enemy* victim = spawn("bandit", 350, 300, 30);
    neverEvades(*victim);
    struct Case {
        std::optional<int> step;
        bool critical;
    };
    // The steps on either side and the missing step show that only an exact match forces a
    // critical, not reaching or passing the number.
    const Case cases[] = {{autoStep, true}, {autoStep - 1, false}, {autoStep + 1, false}, {std::nullopt, false}};
    double criticalLoss = 0, biggestPlainLoss = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step.value_or(-1));
        player->combo = c.step;
        for (int blow = 0; blow < 5; ++blow) {
            records["displayPopUpInfo"].clear();
            // Full HP before each blow keeps the victim alive and keeps the measured loss from
            // being cut short at 0.
            victim->stats->variableStats["hp"] = victim->stats->getFullHP();
            const double before = victim->stats->getHP();
            hits->checkBoundaryCollision(*player, Script::Game::Fields::SceneKind::Battle, std::nullopt);
            const double loss = before - victim->stats->getHP();
            ASSERT_GT(loss, 0) << "the blow did not land";
            ASSERT_EQ(records["displayPopUpInfo"].size(), 1u);
            EXPECT_EQ(records["displayPopUpInfo"][0]["type"], c.critical ? "critical-damage" : "damage");
            // Keeps the smallest critical loss, with 0 meaning none seen yet, and the largest
            // plain loss. Comparing these two extremes makes the final check hold for every blow,
            // whatever the damage spread rolled.
            if (c.critical) criticalLoss = criticalLoss == 0 ? loss : std::min(criticalLoss, loss);
            else biggestPlainLoss = std::max(biggestPlainLoss, loss);
        }
    }
    EXPECT_GT(criticalLoss, biggestPlainLoss);
}

TEST_F(HitCheckerTest, ABreakableLosesExactlyOnePointPerHitNeverCritical) {
    // The critical step and the raised attack would both enlarge an ordinary loss, yet the barrel
    // goes 10, 9, 8, 7, 6, 5.
    player->combo = Setting::BattleSetting::values().autoCriticalAttackIndex;
    arm(*player);
    player->stats->extendedStats["atk"] = 500;
    Dummy barrel(sides, "breakable");
    barrel.show({350, 300});
    neverEvades(barrel);
    barrel.stats->variableStats["hp"] = 10;
    sides.battleSide.theBreakables = {&barrel};
    for (int i = 1; i <= 5; ++i) {
        hits->checkBoundaryCollision(*player, Script::Game::Fields::SceneKind::Battle, 40.0);
        EXPECT_DOUBLE_EQ(barrel.stats->getHP(), 10 - i);
        EXPECT_EQ(sparks->lastShown(), (std::vector<std::string>{"barrel-spark/barrel-spark"}));
    }
    // The side holds a plain pointer to the local barrel, so it is dropped before the barrel is
    // destroyed.
    sides.battleSide.theBreakables.clear();
}

TEST_F(HitCheckerTest, MissShowsOnlyWhereATargetEvaded) {
    struct Case {
        const char* what;
        bool playerInReach, playerEvades, summonning;
        int misses;
    } cases[] = {
        {"a blow that reaches nobody", false, false, false, 0},
        {"a blow the player evades", true, true, false, 1},
        {"an evaded blow during a summon", true, true, true, 0},
        {"a blow that lands", true, false, false, 0},
    };
    Enemy* e = spawn("bandit", 300, 300);
    arm(*e);
    e->headingLeft();
    for (auto& c : cases) {
        records["displayPopUpInfo"].clear();
        // At 340 the player is 40 units away, within the 100-unit reach; at 900 no box can touch.
        player->setPosition(c.playerInReach ? 340 : 900, 300);
        c.playerEvades ? alwaysEvades(*player) : neverEvades(*player);
        player->stats->variableStats["hp"] = 1000;
        // A summon hides the miss popup even though the target evaded, hence 0 in the third case.
        sides.hudSide.summoning = c.summonning;
        hits->checkBoundaryCollision(*e, Script::Game::Fields::SceneKind::Battle, std::nullopt);
        EXPECT_EQ(misses(), c.misses) << c.what;
    }
}

TEST_F(HitCheckerTest, AnEnemyBlowTakesThePlayersHPByTheDamageRule) {
    Enemy* e = spawn("bandit", 300, 300, 3);
    arm(*e);
    e->headingLeft();
    player->setPosition(340, 300);
    neverEvades(*player);
    player->stats->variableStats["hp"] = 1000;
    // The damage rule with its lowest spread roll.
    platform::rng().setSequence({0.0});
    // Uses the same lowest spread roll as the blow below, so the two results can be compared
    // exactly.
    const double expected = player->stats->damageBy(e->stats->get("atk"), false, 0);
    // Without a positive expectation, a blow that did nothing would also match.
    ASSERT_GT(expected, 0);
    // An evasion roll, no critical, the lowest spread roll.
    platform::rng().setSequence({0.5, 0.999, 0.0});
    hits->checkBoundaryCollision(*e, Script::Game::Fields::SceneKind::Battle, std::nullopt);
    EXPECT_DOUBLE_EQ(1000 - player->stats->getHP(), expected);
    platform::rng().clearSequence();
    // At 0 HP the player is in "die" and takes no further blows.
    player->stats->variableStats["hp"] = 1;
    // The raised attack far exceeds the 1 HP left, and HP must still stop at 0 instead of going
    // negative.
    e->stats->extendedStats["atk"] = 1000;
    hits->checkBoundaryCollision(*e, Script::Game::Fields::SceneKind::Battle, std::nullopt);
    EXPECT_EQ(player->stats->getHP(), 0);
    EXPECT_TRUE(player->isState("die") || player->isDead());
}

TEST_F(HitCheckerTest, AKillByThePlayerPaysItsExperienceOnce) {
    player->combo = 1;
    arm(*player);
    player->stats->extendedStats["atk"] = 5000;
    Enemy* e = spawn("bandit", 350, 300);
    neverEvades(*e);
    hits->checkBoundaryCollision(*player, Script::Game::Fields::SceneKind::Battle, std::nullopt);
    EXPECT_TRUE(e->isDead());
    EXPECT_DOUBLE_EQ(sides.battleSide.exp, e->stats->exp);
    // The blow above already paid for the kill. Running the after-hit step again on the dead enemy
    // must leave the total at one payment, not two.
    hits->afterHit(*player, *e, true);
    EXPECT_DOUBLE_EQ(sides.battleSide.exp, e->stats->exp);
}

// The camera's and the combo's events go out from one kept record: each carries
// its name alone, whatever a listener wrote into the last.
TEST_F(HitCheckerTest, EachBlowsSignalsCarryTheirNameAlone) {
    const char* signals[] = {"subtleZoom", "criticalHitZoom", "displayComboInfo", "hideComboInfo"};
    // Each listener's reply writes an extra field into the event it receives; if the kept record
    // were not reset, that field would show up in the next signal.
    for (const char* e : signals) replies[e] = {{"scribbled", true}};
    listen({"subtleZoom", "criticalHitZoom", "displayComboInfo", "hideComboInfo"});
    player->combo = 1;
    arm(*player);
    Enemy* e = spawn("bandit", 350, 300, 30);
    neverEvades(*e);
    // Enough HP to outlast the blows, so that the third one still finds a living target.
    e->stats->variableStats["hp"] = 1e9;
    for (int i = 0; i < 3; ++i) {
        player->setPosition(i == 1 ? 900 : 300, 300); // the second blow reaches nobody
        hits->checkBoundaryCollision(*player, Script::Game::Fields::SceneKind::Battle, std::nullopt);
    }
    ASSERT_EQ(count("displayComboInfo"), 2);
    ASSERT_EQ(count("hideComboInfo"), 1);
    // Each landed blow sends one zoom signal or the other, depending on a critical roll left to
    // chance, so only the sum is fixed.
    ASSERT_EQ(count("subtleZoom") + count("criticalHitZoom"), 2);
    for (const char* name : signals)
        for (const auto& r : records[name]) EXPECT_EQ(r, (nlohmann::json{{"name", name}}));
}

TEST_F(HitCheckerTest, WhilePausedNoCheckHasAnyEffect) {
    Enemy* e = spawn("bandit", 300, 300, 5);
    arm(*e);
    e->headingLeft();
    player->setPosition(340, 300);
    neverEvades(*player);
    const double before = player->stats->getHP();
    hits->pause();
    Script::scene.dispatchEvent("checkBoundaryCollision", {{"source", e->id}, {"type", "Battle"}});
    EXPECT_DOUBLE_EQ(player->stats->getHP(), before);
    hits->resume();
    // The same event that did nothing during the pause now costs HP, which shows that the pause
    // blocked it and not a blow out of reach.
    Script::scene.dispatchEvent("checkBoundaryCollision", {{"source", e->id}, {"type", "Battle"}});
    EXPECT_LT(player->stats->getHP(), before);
}

} // namespace
} // namespace combattest
