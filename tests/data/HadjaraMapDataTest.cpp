// Hadjara's town maps as its story stages them: sizes and starts, the spots
// its scenes put the hero on, the doors they arrive through, and the records
// whose story gates decide who and what stands there.
#include <gtest/gtest.h>

#include "Script/Game/Fields/MapTable.h"
#include "platform/Log.h"

using namespace Script::Game::Fields;

namespace {

bool inside(const SectionRecord& s, double x, double y) {
    return x >= s.x && x <= s.x + s.width && y >= s.y && y <= s.y + s.height;
}

std::shared_ptr<const MapTable> town(const char* map) { return MapTables::instance().get("City", map); }

class HadjaraMaps : public ::testing::Test {
protected:
    void SetUp() override {
        platform::log().clear();
        MapTables::instance().clear();
    }
};

TEST_F(HadjaraMaps, HoldEverySizeStartAndSpotTheirScenesUse) {
    struct Size {
        const char* map;
        double width, height, startX, startY;
    };
    const Size sizes[] = {
        {"hadjara", 2500, 2500, 187.5, 2111.5},          {"hadjara-residential", 2023, 1259, 1706, 646.5},
        {"hadjara-rural", 2023, 1259, 799, 575.5},       {"hadjara-temple", 6000, 2000, 1423, 1478.5},
        {"hadjara-temple2", 6000, 2000, 2812.5, 1627},   {"hadjara-inventor", 2023, 1259, 275, 293.5},
        {"hadjara-summit", 3051, 1489, 2700, 1111.5},    {"balloon-inventor", 868, 739, 105, 243.5},
        {"hadjara-top", 2000, 2000, 543, 1408.5},
    };
    for (const auto& z : sizes) {
        auto t = town(z.map);
        ASSERT_TRUE(t) << z.map;
        EXPECT_EQ(t->width, z.width) << z.map;
        EXPECT_EQ(t->height, z.height) << z.map;
        EXPECT_EQ(t->startPortal, "1") << z.map;
        EXPECT_EQ(t->startPositionX, z.startX) << z.map;
        EXPECT_EQ(t->startPositionY, z.startY) << z.map;
    }
    struct Spot {
        const char *map, *section;
        double x, y;
    };
    const Spot spots[] = {
        {"hadjara", "2", 2168, 1109},           {"hadjara", "2", 2227, 1088},           {"hadjara", "2", 1799, 1190},
        {"hadjara", "2", 1800, 1200},           {"hadjara", "1", 433, 2112},            {"hadjara", "1", 503, 2059},
        {"hadjara", "1", 366, 2144},            {"hadjara", "1", 634, 2120},            {"hadjara", "1", 885, 2243},            {"hadjara-residential", "1", 340, 520}, {"hadjara-residential", "1", 676, 626},
        {"hadjara-residential", "1", 739, 523}, {"hadjara-residential", "1", 697, 538}, {"hadjara-residential", "1", 1617, 486},
        {"hadjara-residential", "1", 1597, 451}, {"hadjara-rural", "2", 1519, 854},     {"hadjara-rural", "2", 1519, 446},
        {"hadjara-rural", "2", 1336, 854},      {"hadjara-rural", "2", 1137, 551},      {"hadjara-rural", "2", 1472, 854},
        {"hadjara-rural", "1", 650, 650},       {"hadjara-temple", "1", 810, 1130},     {"hadjara-temple", "1", 896, 1310},
        {"hadjara-temple", "1", 664, 1124},     {"hadjara-temple", "1", 850, 1212},     {"hadjara-temple", "3", 5514, 504},
        {"hadjara-temple", "3", 5464, 545},     {"hadjara-temple", "3", 5447, 479},     {"hadjara-temple2", "1", 2518, 1300},
        {"hadjara-temple2", "1", 2660, 1280},   {"hadjara-temple2", "1", 2648, 1151},   {"hadjara-temple2", "1", 2650, 1497},
        {"hadjara-inventor", "1", 262, 636},    {"hadjara-inventor", "1", 208, 632},    {"hadjara-inventor", "1", 240, 355},
        {"hadjara-inventor", "1", 195, 290},    {"hadjara-inventor", "1", 190, 20},     {"hadjara-inventor", "1", 346, 426},
        {"hadjara-inventor", "1", 423, 364},    {"hadjara-inventor", "1", 406, 464},    {"hadjara-inventor", "1", 492, 373},
        {"hadjara-inventor", "3", 1657, 941},   {"hadjara-inventor", "3", 1602, 1014},  {"hadjara-inventor", "2", 1660, 325},
        {"hadjara-summit", "1", 2626, 1071},    {"hadjara-summit", "2", 550, 650},      {"balloon-inventor", "1", 277, 247},
        {"hadjara-top", "1", 570, 1294},        {"hadjara-top", "1", 515, 440},         {"hadjara-top", "2", 1530, 1170},
        {"hadjara-top", "2", 1700, 1170},       {"hadjara-top", "2", 1490, 1150},
    };
    for (const auto& s : spots) {
        auto t = town(s.map);
        ASSERT_TRUE(t) << s.map;
        const SectionRecord* sec = t->sectionRecord(s.section);
        ASSERT_TRUE(sec) << s.map << " " << s.section;
        EXPECT_TRUE(inside(*sec, s.x, s.y)) << s.map << " " << s.section << " (" << s.x << ", " << s.y << ")";
    }
    auto summit = town("hadjara-summit");
    EXPECT_EQ(summit->sectionRecord("2")->scale, 0.5) << "the far view of the summit draws everyone at half size";
}

// The doors the story's scenes and the sleep answer arrive on.
TEST_F(HadjaraMaps, HoldTheDoorsTheirScenesArriveOn) {
    struct Door {
        const char *map, *section, *key, *id;
    };
    const Door doors[] = {
        {"hadjara", "1", "hadjara-residential", "pintu1"}, {"hadjara", "2", "1", "pintu1"},
        {"hadjara", "3", "hadjara-summit", "pintu1"},      {"hadjara-residential", "1", "hadjara", "pintu1"},
        {"hadjara-rural", "2", "1", "pintu1"},             {"hadjara-rural", "1", "hadjara-temple", "pintu1"},
        {"hadjara-temple", "1", "hadjara-rural", "pintu1"}, {"hadjara-temple", "1", "hadjara-temple2", "pintu1"},
        {"hadjara-temple", "3", "1", "pintu1"},            {"hadjara-temple", "4", "1", "pintu7"},
        {"hadjara-temple2", "1", "hadjara-top", "pintu1"}, {"hadjara-summit", "1", "hadjara", "pintu1"},
        {"hadjara-top", "1", "hadjara-temple2", "pintu1"}, {"hadjara-top", "1", "2", "pintu1"},
    };
    for (const auto& d : doors) {
        auto t = town(d.map);
        ASSERT_TRUE(t) << d.map;
        EXPECT_TRUE(t->portalRecord(d.section, d.key, d.id)) << d.map << " " << d.section << "/" << d.key << "/" << d.id;
    }
    EXPECT_TRUE(town("balloon-inventor")->portal.empty()) << "the balloon is a stage, not a place to walk out of";
}

// Who stands where, and from which scene to which: the gates that keep the
// town's later people and doors out of its earlier visits.
TEST_F(HadjaraMaps, GateTheirPeopleDoorsAndSpotsByTheStory) {
    struct Gate {
        const char *map, *what;
        const char *appearOn, *disappearOn, *day;
        size_t count;
    };
    const Gate gates[] = {
        {"hadjara", "Djinn-Cheat", "", "Finish-All-SideQuest", "", 1},
        {"hadjara", "hidden-hadjara-task-map", "", "Hadjara-Task", "", 1},
        {"hadjara-temple", "4", "Hadjara-Teacher", "", "", 7},
        {"hadjara-temple2", "hidden-hadjara2-top", "", "Hadjara-End", "", 1},
        {"hadjara-temple2", "Hadjara-Temple-Clue-2", "Hadjara-Temple-Clue", "", "", 1},
        {"hadjara-inventor", "inv3-shadow-1", "Hadjara-Capture", "", "", 1},
        {"hadjara-inventor", "inv3-shadow-2", "", "Hadjara-Capture", "", 1},
        {"hadjara-inventor", "lampu-workshop", "", "", "night", 1},
        {"hadjara-summit", "summit1-background", "", "", "noon", 1},
        {"hadjara-summit", "summit1-background-night", "", "", "night", 1},
    };
    for (const auto& g : gates) {
        SCOPED_TRACE(std::string(g.map) + " " + g.what);
        auto t = town(g.map);
        ASSERT_TRUE(t);
        std::vector<const StoryGate*> found;
        for (const auto& n : t->npc)
            if (n.raw.value("alias", "") == g.what) found.push_back(&n.gate);
        for (const auto& e : t->eventTrigger)
            if (e.raw.value("eventTrigger", "") == g.what) found.push_back(&e.gate);
        for (const auto* list : {&t->object, &t->building})
            for (const auto& o : *list)
                if (o.name == g.what) found.push_back(&o.gate);
        for (const auto& p : t->portal)
            if (p.targetKey == g.what) found.push_back(&p.gate);
        ASSERT_EQ(found.size(), g.count);
        for (const auto* gate : found) {
            EXPECT_EQ(gate->appearOn.value_or(""), g.appearOn);
            EXPECT_EQ(gate->disappearOn.value_or(""), g.disappearOn);
            EXPECT_EQ(gate->dayPreference.value_or(""), g.day);
        }
    }
    // The scenes look these up by name, so they must be on the map.
    auto inventor = town("hadjara-inventor");
    std::set<std::string> names;
    for (const auto& o : inventor->object) names.insert(o.name);
    for (const char* n : {"inv-pintu-rahasia", "hidden-button1-inventor", "hidden-button2-inventor"}) EXPECT_TRUE(names.count(n)) << n;
}

} // namespace
