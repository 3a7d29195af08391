// The world map's manager: reading the table, the opened places, the saved
// record and reachability.
#include "WorldMapFixture.h"

#include "Script/Game/Fields/PlacesReader.h"
#include "Script/Game/Places/Road.h"

namespace worldmaptest {
namespace {

// A quarter of another town than the default one: the fallback to the default
// place would hide a quarter that resolves to nothing.
TEST_F(WorldMapTest, AQuarterOfAnyTownPutsTheMarkerOnItsTown) {
    const struct {
        const char* quarter;
        const char* town;
    } cases[] = {{"zuhal-market", "zuhal"}, {"new-rabab-riverside", "new-rabab"}, {"hadjara-rural", "hadjara"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quarter);
        ASSERT_TRUE(enterWorldMap(c.quarter));
        EXPECT_EQ(marker().lastPlace, c.town);
        EXPECT_EQ(pm().currentActive, c.town);
        EXPECT_EQ(placeHUD().currentPlace, c.town);
        EXPECT_FALSE(logged("leads to no place with a road"));
        field->clearMap();
    }
}

TEST_F(WorldMapTest, ReadingPutsTheMarkerOnThePlaceOfTheMapLeft) {
    // A town section resolves through its place row.
    ASSERT_TRUE(enterWorldMap("tariq-market2"));
    EXPECT_EQ(scene.type, Script::Game::Fields::SceneKind::Places);
    EXPECT_EQ(marker().lastPlace, "tariq");
    EXPECT_EQ(pm().currentActive, "tariq");
    EXPECT_TRUE(pm().places.at("tariq")->outline->isVisible);
    auto spot = pm().spotOf("tariq");
    ASSERT_TRUE(spot);
    EXPECT_DOUBLE_EQ(marker().getX(), spot->first);
    EXPECT_EQ(placeHUD().currentPlace, "tariq");
    // A new game opens tariq alone: its icon shows, the others and every road stay hidden.
    EXPECT_TRUE(pm().isShown("tariq"));
    EXPECT_FALSE(pm().isShown("zuhal"));
    for (auto& r : pm().roads) EXPECT_FALSE(r->isShown());
}

TEST_F(WorldMapTest, EachRoadIsDrawnOnceAndShowsWhenBothEndsAreOpen) {
    pm().openPlace("DungeonToad");
    ASSERT_TRUE(enterWorldMap());
    size_t oneWay = 0;
    for (auto& [from, ns] : pm().adjacentList)
        for (auto& [to, dots] : ns)
            if (from < to) oneWay += dots.size();
    EXPECT_EQ(pm().roads.size(), oneWay);
    size_t shown = 0;
    for (auto& r : pm().roads)
        if (r->isShown()) {
            ++shown;
            EXPECT_TRUE((r->from == "tariq" && r->to == "DungeonToad") || (r->from == "DungeonToad" && r->to == "tariq"));
        }
    EXPECT_EQ(shown, roadLength("tariq", "DungeonToad"));
}

TEST_F(WorldMapTest, AStaleOpenedNameIsLoggedAndDropped) {
    pm().openPlace("tariq-market2");
    ASSERT_TRUE(enterWorldMap());
    EXPECT_TRUE(logged("Old Place Data! Removing it..."));
    EXPECT_FALSE(pm().openedPlaces.count("tariq-market2"));
}

TEST_F(WorldMapTest, ReachabilityGoesThroughOpenedPlacesOnly) {
    pm().openPlace("DungeonToad");
    pm().openPlace("DungeonSandman"); // opened, but the chain through DungeonLetter is not
    ASSERT_TRUE(enterWorldMap());
    const auto& g = pm().adjacentList;
    EXPECT_TRUE(pm().pathExist("tariq", "DungeonToad", g));
    EXPECT_FALSE(pm().pathExist("tariq", "DungeonSandman", g));
    EXPECT_FALSE(pm().pathExist("tariq", "zuhal", g));      // not opened
    EXPECT_TRUE(pm().pathExist("zuhal", "zuhal", g));       // a place reaches itself, opened or not
    EXPECT_TRUE(marker().checkAccessible("DungeonToad"));
}

TEST_F(WorldMapTest, DragBoundsWithNoPlaceOpened) {
    EXPECT_DOUBLE_EQ(pm().furthestPlaceX(), 0);
    EXPECT_DOUBLE_EQ(pm().furthestPlaceY(), 0);
    EXPECT_DOUBLE_EQ(pm().nearestPlaceX(), 999999);
    EXPECT_DOUBLE_EQ(pm().nearestPlaceY(), 999999);
}

// A slot written before the world map existed has no record (the slot
// reader fills an empty one): the load must give a usable entry.
TEST_F(WorldMapTest, LoadingAnEmptyRecordFillsTheNewGameDefaults) {
    pm().openPlace("zuhal");
    pm().currentActive = "zuhal";
    pm().ranks["DungeonToad"] = 4;
    pm().load({{"PlaceManager", Script::Game::Fields::SaveSlot::leastRecord("PlaceManager")}});
    EXPECT_EQ(pm().openedPlaces, (std::set<std::string>{"tariq"}));
    EXPECT_TRUE(pm().ranks.empty());
    pm().load(nlohmann::ordered_json::object());
    EXPECT_EQ(pm().openedPlaces, (std::set<std::string>{"tariq"}));
    // Such a slot, saved on the world map, opens it with the marker on tariq.
    Script::Game::MapEntry e;
    e.name = "Dulshara";
    e.type = Script::Game::Fields::SceneKind::Places;
    e.lastScene = pm().currentActive;
    e.isLoading = false;
    ASSERT_TRUE(field->initialize(e));
    EXPECT_EQ(marker().lastPlace, "tariq");
    EXPECT_EQ(pm().currentActive, "tariq");
}

TEST_F(WorldMapTest, SaveAndLoadKeepOpenedPlacesRanksAndTheOutlinedPlace) {
    pm().openPlace("DungeonToad");
    ASSERT_TRUE(enterWorldMap());
    pm().ranks["DungeonToad"] = 4;
    pm().showOutline("DungeonToad");
    nlohmann::ordered_json s;
    pm().save(s);
    EXPECT_EQ(s["PlaceManager"]["openedPlaces"], (nlohmann::ordered_json{{"DungeonToad", true}, {"tariq", true}}));
    EXPECT_EQ(s["PlaceManager"]["currentActive"], "DungeonToad");
    pm().load({{"PlaceManager",
                {{"openedPlaces", {{"tariq", true}}},
                 {"currentActive", "tariq"},
                 {"ranks", {{"tariq", 99}, {"x", 3}, {"DungeonTower", 4}}}}}});
    EXPECT_EQ(pm().ranks.at("tariq"), 5); // out of range: the best rank
    EXPECT_FALSE(pm().ranks.count("x")) << "no place of ours";
    EXPECT_EQ(pm().ranks.count("DungeonTower") ? pm().ranks.at("DungeonTower") : 0, 4) << "a dungeon off the map keeps its rank";
    pm().load(s);
    EXPECT_EQ(pm().openedPlaces.size(), 2u);
    EXPECT_EQ(pm().ranks.at("DungeonToad"), 4);
}

// Places the debug switch opens show for the visit but never reach the save.
TEST_F(WorldMapTest, TheAllAreasSwitchOpensEveryPlaceWithoutSavingThem) {
    scene.DEBUG.allAreas = true;
    ASSERT_TRUE(enterWorldMap());
    for (const auto& p : Script::Game::Fields::PlaceManager::ALL_PLACE()) EXPECT_TRUE(pm().isShown(p)) << p;
    nlohmann::ordered_json s;
    pm().save(s);
    EXPECT_EQ(s["PlaceManager"]["openedPlaces"], (nlohmann::ordered_json{{"tariq", true}}));
    // A place opened for good meanwhile is saved.
    pm().openPlace("zuhal");
    pm().save(s);
    EXPECT_TRUE(s["PlaceManager"]["openedPlaces"].contains("zuhal"));
}

TEST_F(WorldMapTest, ASavedPlaceThatNoLongerExistsPutsTheMarkerOnTheDefault) {
    ASSERT_TRUE(enterWorldMap("no-such-town"));
    EXPECT_EQ(marker().lastPlace, "tariq");
    EXPECT_TRUE(logged("leads to no place with a road"));
}

TEST_F(WorldMapTest, TheWorldMapEnteredAgainFromItselfKeepsTheMarkerOnItsPlace) {
    pm().openPlace("zuhal");
    ASSERT_TRUE(enterWorldMap("zuhal"));
    ASSERT_EQ(pm().currentActive, "zuhal");
    // A change to the world map that names no place, sent while the world map is up.
    Script::Game::MapEntry again;
    again.name = "Dulshara";
    again.type = Script::Game::Fields::SceneKind::Places;
    again.isLoading = false;
    ASSERT_TRUE(field->initialize(again));
    EXPECT_EQ(marker().lastPlace, "zuhal");
    EXPECT_FALSE(logged("leads to no place with a road"));
}

TEST_F(WorldMapTest, ClearingTheMapRemovesIconsDotsAndMarker) {
    ASSERT_TRUE(enterWorldMap());
    field->clearMap();
    EXPECT_TRUE(pm().places.empty());
    EXPECT_TRUE(pm().roads.empty());
    EXPECT_FALSE(pm().placePlayer);
    EXPECT_EQ(field->layer("bottom")->numChildren(), 0u);
}

TEST_F(WorldMapTest, ADungeonsBestRankOnlyRises) {
    pm().keepRank("Tutorial", 3);
    pm().keepRank("Tutorial", 2);
    EXPECT_EQ(pm().rankOf("Tutorial"), 3);
    pm().keepRank("Tutorial", 5);
    EXPECT_EQ(pm().rankOf("Tutorial"), 5);
}

} // namespace
} // namespace worldmaptest

