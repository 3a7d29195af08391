/*
 * Checks how a map module in JSON becomes a table, and when a record tied to the story is loaded.
 * The parse tests start from one small valid map, add or break something, and then look at the
 * table, at `why` when the whole map is refused, and at `skipped` when single records are left
 * out. The load tests go through the shared MapTables, which finds modules in the platform's data
 * and reports to its log. Those three outlive a test, so the load tests clear what they depend on.
 * The Tutorial test reads a module it does not supply, so the game's data must be reachable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Script/Game/Fields/MapTable.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

using namespace Script::Game::Fields;

namespace {

// One row of the gate table. The gate's parts are, in order, the event it appears on, the event it
// disappears on, the order word and the period; `{}` leaves a part out. `started` and `period` are
// the state of the game, and `loaded` is the expected answer.
struct GateCase {
    const char* what;
    StoryGate gate;
    std::set<std::string> started;
    std::string period;
    bool loaded;
};

// With "appear", the record needs A started and D not started. With "disappear", it is there at
// first, goes once D has started, and is back when A has started as well. Without an order word,
// appearOn must have started, disappearOn must not have, and a period must match the current one.
// An order word that is not known keeps the record out.
TEST(MapTableGate, DecidesAsTheStoryAndTheDaySay) {
    auto s = [](const char* v) { return std::optional<std::string>(v); };
    const GateCase cases[] = {
        {"no gate", {}, {}, "noon", true},
        {"appear without disappearOn, A started", {s("A"), {}, s("appear"), {}}, {"A"}, "noon", true},
        {"appear, nothing started", {s("A"), s("D"), s("appear"), {}}, {}, "noon", false},
        {"appear, A and D started", {s("A"), s("D"), s("appear"), {}}, {"A", "D"}, "noon", false},
        {"disappear, neither started", {s("A"), s("D"), s("disappear"), {}}, {}, "noon", true},
        {"disappear, D started, A not", {s("A"), s("D"), s("disappear"), {}}, {"D"}, "noon", false},
        {"disappear, A started", {s("A"), s("D"), s("disappear"), {}}, {"A", "D"}, "noon", true},
        {"unknown order", {s("A"), {}, s("sideways"), {}}, {"A"}, "noon", false},
        {"appearOn alone, not started", {s("A"), {}, {}, {}}, {}, "noon", false},
        {"appearOn at the wrong period", {s("A"), {}, {}, s("night")}, {"A"}, "noon", false},
        {"disappearOn alone, started", {{}, s("D"), {}, {}}, {"D"}, "noon", false},
        {"disappearOn alone, not started", {{}, s("D"), {}, {}}, {}, "night", true},
        {"night only at noon", {{}, {}, {}, s("night")}, {}, "noon", false},
        {"night only at night", {{}, {}, {}, s("night")}, {}, "night", true},
    };
    for (const auto& c : cases) {
        // The gate asks about events through a callback, so a plain set is enough here and no
        // story state has to be built.
        auto started = [&](const std::string& e) { return c.started.count(e) > 0; };
        EXPECT_EQ(passesGate(c.gate, started, c.period), c.loaded) << c.what;
    }
}

// Compared as text, "10" would come before "9", so the order has to be numeric. It is also strict:
// a section is not before itself.
TEST(MapTableGate, SectionsCompareAsNumbersForExcludePrior) {
    EXPECT_TRUE(sectionBefore("9", "10"));
    EXPECT_FALSE(sectionBefore("10", "9"));
    EXPECT_FALSE(sectionBefore("2", "2"));
    EXPECT_FALSE(sectionBefore("x", "2")); // not a number: never before
}

// The smallest map these tests build on: a size, a start position, and a start section that exists
// under `section`. Each call returns a new value, so a test may change its copy freely. The bounds
// of 500x300 are what the trap positions further down are measured against.
Json minimalMap() {
    return Json::parse(R"({"width": 500, "height": 300, "startPortal": "1", "startPositionX": 10, "startPositionY": 20,
        "section": {"1": {"x": 0, "y": 0, "width": 500, "height": 300}}})");
}

// Each module has one thing wrong, so the reason can only be about that. These refuse the whole
// map, unlike a bad record in a list, which is left out alone.
TEST(MapTableParse, BadModulesAreRefusedWithAReason) {
    struct Case {
        const char* what;
        Json module;
        const char* reason;
    };
    Json noSize = minimalMap();
    noSize.erase("width");
    Json startMissing = minimalMap();
    startMissing["startPortal"] = "4";
    Json sizeText = minimalMap();
    sizeText["height"] = "tall";
    const Case cases[] = {
        {"a list", Json::array({1, 2}), "not a table"},
        {"no width", noSize, "no width"},
        {"start section missing", startMissing, "start section"},
        {"size of the wrong type", sizeText, "not a number"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so a reason from an earlier case cannot satisfy this one.
        std::string why;
        std::vector<std::string> skipped;
        EXPECT_FALSE(MapTable::parse(c.module, "m", "Battle", why, skipped)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST(MapTableParse, UnreadableRecordsAreSkippedOneByOne) {
    Json m = minimalMap();
    m["section"]["2"] = {{"x", 0}, {"y", 0}, {"width", 10}, {"height", 10}};
    // A rectangle with no width, or no height, holds nothing.
    m["section"]["3"] = {{"x", 0}, {"y", 0}, {"width", 0}, {"height", 10}};
    m["section"]["4"] = {{"x", 0}, {"y", 0}, {"width", 10}, {"height", 0}};
    m["object"] = Json::parse(R"([
        {"type": "random-object", "name": "ok", "x": 1, "y": 2, "width": 3, "height": 4},
        {"type": "teleporter", "name": "odd", "x": 1, "y": 2},
        {"type": "random-object", "name": "no-layer", "x": 1, "y": 2, "order": "sky"},
        {"type": "animated-object", "name": "kota", "x": "left", "y": 2}])");
    m["portal"] = Json::parse(R"({"1": {"2": {"p": {"type": "warp", "target": "2", "centerX": 1, "centerY": 1, "width": 1, "height": 1},
                                               "q": {"type": "section", "target": "2", "centerX": 1, "centerY": 1, "width": 1, "height": 1}}}})");
    // A list of the wrong type costs one skipped line, and the rest of the map is still read.
    m["building"] = "not a list";
    std::string why;
    std::vector<std::string> skipped;
    auto t = MapTable::parse(m, "m", "Battle", why, skipped);
    ASSERT_TRUE(t) << why;
    ASSERT_EQ(t->object.size(), 1u);
    EXPECT_EQ(t->object[0].name, "ok");
    // The module nests doors by section, target and id, while the table holds them in one flat
    // list with the id in the record. Of the two, "p" has a type that is not accepted.
    ASSERT_EQ(t->portal.size(), 1u);
    EXPECT_EQ(t->portal[0].id, "q");
    EXPECT_EQ(t->section.count("2"), 1u);
    EXPECT_EQ(t->section.count("3"), 0u);
    EXPECT_EQ(t->section.count("4"), 0u);
    EXPECT_EQ(std::count_if(skipped.begin(), skipped.end(),
                            [](const std::string& l) { return l.find("empty rectangle") != std::string::npos; }),
              2);
    // Two empty sections, three objects, one door and the `building` entry make seven lines, one
    // for each thing left out.
    EXPECT_EQ(skipped.size(), 7u);
}

// A door's splitTele is handed to the events it starts as the map writes it: the
// teleport's destination record as well as another event's word.
TEST(MapTableParse, ADoorKeepsItsTeleportRecordOrItsWordAsWritten) {
    Json m = minimalMap();
    m["section"]["2"] = {{"x", 0}, {"y", 0}, {"width", 10}, {"height", 10}};
    const Json record = {{"mapName", "DungeonLever"}, {"section", "5"}, {"x", 10}, {"y", 20}};
    // For a null argument the key is not written at all, so pintu3 stands for a door without
    // splitTele, not for one that holds null.
    auto door = [](const Json& tele) {
        Json d = {{"type", "section"}, {"target", "2"}, {"eventTrigger", "Split-Recurrent"},
                  {"centerX", 1}, {"centerY", 1}, {"width", 1}, {"height", 1}};
        if (!tele.is_null()) d["splitTele"] = tele;
        return d;
    };
    m["portal"] = {{"1", {{"2", {{"pintu1", door(record)}, {"pintu2", door("rebellion-HQ")}, {"pintu3", door(nullptr)}}}}}};
    std::string why;
    std::vector<std::string> skipped;
    auto t = MapTable::parse(m, "m", "Battle", why, skipped);
    ASSERT_TRUE(t) << why;
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(skipped.empty()) << skipped.front();
    ASSERT_EQ(t->portal.size(), 3u);
    // Keyed by id, so the checks do not depend on the order in which the doors were read.
    std::map<std::string, Json> tele;
    for (const auto& p : t->portal) tele[p.id] = p.splitTele;
    EXPECT_EQ(tele["pintu1"], record);
    EXPECT_EQ(tele["pintu2"], "rebellion-HQ");
    EXPECT_TRUE(tele["pintu3"].is_null());
}

// A door's sensor may reach past its rectangle, side by side; a reach that is no distance
// leaves the door out with its reason, and one not given reaches nowhere.
TEST(MapTableParse, ADoorsReachIsReadSideBySideAndABadOneLeavesTheDoorOut) {
    Json m = minimalMap();
    m["section"]["2"] = {{"x", 0}, {"y", 0}, {"width", 10}, {"height", 10}};
    auto door = [](const Json& reach) {
        Json d = {{"type", "section"}, {"target", "2"}, {"centerX", 1}, {"centerY", 1}, {"width", 1}, {"height", 1}};
        if (!reach.is_null()) d["reach"] = reach;
        return d;
    };
    // pintu3 has a negative distance and pintu4 a text in place of the record, so both are left
    // out with a line each. pintu1 names two sides, and the other two must read as 0.
    m["portal"] = {{"1", {{"2", {{"pintu1", door({{"bottom", 14}, {"left", 3}})},
                                 {"pintu2", door(nullptr)},
                                 {"pintu3", door({{"top", -5}})},
                                 {"pintu4", door("far")}}}}}};
    std::string why;
    std::vector<std::string> skipped;
    auto t = MapTable::parse(m, "m", "Battle", why, skipped);
    ASSERT_TRUE(t) << why;
    ASSERT_EQ(t->portal.size(), 2u);
    std::map<std::string, PortalRecord::Reach> reach;
    for (const auto& p : t->portal) reach[p.id] = p.reach;
    EXPECT_EQ(reach["pintu1"].bottom, 14);
    EXPECT_EQ(reach["pintu1"].left, 3);
    // A negative reach leaves its door out, so a sum of 0 means that both sides are 0.
    EXPECT_EQ(reach["pintu1"].top + reach["pintu1"].right, 0);
    EXPECT_EQ(reach["pintu2"].left + reach["pintu2"].right + reach["pintu2"].top + reach["pintu2"].bottom, 0);
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_NE(skipped[0].find("reach"), std::string::npos) << skipped[0];
    EXPECT_NE(skipped[1].find("reach"), std::string::npos) << skipped[1];
}

// A trap's own position must lie on the map, and so must its shadow's. The edge still counts as
// inside: x 500 on a map 500 wide is kept. A stalagmite needs its stalagmite and shadow records,
// and a falling pillar needs a config with a trigger in it.
TEST(MapTableParse, TrapsMissingTheirPartsOrOffTheMapAreSkippedSayingWhich) {
    struct Case {
        const char* list;
        const char* record;
        const char* why; // empty: kept
    } cases[] = {
        {"trap", R"({"name": "spike", "x": 99999, "y": 99999})", "\"spike\" at (99999, 99999) lies outside the 500x300 map"},
        {"trap", R"({"name": "geyser", "x": -700, "y": 100})", "\"geyser\" at (-700, 100) lies outside"},
        {"trap", R"({"name": "stalagmite", "x": 100, "y": 100})", "\"stalagmite\" has no stalagmite record"},
        {"trap", R"({"name": "stalagmite", "x": 100, "y": 100, "stalagmite": {"x": 100, "y": 50}})", "has no shadow record"},
        {"trap", R"({"name": "stalagmite", "x": 100, "y": 100, "stalagmite": {"x": 100, "y": 50}, "shadow": {"x": 100, "y": 900}})",
         "\"stalagmite\" shadow at (100, 900) lies outside"},
        {"object", R"({"type": "interactiveObject", "name": "falling-pillar", "x": 100, "y": 100})", "\"falling-pillar\" has no config record"},
        {"object", R"({"type": "interactiveObject", "name": "falling-pillar", "x": 100, "y": 100, "config": {"triggerID": "1"}})",
         "has no trigger record"},
        {"trap", R"({"name": "spike", "x": 500, "y": 0})", ""},
        {"trap", R"({"name": "stalagmite", "x": 100, "y": 100, "stalagmite": {"x": 100, "y": 50}, "shadow": {"x": 100, "y": 120}})", ""},
        {"object", R"({"type": "interactiveObject", "name": "falling-pillar", "x": 100, "y": 100,
                       "config": {"triggerID": "1", "trigger": {"x": 90, "y": 90, "width": 20, "height": 20}}})", ""},
        {"object", R"({"type": "random-object", "name": "rock", "x": 9000, "y": 100})", ""}, // pictures may hang over the edge
    };
    for (auto& c : cases) {
        Json m = minimalMap();
        m[c.list] = Json::array({Json::parse(c.record)});
        std::string why;
        std::vector<std::string> skipped;
        auto t = MapTable::parse(m, "m", "Battle", why, skipped);
        ASSERT_TRUE(t) << why;
        const size_t kept = std::string(c.list) == "trap" ? t->trap.size() : t->object.size();
        if (!*c.why) {
            EXPECT_EQ(kept, 1u) << c.record;
            EXPECT_TRUE(skipped.empty()) << c.record << ": " << (skipped.empty() ? "" : skipped[0]);
            continue;
        }
        EXPECT_EQ(kept, 0u) << c.record;
        ASSERT_EQ(skipped.size(), 1u) << c.record;
        // The skipped line names the list and the record's place in it, counted from 1.
        EXPECT_NE(skipped[0].find(std::string(c.list) + " 1: "), std::string::npos) << skipped[0];
        EXPECT_NE(skipped[0].find(c.why), std::string::npos) << skipped[0];
    }
}

TEST(MapTableLoad, MissingAndTruncatedModulesGiveNoTableAndOneLine) {
    platform::log().clear();
    MapTables::instance().clear();
    EXPECT_EQ(MapTables::instance().get("Battle", "NoSuchMap"), nullptr);
    // The module's key is made of "Image", the kind, and the map name twice. Putting JSON under it
    // lets the test supply a map without a file. This one has a width but nothing else that a map
    // needs.
    platform::data().put("Image.Battle.Half.Half", Json::parse(R"({"width": 10})"));
    EXPECT_EQ(MapTables::instance().get("Battle", "Half"), nullptr);
    int missing = 0, half = 0;
    for (const auto& l : platform::log().lines()) {
        if (l.message.find("Image.Battle.NoSuchMap") != std::string::npos) ++missing;
        if (l.message.find("Image.Battle.Half") != std::string::npos) ++half;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(half, 1);
    platform::data().clearCache();
}

// A record that names what the game does not have is left out, saying which,
// and the rest of the map is read.
TEST(MapTableLoad, RecordsNamingAMissingSectionMapOrKindAreLeftOutWithALineEach) {
    platform::log().clear();
    MapTables::instance().clear();
    Json m = minimalMap();
    m["section"]["2"] = {{"x", 0}, {"y", 0}, {"width", 100}, {"height", 100}};
    // The type tells where a door leads: "section" stays on this map, while a kind such as
    // "Battle" or "City" makes the target the name of another map.
    auto door = [](const char* type, const char* target) {
        return Json{{"type", type}, {"target", target}, {"centerX", 5}, {"centerY", 5}, {"width", 4}, {"height", 4}};
    };
    m["portal"] = {{"1", {{"2", {{"pintu1", door("section", "2")}}},
                          {"9", {{"pintu1", door("section", "9")}}},
                          {"Tutorial", {{"pintu1", door("Battle", "Tutorial")}}},
                          {"Nowhere", {{"pintu1", door("City", "Nowhere")}}}}},
                   {"7", {{"1", {{"pintu1", door("section", "1")}}}}}};
    m["npc"] = Json::parse(R"([{"name": "cat", "alias": "Cat", "x": 5, "y": 5, "section": "1"},
                               {"name": "cat", "alias": "Lost", "x": 5, "y": 5, "section": "8"},
                               {"name": "no-such-kind", "alias": "Cat", "x": 5, "y": 5, "section": "1"},
                               {"name": "man-1", "alias": "Townsman", "x": 5, "y": 5, "section": "2"}])");
    m["eventTrigger"] = Json::parse(R"([{"eventTrigger": "Get-Dagger", "section": "3", "enemyRemainder": 0}])");
    m["object"] = Json::parse(R"([{"type": "hidden-dialog", "name": "Town-Sign", "x": 1, "y": 1, "section": "6"}])");
    platform::data().put("Image.City.Refs.Refs", m);
    auto t = MapTables::instance().get("City", "Refs");
    ASSERT_TRUE(t);
    std::set<std::string> doors;
    for (const auto& p : t->portal) doors.insert(p.section + "/" + p.targetKey);
    EXPECT_EQ(doors, (std::set<std::string>{"1/2", "1/Tutorial"}));
    std::vector<std::string> kinds;
    for (const auto& n : t->npc) kinds.push_back(n.name);
    EXPECT_EQ(kinds, (std::vector<std::string>{"cat", "man-1"}));
    EXPECT_TRUE(t->eventTrigger.empty());
    EXPECT_TRUE(t->object.empty());
    std::vector<std::string> lines;
    for (const auto& l : platform::log().lines())
        if (l.message.find("Image.City.Refs") != std::string::npos) lines.push_back(l.message);
    // Three doors, two NPCs, one event trigger and one object are left out, which makes seven
    // lines. The door from section "7" fails for where it stands, although its target exists. The
    // order of the lines is not checked.
    ASSERT_EQ(lines.size(), 7u);
    for (const char* named : {"section \"9\"", "\"7\"", "map \"Nowhere\"", "section \"8\"", "kind \"no-such-kind\"",
                              "section \"3\"", "section \"6\""})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(named) != std::string::npos; }))
            << named;
    MapTables::instance().clear();
    platform::data().clearCache();
}

// The figures are those of the Tutorial module, so a change to that map has to be made here too.
// The door is looked up by section, target and id, and the objects are compared in the order the
// table holds them.
TEST(MapTableLoad, TutorialHoldsItsSectionOneRecords) {
    MapTables::instance().clear();
    auto t = MapTables::instance().get("Battle", "Tutorial");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 3713);
    EXPECT_EQ(t->height, 1725);
    const SectionRecord* s1 = t->sectionRecord("1");
    ASSERT_TRUE(s1);
    EXPECT_EQ(s1->x, 171);
    EXPECT_EQ(s1->y, 135);
    EXPECT_EQ(s1->width, 749);
    EXPECT_EQ(s1->height, 419);
    const PortalRecord* door = t->portalRecord("1", "2", "tutorial");
    ASSERT_TRUE(door);
    EXPECT_EQ(door->centerX, 884.5);
    EXPECT_EQ(door->centerY, 464);
    EXPECT_EQ(door->width, 63);
    EXPECT_EQ(door->height, 140);
    ASSERT_EQ(door->eventTrigger.size(), 1u);
    EXPECT_EQ(door->eventTrigger[0], "Tutorial-Fight");
    std::vector<std::string> inOne;
    for (const auto& o : t->object)
        if (o.section == "1") inOne.push_back(o.order + ":" + o.name + ":" + o.sequence);
    EXPECT_EQ(inOne, (std::vector<std::string>{"top:tutorial-1-malam:", "top:kota:asep-tutorial1", "top:kota:kain1",
                                               "upper:Lampu-01:"}));
}

// A long session meets many maps: the tables nobody holds past the latest few are
// let go and read again when asked; a held one (the map the hero is on) stays.
TEST(MapTableLoad, TablesOfMapsLeftBehindAreLetGoButTheHeldAndTheLatestStay) {
    MapTables::instance().clear();
    // Five more than may stay unheld. Of these kUnheldKept + 5 tables, kUnheldKept + 2 are still
    // kept after the loop, so three have been let go.
    const int maps = static_cast<int>(MapTables::kUnheldKept) + 5;
    for (int i = 0; i < maps; ++i) platform::data().put("Image.Battle.Left" + std::to_string(i) + ".Left" + std::to_string(i), minimalMap());
    auto held = MapTables::instance().get("Battle", "Left0");
    ASSERT_TRUE(held);
    // Only addresses are stored, and the handle from each get is dropped at once, so these tables
    // count as unheld. Some of the addresses may no longer be valid, so they may be compared but
    // not followed.
    std::vector<const MapTable*> seen;
    for (int i = 1; i < maps; ++i) seen.push_back(MapTables::instance().get("Battle", "Left" + std::to_string(i)).get());
    // The held one, the one just read and the few before it.
    EXPECT_EQ(MapTables::instance().kept(), MapTables::kUnheldKept + 2);
    // The same pointer comes back, so the held table was neither dropped nor read a second time.
    EXPECT_EQ(MapTables::instance().get("Battle", "Left0"), held);
    EXPECT_EQ(MapTables::instance().get("Battle", "Left" + std::to_string(maps - 1)).get(), seen.back()) << "the latest is kept";
    auto again = MapTables::instance().get("Battle", "Left1");
    ASSERT_TRUE(again) << "a table let go is read again";
    EXPECT_EQ(again->width, 500);
    // A missing map asked again and again says so once.
    platform::log().clear();
    // Each of the three calls must give null, but only the first may log, so a failed lookup has
    // to be remembered.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MapTables::instance().get("Battle", "NoSuchMapHere"), nullptr);
    int lines = 0;
    for (const auto& l : platform::log().lines()) lines += l.message.find("NoSuchMapHere") != std::string::npos;
    EXPECT_EQ(lines, 1);
    MapTables::instance().clear();
    platform::data().clearCache();
}

} // namespace
