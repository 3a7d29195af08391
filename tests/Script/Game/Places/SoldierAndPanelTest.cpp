// Soldiers on the world map and the place panel's Enter.
#include "WorldMapFixture.h"

#include "Script/Game/HUD/ClearDungeon.h"
#include "Script/Game/Places/PlaceEnemy.h"

namespace worldmaptest {
namespace {

// Once every opened place has had its guard, no guard is summoned: the draw
// never loops looking for a free place.
TEST_F(WorldMapTest, GuardsStopWhenEveryPlaceHasHadOne) {
    for (const char* p : {"DungeonToad", "DungeonDillo", "DungeonSnake"}) pm().openPlace(p);
    ASSERT_TRUE(enterWorldMap());
    auto& soldiers = *pm().placeEnemyManager;
    int placed = 0;
    while (soldiers.summon("idle") && placed < 10) ++placed;
    EXPECT_EQ(placed, 4);
    EXPECT_EQ(soldiers.idlePlace.size(), 4u);
    EXPECT_FALSE(soldiers.summon("idle"));
}

TEST_F(WorldMapTest, SummonsComeOneAtATimeAndNeedThreeOpenPlacesEach) {
    pm().openPlace("DungeonToad");
    ASSERT_TRUE(enterWorldMap());
    auto& soldiers = *pm().placeEnemyManager;
    soldiers.randomSummon();
    EXPECT_TRUE(soldiers.enemies.empty()); // two places: none
    for (const char* p : {"DungeonDillo", "DungeonSnake", "zuhal"}) pm().openPlace(p);
    soldiers.randomSummon();
    soldiers.randomSummon(); // still within the 5000 ms rest
    EXPECT_EQ(soldiers.enemies.size(), 1u);
    EXPECT_FALSE(soldiers.canSummon);
    runMs(5100);
    EXPECT_TRUE(soldiers.canSummon);
}

// A chaser that has no way to its goal leaves instead of standing for ever.
TEST_F(WorldMapTest, AChaserWithoutAPathVanishes) {
    pm().openPlace("DungeonSandman"); // opened, but no opened chain leads from it to tariq
    ASSERT_TRUE(enterWorldMap());
    auto& soldiers = *pm().placeEnemyManager;
    platform::rng().setSequence({0.0}); // the first candidate: DungeonSandman
    ASSERT_TRUE(soldiers.summon("chase"));
    ASSERT_EQ(soldiers.enemies.size(), 1u);
    EXPECT_EQ(soldiers.enemies[0]->placeName, "DungeonSandman");
    runMs(700);
    EXPECT_TRUE(soldiers.enemies[0]->vanishing);
    runMs(2200);
    EXPECT_TRUE(soldiers.enemies.empty());
}

TEST_F(WorldMapTest, EnterSavesThenChangesToThePlacesMap) {
    ASSERT_TRUE(enterWorldMap());
    std::vector<std::string> seen;
    std::vector<int> ids;
    for (const char* e : {"displayAlertMessage", "saveAll", "refreshSaveSlotData", "changeMap"})
        ids.push_back(scene.addEventListener(e, [&seen, e](nlohmann::json& j) {
            seen.push_back(std::string(e) + (j.contains("target") ? ":" + j["target"].get<std::string>() + ":" + j["type"].get<std::string>() : ""));
        }));
    placeHUD().enterPlace();
    EXPECT_TRUE(pm().isPaused);
    EXPECT_EQ(seen, (std::vector<std::string>{"displayAlertMessage", "saveAll", "refreshSaveSlotData", "changeMap:tariq:City"}));
    int k = 0;
    for (const char* e : {"displayAlertMessage", "saveAll", "refreshSaveSlotData", "changeMap"}) scene.removeEventListener(e, ids[k++]);
}

// A story event started from the panel leaves the map paused; when it ends on
// the world map the map runs again.
TEST_F(WorldMapTest, AnEventEndingOnTheWorldMapResumesIt) {
    ASSERT_TRUE(enterWorldMap());
    pm().pause();
    ASSERT_TRUE(pm().isPaused);
    scene.dispatchEvent("afterIndicatorShowed");
    EXPECT_FALSE(pm().isPaused);
    EXPECT_TRUE(pm().places.at("tariq")->isListening());
}

TEST_F(WorldMapTest, ThePanelShowsATownsBuildingsAndADungeonsBonus) {
    ASSERT_TRUE(enterWorldMap());
    placeHUD().setPlaceName("tariq");
    auto p = placeHUD().probe()["panel"];
    EXPECT_EQ(p["buildings"].size(), 3u);
    EXPECT_EQ(p["button"], "enter");
    placeHUD().setPlaceName("DungeonToad");
    p = placeHUD().probe()["panel"];
    EXPECT_TRUE(p["buildings"].empty());
    EXPECT_NE(p["bonus"], "");
    // The examine variant, and back.
    placeHUD().showExamineIndicator([] {});
    placeHUD().toggle(); // does nothing while an encounter shows
    runMs(700);
    EXPECT_EQ(placeHUD().state, "unselect");
    EXPECT_TRUE(placeHUD().isIndicator);
    EXPECT_EQ(placeHUD().probe()["panel"]["button"], "examine");
}

// A soldier's catch leads only to a fight that can be won and left: a pick without its dungeon
// record is logged and skipped, and the marker keeps its world map.
TEST_F(WorldMapTest, ACatchLeadingToADungeonWithoutARecordIsSkipped) {
    for (const char* p : {"DungeonToad", "DungeonDillo", "DungeonSnake"}) pm().openPlace(p);
    ASSERT_TRUE(enterWorldMap());
    auto& soldiers = *pm().placeEnemyManager;
    ASSERT_TRUE(soldiers.summon("idle"));
    auto soldier = soldiers.enemies.at(0);
    soldier->falling = false;
    marker().displayGroup->x = soldier->getX();
    marker().displayGroup->y = soldier->getY();
    int changes = 0;
    int id = scene.addEventListener("changeMap", [&](nlohmann::json& e) {
        ++changes;
        EXPECT_EQ(e.value("target", ""), "RandomSoldierDungeon1");
    });
    platform::data().put("Text.Dungeons", nlohmann::ordered_json{{"RandomSoldierDungeon2", {{"isRandomDungeon", true}}}});
    platform::FrameEvent frame{};
    platform::rng().setSequence({0.0}); // a roll of 1: RandomSoldierDungeon1
    soldiers.enterFrame(frame);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(pm().isPaused);
    EXPECT_TRUE(logged("\"RandomSoldierDungeon1\" has no dungeon record"));
    platform::data().put("Text.Dungeons", nlohmann::ordered_json{{"RandomSoldierDungeon1", {{"isRandomDungeon", true}}}});
    platform::rng().setSequence({0.0});
    soldiers.enterFrame(frame);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(pm().isPaused);
    scene.removeEventListener("changeMap", id);
}

// Leaving a cleared encounter returns to the place of the interrupted journey (tariq when none
// was stored); any other dungeon leaves it to the place row of the map.
TEST_F(WorldMapTest, LeavingAClearedRunGoesBackToTheJourneysPlace) {
    struct Case {
        const char* map;
        std::optional<std::string> stored;
        nlohmann::json lastScene;
    } cases[] = {{"RandomDungeon1", std::nullopt, "tariq"}, {"RandomSoldierDungeon3", "zuhal", "zuhal"}, {"Tutorial", "zuhal", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        scene.current = c.map;
        pm().lastPlaceBeforeRandomDungeon = c.stored;
        nlohmann::json seen;
        int id = scene.addEventListener("changeMap", [&](nlohmann::json& e) { seen = e; });
        hud->ClearDungeon->backToMap(true);
        scene.removeEventListener("changeMap", id);
        EXPECT_EQ(seen.value("target", ""), "Dulshara");
        EXPECT_EQ(seen.contains("lastScene") ? seen["lastScene"] : nlohmann::json(), c.lastScene);
    }
}

} // namespace
} // namespace worldmaptest
