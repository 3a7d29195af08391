// Every map table and the fixture table in data/ load, and what they name exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "MapExpect.h"
#include "Script/Game/Fields/DayTime.h"
#include "Script/Game/Fields/MapTable.h"
#include "Setting/PhysicsData.h"
#include "Text/ShopList.h"
#include "Text/TownList.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

using namespace Script::Game::Fields;
using namespace mapexpect;
namespace fs = std::filesystem;

namespace {

class MapData : public ::testing::Test {
protected:
    void SetUp() override {
        platform::log().clear();
        MapTables::instance().clear();
    }
    size_t warnings() const {
        size_t n = 0;
        for (const auto& l : platform::log().lines())
            if (l.level >= platform::LogLevel::Warning) ++n;
        return n;
    }
};

TEST_F(MapData, EveryMapLoadsWholeAndItsDoorsMeetTheirPartners) {
    auto files = mapFiles();
    ASSERT_GE(files.size(), 2u);
    auto physics = Setting::physicsData(1);
    for (const auto& f : files) {
        SCOPED_TRACE(f.type + " " + f.name);
        auto t = MapTables::instance().get(f.type, f.name);
        ASSERT_TRUE(t);
        EXPECT_EQ(warnings(), 0u) << "a record was skipped";
        EXPECT_TRUE(t->sectionRecord("1")) << "every map starts in section 1";
        EXPECT_TRUE(physics.data.count(f.name)) << "no wall entry in Setting.PhysicsData";
        EXPECT_TRUE(Text::TownList::instance().row(f.name)) << "no place row";
        EXPECT_TRUE(inside(*t->sectionRecord(t->startPortal), t->startPositionX, t->startPositionY));
        for (const auto& [id, s] : t->section) {
            EXPECT_LE(s.x + s.width, t->width) << "section " << id;
            EXPECT_LE(s.y + s.height, t->height) << "section " << id;
        }
        for (const auto& p : t->portal) {
            std::string door = p.section + "/" + p.targetKey + "/" + p.id;
            const SectionRecord* home = t->sectionRecord(p.section);
            ASSERT_TRUE(home) << door << " stands in no section";
            EXPECT_TRUE(inside(*home, p.centerX, p.centerY)) << door << " lies outside its section";
            if (p.type == "section") {
                EXPECT_EQ(p.target, p.targetKey) << door;
                EXPECT_TRUE(t->sectionRecord(p.target)) << door << " leads to no section";
                const PortalRecord* back = t->portalRecord(p.target, p.section, p.id);
                ASSERT_TRUE(back) << door << " has no partner";
                EXPECT_EQ(back->target, p.section) << door << " is not the way back";
            } else if (p.type != "Places") {
                auto other = MapTables::instance().get(p.type, p.target);
                ASSERT_TRUE(other) << door << " leads to a map that does not exist";
                std::string sec = p.targetSection.value_or(other->startPortal);
                EXPECT_TRUE(other->sectionRecord(sec)) << door;
                if (p.targetPortal) {
                    // The door it arrives on leads back to this very door.
                    const PortalRecord* back = other->portalRecord(sec, *p.targetPortal, p.id);
                    ASSERT_TRUE(back) << door << " has no partner";
                    EXPECT_EQ(back->target, f.name) << door;
                    EXPECT_EQ(back->type, f.type) << door;
                    EXPECT_EQ(back->targetSection.value_or(""), p.section) << door;
                    EXPECT_EQ(back->targetPortal.value_or(""), p.targetKey) << door;
                }
            }
        }
        for (const auto* list : {&t->building, &t->object})
            for (const auto& r : *list) EXPECT_TRUE(t->sectionRecord(r.section)) << r.name << " in section " << r.section;
        for (const auto* list : {&t->enemyTrigger, &t->eventTrigger, &t->obstacle, &t->npc, &t->trap})
            for (const auto& r : *list) EXPECT_TRUE(t->sectionRecord(r.section)) << "record in section " << r.section;
    }
}

// Whatever the story opens, no section is walled off: each one can be walked to
// from the start of its map or from a door of another map that arrives there.
// Over the door records only: whether the hero gets from where he arrives to a door and
// through it is the door walk's (EveryDoor), which drives the game.
TEST_F(MapData, EverySectionCanBeReachedFromAStartByItsDoors) {
    std::map<std::string, std::set<std::string>> next; // "map#section" -> where its doors lead
    std::vector<std::string> todo;
    std::set<std::string> all;
    auto node = [](const std::string& map, const std::string& sec) { return map + "#" + sec; };
    for (const auto& f : mapFiles()) {
        auto t = MapTables::instance().get(f.type, f.name);
        ASSERT_TRUE(t) << f.name;
        for (const auto& [id, s] : t->section) all.insert(node(f.name, id));
        todo.push_back(node(f.name, t->startPortal));
        for (const auto& p : t->portal) {
            if (p.type == "section") next[node(f.name, p.section)].insert(node(f.name, p.target));
            else if (p.type != "Places")
                if (auto other = MapTables::instance().get(p.type, p.target))
                    next[node(f.name, p.section)].insert(node(p.target, p.targetSection.value_or(other->startPortal)));
        }
    }
    std::set<std::string> seen(todo.begin(), todo.end());
    while (!todo.empty()) {
        std::string at = todo.back();
        todo.pop_back();
        for (const auto& n : next[at])
            if (seen.insert(n).second) todo.push_back(n);
    }
    // Stages that only a scene sets, never walked to: the throne room's hall before
    // the fight, the palace's front where the victors gather and the living desert's
    // storm-swept run after the sandman.
    for (const char* stage : {"Throne-Room#2", "palace-front#2", "DungeonSandman#11"}) seen.insert(stage);
    for (const auto& n : all) EXPECT_TRUE(seen.count(n)) << n << " cannot be reached";
}

// A wave without an area to walk into comes when its section has few enough enemies
// left, or after a wait: with neither it never comes, and a fight a scene stages (the
// armadillo's, the gorge's snakes, the lair's shaman) never starts.
TEST_F(MapData, EveryWaveWithoutAnAreaWaitsForACountOrATime) {
    for (const auto& f : mapFiles()) {
        auto data = platform::data().get("Image." + f.type + "." + f.name + "." + f.name);
        ASSERT_TRUE(data) << f.name;
        for (const char* list : {"enemyTrigger", "gateTrigger"}) {
            if (!data->contains(list) || !(*data)[list].is_array()) continue;
            for (const auto& t : (*data)[list]) {
                if (t.contains("area")) continue;
                SCOPED_TRACE(f.name + " " + list + " " + t.value("triggerID", std::string("?")));
                EXPECT_TRUE(t.contains("enemyRemainder") || t.contains("fromLastSpawn"));
            }
        }
    }
}

TEST_F(MapData, TheFixtureTableReadsWithoutLosingEntries) {
    auto module = platform::data().get("Setting.PhysicsData");
    ASSERT_TRUE(module);
    auto table = Setting::physicsData(2);
    EXPECT_EQ(table.data.size(), (*module)["data"].size());
    EXPECT_EQ(warnings(), 0u);
    // The scale reaches every coordinate.
    auto once = Setting::physicsData(1);
    EXPECT_DOUBLE_EQ(table.data["Tutorial"][0].shape[2], 2 * once.data["Tutorial"][0].shape[2]);
    const auto& foot = once.data["player-shadow"];
    ASSERT_EQ(foot.size(), 4u);
    std::vector<int> masks;
    for (const auto& f : foot) {
        EXPECT_EQ(f.filter.categoryBits, 16384);
        EXPECT_EQ(f.filter.groupIndex, -1);
        masks.push_back(f.filter.maskBits);
    }
    EXPECT_EQ(masks, (std::vector<int>{49127, 8, 16, 16}));
    // The fade sets of the tutorial have their sensors.
    std::set<std::string> ids;
    for (const auto& f : once.data["Tutorial"])
        if (f.isSensor) ids.insert(f.pe_fixture_id);
    for (const char* tag : {"tutorial-rumahroom1", "tutorial3-gedung4", "tutorial3-kain-transparan"}) EXPECT_TRUE(ids.count(tag)) << tag;
}

// What the opening's story events name must be on the maps.
TEST_F(MapData, TheTutorialStoryFindsItsSectionsAndDoors) {
    struct Spot {
        const char* map;
        const char* section;
        double x, y;
    };
    const Spot spots[] = {
        {"Tutorial", "1", 372, 312},  {"Tutorial", "1", 372, 430},     {"Tutorial", "1", 330, 482},
        {"Tutorial", "2", 1721, 1490}, {"Tutorial", "2", 2120, 1490},  {"Tutorial", "2", 2192, 1539},
        {"Tutorial", "3", 2402, 505},  {"Tutorial", "3", 2423, 536},   {"Tutorial", "4", 1331, 530},
        {"Tutorial", "5", 161, 1531},  {"Tutorial", "5", 773, 1380},   {"Tutorial", "5", 580, 1377},
        {"Tutorial", "5", 800, 1390},  {"Tutorial-soul", "1", 751, 368}, {"Tutorial-soul", "1", 423, 368},
        {"Tutorial-soul", "1", 641, 372.5}, {"Tutorial-soul", "2", 1476, 376}, {"Tutorial-soul", "2", 1360, 376},
    };
    for (const auto& s : spots) {
        auto t = MapTables::instance().get("Battle", s.map);
        ASSERT_TRUE(t);
        const SectionRecord* sec = t->sectionRecord(s.section);
        ASSERT_TRUE(sec) << s.map << " " << s.section;
        EXPECT_TRUE(inside(*sec, s.x, s.y)) << s.map << " " << s.section << " (" << s.x << ", " << s.y << ")";
    }
    auto tut = MapTables::instance().get("Battle", "Tutorial");
    EXPECT_TRUE(tut->portalRecord("5", "4", "pintu1"));
    EXPECT_TRUE(tut->portalRecord("2", "1", "tutorial"));
    // Each later scene of the opening has a record that starts it.
    std::set<std::string> starters;
    for (const auto& p : tut->portal)
        for (const auto& e : p.eventTrigger) starters.insert(e);
    for (const auto& e : tut->eventTrigger) starters.insert(e.raw.value("eventTrigger", ""));
    for (const char* e : {"Tutorial-Fight", "Tutorial-Fight-End", "Tutorial-Potion", "Tutorial-Potion-End",
                          "Tutorial-Split-Tutorial-Dagger", "Get-Dagger"})
        EXPECT_TRUE(starters.count(e)) << e;
    auto soul = MapTables::instance().get("Battle", "Tutorial-soul");
    EXPECT_EQ(soul->width, 1839);
    EXPECT_EQ(soul->height, 709);
    ASSERT_TRUE(soul->sectionRecord("2"));
    EXPECT_EQ(soul->sectionRecord("2")->x, 1059);
}

// Tariq, its dungeons and the camp as the story stages them: the sizes and starts,
// every spot a scene puts the hero on inside its section, the doors scenes arrive
// through, and a record for each scene the map itself must start.
TEST_F(MapData, TariqHoldsEverySpotDoorAndStarterItsStoryUses) {
    expectSizes({
        {"City", "tariq", 2253, 1266, 1047, 974.5},          {"City", "tariq2", 2253, 1266, 1214, 1044.5},
        {"City", "tariq-market", 1869, 942, 384, 612.5},     {"City", "tariq-market2", 1869, 942, 292, 617.5},
        {"City", "tariq-residential", 1621, 675, 919, 96.5}, {"City", "black-market", 1470, 600, 313, 54.5},
        {"Battle", "DungeonToad", 3677, 1964, 136, 434.5},   {"Battle", "DungeonDillo", 4096, 4096, 149, 281.5},
        {"Battle", "DungeonSnake", 4096, 4096, 120, 387.5},  {"Battle", "DungeonEvilShaman", 4596, 4296, 367, 846.5},
        {"Battle", "DungeonQuake", 6489, 4690, 148.5, 545.5}, {"Battle", "DungeonAyn", 3776, 4150, 266, 530.5},
        {"Battle", "DungeonEgg", 6030, 3152, 133, 517.5},    {"Battle", "Dungeon-Tariq-Ghost", 1621, 675, 131, 510.5},
        {"Battle", "DungeonShaman", 2253, 1266, 1052, 982.5}, {"Battle", "Mayor-Mansion", 2624, 1163, 79.5, 270.5},
        {"City", "encampment", 2933, 3793, 2719, 377.5},     {"Battle", "Camp-Battle", 2933, 3793, 2719, 377.5},
    });
    expectSpots({
        {"City", "tariq", "1", 1105, 1030},  {"City", "tariq", "1", 654, 770},   {"City", "tariq", "1", 785, 757},
        {"City", "tariq", "2", 1894, 903},   {"City", "tariq", "2", 1888, 850},  {"City", "tariq", "2", 1887, 954},
        {"City", "tariq", "1", 966, 785},    {"City", "tariq", "1", 200, 922},   {"City", "tariq", "2", 1926, 865},
        {"City", "tariq", "1", 1430, 1166},  {"City", "tariq", "1", 858, 350},   {"City", "tariq", "2", 2009, 721},
        {"City", "tariq", "2", 2083, 725},   {"City", "tariq", "1", 530, 755},   {"City", "tariq", "2", 1677, 790},
        {"City", "tariq-market", "1", 241, 783}, {"City", "tariq-market", "1", 355, 560}, {"City", "tariq-market", "1", 808, 690},
        {"City", "tariq-market", "1", 538, 603}, {"City", "tariq-market", "1", 1472, 640}, {"City", "tariq-market", "1", 1012, 460},
        {"City", "tariq-residential", "1", 442, 320},
        {"City", "tariq-residential", "2", 1470, 345}, {"City", "tariq-residential", "2", 1286, 200},
        {"City", "tariq-residential", "2", 1400, 220}, {"City", "tariq-residential", "2", 1373, 278},
        {"City", "tariq-residential", "2", 1363, 216}, {"City", "tariq-residential", "1", 378, 326},
        {"City", "tariq-residential", "1", 461, 317}, {"City", "tariq-residential", "1", 710, 425},
        {"City", "tariq-residential", "1", 191, 336}, {"City", "tariq-residential", "1", 760, 386},
        {"City", "black-market", "1", 346, 396}, {"City", "black-market", "1", 290, 96}, {"City", "black-market", "1", 120, 240},
        {"City", "black-market", "1", 369, 360}, {"Battle", "DungeonToad", "4", 2795, 571}, {"Battle", "DungeonToad", "4", 2339, 393},
        {"Battle", "DungeonToad", "4", 2420, 526}, {"Battle", "DungeonToad", "4", 2939, 564},
        {"Battle", "DungeonDillo", "6", 1842, 3690}, {"Battle", "DungeonDillo", "6", 2053, 3572},
        {"Battle", "DungeonDillo", "6", 2094, 3680}, {"Battle", "DungeonSnake", "7", 1150, 3718},
        {"Battle", "DungeonSnake", "7", 790, 3543}, {"Battle", "DungeonSnake", "7", 735, 3586}, {"Battle", "DungeonSnake", "7", 962, 3615},
        {"Battle", "DungeonSnake", "7", 659, 3689}, {"Battle", "DungeonEvilShaman", "7", 3226, 3617},
        {"Battle", "DungeonEvilShaman", "7", 3476, 3710}, {"Battle", "DungeonEvilShaman", "7", 3718, 3659},
        {"Battle", "DungeonQuake", "7", 550, 4538},
        {"Battle", "DungeonQuake", "6", 2630, 2390}, {"Battle", "DungeonQuake", "6", 3400, 2430},
        {"Battle", "DungeonAyn", "5", 2433, 2489}, {"Battle", "DungeonAyn", "5", 2953, 2684}, {"Battle", "DungeonAyn", "5", 3287, 2820},
        {"Battle", "DungeonEgg", "1", 5, 545}, {"Battle", "DungeonEgg", "1", 130, 545}, {"Battle", "DungeonEgg", "6", 2654, 2653},
        {"Battle", "Dungeon-Tariq-Ghost", "1", 183, 305}, {"Battle", "Dungeon-Tariq-Ghost", "1", 267, 307},
        {"Battle", "Dungeon-Tariq-Ghost", "1", 951, 125}, {"Battle", "Dungeon-Tariq-Ghost", "1", 828, 304},
        {"Battle", "Dungeon-Tariq-Ghost", "1", 540, 323}, {"Battle", "DungeonShaman", "1", 1215, 1029},
        {"Battle", "DungeonShaman", "1", 952, 926},
        {"Battle", "DungeonShaman", "2", 1880, 847}, {"Battle", "DungeonShaman", "2", 1952, 653}, {"Battle", "DungeonShaman", "2", 1931, 841},
        {"Battle", "Mayor-Mansion", "1", 80, 293}, {"Battle", "Mayor-Mansion", "3", 1387, 329}, {"Battle", "Mayor-Mansion", "1", 687, 222},
        {"Battle", "Mayor-Mansion", "6", 2145, 1}, {"Battle", "Mayor-Mansion", "6", 2145, 190}, {"Battle", "Mayor-Mansion", "6", 2145, 285},
        {"Battle", "Mayor-Mansion", "6", 2236, 284}, {"City", "encampment", "1", 2363, 491}, {"City", "encampment", "1", 2400, 483},
        {"City", "encampment", "6", 227, 1917}, {"City", "encampment", "3", 2643, 1686}, {"City", "encampment", "3", 2637, 1676},
        {"City", "encampment", "5", 2610, 3671}, {"City", "encampment", "5", 2510, 3565}, {"City", "encampment", "5", 2578, 3565},
        {"Battle", "Camp-Battle", "1", 2577, 368}, {"Battle", "Camp-Battle", "5", 2510, 3565},
    });
    expectDoors({
        {"City", "tariq", "2", "1"},          {"City", "tariq-residential", "2", "1"}, {"City", "tariq-residential", "1", "2"},
        {"City", "tariq2", "1", "tariq-market2"}, {"City", "tariq-market2", "1", "tariq2"},
        {"City", "tariq-market2", "1", "black-market"}, {"City", "black-market", "1", "tariq-market2"},
        {"City", "black-market", "1", "tariq-market"}, {"City", "black-market", "2", "1"},
        {"Battle", "DungeonDillo", "6", "5"}, {"Battle", "DungeonDillo", "5", "6"}, {"Battle", "DungeonSnake", "7", "6"},
        {"Battle", "DungeonSnake", "6", "7"}, {"Battle", "DungeonEvilShaman", "7", "6"}, {"Battle", "DungeonEvilShaman", "6", "7"},
        {"Battle", "DungeonQuake", "8", "7"}, {"Battle", "DungeonQuake", "7", "8"}, {"Battle", "DungeonAyn", "1", "2"},
        {"Battle", "DungeonAyn", "2", "1"}, {"Battle", "DungeonEgg", "6", "4"}, {"Battle", "DungeonEgg", "4", "6"},
        {"Battle", "DungeonShaman", "2", "1"}, {"Battle", "DungeonShaman", "1", "2"}, {"City", "encampment", "6", "5"},
        {"City", "encampment", "5", "6"}, {"Battle", "Camp-Battle", "5", "1"}, {"Battle", "Camp-Battle", "1", "5"},
    });
    struct Starter {
        const char *type, *map, *event;
    };
    const Starter starters[] = {
        {"City", "tariq", "Jameel-Nightjar"},        {"City", "tariq", "Dunia-Shaman"},
        {"City", "tariq", "Armadillo-Meeting-End-2"}, {"City", "tariq-market", "Kareem-Quest"},
        {"City", "tariq-residential", "Meet-In-House"}, {"City", "tariq-residential", "Kareem-Anger"},
        {"City", "tariq2", "Chapter2-Start"},        {"Battle", "DungeonToad", "Get-Tongue"},
        {"Battle", "DungeonToad", "Side-Quest-25-2"}, {"Battle", "DungeonDillo", "Armadillo-Meeting"},
        {"Battle", "DungeonDillo", "Armadillo-Meeting-End"}, {"Battle", "DungeonDillo", "Side-Quest-5-2"},
        {"Battle", "DungeonDillo", "Side-Quest-5"}, {"Battle", "DungeonToad", "Side-Quest-25"},
        {"Battle", "DungeonSnake", "Brother-Scarf"}, {"Battle", "DungeonSnake", "Scarf-Back"},
        {"Battle", "DungeonSnake", "Side-Quest-18"}, {"Battle", "DungeonSnake", "Side-Quest-18-2"},
        {"Battle", "DungeonEvilShaman", "EvilShaman-Meeting"}, {"Battle", "DungeonEvilShaman", "Azalea-Invite"},
        {"Battle", "DungeonQuake", "Quake-Meet-End"}, {"Battle", "DungeonQuake", "Side-Quest-17"},
        {"Battle", "DungeonQuake", "Side-Quest-17-2"}, {"Battle", "DungeonAyn", "BM-Fight"}, {"Battle", "DungeonAyn", "BM-Found"},
        {"Battle", "DungeonEgg", "Eggs-Check"}, {"Battle", "DungeonEgg", "Eggs-End"}, {"Battle", "DungeonEgg", "Dungeon-Usta"},
        {"Battle", "Dungeon-Tariq-Ghost", "Ghost-Start"}, {"Battle", "Dungeon-Tariq-Ghost", "Ghost-Start-2"},
        {"Battle", "Dungeon-Tariq-Ghost", "Ghost-End"}, {"Battle", "DungeonShaman", "NightScorpion-Start"},
        {"Battle", "DungeonShaman", "NightScorpion-Mid"}, {"Battle", "DungeonShaman", "NightScorpion-Shaman"},
        {"Battle", "DungeonShaman", "NightScorpion-End"}, {"Battle", "Mayor-Mansion", "Mayor-Rescue"},
        {"Battle", "Mayor-Mansion", "Mayor-Sanaz"}, {"Battle", "Mayor-Mansion", "Mayor-Fight"}, {"Battle", "Mayor-Mansion", "Mayor-End"},
        {"City", "encampment", "Azalea-Meet"}, {"Battle", "Camp-Battle", "Azalea-Fight"}, {"Battle", "Camp-Battle", "Azalea-End"},
        {"City", "tariq-market", "BM-Quest"}, {"City", "black-market", "BM-Tutorial"}, {"City", "tariq-market", "Scripture-Binder"},
        {"City", "black-market", "Eggs-Clue"},
        {"City", "tariq-market", "Eggs-Auction"},
        {"City", "rebellion-HQ", "Hadjara-Clue"},
    };
    for (const auto& st : starters) {
        auto t = MapTables::instance().get(st.type, st.map);
        ASSERT_TRUE(t) << st.map;
        std::set<std::string> names;
        for (const auto& p : t->portal) names.insert(p.eventTrigger.begin(), p.eventTrigger.end());
        for (const auto& e : t->eventTrigger) names.insert(e.raw.value("eventTrigger", ""));
        for (const auto& n : t->npc) names.insert(n.raw.value("eventTrigger", ""));
        EXPECT_TRUE(names.count(st.event)) << st.map << " starts no " << st.event;
    }
    // Clearing a dungeon tries its clear triggers in order: the side quests' come first.
    for (const auto& [map, first] : {std::pair{"DungeonToad", "Side-Quest-25-2"}, {"DungeonDillo", "Side-Quest-5-2"},
                                     {"DungeonSnake", "Side-Quest-18-2"}}) {
        auto t = MapTables::instance().get("Battle", map);
        ASSERT_FALSE(t->eventTrigger.empty()) << map;
        EXPECT_EQ(t->eventTrigger.front().raw.value("eventTrigger", ""), first) << map;
        EXPECT_EQ(t->eventTrigger.front().raw.value("type", ""), "clear") << map;
    }
}

// The camp's way in from the lair's room before the hall, and its gate back there,
// stand only once the camp's story is over: its own visit goes by the story's scenes.
TEST_F(MapData, TheCampsDoorAndItsWayBackStandOnlyOnceItsStoryIsOver) {
    const struct {
        const char *type, *map, *section, *key, *to, *toSection;
    } doors[] = {{"Battle", "DungeonEvilShaman", "6", "encampment", "encampment", "1"},
                 {"City", "encampment", "1", "DungeonEvilShaman", "DungeonEvilShaman", "6"}};
    std::set<std::string> story;
    for (const char* e : {"EvilShaman-Meeting", "Azalea-Invite", "Azalea-Meet", "Azalea-Quest", "Azalea-Fight"}) story.insert(e);
    for (const auto& d : doors) {
        SCOPED_TRACE(std::string(d.map) + " " + d.section + "/" + d.key);
        const PortalRecord* door = MapTables::instance().get(d.type, d.map)->portalRecord(d.section, d.key, "pintu1");
        ASSERT_TRUE(door);
        EXPECT_EQ(door->target, d.to);
        EXPECT_EQ(door->targetSection.value_or(""), d.toSection);
        for (const char* period : {"noon", "night"}) {
            auto started = story;
            EXPECT_FALSE(passesGate(door->gate, [&](const std::string& e) { return started.count(e) > 0; }, period))
                << "shut while the camp's story plays";
            started.insert("Azalea-End");
            EXPECT_TRUE(passesGate(door->gate, [&](const std::string& e) { return started.count(e) > 0; }, period));
        }
    }
}

// Zuhal's six town maps as its story stages them: sizes and starts, the spots
// its scenes stand people on, the doors they arrive through, the records that
// start its scenes, and the storeroom's cupboard that moves off the hideout door.
TEST_F(MapData, ZuhalHoldsEverySpotDoorAndStarterItsStoryUses) {
    expectSizes({
        {"City", "zuhal", 2440, 1055, 154, 735.5},       {"City", "zuhal-market", 1117, 932, 832, 831.5},
        {"City", "zuhal-oasis", 2219, 1852, 753, 254.5}, {"City", "zuhal-residential", 1064, 972, 209, 652.5},
        {"City", "restaurant", 3686, 2270, 815, 573.5},  {"City", "hideout", 2328, 4511, 342, 296},
    });
    struct Spot {
        const char *map, *section;
        double x, y;
    };
    const Spot spots[] = {
        {"zuhal", "1", 252, 688},            {"zuhal", "1", 1402, 561},          {"zuhal", "1", 1539, 561},
        {"zuhal", "1", 1671, 668},           {"zuhal", "1", 1570, 592},          {"zuhal", "1", 1451, 578},
        {"zuhal-oasis", "1", 1240, 620},     {"zuhal-oasis", "1", 1392, 555},    {"zuhal-oasis", "1", 1530, 632},
        {"zuhal-oasis", "1", 1391, 570},     {"zuhal-oasis", "1", 626, 193},     {"zuhal-oasis", "2", 1111, 1565},
        {"zuhal-oasis", "2", 1389, 1680},    {"zuhal-oasis", "2", 2118, 1682},   {"zuhal-oasis", "2", 1010, 1602},
        {"zuhal-oasis", "2", 825, 1665},     {"zuhal-oasis", "2", 1066, 1758},   {"zuhal-oasis", "2", 1149, 1501},
        {"zuhal-oasis", "2", 1522, 1434},    {"zuhal-oasis", "2", 884, 1536},    {"restaurant", "1", 763, 613},
        {"restaurant", "1", 255, 480},       {"restaurant", "1", 810, 512},      {"restaurant", "1", 817, 428},
        {"restaurant", "1", 820, 522},       {"restaurant", "1", 790, 502},      {"restaurant", "1", 785, 495},
        {"restaurant", "1", 370, 537},       {"restaurant", "1", 1015, 520},     {"restaurant", "2", 3365, 350},
        {"restaurant", "2", 3038, 275},      {"restaurant", "2", 3405, 335},     {"hideout", "2", 1716, 250},
        {"hideout", "2", 2222, 375},         {"hideout", "2", 1550, 785},        {"hideout", "2", 1870, 230},
        {"hideout", "3", 860, 1800},         {"hideout", "3", 261, 1723},        {"hideout", "3", 172, 1681},
        {"hideout", "8", 2077, 4165},        {"hideout", "8", 2011, 4342},       {"hideout", "8", 1975, 4436},
    };
    for (const auto& s : spots) {
        auto t = MapTables::instance().get("City", s.map);
        ASSERT_TRUE(t) << s.map;
        const SectionRecord* sec = t->sectionRecord(s.section);
        ASSERT_TRUE(sec) << s.map << " " << s.section;
        EXPECT_TRUE(inside(*sec, s.x, s.y)) << s.map << " " << s.section << " (" << s.x << ", " << s.y << ")";
    }
    struct Door {
        const char *map, *section, *key;
    };
    const Door doors[] = {
        {"zuhal", "1", "zuhal-market"},       {"zuhal", "1", "zuhal-residential"}, {"zuhal", "1", "restaurant"},
        {"zuhal-market", "1", "zuhal"},       {"zuhal-market", "1", "zuhal-oasis"}, {"zuhal-residential", "1", "zuhal"},
        {"zuhal-residential", "1", "zuhal-oasis"}, {"zuhal-oasis", "1", "zuhal-market"},
        {"zuhal-oasis", "1", "zuhal-residential"}, {"zuhal-oasis", "2", "1"}, {"restaurant", "1", "zuhal"},
        {"restaurant", "3", "4"},             {"restaurant", "4", "3"},           {"restaurant", "4", "hideout"},
        {"hideout", "1", "restaurant"},       {"hideout", "5", "8"},              {"hideout", "8", "5"},
    };
    for (const auto& d : doors) {
        auto t = MapTables::instance().get("City", d.map);
        ASSERT_TRUE(t) << d.map;
        EXPECT_TRUE(t->portalRecord(d.section, d.key, "pintu1")) << d.map << " " << d.section << "/" << d.key;
    }
    // The way back into the square from the market and the quarter plays Dunia's rest once.
    for (const char* map : {"zuhal-market", "zuhal-residential"}) {
        auto t = MapTables::instance().get("City", map);
        const PortalRecord* back = t->portalRecord("1", "zuhal", "pintu1");
        ASSERT_TRUE(back) << map;
        EXPECT_EQ(back->eventTrigger, std::vector<std::string>{"Dunia-Tired"}) << map;
    }
    for (const auto& [map, event] : {std::pair{"zuhal", "Zuhal-Start"}, {"restaurant", "Restaurant-Champ"}}) {
        auto t = MapTables::instance().get("City", map);
        std::set<std::string> names;
        for (const auto& e : t->eventTrigger) names.insert(e.raw.value("eventTrigger", ""));
        EXPECT_TRUE(names.count(event)) << map << " starts no " << event;
    }
    // The cupboard stands before the hideout door and is shown pushed aside once it is used.
    auto resto = MapTables::instance().get("City", "restaurant");
    const PortalRecord* cupboard = resto->portalRecord("4", "hideout", "pintu1");
    ASSERT_TRUE(cupboard && cupboard->open && cupboard->close);
    EXPECT_EQ(cupboard->close->x - cupboard->open->x, 49);
    EXPECT_EQ(cupboard->open->name, "resto4-Cupboard");
}

// The theft's scenes start where the hero walks in turn: a step inside Tariq's south gate
// once the queen's end has played, then the hideout's hall, its far end and its storeroom,
// each only once the scene before it has played and gone once it has.
TEST_F(MapData, TheTheftsScenesStartInTurnOnTheWayToTheStoreroom) {
    const struct {
        const char *map, *event, *section, *after;
    } starters[] = {{"tariq", "Ziv-Stolen", "1", "QueenFlies-End"},
                    {"hideout", "Ziv-Infiltrate", "2", "Ziv-Stolen"},
                    {"hideout", "Ziv-Found", "2", "Ziv-Infiltrate"},
                    {"hideout", "Ziv-End", "8", "Ziv-Found"}};
    for (const auto& s : starters) {
        SCOPED_TRACE(s.event);
        auto t = MapTables::instance().get("City", s.map);
        ASSERT_TRUE(t);
        int found = 0;
        for (const auto& e : t->eventTrigger) {
            if (e.raw.value("eventTrigger", "") != s.event) continue;
            ++found;
            EXPECT_EQ(e.section, s.section);
            EXPECT_EQ(e.gate.appearOn, std::optional<std::string>(s.after));
            EXPECT_EQ(e.gate.disappearOn, std::optional<std::string>(s.event));
        }
        EXPECT_EQ(found, 1);
    }
}

// The lion's cave and the three stretches of the golem's cave: sizes and starts, the spots
// their scenes use, the doors the scenes go through, and the records that start each scene
// in turn, the golem fought in its room until its end.
TEST_F(MapData, TheLionsCaveAndTheGolemsCaveHoldTheirScenesInTurn) {
    expectSizes({{"Battle", "DungeonAslan", 5300, 2597, 209, 452.5},
                 {"Battle", "DungeonOasis", 5483, 6751, 1057, 6216.5},
                 {"Battle", "DungeonOasis2", 5483, 6751, 732, 2660},
                 {"Battle", "DungeonOasis3", 5483, 6751, 3130, 5900}});
    expectSpots({{"Battle", "DungeonAslan", "1", 120, 150},     {"Battle", "DungeonAslan", "2", 1300, 667},
                 {"Battle", "DungeonAslan", "2", 2362, 426},    {"Battle", "DungeonAslan", "2", 1973, 468},
                 {"Battle", "DungeonAslan", "2", 2500, 480},    {"Battle", "DungeonAslan", "2", 1741, 570},
                 {"Battle", "DungeonAslan", "2", 1592, 483},    {"Battle", "DungeonAslan", "3", 2633, 577},
                 {"Battle", "DungeonAslan", "7", 227, 2153},    {"Battle", "DungeonAslan", "7", 900, 2141},
                 {"Battle", "DungeonAslan", "8", 1830, 2270},   {"Battle", "DungeonAslan", "8", 2240, 2290},
                 {"Battle", "DungeonAslan", "8", 1745, 2290},   {"Battle", "DungeonOasis3", "1", 3505, 5987},
                 {"Battle", "DungeonOasis3", "1", 2900, 6025},  {"Battle", "DungeonOasis3", "1", 3485, 6025},
                 {"Battle", "DungeonOasis3", "1", 3500, 5987},  {"Battle", "DungeonOasis2", "7", 3130, 5900}});
    expectDoors({{"Battle", "DungeonAslan", "8", "7"},  {"Battle", "DungeonAslan", "2", "9"},
                 {"Battle", "DungeonAslan", "9", "2"},  {"Battle", "DungeonOasis", "4", "3"},
                 {"Battle", "DungeonOasis", "4", "5"},  {"Battle", "DungeonOasis", "5", "4"},
                 {"Battle", "DungeonOasis", "3", "4"},  {"Battle", "DungeonOasis2", "7", "6"},
                 {"Battle", "DungeonOasis2", "6", "7"}});
    // The door on into the cave plays the golem's first blow once.
    const auto* door = MapTables::instance().get("Battle", "DungeonOasis")->portalRecord("4", "5", "pintu1");
    ASSERT_TRUE(door);
    EXPECT_EQ(door->eventTrigger, std::vector<std::string>{"Golem-Djinn-2"});
    const struct {
        const char *type, *map, *event, *section, *kind, *after;
    } starters[] = {{"Battle", "DungeonAslan", "Aslan-Clue", "2", "area", "Ziv-End"},
                    {"Battle", "DungeonAslan", "Aslan-Clue-End", "2", "remainder", "Aslan-Clue"},
                    {"Battle", "DungeonAslan", "Aslan-Meet", "7", "area", "Aslan-Clue-End"},
                    {"City", "zuhal-oasis", "Golem-Djinn", "1", "area", "Aslan-Meet"},
                    {"Battle", "DungeonOasis2", "Golem-Meeting", "7", "area", "Golem-Djinn-2"},
                    {"Battle", "DungeonOasis3", "Golem-End", "1", "remainder", "Golem-Meeting"}};
    for (const auto& st : starters) {
        SCOPED_TRACE(st.event);
        int found = 0;
        for (const auto& e : MapTables::instance().get(st.type, st.map)->eventTrigger) {
            if (e.raw.value("eventTrigger", "") != st.event) continue;
            ++found;
            EXPECT_EQ(e.section, st.section);
            EXPECT_EQ(e.raw.contains("enemyRemainder") ? "remainder" : "area", std::string(st.kind));
            EXPECT_EQ(e.gate.appearOn, std::optional<std::string>(st.after));
        }
        EXPECT_EQ(found, 1);
    }
    // The cave's pack comes with Dunia's fight and the golem with its meeting, each until its end.
    const struct {
        const char *map, *section, *on, *off, *boss;
    } fights[] = {{"DungeonAslan", "2", "Aslan-Clue", "Aslan-Clue-End", "wolf"},
                  {"DungeonOasis3", "1", "Golem-Meeting", "Golem-End", "golem"}};
    for (const auto& f : fights) {
        SCOPED_TRACE(f.map);
        int found = 0;
        for (const auto& e : MapTables::instance().get("Battle", f.map)->enemyTrigger) {
            if (e.gate.appearOn != std::optional<std::string>(f.on)) continue;
            ++found;
            EXPECT_EQ(e.section, f.section);
            EXPECT_EQ(e.gate.disappearOn, std::optional<std::string>(f.off));
            bool boss = false;
            for (const auto& en : e.raw["enemies"]) boss |= en.value("isDungeonBoss", false) && en.value("name", "") == f.boss;
            EXPECT_TRUE(boss) << "the fight ends with its boss";
        }
        EXPECT_EQ(found, 1);
    }
    // A stretch that the story leaves by a scene keeps a pack past that scene's spot, so the rooms
    // fought on the way never clear the run, which would shut its doors before the scene.
    for (const auto& [map, section] : {std::pair{"DungeonOasis", "5"}, std::pair{"DungeonOasis2", "7"}}) {
        SCOPED_TRACE(map);
        int waiting = 0;
        for (const auto& e : MapTables::instance().get("Battle", map)->enemyTrigger)
            waiting += e.section == section && !e.gate.appearOn && !e.raw["enemies"].empty();
        EXPECT_EQ(waiting, 1);
    }
}

// The caves and the wolves' den of Zuhal's story: sizes and starts, the spots
// their scenes use, the doors scenes go through, the records that start the
// scenes, and the den's pack that waits for the inn-keeper's story to end.
TEST_F(MapData, ZuhalsDungeonsHoldTheSpotsDoorsAndStartersTheirScenesUse) {
    struct Size {
        const char* map;
        double width, height, startX, startY;
    };
    for (const auto& z : {Size{"DungeonHamid", 5726, 3007, 4570, 484.5}, Size{"DungeonWolf", 5483, 4256, 86, 531.5},
                          Size{"DungeonFlies", 5387, 4474, 101, 518.5}}) {
        auto t = MapTables::instance().get("Battle", z.map);
        ASSERT_TRUE(t) << z.map;
        EXPECT_EQ(t->width, z.width) << z.map;
        EXPECT_EQ(t->height, z.height) << z.map;
        EXPECT_EQ(t->startPositionX, z.startX) << z.map;
        EXPECT_EQ(t->startPositionY, z.startY) << z.map;
    }
    struct Spot {
        const char *map, *section;
        double x, y;
    };
    const Spot spots[] = {
        {"DungeonHamid", "7", 2840, 1400},  {"DungeonHamid", "7", 2930, 1400},
        {"DungeonHamid", "7", 2820, 1460}, {"DungeonHamid", "6", 5400, 2400}, {"DungeonHamid", "6", 4900, 2400},
        {"DungeonWolf", "4", 4365, 2180},  {"DungeonWolf", "4", 4600, 2180},  {"DungeonWolf", "4", 4685, 2100},
        {"DungeonWolf", "4", 4666, 2160},  {"DungeonWolf", "4", 4530, 2112},  {"DungeonWolf", "7", 4040, 3850},
        {"DungeonWolf", "7", 4444, 3850},  {"DungeonWolf", "7", 4150, 3960},  {"DungeonWolf", "7", 4777, 3856},
        {"DungeonWolf", "9", 1000, 2270},  {"DungeonWolf", "9", 579, 2275},   {"DungeonWolf", "7", 5250, 3856},
        {"DungeonWolf", "7", 4680, 3800},  {"DungeonFlies", "13", 4783, 755}, {"DungeonFlies", "13", 4400, 815},
        {"DungeonFlies", "13", 4670, 800}, {"DungeonFlies", "13", 4834, 745},
    };
    for (const auto& s : spots) {
        auto t = MapTables::instance().get("Battle", s.map);
        const SectionRecord* sec = t->sectionRecord(s.section);
        ASSERT_TRUE(sec) << s.map << " " << s.section;
        EXPECT_TRUE(inside(*sec, s.x, s.y)) << s.map << " " << s.section << " (" << s.x << ", " << s.y << ")";
    }
    for (const auto& [map, section, key] : {std::tuple{"DungeonHamid", "7", "6"}, {"DungeonWolf", "7", "9"}, {"DungeonWolf", "9", "7"},
                                            {"DungeonFlies", "13", "12"}})
        EXPECT_TRUE(MapTables::instance().get("Battle", map)->portalRecord(section, key, "pintu1")) << map << " " << section << "/" << key;
    for (const auto& [type, map, event] : {std::tuple{"Battle", "DungeonHamid", "Hamid-Search"},
                                           {"City", "zuhal-oasis", "Inn-Clue"}, {"Battle", "DungeonWolf", "Inn-Found"},
                                           {"Battle", "DungeonWolf", "Inn-Back"}}) {
        std::set<std::string> names;
        for (const auto& e : MapTables::instance().get(type, map)->eventTrigger) names.insert(e.raw.value("eventTrigger", ""));
        EXPECT_TRUE(names.count(event)) << map << " starts no " << event;
    }
    // The pack of the den's last room comes only from the inn-keeper's return on; alev only for its side quest.
    auto wolf = MapTables::instance().get("Battle", "DungeonWolf");
    std::map<std::string, std::optional<std::string>> gates;
    for (const auto& e : wolf->enemyTrigger) gates[e.raw.value("triggerID", "")] = e.gate.appearOn;
    EXPECT_EQ(gates["11"], std::optional<std::string>("Inn-Back"));
    EXPECT_EQ(gates["12"], std::optional<std::string>("Side-Quest-23"));
    // The door down to the far room starts the pack's scene; the hollow it ends in has its pack until the return.
    const auto* door = wolf->portalRecord("4", "9", "pintu1");
    ASSERT_TRUE(door);
    EXPECT_EQ(door->eventTrigger, std::vector<std::string>{"Inn-Fight"});
    EXPECT_EQ(gates["13"], std::optional<std::string>("Inn-Fight"));
    ASSERT_FALSE(wolf->eventTrigger.empty());
    EXPECT_EQ(wolf->eventTrigger.front().raw.value("type", ""), "clear") << "the side quest's clear comes first";
}

// New Rabab and the maps beside it: the sizes and starts, the spots its scenes use,
// the doors scenes arrive through, and who stands where at each stage and period.
TEST_F(MapData, NewRababHoldsEverySpotDoorAndTownspersonItsStoryUses) {
    expectSizes({
        {"City", "new-rabab", 2500, 1750, 1924, 1179},         {"City", "new-rabab-market", 3713, 1725, 337, 382.5},
        {"City", "new-rabab-bar", 2261, 1675, 633.5, 681.5},   {"City", "new-rabab-center", 902, 1143, 819.5, 691.5},
        {"City", "new-rabab-riverside", 1500, 1461, 619, 318.5}, {"City", "camel-gate", 1289, 1789, 717, 1680.5},
        {"City", "carnival", 2897, 1564, 1020, 1313.5},        {"City", "rebellion-HQ", 3072, 2048, 677, 370.5},
        {"City", "alliance-camp", 3224, 1344, 1487, 713},      {"Battle", "DungeonGrave", 2200, 3000, 329, 603},
        {"Battle", "DungeonHeal", 2372, 2500, 288, 655},       {"Battle", "DungeonMisha", 4096, 4096, 99, 262.5},
        {"City", "temp", 4096, 4466, 676, 603.5},
    });
    std::vector<Spot> spots = {
        {"City", "new-rabab", "1", 1696, 1000},       {"City", "new-rabab", "1", 1720, 1115},        {"City", "new-rabab-bar", "2", 980, 1360},
        {"City", "new-rabab-bar", "2", 1008, 1381},   {"City", "new-rabab-riverside", "1", 988, 1037}, {"City", "new-rabab-riverside", "1", 947, 1053},
        {"City", "new-rabab-riverside", "1", 992, 1080}, {"City", "carnival", "1", 1013, 1313},      {"City", "carnival", "1", 1186, 1164},
        {"City", "carnival", "5", 2559, 247},         {"City", "carnival", "5", 2480, 247},          {"City", "carnival", "1", 1231, 1225},
        {"City", "carnival", "2", 2253, 1113},        {"City", "carnival", "2", 2480, 1057},         {"City", "carnival", "1", 1168, 1280},
        {"City", "carnival", "2", 2246, 1092},        {"City", "carnival", "2", 2450, 1094},         {"City", "carnival", "2", 2460, 1041},
        {"City", "carnival", "1", 606, 1213},         {"City", "carnival", "1", 1003, 1200},         {"City", "carnival", "1", 900, 1200},
        {"City", "rebellion-HQ", "2", 2537, 725},     {"City", "rebellion-HQ", "2", 2400, 200},      {"City", "rebellion-HQ", "2", 2800, 750},
        {"City", "rebellion-HQ", "1", 480, 500},      {"City", "rebellion-HQ", "1", 470, 390},       {"City", "rebellion-HQ", "1", 165, 550},
        {"City", "rebellion-HQ", "1", 165, 580},      {"City", "rebellion-HQ", "1", 687, 1352},      {"City", "rebellion-HQ", "1", 687, 352},
        {"City", "rebellion-HQ", "2", 2647, 684},     {"City", "rebellion-HQ", "3", 680, 1900},      {"City", "rebellion-HQ", "3", 650, 1900},
        {"City", "rebellion-HQ", "1", 687, 480},      {"City", "rebellion-HQ", "1", 631, 480},       {"City", "rebellion-HQ", "4", 2738, 1803},
        {"City", "rebellion-HQ", "2", 2353, 467},     {"City", "rebellion-HQ", "2", 2355, 457},      {"City", "rebellion-HQ", "4", 2730, 1800},
        {"City", "alliance-camp", "2", 900, 600},     {"City", "alliance-camp", "2", 580, 600},      {"City", "alliance-camp", "2", 500, 600},
        {"City", "alliance-camp", "1", 1600, 600},    {"City", "alliance-camp", "1", 1661, 582},     {"City", "alliance-camp", "1", 1733, 614},
    };
    expectSpots(spots);
    expectDoors({
        {"City", "new-rabab", "1", "camel-gate", "pintu1"},      {"City", "camel-gate", "1", "new-rabab-market", "pintu1"},
        {"City", "new-rabab-market", "2", "1", "pintu1"},        {"City", "new-rabab-bar", "1", "new-rabab-market", "pintu1"},
        {"City", "new-rabab-bar", "3", "1", "pintu1"},           {"City", "carnival", "2", "5", "pintu1"},
        {"City", "carnival", "1", "2", "pintu1"},                {"City", "rebellion-HQ", "2", "1", "pintu1"},
        {"City", "rebellion-HQ", "3", "2", "pintu1"},            {"City", "rebellion-HQ", "2", "4", "pintu1"},
        {"City", "rebellion-HQ", "4", "2", "pintu1"},            {"City", "alliance-camp", "1", "2", "pintu1"},
        {"City", "alliance-camp", "1", "2", "pintu2"},           {"Battle", "DungeonGrave", "6", "5", "pintu1-unlocked"},
        {"Battle", "DungeonGrave", "6", "4", "pintu1"},          {"Battle", "DungeonMisha", "6", "5", "pintu1"},
        {"City", "temp", "18", "16", "pintu1"},                  {"City", "temp", "17", "14", "pintu1"},
    });
    // The headquarters' section-4 door plays the side quest's scene from its own map.
    const PortalRecord* hq = MapTables::instance().get("City", "rebellion-HQ")->portalRecord("4", "2", "pintu1");
    ASSERT_TRUE(hq);
    EXPECT_EQ(hq->eventTrigger, std::vector<std::string>{"Side-Quest-23-3"});
    EXPECT_EQ(hq->splitTele, "rebellion-HQ");
    // The healing rooms join in pairs 1-2, 2-3, 2-4, 3-6, 4-5 and 5-6 and nowhere else.
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& p : MapTables::instance().get("Battle", "DungeonHeal")->portal) pairs.insert(std::minmax(p.section, p.target));
    EXPECT_EQ(pairs, (std::set<std::pair<std::string, std::string>>{{"1", "2"}, {"2", "3"}, {"2", "4"}, {"3", "6"}, {"4", "5"}, {"5", "6"}}));
}

