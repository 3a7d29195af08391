// The world map "Dulshara", its sheets and the place rows it names.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "MapExpect.h"
#include "Script/Game/Fields/PlaceManager.h"
#include "Script/Game/Fields/PlacesReader.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Text/TownList.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using Script::Game::Fields::PlacesReader;
using Script::Game::HUDParts::UIAtlas;

// The places a journey from `start` reaches over roads between `opened` places alone.
template <class Table>
std::set<std::string> reachedFrom(Table& t, const std::string& start, const std::set<std::string>& opened) {
    std::set<std::string> reached{start};
    std::vector<std::string> next{start};
    while (!next.empty()) {
        const std::string at = next.back();
        next.pop_back();
        for (const auto& [to, dots] : t.road[at])
            if (opened.count(to) && reached.insert(to).second) next.push_back(to);
    }
    return reached;
}

TEST(WorldMapData, EveryPlaceHasARowARouteAndRoadsBothWays) {
    size_t warnings = platform::log().lines().size();
    auto t = PlacesReader::readTable("Dulshara");
    ASSERT_TRUE(t);
    for (size_t i = warnings; i < platform::log().lines().size(); ++i)
        EXPECT_NE(platform::log().lines()[i].level, platform::LogLevel::Warning) << platform::log().lines()[i].message;
    std::set<std::string> names;
    for (const auto& p : t->places) {
        names.insert(p.name);
        const auto* row = Text::TownList::instance().row(p.name);
        ASSERT_TRUE(row) << p.name;
        EXPECT_NE(row->displayName, "$TOWNLIST$") << p.name;
        EXPECT_TRUE(p.type == "City" || p.type == "Battle") << p.name;
        EXPECT_TRUE(t->road.count(p.name) && !t->road[p.name].empty()) << p.name << " has no route";
    }
    for (const auto& p : Script::Game::Fields::PlaceManager::ALL_PLACE()) EXPECT_TRUE(names.count(p)) << p;
    for (auto& [from, ns] : t->road)
        for (auto& [to, dots] : ns) {
            ASSERT_TRUE(t->road.count(to) && t->road[to].count(from)) << from << " -> " << to << " has no way back";
            auto back = t->road[to][from];
            ASSERT_EQ(back.size(), dots.size());
            for (size_t k = 0; k < dots.size(); ++k) EXPECT_EQ(dots[k], back[back.size() - 1 - k]);
        }
}

// Whatever town, dungeon or scene map the hero leaves for the world map, its place
// row leads the marker to a place of it that has a road to stand on.
TEST(WorldMapData, EveryMapLeadsToAPlaceWithARoad) {
    auto t = PlacesReader::readTable("Dulshara");
    ASSERT_TRUE(t);
    std::set<std::string> places;
    for (const auto& p : t->places) places.insert(p.name);
    const auto maps = mapexpect::mapFiles();
    ASSERT_GT(maps.size(), 50u);
    for (const auto& m : maps) {
        const std::string at = Script::Game::Fields::PlaceManager::resolveEntryPlace(m.name);
        EXPECT_TRUE(places.count(at) && t->road.count(at) && !t->road[at].empty())
            << m.type << " map " << m.name << " leads to \"" << at << "\", no place with a road";
    }
}

// The first town's story sends the hero to its dungeons before any other town opens:
// each of them is reached from Tariq over roads between the places of that story alone.
TEST(WorldMapData, TheFirstTownsDungeonsAreReachedWithoutAnotherTown) {
    auto t = PlacesReader::readTable("Dulshara");
    ASSERT_TRUE(t);
    const std::set<std::string> opened{"tariq",      "DungeonToad",       "DungeonDillo", "DungeonSnake",
                                       "DungeonAyn", "DungeonEvilShaman", "DungeonQuake", "DungeonEgg"};
    const auto reached = reachedFrom(*t, "tariq", opened);
    EXPECT_EQ(reached, opened);
}

// Zuhal's story sends the hero to Hamid's cave and the wolves' den while only the
// first town's places and Zuhal are open: both are reached from Zuhal over them.
TEST(WorldMapData, ZuhalsDungeonsAreReachedBeforeTheHighlandOpens) {
    auto t = PlacesReader::readTable("Dulshara");
    ASSERT_TRUE(t);
    const std::set<std::string> opened{"tariq",        "DungeonToad",       "DungeonDillo", "DungeonSnake", "DungeonAyn",
                                       "DungeonQuake", "DungeonEvilShaman", "zuhal",        "DungeonHamid", "DungeonWolf"};
    const auto reached = reachedFrom(*t, "zuhal", opened);
    for (const char* place : {"DungeonHamid", "DungeonWolf", "tariq"}) EXPECT_TRUE(reached.count(place)) << place;
}

