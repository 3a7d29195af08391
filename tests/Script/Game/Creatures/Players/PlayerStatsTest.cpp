// The hero's levels, points, soul and regeneration.
#include "Script/Game/Creatures/Players/PlayerFixture.h"

using namespace playertest;

namespace {

class PlayerStatsTest : public PlayerFixture {
protected:
    Script::Game::Creatures::Players::Stats& s() { return *player->playerStats; }
};

TEST_F(PlayerStatsTest, OneGainCanRaiseSeveralLevelsEachPaidInFull) {
    player->newGame();
    ASSERT_EQ(s().level(), 1);
    sent.clear();
    // Lands one point past the bound of level 3, crossing those of levels 2 and 3 in a single
    // call.
    s().gainEXP({s().expAt(3) - s().exp + 1, 0}); // past two thresholds
    EXPECT_EQ(s().level(), 3);
    // Three points for each level gained, so 2 x 3 = 6. The HUD is notified per level, while the
    // alert, the quest event and the sound come once for the whole gain.
    EXPECT_EQ(s().statPoint, 6);
    EXPECT_EQ(s().abilityPoint, 6);
    int levelNotes = 0;
    for (auto& e : sent["updatePlayerHUD"])
        if (e.contains("notifications") && e["notifications"].value("stat-point", false)) ++levelNotes;
    EXPECT_EQ(levelNotes, 2);
    ASSERT_EQ(sent["displayAlertMessage"].size(), 1u);
    EXPECT_EQ(sent["displayAlertMessage"][0]["text"], Text::D().longOf("Stats1", 3));
    ASSERT_EQ(sent["taskQuestTrigger"].size(), 1u);
    EXPECT_EQ(sent["taskQuestTrigger"][0]["currentLevel"], 3);
    EXPECT_EQ(std::count(world.sounds.begin(), world.sounds.end(), "lvl-up"), 1);
    double before = s().exp;
    // The second number is a bonus share: 100 + 100 x 0.5 = 150.
    s().gainEXP({100, 0.5});
    EXPECT_EQ(s().exp, before + 150);
}

TEST_F(PlayerStatsTest, TheTopLevelEndsTheClimbAndKeepsTheExperience) {
    player->newGame();
    const int top = s().topLevel();
    ASSERT_GT(top, 1);
    const double huge = s().expAt(top + 1) * 10;
    s().gainEXP({huge, 0});
    EXPECT_EQ(s().level(), top);
    // The experience is not cut at the top level: what a new game starts with, expAt(1), plus the
    // whole gain.
    EXPECT_EQ(s().exp, huge + s().expAt(1));
    EXPECT_EQ(s().statPoint, 3 * (top - 1));
    s().gainEXP({1000, 0}); // no loop, no level past the table
    EXPECT_EQ(s().level(), top);
    EXPECT_EQ(s().exp, huge + s().expAt(1) + 1000);
    EXPECT_EQ(s().get("fullexp", 5), s().get("prevexp", 5));
}

// The experience table is kept with the module it was found in: a module put in its
// place is read at once, each time the module changes.
TEST_F(PlayerStatsTest, TheExperienceBoundsFollowTheStatsModuleInPlace) {
    using Script::Game::Creatures::Component::StatsModule;
    // Holds on to the hero's module, so the last case puts back the very object the first bounds
    // were read from.
    const auto own = s().stats;
    const double ownSecond = s().expAt(2);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        // Level n reads entry n - 1: with {0, 7, 19}, level 2 needs 7 and level 3 needs 19.
        // Without a table the bound is infinite, so no experience reaches it.
        std::shared_ptr<const StatsModule> module;
        double second, third;
    } cases[] = {
        {"a table of its own", StatsModule::fromJson("test-a", {{"expTable", {0, 7, 19}}}), 7, 19},
        {"another table", StatsModule::fromJson("test-b", {{"expTable", {0, 11, 40, 90}}}), 11, 40},
        {"no table", StatsModule::fromJson("test-c", nlohmann::json::object()), inf, inf},
        {"the hero's own again", own, ownSecond, own->raw["expTable"][2].get<double>()},
    };
    for (const auto& c : cases) {
        // Only the pointer changes and nothing announces it, so expAt() has to notice the new
        // module itself.
        s().stats = c.module;
        EXPECT_EQ(s().expAt(2), c.second) << c.name;
        EXPECT_EQ(s().expAt(3), c.third) << c.name;
    }
}

