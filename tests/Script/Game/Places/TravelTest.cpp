// The marker's journeys, the road encounters rolled for them and the day
// dial they turn.
#include "WorldMapFixture.h"

#include "Script/Game/Creatures/Component/Stats.h"

namespace worldmaptest {
namespace {

using Places::Encounter;
using Places::IndicatorHandler;

TEST_F(WorldMapTest, AJourneyToANeighbourSchedulesEveryDotAndTurnsTheDialByItsTime) {
    pm().openPlace("DungeonToad");
    ASSERT_TRUE(enterWorldMap());
    const int m = static_cast<int>(roadLength("tariq", "DungeonToad"));
    const int sunBefore = placeHUD().sunPoint;
    auto r = marker().goTo("DungeonToad");
    ASSERT_TRUE(r && *r);
    EXPECT_EQ(marker().plannedMoves, m); // m - 1 dots and the arrival
    EXPECT_DOUBLE_EQ(marker().plannedTime, m * 200.0);
    const int steps = static_cast<int>(std::ceil(m * 200.0 / 600));
    EXPECT_EQ(placeHUD().sunPoint, (sunBefore - 1 + steps) % 36 + 1);
    EXPECT_TRUE(marker().onJourney);
    // A second tap on the goal is ignored.
    EXPECT_FALSE(marker().goTo("DungeonToad").has_value());
    runMs(m * 200.0 + 600);
    EXPECT_FALSE(marker().onJourney);
    EXPECT_EQ(marker().lastPlace, "DungeonToad");
    EXPECT_EQ(placeHUD().currentPlace, "DungeonToad");
    EXPECT_EQ(placeHUD().state, "select"); // the panel slid up on arrival
    auto back = pm().adjacentList.at("tariq").at("DungeonToad").back();
    EXPECT_NEAR(marker().getX(), back["x"].get<double>(), 1e-6);
}

TEST_F(WorldMapTest, ATapOnTheIdleMarkersOwnPlaceTogglesThePanel) {
    ASSERT_TRUE(enterWorldMap());
    auto r = marker().goTo("tariq");
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(*r);
    pm().placeTapped(*pm().places.at("tariq"));
    runMs(700);
    EXPECT_EQ(placeHUD().state, "select");
    pm().placeTapped(*pm().places.at("tariq"));
    runMs(400);
    EXPECT_EQ(placeHUD().state, "unselect");
}

// Re-routing replaces the plan: the dial turns only for the time travelled,
// not for the whole first plan and the second one on top.
TEST_F(WorldMapTest, ReRoutingTurnsTheDialOnlyForTheTimeTravelled) {
    pm().openPlace("DungeonToad");
    ASSERT_TRUE(enterWorldMap());
    placeHUD().setPeriod("noon");
    ASSERT_TRUE(marker().goTo("DungeonToad").value_or(false));
    runMs(1000);
    auto back = marker().goTo("tariq"); // the place just left: turn back and arrive there
    ASSERT_TRUE(back && *back);
    EXPECT_EQ(marker().lastPlace, "DungeonToad");
    EXPECT_EQ(*marker().nextPlace, "tariq");
    runMs(2500);
    EXPECT_FALSE(marker().onJourney);
    EXPECT_EQ(marker().lastPlace, "tariq");
    EXPECT_EQ(placeHUD().pendingDial(), 0u);
    // About 2 s on the road (there and back): 4 or 5 points past 26, not the 7 of the
    // abandoned plan plus the way back.
    EXPECT_GE(placeHUD().sunPoint, 29);
    EXPECT_LE(placeHUD().sunPoint, 31);
}

TEST_F(WorldMapTest, DialRunsFollowTheFigures) {
    ASSERT_TRUE(enterWorldMap());
    auto& d = placeHUD();
    d.setPeriod("noon");
    d.move(0); // no step, only the end of the run
    EXPECT_EQ(d.sunPoint, 26);
    runMs(50);
    d.move(601); // two steps; the first holds the sun on 26
    EXPECT_EQ(d.sunPoint, 28);
    runMs(1300);
    EXPECT_EQ(field->DayTime->period(), "noon");
    d.sunPoint = 32;
    d.move(1200); // towards 32 and 33: afternoon begins as the sun leaves for 33
    runMs(700);
    EXPECT_EQ(field->DayTime->period(), "afternoon");
    EXPECT_EQ(d.sunPoint, 34);
}

// Night's sky fades in over the day's and out from over it again: at no moment of the
// change does the dial's sky let the map show through.
TEST_F(WorldMapTest, TheDialsSkyStaysWholeAsNightFallsAndDayBreaks) {
    ASSERT_TRUE(enterWorldMap());
    auto& d = placeHUD();
    d.setPeriod("noon");
    for (const auto& [from, shown] : {std::pair{2, "night"}, std::pair{19, "noon"}}) {
        SCOPED_TRACE(shown);
        d.sunPoint = from;
        d.move(3 * Script::Game::HUDParts::PlaceHUD::DELAY_STEP); // the change starts on the second step
        double thinnest = 1;
        for (int ms = 0; ms < 4000; ms += 50) {
            runMs(50);
            const auto dial = d.probe()["dial"];
            const double day = dial["dayAlpha"].get<double>(), night = dial["nightAlpha"].get<double>();
            thinnest = std::min(thinnest, 1 - (1 - day) * (1 - night));
        }
        EXPECT_GT(thinnest, 0.99);
        EXPECT_EQ(d.probe()["dial"]["period"], shown);
    }
}

// A reset (the map cleared, a soldier's catch) cancels what the dial still
// had to do, so no period change comes after the world map is gone.
TEST_F(WorldMapTest, ResettingTheDialCancelsItsPendingPeriodChanges) {
    ASSERT_TRUE(enterWorldMap());
    auto& d = placeHUD();
    d.setPeriod("noon");
    d.sunPoint = 30;
    d.move(3000); // afternoon would begin at 33, 1800 ms on
    runMs(100);
    ASSERT_GT(d.pendingDial(), 0u);
    field->clearMap(); // resets the world-map HUD
    EXPECT_EQ(d.pendingDial(), 0u);
    const std::string before = field->DayTime->period();
    runMs(3500);
    EXPECT_EQ(field->DayTime->period(), before);
}

TEST_F(WorldMapTest, EncounterRollsRespectTheRoadEdges) {
    ASSERT_TRUE(enterWorldMap());
    auto& ind = *marker().indicatorHandler;
    auto rolls = [&](int m) {
        std::vector<int> hits;
        for (int j = 1; j <= m; ++j) {
            platform::rng().setSequence({0.0, 0.999, 0.5}); // a treasure of gold, were the dot eligible
            if (!ind.random(j, m).empty()) hits.push_back(j);
        }
        return hits;
    };
    EXPECT_TRUE(rolls(9).empty());
    EXPECT_EQ(rolls(10), std::vector<int>{5});
    EXPECT_EQ(rolls(12), (std::vector<int>{5, 6, 7}));
    field->Player->stats->baseStats[Script::Game::Creatures::Component::StatId::Level] = 10;
    for (auto [draw, gold] : {std::pair{0.0, 53}, {0.9999, 65}}) {
        platform::rng().setSequence({0.0, 0.999, draw});
        auto e = ind.random(5, 20);
        EXPECT_EQ(e.type, "treasure");
        EXPECT_EQ(e.subType, "gold");
        EXPECT_EQ(e.quantity, gold);
    }
}

TEST_F(WorldMapTest, WeightedPicksAndTheirEmptyCases) {
    const std::vector<int> soldiers{20, 20, 20, 0, 20};
    EXPECT_EQ(IndicatorHandler::pickByWeight(soldiers, 1), 0u);
    EXPECT_EQ(IndicatorHandler::pickByWeight(soldiers, 60), 2u);
    EXPECT_EQ(IndicatorHandler::pickByWeight(soldiers, 61), 4u); // the fourth never
    EXPECT_FALSE(IndicatorHandler::pickByWeight(soldiers, 81));
    EXPECT_FALSE(IndicatorHandler::pickByWeight({0, 0}, 1)); // weights summing to 0: nothing
}

TEST_F(WorldMapTest, AnUnexaminedTreasureHidesAfterItsTimeAndTheMarkerWalksOn) {
    pm().openPlace("DungeonToad");
    ASSERT_TRUE(enterWorldMap());
    const int m = static_cast<int>(roadLength("tariq", "DungeonToad"));
    std::vector<double> seq(4, 0.999);  // dots 1 to 4
    seq.insert(seq.end(), {0.0, 0.999, 0.0}); // dot 5: gold, 3 + 5 x level
    seq.resize(200, 0.999);
    platform::rng().setSequence(seq);
    ASSERT_TRUE(marker().goTo("DungeonToad").value_or(false));
    EXPECT_DOUBLE_EQ(marker().plannedTime, m * 200.0 + 1500);
    runMs(1050);
    auto& ind = *marker().indicatorHandler;
    ASSERT_TRUE(ind.isShowing());
    EXPECT_EQ(placeHUD().currentPlace, Script::Game::HUDParts::PlaceHUD::EXAMINE_INDICATOR_STR);
    EXPECT_FALSE(marker().goTo("tariq").has_value()); // taps are ignored while it shows
    runMs(1500);
    EXPECT_FALSE(ind.isShowing());
    EXPECT_EQ(placeHUD().currentPlace, "tariq");
    runMs(m * 200.0);
    EXPECT_EQ(marker().lastPlace, "DungeonToad");
}

TEST_F(WorldMapTest, ExaminingATreasureGivesItAtOnceAndHoldsTheMarker) {
    pm().openPlace("DungeonToad");
    ASSERT_TRUE(enterWorldMap());
    std::vector<double> seq(4, 0.999);
    seq.insert(seq.end(), {0.0, 0.999, 0.0});
    seq.resize(200, 0.999);
    platform::rng().setSequence(seq);
    const long long gold = field->ItemManager->gold;
    ASSERT_TRUE(marker().goTo("DungeonToad").value_or(false));
    runMs(1050);
    ASSERT_TRUE(marker().indicatorHandler->isShowing());
    marker().indicatorHandler->examine();
    EXPECT_EQ(field->ItemManager->gold, gold + 8);
    const double x = marker().getX();
    runMs(4000);
    EXPECT_DOUBLE_EQ(marker().getX(), x); // still, until the pop-up closes
}

// Entering a dungeon from the road stops the map first, so a soldier's
// contact in the same moment cannot send a second map change.
TEST_F(WorldMapTest, ExaminingADungeonPausesTheMapBeforeTheChange) {
    pm().openPlace("DungeonToad");
    ASSERT_TRUE(enterWorldMap());
    int changes = 0;
    int id = scene.addEventListener("changeMap", [&](nlohmann::json&) { ++changes; });
    auto& ind = *marker().indicatorHandler;
    Encounter e;
    e.type = "dungeon";
    e.value = "Tutorial-soul";
    ind.showIndicatorImmediately(e);
    ind.examine();
    EXPECT_TRUE(pm().isPaused);
    EXPECT_EQ(*pm().lastPlaceBeforeRandomDungeon, "tariq");
    EXPECT_FALSE(ind.timerRunning());
    EXPECT_EQ(changes, 1);
    scene.removeEventListener("changeMap", id);
}

// The road's dungeon draw: only random dungeons with a map, inside their story window, each
// weighing its probability (2 when absent); a table leaving none gives no encounter.
TEST_F(WorldMapTest, TheDungeonDrawWeighsOnlyEligibleRecordsWithAMap) {
    ASSERT_TRUE(enterWorldMap());
    field->EventManager->startedEvent.insert("Tutorial-Djinn");
    auto& ind = *marker().indicatorHandler;
    nlohmann::ordered_json table{
        {"DungeonToad", {{"expBonus", 100}}},
        {"RandomDungeon1", {{"isRandomDungeon", true}, {"probability", 3}}},
        {"RandomDungeon2", {{"isRandomDungeon", true}, {"afterEvent", "Golem-End"}}},
        {"RandomDungeon3", {{"isRandomDungeon", true}, {"beforeEvent", "Tutorial-Djinn"}}},
        {"RandomDungeonOfSand", {{"isRandomDungeon", true}, {"probability", 50}}},
        {"RandomDungeon4", {{"isRandomDungeon", true}}},
        {"RandomDungeon5", {{"isRandomDungeon", true}, {"probability", 0}}},
    };
    platform::data().put("Text.Dungeons", table);
    struct Case {
        double draw;
        const char* picked;
    } cases[] = {{0.0, "RandomDungeon1"}, {0.59, "RandomDungeon1"}, {0.61, "RandomDungeon4"}, {0.999, "RandomDungeon4"}};
    for (const auto& c : cases) {
        platform::rng().setSequence({c.draw});
        EXPECT_EQ(ind.randomDungeon(), std::optional<std::string>(c.picked)) << c.draw;
    }
    EXPECT_TRUE(logged("\"RandomDungeonOfSand\" has no map"));
    // Nothing eligible: no encounter rather than a change to nowhere.
    platform::data().put("Text.Dungeons", nlohmann::ordered_json{{"RandomDungeon5", {{"isRandomDungeon", true}, {"probability", 0}}},
                                                                 {"RandomDungeonOfSand", {{"isRandomDungeon", true}}}});
    EXPECT_FALSE(ind.randomDungeon());
    platform::rng().setSequence({0.06, 0.5}); // a roll of 7: a dungeon, were any drawable
    EXPECT_TRUE(ind.random(5, 20).empty());
}

} // namespace
} // namespace worldmaptest
