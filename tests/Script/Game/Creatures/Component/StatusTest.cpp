// The status container and the statuses, with the figures they are built on.
#include "Script/Game/Creatures/Component/StatusFixture.h"

#include <random>

#include "Script/Game/Creatures/Component/StatusList/Bleeded.h"
#include "Script/Game/Creatures/Component/StatusList/Freezed.h"
#include "Script/Game/Creatures/Component/StatusList/Hexed.h"

using namespace statustest;
using Script::Game::Creatures::Component::Status;
namespace SL = Script::Game::Creatures::Component::StatusList;

namespace {

// The expected numbers further down rest on these: a burn tick of 35 is 3.5 % of 1000 HP, and an
// attack of 115 is 100 and 15 % more.
TEST_F(StatusTest, TheFixtureCreatureHasRoundFigures) {
    Mob m{world};
    EXPECT_DOUBLE_EQ(m.stats->getFullHP(), 1000);
    EXPECT_DOUBLE_EQ(m.stats->getHP(), 1000);
    EXPECT_DOUBLE_EQ(m.stats->get("atk"), 100);
}

TEST_F(StatusTest, TheTableHoldsFiftyOneNamesAndItsGroups) {
    EXPECT_EQ(Status::names().size(), 51u);
    EXPECT_EQ(Status::group("CANT_BE_RESET").size(), 24u);
    // A container made without a creature is enough to ask about names and to fetch items. Some
    // equipment statuses have a second copy ending in -2 and some do not, and the two lookups
    // below hold one of each.
    Status s{world};
    EXPECT_TRUE(s.isStatusAvailable("ring-of-the-undead-ed-2"));
    EXPECT_FALSE(s.isStatusAvailable("seal-of-solomon-ed-2"));
    EXPECT_FALSE(s.is("sleep"));
    for (auto& n : Status::names()) EXPECT_NE(s.item(n), nullptr) << n; // every row can be worn
}

TEST_F(StatusTest, BurnDealsThreePointFivePercentPerTickAndIsNeverFatal) {
    Mob m{world};
    ASSERT_TRUE(m.setStatus("burned").is_boolean());
    EXPECT_TRUE(m.status->is("burned"));
    // 1250 ms is one burn interval, 75 frames, so exactly one tick has fallen.
    runMs(1250);
    ASSERT_EQ(m.damages.size(), 1u);
    EXPECT_DOUBLE_EQ(m.damages[0], 35);
    // Even ten ticks take 12.5 seconds, so 20 more are well past the end whatever tick count was
    // drawn. The range of 8 to 10 below covers that draw.
    runMs(20000);
    EXPECT_FALSE(m.status->is("burned"));
    EXPECT_GE(m.hits, 8);
    EXPECT_LE(m.hits, 10);
    for (double d : m.damages) EXPECT_DOUBLE_EQ(d, 35);
    // The attack bonus goes with the burn.
    EXPECT_DOUBLE_EQ(m.stats->get("atk"), 100);

    // A tick leaves the last HP; only a creature already at 1 HP can die of it.
    Mob weak{world};
    // Leaves 5 HP against a tick of 35, which would kill if it were taken in full.
    weak.stats->gain("hp", {-995, 0});
    weak.setStatus("burned");
    runMs(1250);
    EXPECT_DOUBLE_EQ(weak.stats->getHP(), 1);
}

TEST_F(StatusTest, BurnRaisesAttackAndABossBurnsAtHalfTheRate) {
    Mob m{world};
    // The parameter replaces the 3.5 % share: 0.1 of 1000 HP makes the tick 100. The attack bonus
    // does not follow it and stays at 15 %.
    m.setStatus("burned", {{"decreasePercentage", 0.1}});
    EXPECT_DOUBLE_EQ(m.stats->get("atk"), 115);
    runMs(1250);
    EXPECT_DOUBLE_EQ(m.damages.at(0), 100);

    // Has to be put before the boss is made, since the constructor is given this name. With 2000
    // full HP, half the normal share is 2000 x 0.0175 = 35.
    platform::data().put("Test.Status.boss.stats", ordered_json::parse(R"({"extendedStats": {"fullhp": 2000, "atk": 100}})"));
    Mob boss(world, "enemy", "Test.Status.boss.stats");
    boss.isDungeonBoss = true;
    // The same 0.1 is passed as above but does not show in the boss's tick: a tenth of 2000 would
    // be 200, and half of that 100, while the tick is 35.
    boss.setStatus("burned", {{"decreasePercentage", 0.1}});
    runMs(12000);
    EXPECT_GE(boss.hits, 6);
    EXPECT_LE(boss.hits, 8);
    EXPECT_DOUBLE_EQ(boss.damages.at(0), 35);
}

TEST_F(StatusTest, ReBurningKeepsThePendingTickAndRestartsTheEnd) {
    Mob m{world};
    m.setStatus("burned");
    runMs(850); // 400 ms before the next tick
    m.setStatus("burned");
    EXPECT_EQ(m.hits, 0);
    // This reaches 1250 ms after the first burn. Had the second call restarted the rhythm, the
    // first tick would fall at 850 + 1250 = 2100 ms and hits would still be 0 here.
    runMs(400);
    EXPECT_EQ(m.hits, 1); // the pending tick still falls
    runMs(1250);
    EXPECT_EQ(m.hits, 2); // and the new series follows from it
    auto* item = m.status->item("burned");
    ASSERT_TRUE(item->deactivateTimer);
}

TEST_F(StatusTest, PoisonDealsFivePercentEvery2500MsAndKeepsItsRhythm) {
    Mob m{world};
    m.setStatus("poisoned", {{"duration", 1}}); // the caller's duration is ignored
    // The poison takes 15 % off the attack while it lasts, where the burn adds as much.
    EXPECT_DOUBLE_EQ(m.stats->get("atk"), 85);
    runMs(2500);
    ASSERT_EQ(m.damages.size(), 1u);
    EXPECT_DOUBLE_EQ(m.damages[0], 50);
    runMs(1000);
    // Now at 3500 ms. Keeping the phase puts the next tick at 5000 ms, which the 1500 ms below
    // just reach; a fresh start would put it at 6000 ms and leave hits at 1.
    m.setStatus("poisoned");
    runMs(1500); // the old phase: 2500 ms after the last tick
    EXPECT_EQ(m.hits, 2);
    // Ten ticks at 2500 ms take 25 seconds, so 40 seconds outlast the longest series.
    runMs(40000);
    EXPECT_FALSE(m.status->is("poisoned"));
    // One tick before the re-poison, then its 8 to 10 in the old rhythm.
    EXPECT_GE(m.hits, 1 + 8);
    EXPECT_LE(m.hits, 1 + 10);

    // A tick of the status leaves the last HP, as the burn's does.
    Mob weak{world};
    // Leaves 10 HP against a tick of 50. The hit is still counted, though it takes just 9.
    weak.stats->gain("hp", {-990, 0});
    weak.setStatus("poisoned");
    runMs(2500);
    ASSERT_EQ(weak.hits, 1);
    EXPECT_DOUBLE_EQ(weak.stats->getHP(), 1);
    EXPECT_FALSE(weak.isDead());
}

TEST_F(StatusTest, ResistancesAddUpAndDrawsBelowOneResist) {
    struct Case {
        int draw;
        bool applied;
    };
    // The two draws sit on either side of 0.33 + 0.37 = 0.70. If the resistances were combined by
    // multiplying what gets through, the total would be 1 - 0.67 x 0.63, about 0.58, and a draw of
    // 70 would let the poison in.
    for (Case c : {Case{70, false}, Case{71, true}}) {
        Mob m{world};
        m.status->addModifier("a", {{"statusName", "poisoned"}, {"data", {{"resistPercentage", 0.33}}}});
        m.status->addModifier("b", {{"statusName", "poisoned"}, {"data", {{"resistPercentage", 0.37}}}});
        nextDraws({5, c.draw}); // the tick count, then the roll
        EXPECT_EQ(m.status->setStatus(m, "poisoned"), c.applied) << c.draw;
        // The message comes with a resisted status and not with an applied one, so the list is
        // empty exactly when the poison took hold. It is cleared for the next case because the
        // fixture keeps it across the loop.
        EXPECT_EQ(quickMessages.empty(), c.applied);
        quickMessages.clear();
    }
    // The poison that was applied in the loop may have left a sound, which would spoil the check
    // for silence below.
    sounds.clear();
    Mob full{world};
    full.status->addModifier("x", {{"statusName", "stunned"}, {"data", {{"resistPercentage", 1}}}});
    // The highest draw there is: a resistance of 1 must hold even against it.
    nextDraws({100});
    EXPECT_FALSE(full.status->setStatus(full, "stunned"));
    ASSERT_EQ(quickMessages.size(), 1u);
    EXPECT_EQ(quickMessages[0]["text"], "resist!");
    EXPECT_EQ(full.status->resistFlashCount(), 1u);
    EXPECT_TRUE(sounds.empty()); // a resisted status plays nothing
}

// A creature that wears nothing still steps the flash of what it resisted.
TEST_F(StatusTest, AResistFlashOnACreatureWearingNothingRunsOutAndAKeptStatusOutlivesIt) {
    auto full = std::make_unique<Mob>(world);
    // The creature has to be stepped here, as the flash is counted down in its frame and not by a
    // timer.
    stepped = {full.get()};
    full->status->addModifier("x", {{"statusName", "stunned"}, {"data", {{"resistPercentage", 1}}}});
    nextDraws({100});
    ASSERT_FALSE(full->status->setStatus(*full, "stunned"));
    ASSERT_EQ(full->status->resistFlashCount(), 1u);
    runMs(5000);
    EXPECT_EQ(full->status->resistFlashCount(), 0u);
    // Whoever keeps the status past its creature may still change it.
    auto kept = full->status;
    // The list holds a plain pointer to the creature, so it is emptied before the creature is
    // destroyed.
    stepped.clear();
    full.reset();
    kept->initialize();
    EXPECT_TRUE(kept->activeNames().empty());
}

// No draws are set, so the eight refusals have to hold for whatever the seeded source gives. The
// constriction at the end shows that the ring is not a cure for everything.
TEST_F(StatusTest, RingOfIsisResistsTheEightHarmfulStatuses) {
    Mob m(world, "player");
    ASSERT_TRUE(m.status->setStatus(m, "ring-of-isis-ed"));
    for (const char* n : {"bleeded", "blinded", "burned", "cursed", "freezed", "hexed", "poisoned", "stunned"})
        EXPECT_FALSE(m.status->setStatus(m, n)) << n;
    EXPECT_TRUE(m.status->setStatus(m, "constricted"));
}

TEST_F(StatusTest, AResistedReapplicationLeavesTheRunningStatusAlone) {
    Mob m{world};
    m.setStatus("stunned", {{"duration", 5000}});
    runMs(1000);
    m.status->addModifier("x", {{"statusName", "stunned"}, {"data", {{"resistPercentage", 1}}}});
    // If the refused call had still touched the running status, its 100 ms would end the stun at
    // 1100 ms. The checks below find it on at 4900 ms and off at 5100 ms, either side of the first
    // call's 5000.
    EXPECT_FALSE(m.status->setStatus(m, "stunned", {{"duration", 100}}));
    EXPECT_TRUE(m.status->is("stunned"));
    runMs(3900);
    EXPECT_TRUE(m.status->is("stunned"));
    runMs(200);
    EXPECT_FALSE(m.status->is("stunned"));
}

TEST_F(StatusTest, BurnedAndFreezedEndEachOtherAndTheCuresWork) {
    Mob m{world};
    // Each of the two takes the other off as it goes on, so the pair is tried in both orders.
    m.setStatus("freezed");
    EXPECT_TRUE(m.status->isParalyzed());
    m.setStatus("burned");
    EXPECT_FALSE(m.status->is("freezed"));
    m.setStatus("freezed");
    EXPECT_FALSE(m.status->is("burned"));

    m.setStatus("bleeded");
    m.setStatus("curebleeded");
    EXPECT_FALSE(m.status->is("bleeded"));

    m.setStatus("invulnerabled");
    EXPECT_TRUE(m.status->cantBeAttacked());
    // Concealing ends the invulnerability, and using a skill then ends the concealment, so the
    // three steps have to run in this order.
    m.setStatus("concealed");
    EXPECT_FALSE(m.status->is("invulnerabled"));
    m.status->skillEvent(&m);
    EXPECT_FALSE(m.status->is("concealed"));

    m.setStatus("stunned");
    m.status->healOnEnteringPortal();
    EXPECT_FALSE(m.status->is("stunned"));
}

TEST_F(StatusTest, ResetSparesEquipmentAndDropsResistancesUnlessPartial) {
    // A fresh creature for each kind of reset. Poison goes and the equipment status stays in both;
    // the amulet's resistance survives just the partial one, hence the negated flag in the last
    // check.
    for (bool partial : {false, true}) {
        Mob m(world, "player");
        m.setStatus("poisoned");
        m.setStatus("dedwen-ed");
        m.status->addModifier("amulet-x", {{"statusName", "burned"}, {"data", {{"resistPercentage", 0.5}}}});
        m.status->reset(partial);
        EXPECT_FALSE(m.status->is("poisoned"));
        EXPECT_TRUE(m.status->is("dedwen-ed"));
        EXPECT_EQ(m.status->getModifiers("burned").empty(), !partial);
    }
}

TEST_F(StatusTest, DamageModifiersRunInListOrderWithTheSumSoFar) {
    Mob m{world};
    m.setStatus("protected");
    // The result is a change to add to the damage, not the damage itself: 300 - 297 leaves 3, so
    // the protection takes off 99 %.
    EXPECT_DOUBLE_EQ(m.status->getDamageModifier(300, false), -297);
    EXPECT_DOUBLE_EQ(m.status->getDamageModifier(300, true), 0); // ticks pass unreduced
    m.setStatus("bleeded");
    // protected -297, then the bleed adds 300 x 0.2 x 1.
    EXPECT_DOUBLE_EQ(m.status->getDamageModifier(300, false), -237);
    // This status is given souls to work with before it goes on. The check then asks for no exact
    // figure, just that the changes together cancel the whole hit of 300, the bleed's addition
    // included.
    m.stats->setOther("soul", 5);
    m.setStatus("eurysaces-ed");
    EXPECT_LE(300 + m.status->getDamageModifier(300, false), 0);
}

TEST_F(StatusTest, BleedingStacksItsLevel) {
    Mob m{world};
    // Read from the creature rather than written as 20, because the level can add a little to the
    // round figure.
    const double eva = m.stats->get("eva");
    // Three applications of one level each add up to level 3 instead of starting over.
    for (int i = 0; i < 3; ++i) m.setStatus("bleeded", {{"incrementLevel", 1}});
    EXPECT_EQ(m.status->getBleededLv(), 3);
    EXPECT_DOUBLE_EQ(m.stats->get("def"), 20);
    // Evasion falls by 0.3 times the root of the level, about 52 % at level 3, so 20 would drop to
    // roughly 9.6. The damage below grows straight with the level instead: 100 x 0.2 x 3 = 60.
    EXPECT_NEAR(m.stats->get("eva"), eva - 0.3 * eva * std::sqrt(3.0), 1e-6);
    EXPECT_DOUBLE_EQ(m.status->getDamageModifier(100, false), 60);
    EXPECT_NEAR(m.getColorStackTop().rgba.g, 0.7, 1e-9);
    // From level 21 to level 150 the loss grows by 0.3225 over 129 levels, 0.0025 a level. The
    // last line shows that it stays at 0.875 past 150.
    EXPECT_DOUBLE_EQ(SL::Bleeded::speedLoss(21), 0.5525);
    EXPECT_DOUBLE_EQ(SL::Bleeded::speedLoss(150), 0.875);
    EXPECT_DOUBLE_EQ(SL::Bleeded::speedLoss(151), 0.875);
    // All three levels go together when the bleed runs out, not one by one, and the defence and
    // the colour go back with them.
    runMs(3100);
    EXPECT_EQ(m.status->getBleededLv(), 0);
    EXPECT_DOUBLE_EQ(m.stats->get("def"), 40);
    EXPECT_EQ(m.getColorStackTop().name, "Field");
}

TEST_F(StatusTest, FreezingABossIsShorter) {
    // Both boss figures fit 0.6 times the duration plus 400 ms: 1800 + 400 and 3600 + 400. A boss
    // thus keeps about 73 % of a short freeze but 67 % of a long one.
    EXPECT_DOUBLE_EQ(SL::Freezed::durationFor(3000, true), 2200);
    EXPECT_DOUBLE_EQ(SL::Freezed::durationFor(6000, true), 4000);
    EXPECT_DOUBLE_EQ(SL::Freezed::durationFor(3000, false), 3000);
}

TEST_F(StatusTest, ReapplyingStartsOverExceptTheBurn) {
    Mob m(world, "ally");
    auto& shownIcons = world.hudSide.shown;
    auto& hiddenIcons = world.hudSide.hidden;
    // Read the sizes afresh on each call, as the lists keep growing through the test.
    auto shown = [&] { return static_cast<int>(shownIcons.size()); };
    auto hidden = [&] { return static_cast<int>(hiddenIcons.size()); };
    m.setStatus("stunned");
    // The second stun takes the first one off and goes on anew, so its icon is hidden once and
    // shown twice.
    m.setStatus("stunned");
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(hidden(), 1);
    m.setStatus("burned");
    // A second burn keeps the running one, so the two calls add a single icon and hide none.
    m.setStatus("burned");
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(hidden(), 1);

    Mob enemy{world};
    enemy.setStatus("stunned");
    EXPECT_EQ(shown(), 3); // enemies show no icons
}

TEST_F(StatusTest, StatusSoundRestartsOnlyAfterHalfASecond) {
    auto& stopped = world.stoppedSounds;
    Mob m{world};
    m.setStatus("stunned", {{"duration", 5000}});
    // 400 ms is inside the half second: the stun is set again, but its sound is left to play on.
    runMs(400);
    m.setStatus("stunned", {{"duration", 5000}});
    EXPECT_EQ(sounds.size(), 1u);
    // Now 1000 ms after the sound began and 600 ms after the last setting, past the half second by
    // either count. The old sound is stopped and a second one starts.
    runMs(600);
    m.setStatus("stunned", {{"duration", 5000}});
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_EQ(stopped.size(), 1u);
    // The silence parameter keeps a newly set status from playing anything, so the count stays at
    // 2.
    m.setStatus("hastened", {{"silence", true}});
    EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(StatusTest, DefendBuffsPassTheirStatusToAMeleeAttacker) {
    Mob defender(world, "player"), attacker{world};
    // The second argument holds the buffs for attacking and the third those for defending, so this
    // ring gives its freeze, with a chance of 10, just when its wearer is struck.
    defender.status->addEquipmentBuff("frost-ring", nullptr, {{"freezed", {10}}});
    nextDraws({10});
    defender.status->defendEvent(&attacker, &defender, 50, false, false);
    EXPECT_FALSE(attacker.status->is("freezed"));
    // A draw of 9 is below the chance of 10, where the 10 above was not. The 50 serves a further
    // roll taken as the freeze is put on the attacker.
    nextDraws({9, 50});
    defender.status->defendEvent(&attacker, &defender, 50, false, false);
    EXPECT_TRUE(attacker.status->is("freezed"));
    // The freeze must be off before the last try, or the final check would see the old one. The
    // draw of 1 would pass the chance, so what refuses the freeze there is the projectile flag.
    attacker.removeStatus("freezed");
    nextDraws({1, 50});
    defender.status->defendEvent(&attacker, &defender, 50, false, true);
    EXPECT_FALSE(attacker.status->is("freezed")); // never on a projectile hit
}

TEST_F(StatusTest, AttackBuffChanceIsStrictlyBelow) {
    Mob m{world};
    m.status->addEquipmentBuff("fire-ring", {{"burned", {15}}}, nullptr);
    // A draw equal to the chance fails, so a buff of 15 strikes on the draws 1 to 14.
    nextDraws({15});
    EXPECT_FALSE(m.status->inflictBuff());
    nextDraws({14});
    auto b = m.status->inflictBuff();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name, "burned");
}

TEST_F(StatusTest, RemovingAnEquipmentBuffTakesTheEndOfTheFirstRun) {
    Status s{world};
    // Three entries under one ring name, with the chances 0, 1 and 2 so that it can be told which
    // one comes back.
    for (int i = 0; i < 3; ++i) s.addEquipmentBuff("ring", {{"burned", {i}}}, nullptr);
    // Take out 3 so the numbers run 1, 2, then add one: it fills 3 again.
    s.removeEquipmentBuff("ring");
    s.addEquipmentBuff("ring", {{"burned", {7}}}, nullptr);
    // The entry removed is the one in the third place, now holding 7. The return is empty for a
    // name that has no entry, so it has to be tested before it is read.
    auto gone = s.removeEquipmentBuff("ring");
    ASSERT_TRUE(gone);
    EXPECT_EQ((*gone)["burned"][0], 7);
    EXPECT_FALSE(s.removeEquipmentBuff("nothing"));
}

TEST_F(StatusTest, EquipmentAndExperienceChanges) {
    Mob m(world, "player");
    m.setStatus("vibrant-ring-ed");
    // The call returns the change and not the total, so the base of 100 is added here: the ring
    // alone gives 150 more, and with the doubling on top the change is 300.
    EXPECT_DOUBLE_EQ(100 + m.status->getPlayerExpChange(100), 250);
    m.setStatus("expdoubled");
    EXPECT_DOUBLE_EQ(100 + m.status->getPlayerExpChange(100), 400);
    // No experience given means no change, whatever is worn.
    EXPECT_DOUBLE_EQ(m.status->getPlayerExpChange(std::nullopt), 0);
    m.status->healOnDungeonClear();
    EXPECT_FALSE(m.status->is("expdoubled"));

    m.setStatus("dedwen-ed");
    m.setStatus("dedwen-ed-2");
    // Each of the two copies adds the base once more, 1 + 1 + 1. This is why a second ring needs a
    // status name of its own: one name can be worn just once.
    EXPECT_DOUBLE_EQ(1 + m.status->getDimaDropChange(1), 3);
    m.setStatus("ring-of-the-undead-ed");
    m.setStatus("ring-of-the-undead-ed-2");
    // With both rings on, a share of 0.1 becomes 0.2 for orbs, although the wearer can no longer
    // restore HP otherwise.
    EXPECT_NEAR(m.status->getOrbHPRegenPercentage(0.1), 0.2, 1e-12);
    EXPECT_TRUE(m.status->cantRestoreHP());
    m.setStatus("soul-eater-ed");
    m.setStatus("soul-eater-ed-2");
    // With the second argument false the same pair gives no souls at all.
    EXPECT_DOUBLE_EQ(m.status->getSoulOnAttack(1, true), 2);
    EXPECT_DOUBLE_EQ(m.status->getSoulOnAttack(1, false), 0);
    m.setStatus("ring-of-amun-ed");
    EXPECT_TRUE(m.status->isCriticalAttack(false));
    // One HP below the full 1000 is enough to lose the sure critical hit.
    m.stats->gain("hp", {-1, 0});
    EXPECT_FALSE(m.status->isCriticalAttack(false));
}

TEST_F(StatusTest, DefaultEquipSetsTheSecondCopyForASecondRing) {
    // The item records are empty, so the rings bring no modifiers and the test is about the status
    // names alone.
    world.items = {{"vibrant-ring", json::object()}, {"seal-of-solomon", json::object()}};
    Mob m(world, "player");
    // The same ring in both slots must give two statuses, the second under the name ending in -2.
    // The amulet is marked deleted and has to be passed over.
    json eq = {{"ring1", {{"name", "vibrant-ring"}}}, {"ring2", {{"name", "vibrant-ring"}}},
               {"amulet", {{"name", "seal-of-solomon"}, {"deleted", true}}}};
    m.status->defaultEquip(m, eq);
    EXPECT_TRUE(m.status->is("vibrant-ring-ed"));
    EXPECT_TRUE(m.status->is("vibrant-ring-ed-2"));
    EXPECT_FALSE(m.status->is("seal-of-solomon-ed"));
}

// The statuses that only raise stats: each stat while on, all back at the end
// of the default ten seconds.
TEST_F(StatusTest, StatRaisingStatusesByTheirParameters) {
    // A status with its parameters, and the value each listed stat should have while it is on.
    struct Case {
        const char* status;
        json params;
        std::map<std::string, double> whileOn;
    };
    // Increments are shares of the base: 0.3 by default turns a defence of 40 into 52, 0.5 into
    // 60. A critical modifier of 1.1 turns 20 into 20 x 2.1 = 42, and without parameters that
    // status changes nothing. The increment of focused is read from a list: {0.5} gives 90 x 1.5 =
    // 135, while the plain number 2 is passed over for the default, 90 x 1.3 = 117.
    const Case cases[] = {
        {"buffed", json::object(), {{"def", 52}}},
        {"buffed", {{"increment", 0.5}}, {{"def", 60}}},
        {"pumped", json::object(), {{"atk", 130}}},
        {"honed", json::object(), {{"sty", 55}, {"regensp", 1.25}}},
        {"killing-instinct", {{"criticalModifier", 1.1}, {"criticalDamage", 0.5}}, {{"cri", 42}, {"criDmg", 2.25}}},
        {"killing-instinct", json::object(), {{"cri", 20}, {"criDmg", 1.5}}},
        {"focused", {{"increment", {0.5}}}, {{"acc", 135}, {"cri", 26}}},
        {"focused", {{"increment", 2}}, {{"acc", 117}, {"cri", 26}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status + (" " + c.params.dump()));
        Mob m{world};
        // Taken before the status goes on, so that the last check can ask for exactly the old
        // values with no allowance for the level.
        std::map<std::string, double> base;
        for (auto& [stat, v] : c.whileOn) base[stat] = m.stats->get(stat);
        ASSERT_TRUE(m.status->setStatus(m, c.status, c.params));
        // Within a quarter: the level adds a little to the round figures.
        for (auto& [stat, v] : c.whileOn) EXPECT_NEAR(m.stats->get(stat), v, 0.25) << stat;
        // The ten seconds are bracketed: still on at 9900 ms, gone at 10100.
        runMs(9900);
        EXPECT_TRUE(m.status->is(c.status));
        runMs(200);
        EXPECT_FALSE(m.status->is(c.status));
        for (auto& [stat, v] : c.whileOn) EXPECT_DOUBLE_EQ(m.stats->get(stat), base[stat]) << stat;
    }
}

TEST_F(StatusTest, HelpfulFigures) {
    Mob m{world};
    m.setStatus("tuned");
    EXPECT_DOUBLE_EQ(m.stats->get("cri"), 100);
    m.removeStatus("tuned");
    m.setStatus("buffed");
    EXPECT_DOUBLE_EQ(m.stats->get("def"), 52);
    m.setStatus("pumped", {{"increment", 0.6}});
    EXPECT_DOUBLE_EQ(m.stats->get("atk"), 160);
    // The flag follows the status: 700 ms are 42 frames, and the 45 run below take it past the
    // end.
    m.setStatus("dashed", {{"duration", 700}});
    EXPECT_TRUE(m.maxEva);
    runMs(750);
    EXPECT_FALSE(m.maxEva);
    // The immunity refuses the poison but lets a hex through.
    m.setStatus("immunized");
    EXPECT_FALSE(m.status->setStatus(m, "poisoned"));
    EXPECT_TRUE(m.status->setStatus(m, "hexed"));

    Mob healer{world};
    healer.stats->gain("hp", {-500, 0});
    healer.setStatus("blessed");
    // From 500 HP, 2500 ms of blessing bring back 30, which is 3 % of the full 1000.
    runMs(2500);
    EXPECT_DOUBLE_EQ(healer.stats->getHP(), 530);
}

TEST_F(StatusTest, UnknownNamesAndOddParametersAreHandled) {
    Mob m{world};
    // The log may already hold lines from earlier, so the two unknown names are counted from here:
    // one line for the setting and one for the removal.
    size_t before = platform::log().lines().size();
    // An unknown name gives back an empty value where a known one gives a boolean, which is how a
    // caller can tell them apart.
    EXPECT_TRUE(m.setStatus("sleep").empty());
    m.removeStatus("sleep");
    EXPECT_EQ(platform::log().lines().size(), before + 2);
    EXPECT_NE(platform::log().lines().back().message.find("sleep"), std::string::npos);
    EXPECT_TRUE(m.setStatus("stunned", json::array({1, 2})).is_boolean()); // not a record: defaults
    // Real data that is not a record is passed over, and the hex falls back to the creature's own
    // name.
    EXPECT_TRUE(m.setStatus("hexed", {{"realData", "oops"}}).is_boolean());
    EXPECT_EQ(static_cast<SL::Hexed*>(m.status->item("hexed"))->getRealName(), "mob");
}

TEST_F(StatusTest, PausedStatusesStandStill) {
    Mob m{world};
    m.setStatus("poisoned");
    // 1000 of the 2500 ms are used up before the pause. The 60 seconds that follow would hold 24
    // ticks if the timer ran on, and the 1500 ms after the resume are just the rest of the first
    // one.
    runMs(1000);
    m.pause();
    runMs(60000);
    EXPECT_EQ(m.hits, 0);
    EXPECT_TRUE(m.status->is("poisoned"));
    m.resume();
    runMs(1500);
    EXPECT_EQ(m.hits, 1);
}

// Every status that runs timers or transitions of its own stands still while
// paused, goes on when resumed, and leaves nothing running once removed.
TEST_F(StatusTest, EveryTimedStatusPausesResumesAndStopsWithItsOwner) {
    struct Case {
        const char* status;
        const char* wearer;
        json params;
    };
    // The hexed row has to stay last. All rows share one world whose list of hex returns is not
    // cleared between them, and the check at the end of the loop expects none for the other names.
    const Case cases[] = {
        {"poisoned", "enemy", json::object()},    {"burned", "enemy", json::object()},
        {"blessed", "enemy", json::object()},     {"cursed", "player", json::object()},
        {"invulnerabled", "enemy", {{"duration", 20000}}}, {"concealed", "enemy", json::object()},
        {"blinded", "enemy", json::object()},     {"hexed", "enemy", {{"realData", {{"enemyName", "wolf"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        Mob m(world, c.wearer);
        m.stats->gain("hp", {-500, 0}); // room for the blessing to heal
        m.setStatus(c.status, c.params);
        ASSERT_TRUE(m.status->is(c.status));
        // Long enough for the burn's first tick at 1250 ms, so the pause meets effects already
        // under way.
        runMs(1300);
        // HP, SP, the sprite's alpha and the status itself: a timer or transition that ran on
        // would show in at least one of them for the statuses listed here.
        auto snapshot = [&] {
            return json{{"hp", m.stats->getHP()}, {"sp", m.stats->getSP()}, {"alpha", m.sprite->alpha},
                        {"on", m.status->is(c.status)}};
        };
        m.pause();
        const json before = snapshot();
        runMs(60000);
        EXPECT_EQ(snapshot(), before) << "changed while paused";
        m.resume();
        // Also outlasts the longest row, whose duration is set to 20 seconds.
        runMs(60000);
        EXPECT_FALSE(m.status->is(c.status)) << "never ended once resumed";

        // Set again and removed: nothing it started keeps running.
        m.setStatus(c.status, c.params);
        runMs(300);
        m.removeStatus(c.status);
        // Taken after the removal, because taking the status off may itself change the alpha or
        // the stats.
        const json after = snapshot();
        runMs(30000);
        EXPECT_EQ(snapshot(), after) << "something ran on after the removal";
        // The one return of the hexed row comes from its first run, which was left to expire. The
        // second was removed by name and must add none.
        EXPECT_EQ(world.managersSide.hexReturns.size(), 1u * (std::string(c.status) == "hexed"));
    }
}

// Statuses with timers running when their creature goes: nothing fires after.
TEST_F(StatusTest, NothingFiresAfterTheCreatureIsGone) {
    // The counts are compared with what ran before the creature was made, so that timers belonging
    // to others do not matter.
    const auto timersBefore = platform::timers().activeCount();
    const auto transitionsBefore = platform::transitions().activeCount();
    size_t soundsBefore = 0;
    {
        auto m = std::make_unique<Mob>(world);
        m->setStatus("burned");
        m->setStatus("poisoned");
        m->setStatus("blessed");
        m->setStatus("invulnerabled");
        m->setStatus("concealed");
        m->applyHitTint();
        ASSERT_GT(platform::timers().activeCount(), timersBefore) << "the statuses started no timer";
        m->remove();
        // Counted once the creature has been removed, so sounds made by setting the statuses are
        // not held against it. The creature itself is destroyed at the end of this block.
        soundsBefore = sounds.size();
    }
    runMs(100); // the body leaves a few frames later
    EXPECT_EQ(platform::timers().activeCount(), timersBefore) << "a status timer outlives its creature";
    runMs(40000);
    EXPECT_EQ(platform::timers().activeCount(), timersBefore);
    EXPECT_EQ(platform::transitions().activeCount(), transitionsBefore);
    EXPECT_EQ(sounds.size(), soundsBefore) << "a status played a sound for a creature that is gone";
    EXPECT_TRUE(quickMessages.empty());
}

// The frames, counted from 1, on which an aura's time moved over the next n frames.
std::vector<long> stepFrames(StatusTest& t, const SL::StatusItem& aura, long n) {
    std::vector<long> on;
    double was = aura.bonefxWrapper->animation->trackTime(1);
    for (long f = 1; f <= n; ++f) {
        t.frames(1);
        const double now = aura.bonefxWrapper->animation->trackTime(1);
        if (now != was) on.push_back(f);
        was = now;
    }
    return on;
}

TEST_F(StatusTest, SkeletalAurasStepEveryFifthFrame) {
    Mob m{world};
    stepped = {&m};
    m.setStatus("burned");
    auto* item = m.status->item("burned");
    ASSERT_TRUE(item->bonefxWrapper);
    EXPECT_EQ(item->bonefxWrapper->group()->parent(), m.animated.get());
    // Fifteen frames hold three steps at whatever frame the aura starts: for example 3, 8 and 13,
    // after which the track time would be 13 / 60, about 0.217 seconds.
    const auto on = stepFrames(*this, *item, 15);
    ASSERT_EQ(on.size(), 3u);
    EXPECT_LE(on[0], 5); // its first step comes within five frames
    EXPECT_EQ(on[1] - on[0], 5);
    EXPECT_EQ(on[2] - on[1], 5);
    // Each step catches up the time since the effect began.
    EXPECT_NEAR(item->bonefxWrapper->animation->trackTime(1), on[2] / 60.0, 1e-6);
    // A re-burn keeps the running effect.
    auto* before = item->bonefxWrapper.get();
    m.setStatus("burned");
    EXPECT_EQ(item->bonefxWrapper.get(), before);
    // Removing the status drops the wrapper at once, so the pointer read above must not be used
    // after this.
    m.removeStatus("burned");
    EXPECT_FALSE(item->bonefxWrapper);
    stepped.clear();
}

} // namespace

namespace {

// In an event scene every aura steps on each frame; elsewhere on every fifth.
// The world is asked once for all the auras of a frame: each still steps.
TEST_F(StatusTest, EveryAuraStepsOnEachFrameOfAnEventSceneAndOnEveryFifthElsewhere) {
    for (auto kind : {Script::Game::Fields::SceneKind::Battle, Script::Game::Fields::SceneKind::Event}) {
        world.kind = kind;
        Mob m{world};
        stepped = {&m};
        m.setStatus("burned");
        m.setStatus("poisoned");
        auto* burned = m.status->item("burned");
        auto* poisoned = m.status->item("poisoned");
        for (auto* a : {burned, poisoned}) ASSERT_TRUE(a->bonefxWrapper);
        // The two auras of a creature step together.
        const auto on = stepFrames(*this, *burned, 10);
        if (kind == Script::Game::Fields::SceneKind::Event) {
            EXPECT_EQ(on, (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        } else {
            // Ten frames hold exactly two steps five apart, whichever frame the first one falls
            // on.
            ASSERT_EQ(on.size(), 2u);
            EXPECT_EQ(on[1] - on[0], 5);
        }
        EXPECT_NEAR(poisoned->bonefxWrapper->animation->trackTime(1), burned->bonefxWrapper->animation->trackTime(1), 1e-9);
        EXPECT_NEAR(burned->bonefxWrapper->animation->trackTime(1), on.back() / 60.0, 1e-6);
        // The creature lives in the loop body, so its pointer is taken out before the body ends.
        stepped.clear();
    }
}

// A crowd given its statuses on one frame steps its auras over the five frames, a
// fifth of it on each, and keeps that spread through an event scene.
TEST_F(StatusTest, ACrowdBurnedOnOneFrameStepsItsAurasOverFiveFrames) {
    std::vector<std::unique_ptr<Mob>> crowd;
    for (int i = 0; i < 5; ++i) crowd.push_back(std::make_unique<Mob>(world));
    std::vector<SL::StatusItem*> auras;
    for (auto& m : crowd) {
        m->setStatus("burned");
        stepped.push_back(m.get());
        auras.push_back(m->status->item("burned"));
        ASSERT_TRUE(auras.back()->bonefxWrapper);
    }
    // Counts, for each of the next n frames, how many auras moved. The starting times are read
    // again on each call, so calls can follow one another.
    auto stepsByFrame = [&](long n) {
        std::vector<double> was;
        for (auto* a : auras) was.push_back(a->bonefxWrapper->animation->trackTime(1));
        std::vector<int> count;
        for (long f = 0; f < n; ++f) {
            frames(1);
            int stepping = 0;
            for (size_t i = 0; i < auras.size(); ++i) {
                const double now = auras[i]->bonefxWrapper->animation->trackTime(1);
                stepping += now != was[i];
                was[i] = now;
            }
            count.push_back(stepping);
        }
        return count;
    };
    // Five auras with a period of five: a one on each frame means that no two of them share a
    // frame, and ten frames cover two full rounds.
    EXPECT_EQ(stepsByFrame(10), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    const auto field = world.kind;
    // In an event scene the spread gives way and all five step on each frame. Three such frames
    // are not a whole round, so the check after them shows that the spread does not depend on
    // where the event scene stops.
    world.kind = Script::Game::Fields::SceneKind::Event;
    EXPECT_EQ(stepsByFrame(3), (std::vector<int>{5, 5, 5}));
    world.kind = field;
    EXPECT_EQ(stepsByFrame(10), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    stepped.clear();
}

// A crowd's auras leave their creatures on the frame their statuses end; what they
// hold is freed a few a frame after, and nothing of them stays once all are freed.
TEST_F(StatusTest, AnEndedAuraLeavesItsCreatureAtOnceAndIsFreedAfter) {
    using Script::Tools::BonefxWrapper;
    // The store of auras waiting to be freed is shared by all creatures, so whatever earlier tests
    // left there is freed first.
    BonefxWrapper::freeGivenBack(BonefxWrapper::givenBackCount());
    std::vector<std::unique_ptr<Mob>> crowd;
    // Weak pointers, so that the test does not itself keep the groups alive that it expects to be
    // freed.
    std::vector<std::weak_ptr<platform::DisplayObject>> auras;
    for (int i = 0; i < 3; ++i) {
        crowd.push_back(std::make_unique<Mob>(world));
        crowd.back()->setStatus("hastened", {{"duration", 500}});
        auto* item = crowd.back()->status->item("hastened");
        ASSERT_TRUE(item->bonefxWrapper);
        auras.push_back(item->bonefxWrapper->group());
        ASSERT_EQ(auras.back().lock()->parent(), crowd.back()->animated.get());
    }
    runMs(600);
    for (size_t i = 0; i < crowd.size(); ++i) {
        EXPECT_FALSE(crowd[i]->status->is("hastened"));
        EXPECT_FALSE(crowd[i]->status->item("hastened")->bonefxWrapper);
        // The group may be freed already, and then there is nothing to check. If it is not, the
        // strong pointer lasts just for this block and does not hold up the freeing below.
        if (auto g = auras[i].lock()) {
            EXPECT_EQ(g->parent(), nullptr) << "the aura is still shown on its creature";
        }
    }
    EXPECT_GE(BonefxWrapper::givenBackCount(), crowd.size());
    BonefxWrapper::freeGivenBack(BonefxWrapper::givenBackCount());
    for (auto& a : auras) EXPECT_TRUE(a.expired()) << "a freed aura's group lives on";
}

// A stats modifier that changes the hero's speed gives it back when it goes, among others
// that do not, whether the stats noted each modifier's stats or the map was written by hand;
// and its values go to a caller that asks for them (an equipment swap moves them on).
TEST_F(StatusTest, ARemovedModifierGivesBackTheSpeedItChangedAndItsValuesWhenAsked) {
    using Script::Game::Creatures::Component::StatId;
    using Script::Game::Creatures::Component::StatsModifier;
    // With move set, the modifier multiplies the movement stat; without it, it adds to the attack
    // speed. With byHand, one more modifier is written into the map directly.
    struct Case {
        const char* name;
        bool move, byHand;
    };
    for (const Case& c : {Case{"move speed", true, false}, Case{"attack speed", false, false},
                          Case{"move speed, beside a modifier written by hand", true, true}}) {
        SCOPED_TRACE(c.name);
        // The modifiers are kept in the holder's stats while the speed they change is the hero's,
        // so a change seen on the hero must have come through the pointer passed along.
        Mob hero(world, "player"), holder(world);
        auto& s = *holder.stats;
        auto speeds = [&] {
            return std::pair{hero.stats->otherNumber("speedModifier", 1), hero.stats->otherNumber("attackSpeed", 0)};
        };
        const auto before = speeds();
        StatsModifier other, fast;
        other.add[StatId::Atk] = 5;
        (c.move ? fast.mul[StatId::Mov] : fast.add[StatId::Spd]) = c.move ? 0.25 : 3;
        fast.add[StatId::Eva] = 2;
        // The boots go in between two modifiers that leave the speed alone, both in the order
        // added and by name, so removing them has to find the right one among neighbours.
        s.addModifier("a-burned", other, &hero);
        s.addModifier("m-boots", fast, &hero);
        s.addModifier("z-poisoned", other, &hero);
        // Goes past addModifier, so the stats had no chance to note which stats this entry
        // touches. Removing the boots must still work beside it.
        if (c.byHand) s.modifiers["q-by-hand"].add[StatId::Def] = 1;
        // Makes sure that the boots did change a speed; otherwise the check after the removal
        // would pass for nothing.
        ASSERT_NE(speeds(), before);
        StatsModifier removed;
        ASSERT_TRUE(s.removeModifier("m-boots", &hero, &removed));
        EXPECT_EQ(speeds(), before);
        // The masks tell which stats a modifier holds, so equal masks mean that none was lost or
        // added on the way out.
        EXPECT_EQ(removed.add.mask(), fast.add.mask());
        EXPECT_EQ(removed.mul.mask(), fast.mul.mask());
        EXPECT_EQ(removed.add.get(StatId::Eva), 2);
        EXPECT_EQ(c.move ? removed.mul.get(StatId::Mov) : removed.add.get(StatId::Spd), c.move ? 0.25 : 3);
        // A second removal finds nothing, says so, and must not give the speed back twice.
        EXPECT_FALSE(s.removeModifier("m-boots", &hero, &removed));
        EXPECT_EQ(speeds(), before);
    }
}

TEST_F(StatusTest, AHexThatRunsOutBringsTheRealEnemyBack) {
    auto& managers = world.managersSide;
    Mob toad{world};
    // Leaves 750 of 1000 HP, which the returning enemy is expected to carry over as a fraction of
    // 0.75.
    toad.stats->gain("hp", {-250, 0});
    toad.setStatus("hexed", {{"duration", 1000}, {"realData", {{"enemyName", "scorpion"}, {"enemyLv", 7}}}});
    EXPECT_EQ(static_cast<SL::Hexed*>(toad.status->item("hexed"))->getRealName(), "scorpion");
    // 61 frames, about 1017 ms: past the hex's end at 1000 but short of the return 50 ms later.
    // The 4 frames run below reach about 1083 ms.
    runMs(1020);
    ASSERT_EQ(managers.toadsRemoved.size(), 1u);
    EXPECT_EQ(managers.toadsRemoved[0], &toad);
    EXPECT_TRUE(managers.hexReturns.empty()); // 50 ms later
    runMs(60);
    ASSERT_EQ(managers.hexReturns.size(), 1u);
    EXPECT_EQ(managers.hexReturns[0].realData["enemyName"], "scorpion");
    EXPECT_DOUBLE_EQ(managers.hexReturns[0].hpFraction, 0.75);

    // Removing the hex by name forgets the real enemy.
    Mob other{world};
    other.setStatus("hexed", {{"realData", {{"enemyName", "wolf"}}}});
    other.removeStatus("hexed");
    // Four times the 50 ms delay, so a return that was still pending would have come by now.
    runMs(200);
    EXPECT_EQ(managers.hexReturns.size(), 1u);
}

TEST_F(StatusTest, LoadingRebuildsTheEquipmentStatuses) {
    // The item brings a modifier of its own, so loading has to set the equipment status and also
    // register this resistance.
    world.items["dedwen"] = {{"statusModifier", {{"statusName", "burned"}, {"data", {{"resistPercentage", 0.2}}}}}};
    Mob player(world, "player");
    player.setStatus("poisoned");
    player.status->addModifier("old", {{"statusName", "cursed"}, {"data", {{"resistPercentage", 1}}}});
    // Loading clears first and then equips: the poison and the old resistance go, and what is worn
    // afterwards comes from the record alone. The modifier's key is made of the slot and the item,
    // amulet-dedwen.
    player.status->load(player, {{"equipments", {{"amulet", {{"name", "dedwen"}}}}}});
    EXPECT_FALSE(player.status->is("poisoned"));
    EXPECT_TRUE(player.status->getModifiers("cursed").empty());
    EXPECT_TRUE(player.status->is("dedwen-ed"));
    EXPECT_EQ(player.status->getModifiers("burned").count("amulet-dedwen"), 1u);
}

// The group questions (cantBeAttacked, isParalyzed, ...) read flags the items
// keep as they go on and off. Over random settings, removals, expiries, cures,
// resets and hits they answer what a walk of the group's statuses answers.
TEST_F(StatusTest, TheGroupQuestionsAnswerAsAWalkOfTheirStatusesOverRandomSteps) {
    Mob m{world};
    stepped = {&m};
    const std::vector<std::string> worn = {"concealed", "dashed", "invulnerabled", "freezed", "stunned",
                                           "constricted", "snaked", "ring-of-the-undead-ed", "burned", "poisoned"};
    using Question = bool (Status::*)() const;
    // Pairs each group's name in the table with the method that answers for it, so one loop can
    // put both to the same test.
    const std::vector<std::pair<const char*, Question>> questions = {
        {"CANT_BE_ATTACKED", &Status::cantBeAttacked}, {"PARALYZED", &Status::isParalyzed},
        {"IMMOBILIZED", &Status::isImmobilized},       {"SILENCED", &Status::isSilenced},
        {"CANT_RESTORE_HP", &Status::cantRestoreHP},   {"CANT_RESTORE_SP", &Status::cantRestoreSP}};
    // A generator of its own with a fixed seed, apart from the game's random source. The standard
    // fixes what mt19937 gives, and the plain remainder in pick keeps the steps the same with any
    // library, so the step number in a failure can be found again.
    std::mt19937 draw(11);
    auto pick = [&](size_t n) { return static_cast<size_t>(draw() % n); };
    int answeredYes = 0;
    for (int step = 0; step < 600; ++step) {
        const std::string& name = worn[pick(worn.size())];
        switch (pick(8)) {
        case 0:
        // Two of the eight cases set a status, for 100 to 2000 ms, so that statuses overlap and
        // some expire during the runs of up to 799 ms below.
        case 1: m.setStatus(name, {{"duration", 100 + 100 * static_cast<double>(pick(20))}}); break;
        case 2: m.removeStatus(name); break;
        case 3: runMs(static_cast<double>(pick(800))); break;
        case 4: m.status->defendEvent(nullptr, &m, 1, false, false); break; // a hit cures some
        case 5: m.status->skillEvent(&m); break;
        case 6: m.status->healOnEnteringPortal(); break;
        default: m.status->reset(pick(2) == 0); break;
        }
        for (auto& [group, question] : questions) {
            bool walk = false;
            // The slow answer: the group is on if any of its statuses is worn. Checking after each
            // step catches a flag left behind by whichever way a status ended.
            for (auto& n : Status::group(group)) walk = walk || m.status->is(n);
            ASSERT_EQ((*m.status.*question)(), walk) << group << " after step " << step << " (" << name << ")";
            answeredYes += walk;
        }
    }
    // Guards against passing for nothing: if no group was ever on, both answers would agree on
    // false all 3600 times.
    EXPECT_GT(answeredYes, 100); // the steps did put the groups on
}

} // namespace