// Who a map places on a spot, given the story events started and the period.
std::vector<std::string> standing(const char* map, double x, double y, const std::set<std::string>& started, const char* period) {
    std::vector<std::string> out;
    for (const auto& n : MapTables::instance().get("City", map)->npc) {
        if (n.raw.value("x", 0.0) != x || n.raw.value("y", 0.0) != y) continue;
        if (passesGate(n.gate, [&](const std::string& e) { return started.count(e) > 0; }, period))
            out.push_back(n.raw.value("alias", ""));
    }
    return out;
}

TEST_F(MapData, NewRababTownspeopleFollowTheStoryAndThePeriod) {
    using V = std::vector<std::string>;
    const std::set<std::string> anyStage{"Circus-End", "Hadjara-Start"};
    const std::set<std::string> csStart{"Circus-Start"};
    const std::set<std::string> csSolved{"Circus-Start", "Circus-Solution"};
    const std::set<std::string> ladyFirst{"Circus-Start", "Circus-Solution", "Circus-Lady-First"};
    const std::set<std::string> ladySecond{"Circus-Start", "Circus-Solution", "Circus-Lady-First", "Circus-Lady-Second"};
    const std::set<std::string> circusOver{"Circus-End"}, clue{"Hadjara-Clue"};
    const std::set<std::string> levantFreed{"Hadjara-Clue", "Side-Quest-21-2"};
    struct Case {
        const char* map;
        double x, y;
        const std::set<std::string>* started;
        const char* period;
        V who;
    };
    // One spot of the carnival is blocked by day and by night, each for its own stretch of the story.
    const Case cases[] = {
        {"carnival", 1368, 1126, &csStart, "noon", {"NPC-BLOCKCS-NOON"}}, {"carnival", 1368, 1126, &csStart, "night", {"NPC-BLOCKCS-NIGHT"}},
        {"carnival", 1368, 1126, &csSolved, "night", {}},          {"carnival", 1368, 1126, &csSolved, "noon", {"NPC-BLOCKCS-NOON"}},
        {"carnival", 1368, 1126, &ladyFirst, "night", {"NPC-BLOCKCLF-NIGHT"}}, {"carnival", 1368, 1126, &ladyFirst, "noon", {}},
        {"carnival", 1368, 1126, &ladySecond, "night", {}},        {"alliance-camp", 407, 594, &anyStage, "night", {"Lila-downleft-CAM"}},
        {"alliance-camp", 550, 573, &csStart, "noon", {"NPC-CAM-6"}}, {"alliance-camp", 541, 680, &ladySecond, "noon", {"NPC-CAM-7"}},
        // The riverside's rebel woman after the circus, by day only; the carnival's rebel before the circus comes.
        {"new-rabab-riverside", 1034, 920, &anyStage, "noon", {}}, {"new-rabab-riverside", 1034, 920, &circusOver, "noon", {"Rebel-NR3"}},
        {"new-rabab-riverside", 1034, 920, &circusOver, "night", {}}, {"carnival", 1113, 1122, &csStart, "noon", {"NPC-CAR1"}},
        {"carnival", 1113, 1122, &clue, "night", {}},
        // In the bar a rough man keeps the peddler's corner; once the peddler is freed as levant another takes the spot.
        {"new-rabab-bar", 452, 478, &csStart, "noon", {}},         {"new-rabab-bar", 452, 478, &clue, "night", {"sidequest-21-1hp"}},
        {"new-rabab-bar", 452, 478, &levantFreed, "noon", {"sidequest-21-2hp"}}, {"new-rabab-bar", 478, 512, &levantFreed, "night", {}},
    };
    for (const auto& c : cases) {
        auto who = standing(c.map, c.x, c.y, *c.started, c.period);
        EXPECT_EQ(who, c.who) << c.map << " (" << c.x << ", " << c.y << ") at " << c.period;
    }
    EXPECT_EQ(warnings(), 0u) << "a townsperson of an unknown kind was dropped";
}