// The storeroom's talk opens the lion's cave while no town beyond Zuhal is open: it is
// reached from Zuhal over the roads of chapter 1's places.
TEST(WorldMapData, TheLionsCaveIsReachedFromZuhalBeforeNewRababOpens) {
    auto t = PlacesReader::readTable("Dulshara");
    ASSERT_TRUE(t);
    const std::set<std::string> opened{"tariq",       "DungeonToad",  "DungeonDillo", "DungeonSnake", "DungeonAyn",
                                       "DungeonQuake", "DungeonEvilShaman", "zuhal",  "DungeonHamid", "DungeonWolf",
                                       "DungeonArxa", "DungeonFlies", "DungeonAslan"};
    EXPECT_TRUE(reachedFrom(*t, "zuhal", opened).count("DungeonAslan"));
}

// The circus's quest sends the hero to the vultures' canyon: a road leads there from
// New Rabab over the places chapter 1 and the living desert have opened.
TEST(WorldMapData, TheVulturesCanyonIsReachedFromNewRabab) {
    auto t = PlacesReader::readTable("Dulshara");
    ASSERT_TRUE(t);
    const std::set<std::string> opened{"tariq",        "DungeonToad",  "DungeonDillo", "DungeonSnake",      "DungeonAyn",
                                       "DungeonQuake", "DungeonEvilShaman", "zuhal",  "DungeonHamid",      "DungeonWolf",
                                       "DungeonArxa",  "DungeonFlies", "DungeonAslan", "new-rabab",         "DungeonLetter",
                                       "DungeonBigSwarm", "DungeonSandman", "DungeonVulture"};
    EXPECT_TRUE(reachedFrom(*t, "new-rabab", opened).count("DungeonVulture"));
}

TEST(WorldMapData, SheetsHoldWhatTheWorldMapAndMinimapAsk) {
    auto icons = UIAtlas::load("Image.Places.Icons.worldmap-anim", "Image/Places/Icons/worldmap-anim.png");
    EXPECT_EQ(icons->getFrameIndex("awan")->index, 3);
    EXPECT_EQ(icons->getFrameIndex("pasir")->index, 6);
    for (const char* s : {"smoke", "blink"}) EXPECT_TRUE(icons->getSequence(s)) << s;
    auto marker = UIAtlas::load("Image.Places.Player.sprite", "Image/Places/Player/sprite.png");
    auto soldier = UIAtlas::load("Image.Places.Enemy.sprite", "Image/Places/Enemy/sprite.png");
    for (const char* s : {"idle", "runSide", "runBack", "runFront"}) {
        EXPECT_TRUE(marker->getSequence(s)) << s;
        EXPECT_TRUE(marker->getSequence(std::string("camel-") + s)) << s;
        EXPECT_TRUE(soldier->getSequence(s)) << s;
    }
    auto hud = UIAtlas::load("Image.HUD.HUD", "Image/HUD/HUD.png");
    for (const char* f : {"world-map/panel-indikator-worldmap", "world-map/NPC-button", "world-map/dungeon-button",
                          "world-map/treasure-button", "world-map/garis-popup", "world-map/main-quest", "world-map/side-quest",
                          "world-map/place-inn", "world-map/place-market", "world-map/place-BM", "world-map/place-resto",
                          "day-night/day-bg", "day-night/night-bg", "day-night/star", "day-night/sun", "day-night/moon",
                          "day-night/day-land", "day-night/night-land", "day-night/day-font", "day-night/night-font",
                          "day-night/panel", "zd. back to zared/zared-button", "zd. back to zared/zared-button-on-click",
                          "stamp-1", "stamp-5", "mini-map/panel-mini-map", "mini-map/player", "mini-map/enemy", "mini-map/boss",
                          "mini-map/ally", "mini-map/NPC", "mini-map/shop", "mini-map/portal", "mini-map/portal-new",
                          "mini-map/portal-old", "hand-ripple"})
        EXPECT_TRUE(hud->isFrameAvailable(f)) << f;
    EXPECT_TRUE(UIAtlas::load("Image.HUD.HUD2", "Image/HUD/HUD2.png")->isFrameAvailable("world-map/worldmap-popup-panel"));
    auto mini = UIAtlas::load("Image.HUD.minimap.maps", "Image/HUD/minimap/maps.png");
    for (const char* f : {"Tutorial-1", "Tutorial-2", "Tutorial-soul-1"}) EXPECT_TRUE(mini->isFrameAvailable(f)) << f;
}

TEST(WorldMapData, DungeonRecordsAreWellFormed) {
    auto d = platform::data().get("Text.Dungeons");
    ASSERT_TRUE(d && d->is_object());
    for (auto& [name, rec] : d->items()) {
        ASSERT_TRUE(rec.is_object()) << name;
        if (name == "RandomDungeon") continue; // the chest tables of the random dungeons, not a place
        EXPECT_TRUE(Text::TownList::instance().row(name)) << name << " has no place row";
        if (rec.contains("probability")) {
            EXPECT_TRUE(rec["probability"].is_number_integer()) << name;
        }
        if (rec.contains("expBonus")) {
            EXPECT_TRUE(rec["expBonus"].is_number()) << name;
        }
    }
}

} // namespace
