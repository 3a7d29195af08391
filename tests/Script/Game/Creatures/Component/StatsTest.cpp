/*
 * Checks the arithmetic of creature stats from module to combat. A module's JSON is parsed and
 * read in by a reset, which scales what the module gives by level and derives the rest; named
 * modifiers are then laid over the result each time a stat is read. Evasion, damage and critical
 * hits draw from the shared random source, so those tests script the draws to reach exact limits.
 * The last tests hold stat names and ids together and show what happens to a name that is no stat.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Component/Stats.h"

using namespace Script::Game::Creatures::Component;
using nlohmann::json;

namespace {
// Builds the stats the way most tests here need them: parsed and already reset, since a Stats
// object has read nothing from its module until then.
Stats statsOf(const json& module, std::optional<int> level = std::nullopt) {
    Stats s(StatsModule::fromJson("test", module));
    s.reset(level);
    return s;
}

struct StatsTest : ::testing::Test {
    // Scripted draws sit in the shared random source, so leftovers would decide the draws of the
    // next test.
    void TearDown() override { platform::rng().clearSequence(); }
    // The draw r of random(1, n) comes from (r - 0.5) / n.
    static double draw(long r, long n) { return (static_cast<double>(r) - 0.5) / static_cast<double>(n); }
};
} // namespace

TEST_F(StatsTest, DerivedStatsOfALevelOneCreature) {
    Stats s = statsOf({{"baseStats", {{"level", 1}, {"str", 1}, {"dex", 1}, {"int", 1}, {"vit", 1}}}});
    EXPECT_EQ(s.get("fullhp"), 253);
    EXPECT_EQ(s.get("fullsp"), 60);
    EXPECT_EQ(s.get("regensp"), 1);
    EXPECT_EQ(s.get("regenhp"), 0);
    EXPECT_EQ(s.get("atk"), 6);
    EXPECT_EQ(s.get("def"), 5);
    EXPECT_EQ(s.get("sty"), 8);
    EXPECT_DOUBLE_EQ(s.get("acc"), 90.7);
    EXPECT_DOUBLE_EQ(s.get("eva"), 3.315);
    EXPECT_DOUBLE_EQ(s.get("cri"), 3.554);
    EXPECT_DOUBLE_EQ(s.get("criDmg"), 0.396);
    // With no variableStats in the module, HP and SP start at their full values.
    EXPECT_EQ(s.getHP(), 253);
    EXPECT_EQ(s.getSP(), 60);
}

TEST_F(StatsTest, ModuleStatsGrowWithTheLevel) {
    // Level 3 takes the third entry, 12. It multiplies fullhp, 40 x 12 = 480, while acc only gains
    // 1.2 and criDmg stays as given.
    platform::data().put("Text.GrowthRate", nlohmann::ordered_json::array({1, 2, 12}));
    Stats s = statsOf({{"extendedStats", {{"acc", 110}, {"fullhp", 40}, {"criDmg", 0.5}}}}, 3);
    EXPECT_DOUBLE_EQ(s.get("acc"), 111.2);
    EXPECT_EQ(s.get("fullhp"), 480);
    EXPECT_EQ(s.get("criDmg"), 0.5);
    EXPECT_EQ(s.get("level"), 3);
    // Not given by the module: derived from the level.
    EXPECT_EQ(s.get("atk"), std::floor(0.5 * 3 + 0.5) + 5);

    // A Breakable keeps the fullhp its module gives, 1 instead of 12, but its eva still gains the
    // 1.2.
    Stats b = statsOf({{"type", "Breakable"}, {"extendedStats", {{"fullhp", 1}, {"eva", -10}}}}, 3);
    EXPECT_EQ(b.get("fullhp"), 1);
    EXPECT_DOUBLE_EQ(b.get("eva"), -8.8);
    // The short table was put into data shared by all tests, and the next one expects at least 99
    // entries under the same name.
    platform::data().clearCache();
}

TEST_F(StatsTest, TheShippedGrowthTableCoversEveryLevelWithPositiveNumbers) {
    auto g = platform::data().get("Text.GrowthRate");
    ASSERT_TRUE(g && g->is_array());
    ASSERT_GE(g->size(), 99u);
    // Starting from 0 makes the one comparison cover both rules: every number is positive and
    // larger than the one before it.
    double previous = 0;
    for (auto& v : *g) {
        ASSERT_TRUE(v.is_number());
        EXPECT_GT(v.get<double>(), previous); // growth never falls back
        previous = v.get<double>();
    }
    // A factor of 1 leaves the module's numbers unscaled at level 1, which many tests here rely on
    // when they reset to that level.
    EXPECT_EQ(Stats::growthRate(1), 1);
}

TEST_F(StatsTest, ModifiersAddBeforeOneCombinedFactor) {
    Stats s = statsOf({{"extendedStats", {{"atk", 100}, {"fullhp", 99}}}}, 1);
    StatsModifier a, b;
    a.add["atk"] = 10;
    a.mul["atk"] = 0.5;
    b.mul["atk"] = 0.2;
    s.addModifier("a", a);
    s.addModifier("b", b);
    // The factors are summed before they are applied: (100 + 10) x (1 + 0.5 + 0.2) = 187.
    // Multiplied one after the other they would give 198.
    EXPECT_DOUBLE_EQ(s.get("atk"), 187);
    StatsModifier frac;
    frac.add["fullhp"] = 0.2;
    frac.add["atk"] = -87.8;
    s.addModifier("b", frac); // same id replaces
    EXPECT_EQ(s.get("fullhp"), 100);            // 99.2 raised
    EXPECT_NEAR(s.get("atk"), (100 + 10 - 87.8) * 1.5, 1e-9);
    // The result tells whether the id was there, so removing it a second time gives false.
    ASSERT_TRUE(s.removeModifier("a"));
    EXPECT_FALSE(s.removeModifier("a"));
    // What is left counts, and only it: the replaced factor and the removed one are gone.
    EXPECT_NEAR(s.get("atk"), 100 - 87.8, 1e-9);
    EXPECT_EQ(s.get("fullhp"), 100);
    // A modifier written into the map by hand counts too.
    s.modifiers["c"].add["atk"] = 7.8;
    EXPECT_NEAR(s.get("atk"), 20, 1e-9);
    // A reset also drops every modifier, so effects that should last have to be added again after
    // it.
    s.reset(1);
    EXPECT_TRUE(s.modifiers.empty());
}

TEST_F(StatsTest, RemovingAnyModifierKeepsTheOthersCountingAndOnlyThem) {
    // Each modifier raises its own stat by 5. Taking out the first, a middle or the last
    // of the map, then the first of the rest, leaves exactly the kept ones counting.
    const std::map<std::string, std::string> statOf = {{"a-burned", "atk"}, {"b-hastened", "eva"}, {"c-poisoned", "def"}};
    const std::map<std::string, double> stored = {{"atk", 100}, {"def", 40}, {"eva", 20}};
    for (const auto& [gone, unused] : statOf) {
        SCOPED_TRACE(gone);
        Stats s = statsOf({{"extendedStats", stored}}, 1);
        // Read before any modifier is added, so the checks compare against what get really returns
        // and not against the stored numbers.
        std::map<std::string, double> base; // as read with no modifier (derived stats add a little)
        for (const auto& [id, stat] : statOf) base[stat] = s.get(stat);
        for (const auto& [id, stat] : statOf) {
            StatsModifier m;
            m.add[stat] = 5;
            s.addModifier(id, m);
        }
        // Looks at the modifiers present when it is called, so the same check serves after each
        // removal.
        auto expectKept = [&] {
            for (const auto& [id, stat] : statOf)
                EXPECT_DOUBLE_EQ(s.get(stat), base[stat] + (s.modifiers.count(id) ? 5 : 0)) << stat;
        };
        ASSERT_TRUE(s.removeModifier(gone));
        expectKept();
        // The key is copied first: erasing the entry destroys the map's own string, which must not
        // be the one passed in as the argument.
        ASSERT_TRUE(s.removeModifier(std::string(s.modifiers.begin()->first)));
        ASSERT_EQ(s.modifiers.size(), 1u);
        expectKept();
    }
}

TEST_F(StatsTest, EquipmentPreviewOrder) {
    Stats s = statsOf({{"extendedStats", {{"def", 10}}}}, 1);
    StatsModifier sword, shield;
    sword.add["def"] = 5;
    shield.add["def"] = 8;
    s.addModifier("hand-sword", sword);
    // First the stat as it is, 10 + 5, then with the shield in the sword's place, 10 + 8.
    auto swap = s.getExtendedTemp("hand-sword", &shield, "def");
    EXPECT_EQ(swap.first, 15);
    EXPECT_EQ(swap.second, 18);
    // With no replacement the order turns round: the value without the item comes first. The 15
    // also shows that the preview before it changed nothing.
    auto takeOff = s.getExtendedTemp("hand-sword", nullptr, "def");
    EXPECT_EQ(takeOff.first, 10); // without the item first
    EXPECT_EQ(takeOff.second, 15);
    EXPECT_EQ(s.getExtendedTemp("hand-sword", nullptr).size(), 11u);
}

TEST_F(StatsTest, GainStaysWithinZeroAndFull) {
    Stats s = statsOf({{"extendedStats", {{"fullhp", 100}}}, {"variableStats", {{"hp", 10}}}}, 1);
    // A flat part plus a share of the full value: 10 + 5 + 0.5 x 100 = 65.
    s.gain("hp", {5, 0.5});
    EXPECT_EQ(s.getHP(), 65);
    s.gain("hp", {1000, 0});
    EXPECT_EQ(s.getHP(), 100);
    s.gain("hp", {0, -1});
    EXPECT_EQ(s.getHP(), 0);
}

TEST_F(StatsTest, EvasionRules) {
    Stats s = statsOf(json::object(), 1);
    // Written straight into the stored stats after the reset, so the level adds nothing and the
    // limits below are hit exactly.
    s.extendedStats["eva"] = 800;
    platform::rng().setSequence({draw(99, 99)});
    // Even the highest draw fails to evade here, as 2000 - 800 is far above 99. Only an eva
    // strictly greater than 800 evades whatever the accuracy.
    EXPECT_FALSE(s.isEvade(2000)); // 800 does not guarantee evasion
    s.extendedStats["eva"] = 800.5;
    EXPECT_TRUE(s.isEvade(2000, "x-slash"));
    s.extendedStats["eva"] = 5;
    // An accuracy of 0 against an eva of 5 would be evaded on any draw, yet open-wound still hits.
    EXPECT_FALSE(s.isEvade(0, "open-wound"));
    // acc - eva = 85.7: evaded on draws 86 to 99.
    s.extendedStats["eva"] = 4.3;
    platform::rng().setSequence({draw(85, 99), draw(86, 99)});
    EXPECT_FALSE(s.isEvade(90));
    EXPECT_TRUE(s.isEvade(90));
}

TEST_F(StatsTest, DamageOfANormalAndACriticalHit) {
    Stats victim = statsOf({{"extendedStats", {{"def", 15}}}}, 1);
    for (long r = 1; r <= 5; ++r) {
        platform::rng().setSequence({draw(r, 5)});
        // Each of the five draws gives its own damage, from 26 to 30.
        EXPECT_EQ(victim.damageBy(30, false, 0), 25 + r);
    }
    EXPECT_EQ(victim.damageBy(30, true, 0.4), 39);
    // A plain hit too weak for the defence does 0, never a negative amount, while a critical one
    // still does 1.
    EXPECT_EQ(victim.damageBy(0.5, false, 0.4), 0);
    EXPECT_EQ(victim.damageBy(0.5, true, 0.4), 1);
}

TEST_F(StatsTest, SpecialAttackAndCriticalDraw) {
    Stats s = statsOf({{"extendedStats", {{"atk", 10}, {"cri", 50}}},
                       {"otherStats", {{"specialAttack", {{"ulti", {{"mul", 3}}}}}}}},
                      1);
    // One draw for each damageTo call, in this order. With a cri of 50, a draw of 51 is a normal
    // hit and 50 is already critical.
    platform::rng().setSequence({draw(51, 100), draw(50, 100)});
    auto plain = s.damageTo({"attack", nullptr, nullptr});
    EXPECT_EQ(plain.atk, 10);
    EXPECT_FALSE(plain.isCritical);
    auto ulti = s.damageTo({"ulti", nullptr, nullptr});
    // The special attack's mul is added to 1 before it multiplies: 10 x (1 + 3) = 40.
    EXPECT_EQ(ulti.atk, 40);
    EXPECT_TRUE(ulti.isCritical);
}

// Creatures of one kind share the module's otherStats; what one of them sets is its own.
TEST_F(StatsTest, OtherStatsSetOnOneCreatureStayItsOwnUntilAResetBringsBackTheModules) {
    auto module = StatsModule::fromJson("test", {{"otherStats", {{"attackSpeed", 2}, {"walkSpeed", 100}}}});
    // Both objects hold the same module, so a write that reached it would show up in the other
    // creature.
    Stats a(module), b(module);
    EXPECT_TRUE(a.other("attackSpeed").is_null()) << "nothing is read from the module before the first reset";
    a.reset(1);
    b.reset(1);
    a.setOther("attackSpeed", 5);
    // The module has no such field, which is why the second reset below leaves it alone.
    a.setOther("possBuffs", {{"burned", 60}});
    EXPECT_EQ(a.otherNumber("attackSpeed", 0), 5);
    EXPECT_EQ(b.otherNumber("attackSpeed", 0), 2);
    EXPECT_EQ(a.otherNumber("walkSpeed", 0), 100);
    EXPECT_EQ(module->otherStats["attackSpeed"], 2) << "the shared table is never written";
    a.reset(1);
    EXPECT_EQ(a.otherNumber("attackSpeed", 0), 2) << "a reset reads the module's field again";
    EXPECT_EQ(a.other("possBuffs")["burned"], 60) << "a field the module lacks stays";
}

TEST_F(StatsTest, BadModulesFallBackToDerivedStats) {
    // Missing module, and one whose fields have the wrong shapes.
    Stats missing("Image.Enemy.no-such-kind.stats");
    missing.reset(1);
    EXPECT_EQ(missing.get("fullhp"), 240);
    // Wrong shapes are skipped field by field: the text for fullhp and the number for baseStats
    // are passed over, while the valid atk beside them is kept.
    Stats bad = statsOf({{"extendedStats", {{"fullhp", "lots"}, {"atk", 2}}}, {"baseStats", 7}}, 1);
    EXPECT_EQ(bad.get("atk"), 2);
    EXPECT_EQ(bad.get("fullhp"), 215); // derived (no baseStats read: level 0)
    // An unknown name reads as 0 instead of failing.
    EXPECT_EQ(bad.get("unknown"), 0);
}

TEST_F(StatsTest, ShippedModulesReset) {
    for (const char* path : {"Image.Enemy.scorpion.stats", "Image.Enemy.archer.stats"}) {
        // Checked first because a missing module falls back to derived stats, whose full HP is
        // above 0 too, and would pass the HP checks below.
        ASSERT_TRUE(platform::data().get(path)) << path;
        Stats s(path);
        s.reset(10);
        EXPECT_GT(s.getFullHP(), 0) << path;
        EXPECT_EQ(s.getHP(), s.getFullHP());
        EXPECT_TRUE(s.movementSpeed.has_value());
    }
}

TEST_F(StatsTest, EveryStatNameMapsToItsIdAndBack) {
    for (size_t i = 0; i < kStatCount; ++i) {
        const auto id = static_cast<StatId>(i);
        ASSERT_TRUE(statIdOf(statName(id))) << statName(id);
        EXPECT_EQ(*statIdOf(statName(id)), id) << statName(id);
    }
    // Names have to match exactly: letter case, a trailing space and the empty name all count as
    // no stat.
    for (const char* notAStat : {"", "HP", "fullHp", "exp", "hp "}) EXPECT_FALSE(statIdOf(notAStat)) << notAStat;
    EXPECT_EQ(BASE_STATS.size(), BASE_STAT_IDS.size());
    // The name and id lists run in parallel, so a stat added to one has to go into the other at
    // the same position.
    for (size_t i = 0; i < BASE_STATS.size(); ++i) EXPECT_STREQ(statName(BASE_STAT_IDS[i]), BASE_STATS[i]);
    for (size_t i = 0; i < EXTENDED_STATS.size(); ++i) EXPECT_STREQ(statName(EXTENDED_STAT_IDS[i]), EXTENDED_STATS[i]);
}

TEST_F(StatsTest, ByNameAndByIdReadTheSameValues) {
    Stats s = statsOf({{"baseStats", {{"level", 4}, {"str", 3}, {"dex", 2}, {"int", 5}, {"vit", 6}}}});
    StatsModifier m;
    m.add["atk"] = 7;
    m.mul["def"] = 0.5;
    s.addModifier("ring", m);
    for (size_t i = 0; i < kStatCount; ++i) {
        const auto id = static_cast<StatId>(i);
        EXPECT_EQ(s.get(id), s.get(std::string(statName(id)))) << statName(id);
    }
    // Here count gives the value before modifiers and get the value after them: 7 more for atk,
    // half as much again for def.
    EXPECT_EQ(s.get(StatId::Atk), s.count(StatId::Atk) + 7);
    EXPECT_EQ(s.get(StatId::Def), s.count(StatId::Def) * 1.5);
    s.gain(StatId::HP, {-10, 0});
    EXPECT_EQ(s.getHP(), s.getFullHP() - 10);
}

TEST_F(StatsTest, ANameThatIsNoStatIsLoggedOnceAndStoredNowhere) {
    // The log is shared and may already hold lines from other tests, so only those from here on
    // are counted.
    const size_t mark = platform::log().lines().size();
    StatsModifier m = StatsModifier::fromJson({{"add", {{"atk", 2}, {"atkk", 5}}}, {"mul", {{"atkk", 1}}}});
    EXPECT_EQ(m.add.size(), 1u);
    EXPECT_TRUE(m.mul.empty());
    StatBlock b;
    // Writing to an unknown name is allowed but keeps nothing, so the block's size counts only
    // level.
    b["atkk"] = 9;
    b["level"] = 3;
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(b.get(StatId::Level), 3);
    EXPECT_EQ(b.count("atkk"), 0u);
    size_t lines = 0;
    for (size_t i = mark; i < platform::log().lines().size(); ++i)
        lines += platform::log().lines()[i].message.find("\"atkk\" is no stat") != std::string::npos;
    // The name came up three times, in add, in mul and in the block, but is reported just once.
    EXPECT_EQ(lines, 1u);
}