TEST_F(PlayerStatsTest, SoulIsCappedByZivsSkillOrSixty) {
    s().soul = 59;
    // 59 + 5 would be 64 and is cut to 60. With the skill at 80 the same gain fits and gives 65.
    s().gainSoul(5);
    EXPECT_EQ(s().soul, 60);
    world.djinnSide.skills[{"ziv", 3}] = 80;
    s().gainSoul(5);
    EXPECT_EQ(s().soul, 65);
    s().soul = 3;
    // Spending is all or nothing: 5 out of 3 is refused and takes nothing, while exactly 3 empties
    // it.
    EXPECT_FALSE(s().spendSoul(5));
    EXPECT_EQ(s().soul, 3);
    EXPECT_TRUE(s().spendSoul(3));
    EXPECT_EQ(s().soul, 0);
    s().wantedPoint = 4;
    s().gainWanted(-10);
    EXPECT_EQ(s().wantedPoint, 0);
}

TEST_F(PlayerStatsTest, BaseStatsArePaidWithPointsAndNeverDropBelowOne) {
    player->newGame();
    s().statPoint = 1;
    const double str = s().getBase("str");
    // Two steps cannot be paid with one point, so neither the stat nor the points change, not even
    // by one.
    s().gainBase("str", 2);
    EXPECT_EQ(s().getBase("str"), str);
    EXPECT_EQ(s().statPoint, 1);
    // The reset gives back what lies above 1 in each stat: 9 + 4 + 0 + 2 = 15. The level is not
    // among them.
    s().baseStats = {{"level", 1}, {"str", 10}, {"dex", 5}, {"int", 1}, {"vit", 3}};
    s().statPoint = 0;
    // The base stats were written directly, so the derived ones are recounted before the full HP
    // is read.
    s().countExtendedStats();
    s().variableStats["hp"] = std::floor(s().getFullHP() * 0.75);
    s().resetAllStat();
    EXPECT_EQ(s().statPoint, 15);
    for (const char* b : {"str", "dex", "int", "vit"}) EXPECT_EQ(s().getBase(b), 1) << b;
    EXPECT_NEAR(s().getHP() / s().getFullHP(), 0.75, 0.02) << "the bar keeps its missing share";
}

TEST_F(PlayerStatsTest, SpRegeneratesOnBattleMapsOnly) {
    s().extendedStats["sty"] = 7;
    s().extendedStats["regensp"] = 1;
    s().variableStats["sp"] = 10;
    // Starts the regeneration with the numbers just set. 7 x 0.2 = 1.4 is rounded up to 2, which
    // takes SP from 10 to 12.
    s().resetSpRegen();
    runMs(Script::Game::Creatures::Players::Stats::REGEN_PERIOD + 20);
    EXPECT_EQ(s().getSP(), 12) << "ceil(7 x 0.2)";
    EXPECT_FALSE(s().hpRegenTimer) << "no HP regeneration with regenhp 0";
    world.kind = SceneKind::City;
    // Two more periods in a town must add nothing and leave no timer behind.
    runMs(Script::Game::Creatures::Players::Stats::REGEN_PERIOD * 2);
    EXPECT_EQ(s().getSP(), 12);
    EXPECT_FALSE(s().spRegenTimer);
}

TEST_F(PlayerStatsTest, HitsInOneFrameShareOneCriticalRoll) {
    s().extendedStats["cri"] = 50;
    // Against a chance of 50, 21 is critical and 91 is not. If the second question in the same
    // frame rolled again it would get 91 and differ from the first; only a new frame may use that
    // roll.
    platform::rng().setSequence({0.2, 0.9}); // a roll of 21, then 91
    bool first = s().isCurrentAttackCritical();
    EXPECT_EQ(s().isCurrentAttackCritical(), first);
    frame();
    EXPECT_NE(s().isCurrentAttackCritical(), first);
}

} // namespace
