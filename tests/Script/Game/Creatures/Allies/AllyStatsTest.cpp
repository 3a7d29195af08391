// An ally's figures: the animated HP and SP gains, regeneration on battle
// maps and the rescaling to the hero's level.
#include "AllyFixture.h"

namespace combattest {
namespace {

class AllyFigures : public AllyFight {
protected:
    // Full HP set by hand so the figures of a test stand on their own.
    Ally* withHP(double full, double hp) {
        // The figures are written straight into the stats after showing, so no gain is pending
        // when a test starts. Tests that call this in a loop clear the allies between rounds.
        Ally* a = show("jameel");
        a->stats->extendedStats[StatId::FullHP] = full;
        a->stats->variableStats[StatId::HP] = hp;
        return a;
    }
    // Goes through updateStats, so the amount is capped and applied over time by the timers
    // instead of landing in the stored figure directly.
    void gainHP(Ally& a, double add) { a.updateStats({{"category", "var"}, {"value", {{"hp", {{"add", add}}}}}}); }
};

TEST_F(AllyFigures, AGainOfAHundredOnFourHundredFiftyLandsAsTwentyTwoStepsOfFourThenTwelveAt220Ms) {
    Ally* a = withHP(450, 350);
    gainHP(*a, 100);
    const double t0 = now();
    std::vector<std::pair<int, double>> changes; // ms since the gain, HP after
    double last = a->stats->getHP();
    // One millisecond per turn lets each change be stamped with its own time. The window runs 80
    // ms past the expected end, so a late extra change would show in the count.
    while (now() < t0 + 300) {
        tickMs(1);
        if (a->stats->getHP() != last) {
            last = a->stats->getHP();
            changes.emplace_back(static_cast<int>(std::lround(now() - t0)), last);
        }
    }
    ASSERT_EQ(changes.size(), 22u) << "21 steps alone, then step 22 and the remainder in the same millisecond";
    for (int k = 1; k <= 21; ++k) EXPECT_EQ(changes[k - 1], std::make_pair(10 * k, 350.0 + 4 * k)) << "step " << k;
    // Step 21 leaves 434 at 210 ms. The last change adds 4 and 12 together, which gives 450 at 220
    // ms.
    EXPECT_EQ(changes.back(), std::make_pair(220, 450.0)) << "22 x 4 = 88, then the remaining 12";
    EXPECT_EQ(a->remainingHp, 0);
}

TEST_F(AllyFigures, GainsAreCappedAndASecondGainTakesOverWhatTheFirstLeft) {
    struct Case {
        const char* what;
        double full, hp, first, second, after;
    } cases[] = {
        {"995 of 1000 gains 10: capped to 5, all in one step at once", 1000, 995, 10, 0, 1000},
        {"a second gain adds what the first had not applied, never past full", 450, 300, 100, 100, 450},
        {"a negative amount shortens a pending fill", 450, 300, 100, -40, 360},
    };
    for (const auto& c : cases) {
        Ally* a = withHP(c.full, c.hp);
        gainHP(*a, c.first);
        if (c.second != 0) {
            // The second gain arrives in mid-fill. In the middle case five steps have brought 300
            // to 320 with 80 pending; another 100 would make 180, but only 130 fits below 450. In
            // the last case 80 - 40 leaves 40, ending at 360.
            tickMs(50);
            gainHP(*a, c.second);
        }
        tickMs(600);
        EXPECT_DOUBLE_EQ(a->stats->getHP(), c.after) << c.what;
        EXPECT_LE(a->stats->getHP(), c.full) << c.what;
        allies->removeAll();
    }
}

TEST_F(AllyFigures, AGainOnAFullBarChangesNothingAndEmptiesTheBarBackground) {
    Ally* a = withHP(450, 450);
    // Showing the ally may already have recorded events, so the records are emptied to count only
    // what this gain sends.
    records.clear();
    gainHP(*a, 30);
    tickMs(300);
    EXPECT_DOUBLE_EQ(a->stats->getHP(), 450);
    ASSERT_EQ(records["updateAllyHUDBackground"].size(), 1u);
    // The default of false makes a missing key fail the check too.
    EXPECT_TRUE(records["updateAllyHUDBackground"][0].value("emptyBackgroundHp", false));
}

TEST_F(AllyFigures, EachFrameTrailsItsHUDBarByACallAndSendsNoEvent) {
    Ally* a = withHP(450, 300);
    records.clear();
    sides.hudSide.allyTrails.clear();
    // The ally's frame is called directly while the clock stands still, so the three trail calls
    // come from the frames and not from timers.
    for (int i = 0; i < 3; ++i) a->enterFrame(now());
    EXPECT_EQ(sides.hudSide.allyTrails, std::vector<int>(3, a->id));
    EXPECT_TRUE(records["updateAllyHUDBackground"].empty()) << "events are for what happens, not for every frame";
}

TEST_F(AllyFigures, HPRegeneratesOnePercentATickOnBattleMapsOnly) {
    for (auto kind : {Script::Game::Fields::SceneKind::Battle, Script::Game::Fields::SceneKind::City}) {
        // The scene kind is set before the ally is shown and regeneration restarted, so both
        // happen on the map under test.
        sides.kind = kind;
        Ally* a = withHP(1000, 100);
        a->stats->extendedStats[StatId::RegenHP] = 1; // one tick a second
        a->allyStats().resetHpRegen();
        tickMs(2000);
        // One percent of 1000 is 10 a tick, and two seconds at one tick a second take 100 to 120.
        // In the city it stays at 100.
        EXPECT_DOUBLE_EQ(a->stats->getHP(), kind == Script::Game::Fields::SceneKind::Battle ? 120 : 100)
            << Script::Game::Fields::sceneKindName(kind);
        allies->removeAll();
    }
}

TEST_F(AllyFigures, ARegenerationTimerEndsAtItsFirstTickOffABattleMap) {
    Ally* a = withHP(1000, 100);
    a->stats->extendedStats[StatId::RegenHP] = 1;
    a->allyStats().resetHpRegen();
    // The scene changes only after the timer was started, so the tick at 1000 ms is the first to
    // meet the new kind: it heals nothing and leaves no timer behind.
    sides.kind = Script::Game::Fields::SceneKind::Event;
    tickMs(1000);
    EXPECT_FALSE(a->allyStats().hpRegenTimer) << "the tick restarted it and nothing started";
    EXPECT_DOUBLE_EQ(a->stats->getHP(), 100);
}

TEST_F(AllyFigures, SPRegeneratesAtLeastOnePointATickWhateverTheSty) {
    Ally* a = show("jameel"); // sty 0.8 at level 1: 0.08 a tick would round to nothing
    // Guards the premise: only with a share below one half does a gain of 1 a tick prove the
    // minimum and not mere rounding.
    ASSERT_LT(0.1 * a->stats->getExtended(StatId::Sty), 0.5);
    a->stats->variableStats[StatId::SP] = 0;
    const double period = 1000 / a->stats->getExtended(StatId::RegenSP);
    // RegenSP is in ticks a second, so 0.5 would mean a period of 2000 ms. The extra millisecond
    // keeps the second tick inside the window when the period is fractional.
    tickMs(2 * period + 1);
    EXPECT_DOUBLE_EQ(a->stats->getSP(), 2);
}

TEST_F(AllyFigures, RescalingUpAndBackGivesTheSameValuesAndKeepsTheRatios) {
    Ally* a = show("jameel");
    auto& s = a->allyStats();
    s.gainLevel(3);
    s.variableStats[StatId::HP] = std::floor(s.getFullHP() / 2);
    std::map<StatId, double> at3;
    for (StatId e : Script::Game::Creatures::Component::EXTENDED_STAT_IDS) at3[e] = s.extendedStats.get(e);
    s.gainLevel(5);
    EXPECT_NEAR(s.getExtended(StatId::Acc) - at3[StatId::Acc],
                (Script::Game::Creatures::Component::Stats::growthRate(5) - Script::Game::Creatures::Component::Stats::growthRate(3)) / 10,
                1e-9)
        << "acc moves by the level bonus";
    s.gainLevel(3);
    // Going from 3 to 5 and back must restore each extended figure to within 1e-9, so rescaling
    // may not pile up rounding or apply a bonus twice.
    for (auto [e, v] : at3) EXPECT_NEAR(s.extendedStats.get(e), v, 1e-9) << Script::Game::Creatures::Component::statName(e);
    // The tolerance is wide because HP was floored: half of a full 35 becomes 17, a ratio of about
    // 0.486.
    EXPECT_NEAR(s.getHP() / s.getFullHP(), 0.5, 0.1);
}

TEST_F(AllyFigures, GoltasKeepsNoSPAndAPausedLevelChangeRestartsSPRegenerationPaused) {
    Ally* g = show("goltas");
    g->allyStats().gainLevel(9);
    EXPECT_DOUBLE_EQ(g->stats->getSP(), 0);
    Ally* j = show("jameel");
    j->stats->variableStats[StatId::SP] = 0;
    // The pause comes before the level change, so the SP timer restarted by that change must
    // itself come up paused; otherwise SP would rise during the 3000 ms below.
    allies->pause();
    allies->addAllyLevel(4);
    ASSERT_TRUE(j->allyStats().spRegenTimer);
    EXPECT_TRUE(j->allyStats().spRegenTimer->paused);
    tickMs(3000);
    EXPECT_DOUBLE_EQ(j->stats->getSP(), 0) << "no tick during the pause";
}

} // namespace
} // namespace combattest