namespace worldmaptest {
namespace {

// A table naming a place with no row and a road of one dot: both are logged
// and skipped, and the map still opens with its marker on the default place.
TEST_F(WorldMapTest, ABrokenTableSkipsWhatItCannotUse) {
    nlohmann::ordered_json table{
        {"width", 800},
        {"height", 600},
        {"place",
         {{{"name", "tariq"}, {"icon", "tariq"}, {"x", 100}, {"y", 100}, {"width", 90}, {"height", 70}, {"type", "City"}},
          {{"name", "atlantis"}, {"icon", "dungeon"}, {"x", 300}, {"y", 300}, {"type", "Battle"}},
          {{"name", "zuhal"}, {"icon", "zuhal"}, {"x", 400}, {"y", 200}, {"type", "City"}}}},
        {"road",
         {{"tariq", {{"zuhal", {{{"x", 100}, {"y", 130}}, {{"x", 400}, {"y", 230}}}}, {"atlantis", {{{"x", 1}, {"y", 1}}, {{"x", 2}, {"y", 2}}}}}},
          {"zuhal", {{"tariq", {{{"x", 400}, {"y", 230}}}}}}}}};
    platform::data().put("Image.Places.Maps.Brokenland", table);
    auto t = Script::Game::Fields::PlacesReader::readTable("Brokenland");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->places.size(), 2u);
    EXPECT_TRUE(t->road["tariq"].count("zuhal"));
    EXPECT_FALSE(t->road["tariq"].count("atlantis"));
    EXPECT_FALSE(t->road.count("zuhal"));
    EXPECT_TRUE(logged("\"atlantis\" has no place row"));
    EXPECT_TRUE(logged("road zuhal -> tariq"));
    // A name that could leave the data folder is no map at all.
    EXPECT_FALSE(Script::Game::Fields::PlacesReader::readTable("../Text/NewGameState"));
}

// The place an open quest's current task sends the hero to wears the quest mark on the
// world map; places no task names wear none.
TEST_F(WorldMapTest, ThePlaceACurrentTaskNamesIsMarked) {
    ASSERT_TRUE(field->QuestManager);
    for (const char* event : {"Kareem-Quest", "Masha-Kick"}) scene.dispatchEvent("availableQuestTrigger", {{"event", event}});
    ASSERT_TRUE(field->QuestManager->isActive("find-toad-tongue"));
    ASSERT_TRUE(field->QuestManager->isActive("find-brother"));
    ASSERT_TRUE(enterWorldMap("tariq"));
    for (const char* p : {"DungeonToad", "DungeonSnake", "tariq", "zuhal", "DungeonDillo"}) {
        SCOPED_TRACE(p);
        const auto icon = pm().places.at(p)->probe();
        const bool named = std::string(p) == "DungeonToad" || std::string(p) == "DungeonSnake";
        EXPECT_EQ(icon["taskMark"], named);
        if (named) {
            EXPECT_TRUE(icon["shown"].get<bool>()) << "a marked place is shown";
        }
    }
}

// A task opened while the world map is shown marks its place at once, not on the next visit.
TEST_F(WorldMapTest, ATaskOpenedOnTheWorldMapMarksItsPlaceAtOnce) {
    ASSERT_TRUE(field->QuestManager);
    ASSERT_TRUE(enterWorldMap("tariq"));
    ASSERT_FALSE(pm().places.at("DungeonToad")->probe()["taskMark"].get<bool>());
    scene.dispatchEvent("availableQuestTrigger", {{"event", "Kareem-Quest"}});
    ASSERT_TRUE(field->QuestManager->isActive("find-toad-tongue"));
    EXPECT_TRUE(pm().places.at("DungeonToad")->probe()["taskMark"].get<bool>()) << "the opened task's place is unmarked";
    EXPECT_TRUE(pm().places.at("DungeonToad")->probe()["shown"].get<bool>());
}

} // namespace
} // namespace worldmaptest
