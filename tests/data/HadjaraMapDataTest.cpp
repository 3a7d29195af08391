// Hadjara's town maps as its story stages them: sizes and starts, the spots
// its scenes put the hero on, the doors they arrive through, and the records
// whose story gates decide who and what stands there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "MapExpect.h"
#include "Script/Game/Fields/MapTable.h"
#include "Setting/PhysicsData.h"
#include "Text/ShopList.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

using namespace Script::Game::Fields;

namespace {

bool inside(const SectionRecord& s, double x, double y) {
    return x >= s.x && x <= s.x + s.width && y >= s.y && y <= s.y + s.height;
}

std::shared_ptr<const MapTable> town(const char* map) { return MapTables::instance().get("City", map); }

struct Size {
    const char* map;
    double width, height, startX, startY;
};
struct Spot {
    const char *map, *section;
    double x, y;
};

void expectSizes(const char* type, std::initializer_list<Size> sizes) {
    for (const auto& z : sizes) {
        auto t = MapTables::instance().get(type, z.map);
        ASSERT_TRUE(t) << z.map;
        EXPECT_EQ(t->width, z.width) << z.map;
        EXPECT_EQ(t->height, z.height) << z.map;
        EXPECT_EQ(t->startPortal, "1") << z.map;
        EXPECT_EQ(t->startPositionX, z.startX) << z.map;
        EXPECT_EQ(t->startPositionY, z.startY) << z.map;
    }
}

void expectSpots(const char* type, std::initializer_list<Spot> spots) {
    for (const auto& s : spots) {
        auto t = MapTables::instance().get(type, s.map);
        ASSERT_TRUE(t) << s.map;
        const SectionRecord* sec = t->sectionRecord(s.section);
        ASSERT_TRUE(sec) << s.map << " " << s.section;
        EXPECT_TRUE(inside(*sec, s.x, s.y)) << s.map << " " << s.section << " (" << s.x << ", " << s.y << ")";
        EXPECT_EQ(mapexpect::laidPieceWalling(*t, s.map, s.section, s.x, s.y), "")
            << s.map << " " << s.section << " (" << s.x << ", " << s.y << ") lies in the wall of a laid piece";
    }
}

class HadjaraMaps : public ::testing::Test {
protected:
    void SetUp() override {
        platform::log().clear();
        MapTables::instance().clear();
    }
};

TEST_F(HadjaraMaps, HoldEverySizeStartAndSpotTheirScenesUse) {
    expectSizes("City", {
        {"hadjara", 2500, 2500, 187.5, 2111.5},          {"hadjara-residential", 2023, 1259, 1706, 646.5},
        {"hadjara-rural", 2023, 1259, 799, 575.5},       {"hadjara-temple", 6000, 2000, 1423, 1478.5},
        {"hadjara-temple2", 6000, 2000, 2812.5, 1627},   {"hadjara-inventor", 2023, 1259, 275, 293.5},
        {"hadjara-summit", 3051, 1489, 2700, 1111.5},    {"balloon-inventor", 868, 739, 105, 243.5},
        {"hadjara-top", 2000, 2000, 543, 1408.5},
    });
    expectSpots("City", {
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
        {"hadjara-inventor", "2", 1900, 150},   {"hadjara-inventor", "2", 1900, 300},   {"hadjara-inventor", "2", 1580, 325},
        {"hadjara-inventor", "3", 1660, 950},
        {"hadjara-summit", "1", 2626, 1071},    {"hadjara-summit", "2", 550, 650},      {"balloon-inventor", "1", 277, 247},
        {"hadjara-top", "1", 570, 1294},        {"hadjara-top", "1", 515, 440},         {"hadjara-top", "2", 1530, 1170},
        {"hadjara-top", "2", 1700, 1170},       {"hadjara-top", "2", 1490, 1150},
    });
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
        {"hadjara", "NPC-Hadjara1", "", "", "", 1},
        {"hadjara", "NPC-Hadjara2", "", "", "", 1},
        {"hadjara-temple", "NPC-Hadjara3", "", "", "", 1},
        {"hadjara-temple", "4", "Hadjara-Teacher", "", "", 7},
        {"hadjara-temple2", "hidden-hadjara2-top", "", "Hadjara-End", "", 1},
        {"hadjara-temple2", "Hadjara-Temple-Clue-2", "Hadjara-Temple-Clue", "", "", 1},
        {"hadjara-inventor", "inv3-shadow-1", "Hadjara-Capture", "", "", 1},
        {"hadjara-inventor", "inv3-shadow-2", "", "Hadjara-Capture", "", 1},
        {"hadjara-inventor", "lampu-workshop", "", "", "night", 1},
        {"hadjara-inventor", "hidden-button1-inventor", "", "Button-Inventor", "", 1},
        {"hadjara-inventor", "hidden-button2-inventor", "Button-Inventor", "", "", 1},
        {"hadjara-inventor", "inv-pintu-rahasia", "Button-Inventor", "", "", 1}, // the secret door, once found
        {"hadjara-inventor", "Hadjara-Inventor", "Button-Inventor", "", "", 1}, // the workshop behind it
        // Out of the inventor's house after the cardinal's fall, a step into the quarter opens chapter 3.
        {"hadjara-residential", "Hadjara-Again", "Hadjara-End", "", "", 1},
        // The companions in the house: the day after the fall, then the council's days before the march.
        {"hadjara-inventor", "downleft-HE", "Hadjara-End", "Hadjara-Again", "", 1},
        {"hadjara-inventor", "Jameel-HE", "Hadjara-End", "Hadjara-Again", "", 1},
        {"hadjara-inventor", "Dunia-HE", "Hadjara-End", "Hadjara-Again", "", 1},
        {"hadjara-inventor", "NPC-HE", "Hadjara-End", "Hadjara-Again", "", 1},
        {"hadjara-inventor", "downleft-HE2", "Hadjara-Again", "Shammas-Invasion-Recurrent", "", 1},
        {"hadjara-inventor", "Balir-HE2", "Hadjara-Again", "Shammas-Invasion-Recurrent", "", 1},
        {"hadjara-inventor", "Manasseh-HE2", "Hadjara-Again", "Shammas-Invasion-Recurrent", "", 1},
        {"hadjara-inventor", "Dunia-HE2", "Hadjara-Again", "Shammas-Invasion-Recurrent", "", 1},
        {"hadjara-inventor", "NPC-HE-Torbar", "Hadjara-Again", "Shammas-Invasion-Recurrent", "", 1},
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

// The residential quarter as the story moves on: the cardinal's two guards
// stand at the inventor's door, day and night, from the scene in his workshop
// until the gas tank bursts; then three townsfolk come out after dark until
// the chapter ends. Each is a figure the town can draw.
TEST_F(HadjaraMaps, TheResidentialQuarterShowsTheInventorsGuardsThenItsNightFolk) {
    auto quarter = town("hadjara-residential");
    ASSERT_TRUE(quarter);
    const struct {
        std::set<std::string> started;
        const char* period;
        std::multiset<std::string> shown;
    } stages[] = {
        {{}, "noon", {}},
        {{}, "night", {}},
        {{"Hadjara-Inventor"}, "noon", {"Guard-Inventor", "Guard-Inventor"}},
        {{"Hadjara-Inventor"}, "night", {"Guard-Inventor", "Guard-Inventor"}},
        {{"Hadjara-Inventor", "Hadjara-Gas"}, "noon", {}},
        {{"Hadjara-Inventor", "Hadjara-Gas"}, "night", {"NPC-HG16", "NPC-HG17", "NPC-HG18"}},
        {{"Hadjara-Inventor", "Hadjara-Gas", "Hadjara-End"}, "night", {}},
    };
    for (const auto& st : stages) {
        SCOPED_TRACE(testing::PrintToString(st.started) + " at " + st.period);
        std::multiset<std::string> shown;
        for (const auto& n : quarter->npc)
            if (passesGate(n.gate, [&](const std::string& e) { return st.started.count(e) > 0; }, st.period))
                shown.insert(n.raw.value("alias", ""));
        auto expected = st.shown;
        expected.insert("side-quest-33-1"); // the boy of the soup errand, there from a new game on
        EXPECT_EQ(shown, expected);
    }
    const std::map<std::string, std::string> kinds = {
        {"Guard-Inventor", "swordman"}, {"NPC-HG16", "woman-10"}, {"NPC-HG17", "woman-rebel-10"}, {"NPC-HG18", "man-7"},
        {"side-quest-33-1", "kid-1"}};
    // The night folk stand where the town's plan puts them, each facing its own way.
    const struct {
        const char* alias;
        double x, y;
        const char* facing;
    } nightFolk[] = {{"NPC-HG16", 1657, 524, "left"}, {"NPC-HG17", 625, 498, "right"}, {"NPC-HG18", 1143, 572, "right"}};
    for (const auto& f : nightFolk) {
        SCOPED_TRACE(f.alias);
        const auto it = std::find_if(quarter->npc.begin(), quarter->npc.end(),
                                     [&](const auto& n) { return n.raw.value("alias", "") == f.alias; });
        ASSERT_NE(it, quarter->npc.end());
        EXPECT_EQ(it->raw.value("x", 0.0), f.x);
        EXPECT_EQ(it->raw.value("y", 0.0), f.y);
        EXPECT_EQ(it->raw["heading"], (Json{f.facing, "front"}));
    }
    const SectionRecord* street = quarter->sectionRecord("1");
    ASSERT_TRUE(street);
    for (const auto& n : quarter->npc) {
        const std::string alias = n.raw.value("alias", "");
        SCOPED_TRACE(alias);
        ASSERT_TRUE(kinds.count(alias));
        EXPECT_EQ(n.raw.value("name", ""), kinds.at(alias));
        EXPECT_EQ(n.section, "1");
        EXPECT_TRUE(inside(*street, n.raw.value("x", 0.0), n.raw.value("y", 0.0)));
    }
}

// Who comes with the cardinal's fall stands where the town's plan puts them: Hethie in
// the town until her scene, the temple's priest of side quest 36 on the way to the top,
// and the skull collector of side quest 35 in Tariq's market.
TEST_F(HadjaraMaps, TheFolkOfHadjarasEndStandWhereTheTownsPlanPutsThem) {
    const struct {
        const char *map, *alias, *kind;
        double x, y;
        const char *facing, *side, *disappearOn;
    } folk[] = {{"hadjara", "Hethie-3", "woman-4", 925, 2193, "right", "back", "Side-Quest-37-0"},
                {"hadjara-temple2", "side-quest-36-1", "man-3", 2840, 1188, "left", "front", ""},
                {"tariq-market2", "sq35", "woman-tenda-2", 468, 714, "left", "back", ""}};
    for (const auto& f : folk) {
        SCOPED_TRACE(f.alias);
        auto t = town(f.map);
        ASSERT_TRUE(t);
        size_t found = 0;
        for (const auto& n : t->npc) {
            if (n.raw.value("alias", "") != f.alias) continue;
            ++found;
            EXPECT_EQ(n.raw.value("name", ""), f.kind);
            EXPECT_EQ(n.section, "1");
            EXPECT_EQ(n.raw.value("x", 0.0), f.x);
            EXPECT_EQ(n.raw.value("y", 0.0), f.y);
            EXPECT_EQ(n.raw["heading"], (Json{f.facing, f.side}));
            EXPECT_EQ(n.gate.appearOn.value_or(""), "Hadjara-End");
            EXPECT_EQ(n.gate.disappearOn.value_or(""), f.disappearOn);
            EXPECT_FALSE(n.gate.dayPreference.has_value());
        }
        EXPECT_EQ(found, 1u);
    }
}

// The town's folk of each stretch of the chapter, from the hero's coming to the
// temple's trials, the valley's gas, the cardinal's fall and until he comes back in
// the last chapter, are out in the square below the temple and on the way up to the
// summit: every townsperson the dialog table holds for the stretch, once, a figure of
// the speaker his line names, each slot's one spot clear of the doors and of the
// others; none while the scenes of the lower square play. The two the first scenes
// cast themselves, and the three of the gas's nights in the quarter, stand elsewhere.
TEST_F(HadjaraMaps, EachStretchOfTheChapterHasItsTownsFolkOutOnTheSquareBelowTheTemple) {
    auto square = town("hadjara");
    ASSERT_TRUE(square);
    const std::vector<std::string> order{"Hadjara-Start", "Hadjara-Enlightment", "Hadjara-Gas", "Hadjara-End", "Hadjara-Again"};
    const struct {
        const char* prefix;
        size_t from; // the stretch's first scene in `order`, the next one ends it
        std::set<int> elsewhere;
    } stretches[] = {{"NPC-HdjStart", 0, {7, 22}}, {"NPC-HE", 1, {}}, {"NPC-HG", 2, {16, 17, 18}}, {"NPC-HEnd", 3, {}}};
    std::map<std::string, std::pair<std::string, bool>> speaker; // alias: name and a woman's voice
    for (const auto& e : (*platform::data().get("Text.Dialogs"))["entries"])
        if (e.contains("id") && e.contains("script")) speaker[e["id"]] = {e["script"][0].value("name", ""), e["script"][0].value("isFemale", false)};
    // The figure each voice is drawn as.
    auto figureOf = [](const std::pair<std::string, bool>& voice) -> std::string {
        if (voice.first == "rebel") return voice.second ? "woman-rebel-" : "rebel-";
        return voice.first == "young-woman" ? "woman-" : voice.first == "young-man" ? "man-" : "?";
    };
    std::map<int, std::pair<double, double>> spots; // each slot's one spot
    for (const auto& st : stretches) {
        SCOPED_TRACE(st.prefix);
        std::set<std::string> folk;
        for (int n = 1; n <= 27; ++n)
            if (!st.elsewhere.count(n)) folk.insert(st.prefix + std::to_string(n));
        for (size_t stage = 0; stage < order.size(); ++stage)
            for (const char* period : {"noon", "night"}) {
                const std::set<std::string> started(order.begin(), order.begin() + static_cast<long>(stage) + 1);
                std::set<std::string> shown;
                for (const auto& n : square->npc)
                    if (folk.count(n.raw.value("alias", "")) &&
                        passesGate(n.gate, [&](const std::string& e) { return started.count(e) > 0; }, period))
                        shown.insert(n.raw.value("alias", ""));
                EXPECT_EQ(shown, stage == st.from ? folk : std::set<std::string>{}) << "after " << order[stage] << " at " << period;
            }
        std::set<std::string> placed;
        for (const auto& n : square->npc) {
            const std::string alias = n.raw.value("alias", "");
            if (alias.rfind(st.prefix, 0) != 0 || !std::isdigit(static_cast<unsigned char>(alias[std::strlen(st.prefix)]))) continue;
            SCOPED_TRACE(alias);
            EXPECT_TRUE(folk.count(alias)) << "stands elsewhere";
            EXPECT_TRUE(placed.insert(alias).second) << "placed twice";
            ASSERT_TRUE(speaker.count(alias));
            const std::string figure = n.raw.value("name", "");
            EXPECT_EQ(figure.rfind(figureOf(speaker[alias]), 0), 0u) << figure << " for a " << speaker[alias].first;
            EXPECT_FALSE(figure.rfind("woman-rebel-", 0) == 0 && figureOf(speaker[alias]) == "woman-") << figure;
            EXPECT_TRUE(n.section == "2" || n.section == "3") << "the lower square is the scenes' stage";
            const SectionRecord* sec = square->sectionRecord(n.section);
            ASSERT_TRUE(sec);
            const double x = n.raw.value("x", 0.0), y = n.raw.value("y", 0.0);
            EXPECT_TRUE(inside(*sec, x, y));
            const int slot = std::stoi(alias.substr(std::strlen(st.prefix)));
            if (spots.count(slot)) {
                EXPECT_EQ(spots[slot], std::make_pair(x, y)) << "the slot's spot";
            }
            spots.emplace(slot, std::make_pair(x, y));
            for (const auto& p : square->portal) {
                if (p.section != n.section) continue;
                EXPECT_GT(std::hypot(p.centerX - x, p.centerY - y), 120) << "at the door " << p.targetKey;
            }
            if (n.section == "3") {
                EXPECT_GT(std::abs(x - 650), 150) << "on the way up to the summit";
            }
        }
        EXPECT_EQ(placed, folk);
    }
    // Slots stand apart from each other and from everyone else of the square.
    for (const auto& [slot, at] : spots)
        for (const auto& n : square->npc) {
            const std::string alias = n.raw.value("alias", "");
            const double d = std::hypot(n.raw.value("x", 0.0) - at.first, n.raw.value("y", 0.0) - at.second);
            if (d < 1e-9) continue; // the slot's own folk
            EXPECT_GT(d, 50) << "slot " << slot << " and " << alias;
        }
}

// Hadjara's market, in the town's lower square beside the quarter's door: from the first
// visit to the chapter's end and after it, one keeper stands at each stall with the stock of
// the point the story has reached, the two grocers always; each opens a shop of the table,
// with the lines he greets in, and none stands on the hero's way or on another's spot.
TEST_F(HadjaraMaps, TheMarketKeepsOneKeeperAtEachStallAtEveryPointOfTheStory) {
    auto square = town("hadjara");
    ASSERT_TRUE(square);
    const std::set<std::string> grocers{"hadjara-item1", "hadjara-item2"};
    const struct {
        std::set<std::string> started;
        const char* n; // the stalls' keepers of this point
    } points[] = {
        {{"Hadjara-Task"}, "1"},
        {{"Hadjara-Task", "Hadjara-Enlightment"}, "2"},
        {{"Hadjara-Task", "Hadjara-Enlightment", "Hadjara-Gas"}, "3"},
        {{"Hadjara-Task", "Hadjara-Enlightment", "Hadjara-Gas", "Hadjara-End"}, "4"},
    };
    for (const auto& pt : points)
        for (const char* period : {"noon", "night"}) {
            SCOPED_TRACE(testing::PrintToString(pt.started) + " at " + period);
            std::set<std::string> shown;
            for (const auto& n : square->npc) {
                const std::string alias = n.raw.value("alias", "");
                if (Text::ShopList::instance().isShop(alias) &&
                    passesGate(n.gate, [&](const std::string& e) { return pt.started.count(e) > 0; }, period))
                    shown.insert(alias);
            }
            std::set<std::string> expected = grocers;
            for (const char* stall : {"hadjara-weapon", "hadjara-armor1-", "hadjara-armor2-"}) expected.insert(stall + std::string(pt.n));
            EXPECT_EQ(shown, expected);
        }
    const SectionRecord* lower = square->sectionRecord("1");
    ASSERT_TRUE(lower);
    size_t keepers = 0;
    std::set<std::pair<double, double>> stalls;
    for (const auto& n : square->npc) {
        const std::string alias = n.raw.value("alias", "");
        if (alias.rfind("hadjara-", 0) != 0) continue;
        SCOPED_TRACE(alias);
        ++keepers;
        const auto shop = Text::ShopList::instance().getShop(alias);
        ASSERT_TRUE(shop) << "a keeper of the shop table";
        EXPECT_FALSE(shop->second->items.empty());
        EXPECT_FALSE(shop->first->beforeShop.empty()) << "he greets";
        const double x = n.raw.value("x", 0.0), y = n.raw.value("y", 0.0);
        EXPECT_EQ(n.section, "1");
        EXPECT_TRUE(inside(*lower, x, y));
        stalls.insert({x, y});
        // Off the ways the hero walks: from the gate along the square to its upper door, and
        // from that door to the quarter's door and down to the gate.
        EXPECT_TRUE(y < 2060 || x > 1110) << "on the way from the gate to the upper door";
        EXPECT_GT(std::abs(x - 407), 80) << "on the way from the quarter's door to the gate";
        for (const auto& other : square->npc) {
            if (other.raw.value("alias", "").rfind("hadjara-", 0) == 0) continue;
            EXPECT_GT(std::hypot(other.raw.value("x", 0.0) - x, other.raw.value("y", 0.0) - y), 60) << other.raw.value("alias", "");
        }
    }
    EXPECT_EQ(keepers, 14u) << "every Hadjara keeper of the shop table stands in the town";
    EXPECT_EQ(stalls.size(), 5u) << "each stall's keepers on its one spot";
}

// The tunnel, the three trial dungeons and the temple top as their scenes stage
// them: every spot a scene puts the hero on lies in its section, and the
// arrivals the scenes and doors name are there.
TEST_F(HadjaraMaps, TheDungeonsHoldEverySpotAndArrivalTheirScenesUse) {
    expectSizes("Battle", {
        {"frozen-tunnel", 7000, 1103, 203, 411},    {"DungeonSilence", 3130, 3000, 351, 1121},
        {"DungeonDarkness", 5576, 5288, 475, 1188.5}, {"DungeonDeath", 5870, 3912, 279, 1148.5},
        {"hadjara-top", 2000, 2000, 543, 1408.5},   {"DungeonEnlightment", 2000, 2000, 1531, 1444.5},
    });
    expectSpots("Battle", {
        {"frozen-tunnel", "1", 200, 400},     {"frozen-tunnel", "1", 1890, 400},   {"frozen-tunnel", "1", 1860, 400},
        {"frozen-tunnel", "2", 460, 888},     {"frozen-tunnel", "2", 6660, 888},   {"frozen-tunnel", "2", 6700, 850},
        {"DungeonSilence", "1", 450, 1046},   {"DungeonSilence", "1", 600, 975},   {"DungeonSilence", "1", 680, 1020},
        {"DungeonSilence", "6", 2125, 2763},  {"DungeonSilence", "6", 2440, 2370}, {"DungeonSilence", "6", 2471, 2275},
        {"DungeonDarkness", "4", 2545, 1930}, {"DungeonDarkness", "5", 3110, 965}, {"DungeonDarkness", "5", 3200, 1050},
        {"DungeonDarkness", "5", 3540, 1050}, {"DungeonDarkness", "9", 4103, 1984}, {"DungeonDarkness", "9", 4479, 2208},
        {"DungeonDarkness", "9", 4323, 2276}, {"DungeonDarkness", "9", 4403, 2276}, {"DungeonDarkness", "9", 4190, 2078},
        {"DungeonDeath", "7", 3714, 2159},    {"DungeonDeath", "7", 3764, 2159},   {"DungeonDeath", "4", 5194, 653},
        {"DungeonDeath", "3", 3477, 853},     {"DungeonDeath", "5", 1324, 1856},   {"DungeonDeath", "6", 2143, 1936},
        {"DungeonDeath", "7", 3651, 2378},    {"DungeonDeath", "6", 2207, 1938},   {"DungeonDeath", "6", 2697, 1538},
        {"DungeonDeath", "7", 3549, 2335},    {"DungeonDeath", "5", 923, 1792},    {"DungeonDeath", "5", 433, 2192},
        {"DungeonDeath", "7", 3754, 2429},    {"DungeonDeath", "7", 3333, 2545},   {"DungeonDeath", "8", 4612, 1900},
        {"DungeonDeath", "8", 4642, 2105},    {"DungeonDeath", "8", 4770, 2138},   {"DungeonDeath", "11", 2055, 3497},
        {"DungeonDeath", "11", 1430, 3400},   {"DungeonDeath", "11", 2530, 3400},  {"DungeonDeath", "11", 1993, 3651},
        {"hadjara-top", "1", 570, 1294},      {"hadjara-top", "1", 543, 1408.5},
    });
    struct Door {
        const char *map, *section, *key;
    };
    const Door doors[] = {
        {"frozen-tunnel", "1", "2"},  {"frozen-tunnel", "2", "hadjara-rural"}, {"DungeonSilence", "8", "9"},
        {"DungeonSilence", "6", "9"}, {"DungeonDarkness", "1", "14"},          {"DungeonDarkness", "8", "14"},
        {"DungeonDeath", "10", "11"}, {"hadjara-top", "1", "2"},               {"DungeonEnlightment", "1", "Dulshara"},
    };
    for (const auto& d : doors)
        EXPECT_TRUE(MapTables::instance().get("Battle", d.map)->portalRecord(d.section, d.key, "pintu1"))
            << d.map << " " << d.section << "/" << d.key;
    // The scenes hide and redraw these by name.
    for (const auto& [map, name] : {std::pair{"DungeonSilence", "silence1-kayu-turun"}, {"DungeonDeath", "deathdun-sec7-bar"},
                                    {"DungeonDeath", "deathdun-sec7-pipatoppar"}, {"DungeonDeath", "deathdun-sec8-pipa2"},
                                    {"DungeonDeath", "hidden-valve1-laying"}, {"DungeonDeath", "hidden-Death3-valve"},
                                    {"DungeonDarkness", "hidden-riddle-darkness"}}) {
        auto t = MapTables::instance().get("Battle", map);
        bool found = false;
        for (const auto& o : t->object) found = found || o.name == name;
        EXPECT_TRUE(found) << map << " has no " << name;
    }
}

// The lightless cave's far bank: the way on to the cave's bottom is "too dark"
// for a hero who walked round to it, and open to the one who swam there. The
// hidden line sits over the door, so while it stands the door's action is its.
TEST_F(HadjaraMaps, TheLightlessCavesFarDoorOpensOnceTheHeroHasSwum) {
    auto t = MapTables::instance().get("Battle", "DungeonDarkness");
    ASSERT_TRUE(t);
    const PortalRecord* door = t->portalRecord("5", "9", "pintu1");
    ASSERT_TRUE(door);
    auto overDoor = [&](const PictureRecord& o) {
        return o.type == "hidden-dialog" && o.section == "5" && std::abs(o.x - door->centerX) < (o.width + door->width) / 2 &&
               std::abs(o.y - door->centerY) < (o.height + door->height) / 2;
    };
    const struct {
        std::set<std::string> started;
        bool blocked;
    } stages[] = {{{"Hadjara-Temple-Clue-2"}, true}, {{"Hadjara-Temple-Clue-2", "Hadjara-Swim-Recurrent"}, false}};
    for (const auto& stage : stages)
        for (const char* period : {"noon", "night"}) {
            size_t blocking = 0;
            for (const auto& o : t->object)
                if (overDoor(o) && passesGate(o.gate, [&](const std::string& e) { return stage.started.count(e) > 0; }, period))
                    ++blocking;
            EXPECT_EQ(blocking, stage.blocked ? 1u : 0u) << stage.started.size() << " events, " << period;
        }
}

// The valley of death's puzzle as its gates set it: each handle lies where it is
// found until picked up, its vent shows an empty socket until then and a valve
// to turn after; the way on from the vent room is the third vent's pipe the
// first time, and the tank's scene waits below for the hero who came that way.
TEST_F(HadjaraMaps, TheValleyOffersEachHandleSocketAndValveInTurn) {
    auto t = MapTables::instance().get("Battle", "DungeonDeath");
    ASSERT_TRUE(t);
    auto shown = [](const StoryGate& g, const std::set<std::string>& started) {
        return passesGate(g, [&](const std::string& e) { return started.count(e) > 0; }, "noon");
    };
    auto object = [&](const std::string& name) -> const PictureRecord* {
        for (const auto& o : t->object)
            if (o.name == name) return &o;
        return nullptr;
    };
    for (const char* n : {"1", "2", "3"}) {
        SCOPED_TRACE(n);
        const std::string pick = std::string("DungeonDeath") + n + "-Pick";
        const PictureRecord *lying = object(std::string("hidden-valve") + n + "-laying"),
                            *socket = object(std::string("hidden-Death") + n + "-slot"),
                            *valve = object(std::string("hidden-Death") + n + "-valve");
        ASSERT_TRUE(lying && socket && valve);
        EXPECT_EQ(socket->section, "7");
        EXPECT_EQ(valve->section, "7");
        EXPECT_EQ(std::pair(socket->x, socket->y), std::pair(valve->x, valve->y)) << "the socket is where its valve is turned";
        for (const bool picked : {false, true}) {
            const std::set<std::string> started = picked ? std::set<std::string>{"Hadjara-Enlightment", pick}
                                                         : std::set<std::string>{"Hadjara-Enlightment"};
            EXPECT_EQ(shown(lying->gate, started), !picked) << "picked " << picked;
            EXPECT_EQ(shown(socket->gate, started), !picked) << "picked " << picked;
            EXPECT_EQ(shown(valve->gate, started), picked) << "picked " << picked;
        }
    }
    const PortalRecord* onward = t->portalRecord("7", "8", "pintu1");
    ASSERT_TRUE(onward);
    const OtherRecord* tank = nullptr;
    for (const auto& e : t->eventTrigger)
        if (e.raw.value("eventTrigger", "") == "Hadjara-Gas") tank = &e;
    ASSERT_TRUE(tank);
    EXPECT_EQ(tank->section, "11");
    for (const bool rode : {false, true}) {
        const std::set<std::string> started = rode ? std::set<std::string>{"DungeonDeath3-Pick", "DungeonDeath3-Recurrent"}
                                                   : std::set<std::string>{"DungeonDeath3-Pick"};
        EXPECT_EQ(shown(onward->gate, started), rode) << "rode the pipe " << rode;
        EXPECT_EQ(shown(tank->gate, started), rode) << "rode the pipe " << rode;
    }
}

// Each door of the Hadjara dungeons can be stood on: the part of it inside its
// section is not buried in one of the map's walls (the valley's passage once had
// its door to the last hall inside that hall's south wall, and no key took him on).
TEST_F(HadjaraMaps, EveryDoorOfTheDungeonsLiesWhereTheHeroCanStand) {
    const auto walls = Setting::physicsData(1);
    for (const char* map : {"frozen-tunnel", "DungeonSilence", "DungeonDarkness", "DungeonDeath", "hadjara-top", "DungeonEnlightment"}) {
        auto t = MapTables::instance().get("Battle", map);
        ASSERT_TRUE(t) << map;
        ASSERT_TRUE(walls.data.count(map)) << map;
        for (const auto& p : t->portal) {
            const SectionRecord* home = t->sectionRecord(p.section);
            ASSERT_TRUE(home) << map << " " << p.section;
            // The door's rectangle clipped to its section.
            const double x0 = std::max(p.centerX - p.width / 2, home->x), x1 = std::min(p.centerX + p.width / 2, home->x + home->width);
            const double y0 = std::max(p.centerY - p.height / 2, home->y), y1 = std::min(p.centerY + p.height / 2, home->y + home->height);
            bool buried = false;
            for (const auto& w : walls.data.at(map)) {
                if (w.shape.size() < 6) continue;
                double wx0 = w.shape[0], wx1 = w.shape[0], wy0 = w.shape[1], wy1 = w.shape[1];
                for (size_t i = 0; i + 1 < w.shape.size(); i += 2) {
                    wx0 = std::min(wx0, w.shape[i]), wx1 = std::max(wx1, w.shape[i]);
                    wy0 = std::min(wy0, w.shape[i + 1]), wy1 = std::max(wy1, w.shape[i + 1]);
                }
                buried = buried || (wx0 <= x0 && x1 <= wx1 && wy0 <= y0 && y1 <= wy1);
            }
            EXPECT_FALSE(buried) << map << " " << p.section << "/" << p.targetKey << "/" << p.id;
        }
    }
}

// The cardinal's room: the hero arrives inside the wave's area, so the fight
// starts at once; clearing it hands on to the end of the chapter.
TEST_F(HadjaraMaps, TheCardinalsRoomStartsItsFightOnArrivalAndEndsTheChapter) {
    auto t = MapTables::instance().get("Battle", "DungeonEnlightment");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->enemyTrigger.size(), 1u);
    const Json& wave = t->enemyTrigger[0].raw;
    const Json& area = wave["area"];
    EXPECT_TRUE(t->startPositionX >= area["x"].get<double>() && t->startPositionX <= area["x"].get<double>() + area["width"].get<double>() &&
                t->startPositionY >= area["y"].get<double>() && t->startPositionY <= area["y"].get<double>() + area["height"].get<double>());
    EXPECT_FALSE(wave.value("approach", true)) << "the HUD stays";
    size_t bosses = 0;
    for (const auto& e : wave["enemies"]) {
        EXPECT_EQ(e.value("minLevel", 0), 50);
        if (e.value("isDungeonBoss", false)) {
            ++bosses;
            EXPECT_EQ(e.value("name", ""), "kardinal");
        }
    }
    EXPECT_EQ(bosses, 1u);
    ASSERT_EQ(t->eventTrigger.size(), 1u);
    EXPECT_EQ(t->eventTrigger[0].raw.value("type", ""), "clear");
    EXPECT_EQ(t->eventTrigger[0].raw.value("eventTrigger", ""), "Hadjara-End");
    // Four barrels hold hot water, each with an id of its own; the rest gold.
    std::set<long> ids;
    size_t gold = 0;
    for (const auto& b : t->breakable) {
        const Json& d = b.raw["data"];
        if (d.value("type", "") == "item") {
            EXPECT_EQ(d.value("itemName", ""), "hot-water");
            ids.insert(d.value("id", 0L));
        } else if (d.value("type", "") == "gold") {
            ++gold;
            EXPECT_FALSE(d.contains("itemName"));
        }
    }
    EXPECT_EQ(ids, (std::set<long>{1, 2, 3, 4}));
    EXPECT_EQ(gold, 7u);
    // The side quests' clear triggers wait for their scenes.
    for (const auto& [map, event, after] : {std::tuple{"DungeonSilence", "Side-Quest-24-Silence", "Hadjara-End"},
                                            {"DungeonDeath", "Side-Quest-37-2", "Side-Quest-37"}}) {
        auto d = MapTables::instance().get("Battle", map);
        bool found = false;
        for (const auto& e : d->eventTrigger)
            if (e.raw.value("eventTrigger", "") == event) {
                found = true;
                EXPECT_EQ(e.raw.value("type", ""), "clear") << event;
                EXPECT_EQ(e.gate.appearOn.value_or(""), after) << event;
            }
        EXPECT_TRUE(found) << map << " " << event;
    }
}

} // namespace