// New Rabab's market keeps the town's stalls in its east hall from the chapter's start: one
// keeper a stall at each stage of the story, each opening his own shop, the blacksmith's and
// the armourer's stock moving on as the chapter does; every keeper of the town stands there.
TEST_F(MapData, NewRababsMarketPlacesEachKeeperOfTheTownOnHisStall) {
    using V = std::vector<std::string>;
    const std::set<std::string> chapterOne{"Golem-End"}, opened{"Chapter2-Start"};
    const std::set<std::string> camp{"Chapter2-Start", "GreatSandman-End-2"};
    const std::set<std::string> circus{"Chapter2-Start", "GreatSandman-End-2", "Circus-End"};
    const std::set<std::string> back{"Chapter2-Start", "GreatSandman-End-2", "Circus-End", "Hadjara-End"};
    struct Case {
        double x, y;
        const std::set<std::string>* started;
        const char* period;
        V who;
    };
    const Case cases[] = {
        {1130, 240, &chapterOne, "noon", {}},           {1130, 240, &opened, "noon", {"nr-weapon2-1"}},
        {1130, 240, &opened, "night", {"nr-weapon2-1"}}, {1130, 240, &camp, "noon", {"nr-weapon2-2"}},
        {1130, 240, &circus, "noon", {"nr-weapon2-3"}},  {1130, 240, &back, "night", {"nr-weapon2-4"}},
        {1300, 240, &opened, "noon", {"nr-weapon1-1"}},  {1300, 240, &back, "noon", {"nr-weapon1-2"}},
        {1480, 240, &chapterOne, "noon", {}},           {1480, 240, &opened, "noon", {"nr-armor1"}},
        {1480, 240, &camp, "night", {"nr-armor2"}},      {1480, 240, &back, "noon", {"nr-armor4"}},
        {1660, 260, &opened, "night", {"nr-item2"}},     {1300, 470, &opened, "noon", {"nr-item1"}},
        {1480, 470, &back, "noon", {"nr-item3"}},        {1660, 470, &opened, "noon", {"nr-food1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(standing("new-rabab-market", c.x, c.y, *c.started, c.period), c.who) << "(" << c.x << ", " << c.y << ") at " << c.period;

    std::map<std::string, std::string> placed; // alias -> section
    for (const auto& n : MapTables::instance().get("City", "new-rabab-market")->npc)
        placed[n.raw.value("alias", "")] = n.section;
    const auto& shops = Text::ShopList::instance();
    int keepers = 0;
    for (const auto& [alias, row] : shops.npcs) {
        if (alias.rfind("nr-", 0) != 0) continue;
        ++keepers;
        EXPECT_EQ(placed[alias], "2") << alias << " stands in the market's stalls";
        EXPECT_TRUE(shops.getShop(alias)) << alias << " opens his shop";
    }
    EXPECT_EQ(keepers, 14);
    EXPECT_EQ(warnings(), 0u) << "a keeper of an unknown kind was dropped";
}

// Zuhal's six town maps place every hidden dialog and townsperson the dialog table holds
// for them; the hideout's rebels come out once Behran has given Ziv back, and by the
// spring Vashti waits for the water's news until the golem's end.
TEST_F(MapData, ZuhalsTownMapsPlaceEveryHiddenDialogAndTownspersonTheTableHoldsForThem) {
    std::set<std::string> hidden, aliases;
    for (const char* map : {"zuhal", "zuhal-market", "zuhal-residential", "zuhal-oasis", "restaurant", "hideout"}) {
        auto t = MapTables::instance().get("City", map);
        ASSERT_TRUE(t) << map;
        for (const auto& o : t->object)
            if (o.raw.value("type", "") == "hidden-dialog") hidden.insert(o.raw.value("name", ""));
        for (const auto& n : t->npc) aliases.insert(n.raw.value("alias", ""));
    }
    for (const char* name :
         {"hidden-resto-sleep", "hidden-road-1-zuhal", "hidden-cow-zuhal", "hidden-sign-zuhal", "hidden-sign-zuhal-res",
          "hidden-store-zuhal-res", "hidden-storage-resto", "hidden-storage2-resto", "hidden-road-zuhal-o",
          "hidden-zuhal-inn-close", "hidden-zuhal-resto-close", "hidden-stair-zuhal-h", "hidden-door-1-zuhal-h",
          "hidden-door-2-zuhal-h", "hidden-chest-zuhal-m", "hidden-door1-restaurant", "hidden-door2-restaurant",
          "hidden-door3-restaurant", "hidden-zuhal-close", "hidden-restaurant-close", "hidden-oasis-zuhal",
          "hidden-locked-hideout", "hidden-ziv-stolen", "hidden-storage-hideout", "hidden-bookshelf-hideout",
          "hidden-bookshelf2-hideout", "hidden-cabinet-hideout", "hidden-drawer-hideout", "hidden-box-hideout",
          "hidden-book-hideout"})
        EXPECT_TRUE(hidden.count(name)) << name;
    std::vector<std::string> folk{"Champion", "Lax Kid", "Norman", "Adam", "chef", "guard-eat", "guard-hotel", "zuhal-rare",
                                  "Crying Kid", "zuhal-1", "zuhal-2", "zuhal-3", "jameel-zuhal-1", "jameel-zuhal-2",
                                  "jameel-zuhal-3", "Payam", "Vashti-2", "Vashti-3"};
    std::vector<std::string> rebels;
    for (int i = 1; i <= 12; ++i) rebels.push_back("Rebel-Zuhal" + std::to_string(i));
    folk.insert(folk.end(), rebels.begin(), rebels.end());
    for (const auto& alias : folk) EXPECT_TRUE(aliases.count(alias)) << alias;

    // The rebels keep out of the way while the hero sneaks through, and stay once Ziv is his again.
    auto inHideout = [](const std::set<std::string>& started) {
        std::vector<std::string> out;
        for (const auto& n : MapTables::instance().get("City", "hideout")->npc)
            if (passesGate(n.gate, [&](const std::string& e) { return started.count(e) > 0; }, "noon"))
                out.push_back(n.raw.value("alias", ""));
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(inHideout({"Ziv-Stolen", "Ziv-Infiltrate", "Ziv-Found"}), std::vector<std::string>{});
    std::vector<std::string> all = rebels;
    all.push_back("Payam");
    std::sort(all.begin(), all.end());
    EXPECT_EQ(inHideout({"Ziv-Stolen", "Ziv-Infiltrate", "Ziv-Found", "Ziv-End"}), all);

    const std::set<std::string> back{"Ziv-End"}, lion{"Ziv-End", "Aslan-Meet"}, golem{"Ziv-End", "Aslan-Meet", "Golem-End"};
    using V = std::vector<std::string>;
    EXPECT_EQ(standing("zuhal-oasis", 430, 260, {}, "noon"), V{});
    EXPECT_EQ(standing("zuhal-oasis", 430, 260, back, "noon"), V{"Vashti-2"});
    EXPECT_EQ(standing("zuhal-oasis", 430, 260, lion, "night"), V{"Vashti-3"});
    EXPECT_EQ(standing("zuhal-oasis", 430, 260, golem, "noon"), V{});
}

// The letter quest: the cave's size, start and last room with its scene's spots,
// the clear that plays the father's scene, and the family's people on the town's
// maps at each step of the quest.
TEST_F(MapData, TheLetterQuestFindsItsCaveAndItsPeopleAtEachStep) {
    expectSizes({{"Battle", "DungeonLetter", 5000, 3000, 244, 553.5}});
    expectSpots({{"Battle", "DungeonLetter", "8", 2510, 2534}, {"Battle", "DungeonLetter", "8", 2750, 2534},
                 {"Battle", "DungeonLetter", "8", 2810, 2534}, {"City", "rebellion-HQ", "1", 480, 500},
                 {"City", "rebellion-HQ", "1", 470, 390}, {"City", "new-rabab-riverside", "1", 1034, 920}});
    expectDoors({{"Battle", "DungeonLetter", "8", "7"}, {"Battle", "DungeonLetter", "7", "8"}});
    auto cave = MapTables::instance().get("Battle", "DungeonLetter");
    std::map<std::string, std::optional<std::string>> clears;
    for (const auto& e : cave->eventTrigger)
        if (e.raw.value("type", "") == "clear" && e.raw.value("section", "") == "8")
            clears[e.raw.value("eventTrigger", "")] = e.gate.appearOn;
    EXPECT_EQ(clears["Letter-Quest-Husband"], std::optional<std::string>("Letter-Quest-Wife"));
    EXPECT_EQ(clears["Side-Quest-21-2"], std::optional<std::string>("Side-Quest-21"));

    using V = std::vector<std::string>;
    const std::set<std::string> opened{"Chapter2-Start"};
    const std::set<std::string> asked{"Chapter2-Start", "Letter-Quest-Start"};
    const std::set<std::string> read{"Chapter2-Start", "Letter-Quest-Start", "Letter-Quest-Wife"};
    const std::set<std::string> found{"Chapter2-Start", "Letter-Quest-Start", "Letter-Quest-Wife", "Letter-Quest-Husband"};
    const std::set<std::string> home{"Chapter2-Start", "Letter-Quest-Start", "Letter-Quest-Wife", "Letter-Quest-Husband",
                                     "Letter-Quest-End"};
    struct Case {
        const char* map;
        double x, y;
        const std::set<std::string>* started;
        V who;
    };
    const Case cases[] = {
        {"rebellion-HQ", 2660, 760, &opened, {"Rebel-Husband"}},  {"rebellion-HQ", 2660, 760, &asked, {}},
        {"rebellion-HQ", 700, 700, &opened, {}},                 {"rebellion-HQ", 700, 700, &read, {"Letter-Friend"}},
        {"rebellion-HQ", 700, 700, &home, {}},                   {"new-rabab-riverside", 900, 1000, &asked, {"Letter-Wife"}},
        {"new-rabab-riverside", 900, 1000, &found, {}},          {"new-rabab-riverside", 947, 1053, &read, {}},
        {"new-rabab-riverside", 947, 1053, &found, {"Letter-Wife-2"}}, {"new-rabab-riverside", 947, 1053, &home, {}},
    };
    for (const char* period : {"noon", "night"})
        for (const auto& c : cases)
            EXPECT_EQ(standing(c.map, c.x, c.y, *c.started, period), c.who) << c.map << " (" << c.x << ", " << c.y << ") at " << period;
    EXPECT_EQ(warnings(), 0u);
}

// The swarm's quest: the hollow's size, start, the rooms its scenes use and its last
// room's door; the bar's door that plays the swarm's tale and the young man who waits
// for the hero there afterwards; the young man of the square who talks of the town.
TEST_F(MapData, TheSwarmsQuestFindsItsHollowItsBarAndItsPeople) {
    expectSizes({{"Battle", "DungeonBigSwarm", 5000, 3000, 405, 547.5}});
    expectSpots({{"Battle", "DungeonBigSwarm", "5", 1789, 1480}, {"Battle", "DungeonBigSwarm", "5", 2776, 1285},
                 {"Battle", "DungeonBigSwarm", "5", 2056, 1371}, {"Battle", "DungeonBigSwarm", "5", 2720, 1465},
                 {"Battle", "DungeonBigSwarm", "8", 2400, 2400}, {"City", "new-rabab-bar", "2", 980, 1360},
                 {"City", "new-rabab-bar", "2", 1008, 1381}});
    expectDoors({{"Battle", "DungeonBigSwarm", "8", "7"}, {"Battle", "DungeonBigSwarm", "7", "8"}});
    auto bar = MapTables::instance().get("City", "new-rabab-bar");
    const PortalRecord* back = bar->portalRecord("1", "2", "pintu1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->eventTrigger, std::vector<std::string>{"Mini-Boss"}) << "the back room's door plays the tale";
    const std::set<std::string> told{"Chapter2-Start", "Mini-Boss"};
    EXPECT_EQ(standing("new-rabab-bar", 1080, 1360, {"Chapter2-Start"}, "noon"), std::vector<std::string>{});
    EXPECT_EQ(standing("new-rabab-bar", 1080, 1360, told, "night"), std::vector<std::string>{"Mini-Boss-NR"});
    EXPECT_EQ(standing("new-rabab", 1700, 1100, {"Chapter2-Start"}, "noon"), std::vector<std::string>{"easy"});
    EXPECT_EQ(warnings(), 0u);
}

// The living desert: its size and start, the spots its three scenes stand in, the doors
// of its fourth dune, and each scene's trigger in its dune, opened by the scene before;
// the great sandman of the eighth waits for the meeting, and his fall plays the waking.
TEST_F(MapData, TheLivingDesertHoldsItsScenesTriggersAndTheGreatSandman) {
    expectSizes({{"Battle", "DungeonSandman", 5000, 5000, 230, 476.5}});
    expectSpots({{"Battle", "DungeonSandman", "3", 2567, 528}, {"Battle", "DungeonSandman", "3", 2804, 528},
                 {"Battle", "DungeonSandman", "3", 3380, 450}, {"Battle", "DungeonSandman", "3", 3310, 450},
                 {"Battle", "DungeonSandman", "8", 2440, 2600}, {"Battle", "DungeonSandman", "8", 2020, 2590},
                 {"Battle", "DungeonSandman", "10", 640, 3750}, {"Battle", "DungeonSandman", "10", 820, 3750},
                 {"Battle", "DungeonSandman", "11", 2635, 4460}, {"Battle", "DungeonSandman", "11", 3800, 4700}});
    expectDoors({{"Battle", "DungeonSandman", "3", "4"}, {"Battle", "DungeonSandman", "5", "4"},
                 {"Battle", "DungeonSandman", "4", "3"}, {"Battle", "DungeonSandman", "4", "5"}});
    auto desert = MapTables::instance().get("Battle", "DungeonSandman");
    ASSERT_TRUE(desert);
    struct Gate {
        std::string section;
        std::optional<std::string> appearOn;
        bool clear;
    };
    std::map<std::string, Gate> gates;
    for (const auto& e : desert->eventTrigger)
        gates[e.raw.value("eventTrigger", "")] = {e.section, e.gate.appearOn, e.raw.value("type", "") == "clear"};
    EXPECT_EQ(gates["Living-Desert-Mid"].section, "3");
    EXPECT_EQ(gates["Living-Desert-Mid"].appearOn, std::optional<std::string>("Living-Desert-Start"));
    EXPECT_EQ(gates["GreatSandman-Meeting"].section, "8");
    EXPECT_EQ(gates["GreatSandman-Meeting"].appearOn, std::optional<std::string>("Living-Desert-Mid"));
    EXPECT_TRUE(gates["GreatSandman-End"].clear) << "the sandman's fall plays the waking";
    EXPECT_EQ(gates["GreatSandman-End"].appearOn, std::optional<std::string>("GreatSandman-Meeting"));
    int bosses = 0;
    for (const auto& t : desert->enemyTrigger) {
        if (!t.raw.contains("enemies")) continue;
        for (const auto& e : t.raw.at("enemies"))
            if (e.value("name", "") == "great-sandman") {
                ++bosses;
                EXPECT_EQ(t.section, "8");
                EXPECT_TRUE(e.value("isDungeonBoss", false));
                EXPECT_EQ(t.gate.appearOn, std::optional<std::string>("GreatSandman-Meeting")) << "only once he has risen";
            }
    }
    EXPECT_EQ(bosses, 1);
}

// The highland: its size and start, the spots its three scenes stand in, the door of the
// room below the rockslide and of the djinn's hollow, each scene's trigger opened by the
// scene before, and the arxa of the hollow that waits for its roar and goes with the fight.
TEST_F(MapData, TheHighlandHoldsItsScenesTriggersAndTheArxa) {
    expectSizes({{"Battle", "DungeonArxa", 5248, 4605, 177, 767.5}});
    expectSpots({{"Battle", "DungeonArxa", "6", 3777, 1917}, {"Battle", "DungeonArxa", "6", 3352, 1708},
                 {"Battle", "DungeonArxa", "7", 4820, 1970}, {"Battle", "DungeonArxa", "7", 4650, 1870},
                 {"Battle", "DungeonArxa", "7", 4702, 1694}, {"Battle", "DungeonArxa", "13", 3138, 4301},
                 {"Battle", "DungeonArxa", "13", 3368, 4254}, {"Battle", "DungeonArxa", "13", 3774, 4230},
                 {"Battle", "DungeonArxa", "13", 3030, 4303}});
    expectDoors({{"Battle", "DungeonArxa", "7", "6"}, {"Battle", "DungeonArxa", "13", "12"},
                 {"Battle", "DungeonArxa", "12", "13"}});
    auto highland = MapTables::instance().get("Battle", "DungeonArxa");
    ASSERT_TRUE(highland);
    const auto* hollow = highland->sectionRecord("13");
    ASSERT_TRUE(hollow);
    EXPECT_EQ(std::vector<double>({hollow->x, hollow->y, hollow->width, hollow->height}),
              std::vector<double>({2979, 3933, 947, 628}));
    std::map<std::string, std::pair<std::string, std::optional<std::string>>> gates;
    for (const auto& e : highland->eventTrigger) gates[e.raw.value("eventTrigger", "")] = {e.section, e.gate.appearOn};
    EXPECT_EQ(gates["Highland-Split"], std::make_pair(std::string("6"), std::optional<std::string>("Inn-Back")));
    EXPECT_EQ(gates["Highland-Djinn"], std::make_pair(std::string("13"), std::optional<std::string>("Highland-Split")));
    EXPECT_EQ(gates["Highland-Fight"], std::make_pair(std::string("13"), std::optional<std::string>("Highland-Djinn")));
    int djinn = 0;
    for (const auto& t : highland->enemyTrigger)
        for (const auto& e : t.raw.value("enemies", nlohmann::json::array()))
            if (e.value("name", "") == "arxa") {
                ++djinn;
                EXPECT_EQ(t.section, "13");
                EXPECT_TRUE(e.value("isDungeonBoss", false));
                EXPECT_EQ(t.gate.appearOn, std::optional<std::string>("Highland-Djinn")) << "only once it has roared";
                EXPECT_EQ(t.gate.disappearOn, std::optional<std::string>("Highland-Fight"));
            }
    EXPECT_EQ(djinn, 1);
    // Until the roar a pack waits at the hollow's far end: with every room below cleared
    // the run must not end (its clear would leave the hero no way to the djinn).
    bool waiting = false;
    for (const auto& t : highland->enemyTrigger)
        waiting = waiting || (t.section == "13" && t.gate.appearOn == std::optional<std::string>("Highland-Split") &&
                              t.gate.disappearOn == std::optional<std::string>("Highland-Djinn"));
    EXPECT_TRUE(waiting);
}

// The huntsman's three meetings in the hunter's caves: each meeting is started on
// walking into its room, once the story has reached it, and each talk after it once
// that room's beasts are beaten.
TEST_F(MapData, TheHuntersCavesStartEachMeetingAndItsTalkInTurn) {
    auto caves = MapTables::instance().get("Battle", "DungeonFlies");
    ASSERT_TRUE(caves);
    struct Start {
        std::string section, type;
        std::optional<std::string> appearOn;
        bool operator==(const Start&) const = default;
    };
    std::map<std::string, Start> starts;
    for (const auto& e : caves->eventTrigger)
        starts[e.raw.value("eventTrigger", "")] = {e.section, e.raw.value("type", ""), e.gate.appearOn};
    const std::pair<const char*, Start> expected[] = {
        {"Expert-First-Meet", {"1", "", "Shaman-Mayor"}},
        {"Expert-First-Meet-End", {"1", "remainder", "Expert-First-Meet"}},
        {"Expert-Second-Meet", {"3", "", "Expert-First-Meet-End"}},
        {"Expert-Second-Meet-End", {"3", "remainder", "Expert-Second-Meet"}},
        {"Expert-Third-Meet", {"7", "", "Expert-Second-Meet-End"}},
        {"Expert-Third-Meet-End", {"7", "remainder", "Expert-Third-Meet"}},
        {"QueenFlies-Meeting", {"12", "", "Expert-Third-Meet-End"}},
        {"QueenFlies-End", {"12", "remainder", "QueenFlies-Meeting"}},
    };
    for (const auto& [event, start] : expected) EXPECT_TRUE(starts[event] == start) << event;
    // Each talk waits on beasts its room holds.
    std::set<std::string> packed;
    for (const auto& t : caves->enemyTrigger) packed.insert(t.section);
    for (const char* room : {"1", "3", "7"}) EXPECT_TRUE(packed.count(room)) << room;
    expectSpots({{"Battle", "DungeonFlies", "1", 686, 577}, {"Battle", "DungeonFlies", "1", 350, 577},
                 {"Battle", "DungeonFlies", "3", 3510, 521}, {"Battle", "DungeonFlies", "3", 3096, 610},
                 {"Battle", "DungeonFlies", "7", 212, 2635}, {"Battle", "DungeonFlies", "7", 93, 2620},
                 {"Battle", "DungeonFlies", "12", 36, 4180}, {"Battle", "DungeonFlies", "12", 1236, 3852},
                 {"Battle", "DungeonFlies", "12", 710, 4034}, {"Battle", "DungeonFlies", "12", 229, 4180},
                 {"Battle", "DungeonFlies", "12", 689, 4111}, {"Battle", "DungeonFlies", "12", 300, 4114},
                 {"Battle", "DungeonFlies", "12", 500, 4114}});
    // The queen waits in her room from the meeting on, and her fall is what ends it.
    bool queen = false;
    for (const auto& t : caves->enemyTrigger)
        for (const auto& e : t.raw.value("enemies", nlohmann::json::array()))
            queen = queen || (t.section == "12" && e.value("name", "") == "queen-flies" && e.value("isDungeonBoss", false) &&
                              t.gate.appearOn == std::optional<std::string>("QueenFlies-Meeting"));
    EXPECT_TRUE(queen);
}

} // namespace

// The scorpion nest of Jameel's bet: Jameel in the square takes the hero there, the nest holds
// scorpions enough for the boasted hunt of seventeen, and its clear plays the parting once the
// two of them came in together.
TEST_F(MapData, TheScorpionNestHoldsTheBoastedHuntAndPartsOnItsClear) {
    auto tariq = MapTables::instance().get("City", "tariq");
    ASSERT_TRUE(tariq);
    std::vector<std::string> starters;
    for (const auto& n : tariq->npc)
        if (n.raw.value("alias", "") == "Jameel-Coop") starters.push_back(n.raw.value("eventTrigger", ""));
    EXPECT_EQ(starters, std::vector<std::string>{"With-Jameel"});
    auto nest = MapTables::instance().get("Battle", "DungeonCoop");
    ASSERT_TRUE(nest);
    int scorpions = 0;
    for (const auto& t : nest->enemyTrigger)
        for (const auto& e : t.raw.value("enemies", nlohmann::json::array())) scorpions += e.value("name", "") == "scorpion";
    EXPECT_GE(scorpions, 17) << "the boast asks for seventeen";
    std::vector<std::pair<std::string, std::optional<std::string>>> clears;
    for (const auto& e : nest->eventTrigger)
        if (e.raw.value("type", "") == "clear") clears.emplace_back(e.raw.value("eventTrigger", ""), e.gate.appearOn);
    EXPECT_EQ(clears, (std::vector<std::pair<std::string, std::optional<std::string>>>{{"Coop-End", "With-Jameel"}}));
    EXPECT_EQ(warnings(), 0u);
}

namespace {
struct Pack {
    std::string name;
    double x, y;
    int minLevel, maxLevel;
    bool boss;
    bool operator==(const Pack&) const = default;
};
std::vector<Pack> packOf(const nlohmann::json& trigger) {
    std::vector<Pack> out;
    for (const auto& e : trigger.value("enemies", nlohmann::json::array()))
        out.push_back({e.value("name", ""), e.value("x", 0.0), e.value("y", 0.0), e.value("minLevel", 0),
                       e.value("maxLevel", 0), e.value("isDungeonBoss", false)});
    return out;
}
} // namespace

// The vultures' canyon and the circus ground's fight: the sizes and starts, the nest's
// doors both ways and the flock that rises once from it at fixed levels around one boss;
// the master waits for the scene that leads in, and the night decor shows only at night.
TEST_F(MapData, TheVulturesNestAndTheCircusGroundHoldTheirFights) {
    expectSizes({{"Battle", "DungeonVulture", 5800, 5400, 4447, 4594.5},
                 {"Battle", "DungeonCarnival", 2897, 1564, 1020, 1313.5}});
    expectSpots({{"Battle", "DungeonVulture", "12", 2602, 4345}, {"Battle", "DungeonVulture", "12", 2910, 4039},
                 {"Battle", "DungeonVulture", "12", 3183, 4413}, {"Battle", "DungeonVulture", "12", 2565, 4325},
                 {"Battle", "DungeonCarnival", "1", 1179, 1213}});
    expectDoors({{"Battle", "DungeonVulture", "12", "10"}, {"Battle", "DungeonVulture", "12", "11"},
                 {"Battle", "DungeonVulture", "10", "12"}, {"Battle", "DungeonVulture", "11", "12"}});
    auto canyon = MapTables::instance().get("Battle", "DungeonVulture");
    auto ground = MapTables::instance().get("Battle", "DungeonCarnival");
    ASSERT_TRUE(canyon && ground);
    const auto* nest = canyon->sectionRecord("12");
    ASSERT_TRUE(nest);
    EXPECT_EQ(std::vector<double>({nest->x, nest->y, nest->width, nest->height}), std::vector<double>({2053, 3885, 1307, 1214}));
    const PortalRecord* slope = canyon->portalRecord("12", "11", "pintu1");
    ASSERT_TRUE(slope);
    EXPECT_EQ(slope->rotation, 30);

    std::vector<Pack> flock;
    int nestTriggers = 0;
    for (const auto& t : canyon->enemyTrigger) {
        if (t.section != "12") continue;
        ++nestTriggers;
        EXPECT_EQ(t.raw.value("triggerID", ""), "15");
        EXPECT_FALSE(t.raw.value("approach", true));
        EXPECT_EQ(t.raw.value("area", nlohmann::json()), nlohmann::json({{"x", 2334}, {"y", 3988}, {"width", 660}, {"height", 610}}));
        for (const char* k : {"prev", "fromLastSpawn", "enemyRemainder", "bgm"}) EXPECT_FALSE(t.raw.contains(k)) << k;
        for (const auto& e : t.raw.value("enemies", nlohmann::json::array()))
            for (const char* k : {"minRelativeLV", "maxRelativeLV"}) EXPECT_FALSE(e.contains(k)) << "levels are fixed";
        flock = packOf(t.raw);
    }
    EXPECT_EQ(nestTriggers, 1) << "the nest's flock rises once";
    std::vector<Pack> want;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{2685, 4141}, {2697, 4284}, {2685, 4161}, {2697, 4304},
                                                                 {2685, 4121}, {2697, 4324}, {2534, 4182}})
        want.push_back({"vulture", x, y, 38, 39, false});
    want.push_back({"vulture", 2445, 4401, 44, 44, true});
    EXPECT_EQ(flock, want);

    EXPECT_TRUE(ground->portal.empty()) << "the circus ground is left only by its scenes";
    ASSERT_EQ(ground->enemyTrigger.size(), 1u);
    const auto& master = ground->enemyTrigger.front();
    EXPECT_EQ(master.section, "1");
    EXPECT_EQ(master.gate.appearOn, std::optional<std::string>("Circus-Siraj")) << "only the scene leads to him";
    ASSERT_EQ(packOf(master.raw).size(), 1u);
    EXPECT_EQ(packOf(master.raw).front().name, "circus");
    EXPECT_TRUE(packOf(master.raw).front().boss);

    // Night composites and lamps; the shadows of the nest at both hours.
    std::map<std::string, std::string> hours;
    for (const auto* t : {canyon.get(), ground.get()})
        for (const auto& o : t->object) hours[t->name + "/" + o.name] = o.raw.value("dayPreference", "both");
    EXPECT_EQ(hours, (std::map<std::string, std::string>{{"DungeonVulture/vulture-sec12-comp", "night"},
                                                          {"DungeonVulture/vulture-sec12-shadow", "both"},
                                                          {"DungeonCarnival/carnival-1-comp", "night"},
                                                          {"DungeonCarnival/lampu-kecil-belakang", "night"},
                                                          {"DungeonCarnival/lampu-karnival-besar", "night"}}));
    EXPECT_EQ(ground->object.size(), 5u);
    EXPECT_TRUE(Script::Game::Fields::DayTime::HAS_LAMP().count("DungeonCarnival"));
    EXPECT_FALSE(Script::Game::Fields::DayTime::HAS_LAMP().count("DungeonVulture"));
    EXPECT_EQ(warnings(), 0u);
}

// The circus chain's scenes start in turn from the map data: on the circus ground and
// in the performers' yard once the scene before has played (the yard's by day only
// once the night visit has), and from the clears of the vultures' nest and the fight.
TEST_F(MapData, TheCircusScenesStartInTurnFromTheGroundTheYardAndTheClears) {
    struct Gate {
        std::string map, section;
        std::optional<std::string> appearOn;
        std::string period;
        bool clear;
        bool operator==(const Gate&) const = default;
    };
    std::map<std::string, Gate> gates;
    for (const auto& [type, name] : std::vector<std::pair<const char*, const char*>>{
             {"City", "carnival"}, {"Battle", "DungeonVulture"}, {"Battle", "DungeonCarnival"}}) {
        auto t = MapTables::instance().get(type, name);
        ASSERT_TRUE(t) << name;
        for (const auto& e : t->eventTrigger) {
            const std::string event = e.raw.value("eventTrigger", "");
            if (event.rfind("Circus-", 0) == 0 && event != "Circus-Clue" && event != "Circus-Start" && event != "Circus-Solution")
                gates[event] = {name, e.section, e.gate.appearOn, e.raw.value("dayPreference", "both"), e.raw.value("type", "") == "clear"};
        }
    }
    using O = std::optional<std::string>;
    EXPECT_EQ(gates, (std::map<std::string, Gate>{
                         {"Circus-Second", {"carnival", "1", O("Circus-Solution"), "night", false}},
                         {"Circus-Lady-First", {"carnival", "2", O("Circus-Second"), "both", false}},
                         {"Circus-Lady-Second", {"carnival", "2", O("Circus-Lady-First"), "noon", false}},
                         {"Circus-Lady-Fight", {"DungeonVulture", "12", O("Circus-Lady-Second"), "both", true}},
                         {"Circus-Siraj", {"carnival", "1", O("Circus-Lady-Fight"), "both", false}},
                         {"Circus-End", {"DungeonCarnival", "1", O("Circus-Siraj"), "both", true}}}));
    expectSpots({{"City", "carnival", "5", 2559, 247}, {"City", "carnival", "5", 2480, 247},
                 {"City", "carnival", "2", 2253, 1113}, {"City", "carnival", "2", 2455, 1008},
                 {"City", "carnival", "2", 2460, 1041}, {"City", "carnival", "1", 1231, 1225},
                 {"City", "carnival", "1", 1168, 1280}, {"City", "carnival", "1", 606, 1213},
                 {"City", "rebellion-HQ", "4", 2738, 1803}, {"City", "rebellion-HQ", "1", 631, 480},
                 {"Battle", "DungeonVulture", "12", 2462, 4481}, {"Battle", "DungeonVulture", "12", 2462, 4950}});
    expectDoors({{"City", "carnival", "2", "5"}, {"City", "carnival", "1", "2"}});
    EXPECT_EQ(warnings(), 0u);
}

// Dunia's bedtime talk plays in the headquarters' back room the night the hero comes back
// ("good night", "the circus tomorrow night"); its inline replay fits no later place or
// hour (by day at the carnival it said good night in the sun), so no map starts it.
TEST_F(MapData, NoMapStartsTheBedtimeTalkAgain) {
    std::function<void(const nlohmann::json&, const std::string&)> look = [&](const nlohmann::json& j, const std::string& map) {
        if (j.is_object()) {
            for (const auto& [k, v] : j.items()) {
                if (k == "eventTrigger" && (v == "Circus-Clue" || (v.is_array() && std::find(v.begin(), v.end(), "Circus-Clue") != v.end())))
                    ADD_FAILURE() << map << " starts the bedtime talk";
                look(v, map);
            }
        } else if (j.is_array()) {
            for (const auto& v : j) look(v, map);
        }
    };
    for (const auto& f : mapFiles())
        if (auto data = platform::data().get("Image." + f.type + "." + f.name + "." + f.name)) look(*data, f.name);
}

namespace {

// Where the first fight after the poster plays, the sand between the section's
// edges is open: no wall stands inside it where nothing is drawn. A cheap first line over
// every wall of the map table: it leaves out the bodies of what stands there and the hero's
// own size, which PosterSand walks through the game's step.
TEST_F(MapData, TheWantedPostersSandHasNoWallInTheOpen) {
    auto t = MapTables::instance().get("Battle", "Tutorial-soul");
    ASSERT_TRUE(t);
    const SectionRecord* s = t->sectionRecord("1");
    ASSERT_TRUE(s);
    auto physics = Setting::physicsData(1);
    ASSERT_TRUE(physics.data.count("Tutorial-soul"));
    for (const auto& f : physics.data.at("Tutorial-soul")) {
        double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
        for (size_t i = 0; i + 1 < f.shape.size(); i += 2) {
            xMin = std::min(xMin, f.shape[i]);
            xMax = std::max(xMax, f.shape[i]);
            yMin = std::min(yMin, f.shape[i + 1]);
            yMax = std::max(yMax, f.shape[i + 1]);
        }
        const bool inTheOpen = xMin > s->x && xMax < s->x + s->width && yMin > s->y && yMax < s->y + s->height;
        EXPECT_FALSE(inTheOpen) << "a wall at " << xMin << ".." << xMax << " x " << yMin << ".." << yMax;
    }
}

} // namespace
