// The maps of the siege of Shammas and of the ending, as their scenes stage
// them: sizes and starts, the spots actors are put on, the doors and triggers
// that move the siege on, and the pictures the scenes look up by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MapExpect.h"
#include "Script/Game/Fields/MapTable.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

using namespace Script::Game::Fields;
using namespace mapexpect;

namespace {

std::shared_ptr<const MapTable> map(const std::string& type, const std::string& name) {
    return MapTables::instance().get(type, name);
}
std::string text(const Json& j, const char* key) { return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : ""; }

class ShammasMaps : public ::testing::Test {
protected:
    void SetUp() override {
        platform::log().clear();
        MapTables::instance().clear();
    }
};

TEST_F(ShammasMaps, HoldTheirSizesStartsAndTheSpotsTheirScenesUse) {
    expectSizes({
        {"Battle", "DungeonWall", 3574, 2833, 1257, 268.5},   {"Battle", "DungeonTower", 3365, 2799, 387, 647.5},
        {"Battle", "DungeonLever", 2660, 3943, 702, 356.5},   {"Battle", "palace-park", 2858, 1092, 1033, 586.5},
        {"Battle", "Throne-Room", 2906, 832, 1600, 459.5},    {"City", "balir-trap", 740, 531, 114, 416.5},
        {"City", "bridge-balir", 819, 426, 123, 269.5},       {"City", "burning-bridge", 568, 360, 473, 291.5},
        {"City", "meeting-point", 1305, 1023, 467, 563},      {"City", "open-gate", 569, 361, 95, 264.5},
        {"City", "palace-front", 1588, 1695, 413, 1335.5},    {"City", "palace-park-noon", 2858, 1092, 1033, 586.5},
        {"City", "tower-out", 646, 570, 132, 264.5},          {"City", "ending", 568, 361, 96, 327.5},
        {"City", "post-ending", 568, 361, 96, 327.5},
    });
    expectSpots({
        {"Battle", "DungeonWall", "1", 1360, 280},     {"Battle", "DungeonWall", "2", 1293, 681},
        {"Battle", "DungeonWall", "2", 1613, 722},     {"Battle", "DungeonWall", "2", 1527, 777},
        {"Battle", "DungeonWall", "3", 1547, 1425},    {"Battle", "DungeonWall", "3", 1852, 1347},
        {"Battle", "DungeonWall", "3", 1853, 1449},    {"Battle", "DungeonWall", "4", 1950, 2185},
        {"Battle", "DungeonWall", "4", 1764, 2185},    {"Battle", "DungeonWall", "4", 2450, 2185},
        {"Battle", "DungeonWall", "5", 1275, 2693},    {"Battle", "DungeonWall", "5", 1765, 2690},
        {"Battle", "DungeonTower", "4", 1297, 1088},   {"Battle", "DungeonTower", "4", 1039, 1091},
        {"Battle", "DungeonTower", "4", 1175, 1384},   {"Battle", "DungeonTower", "4", 1188, 1230},
        {"Battle", "DungeonLever", "4", 498, 2393},    {"Battle", "DungeonLever", "4", 1340, 2660},
        {"Battle", "DungeonLever", "4", 1372, 2660},   {"Battle", "DungeonLever", "5", 2350, 3469},
        {"Battle", "DungeonLever", "5", 2300, 3434},   {"Battle", "DungeonLever", "7", 440, 3320},
        {"Battle", "DungeonLever", "7", 925, 3320},    {"Battle", "DungeonLever", "7", 740, 3350},
        {"Battle", "Throne-Room", "2", 0, 500},        {"Battle", "Throne-Room", "2", 1231, 454},
        {"Battle", "Throne-Room", "1", 2060, 450},     {"Battle", "Throne-Room", "1", 2677, 450},
        {"Battle", "Throne-Room", "1", 1888, 480},     {"City", "balir-trap", "1", 410, 260},
        {"City", "balir-trap", "1", 140, 393},         {"City", "meeting-point", "1", 435, 844},
        {"City", "meeting-point", "1", 1047, 852},     {"City", "palace-front", "1", 400, 1560},
        {"City", "palace-front", "1", 400, 520},       {"City", "palace-front", "2", 1150, 930},
        {"City", "palace-front", "2", 1320, 1160},     {"City", "palace-park-noon", "1", 2400, 595},
        {"City", "palace-park-noon", "1", 1280, 577},  {"City", "palace-park-noon", "1", 295, 480},
        {"City", "tower-out", "1", 330, 180},          {"City", "ending", "1", 284, 180},
    });
}

// A siege scene replays whenever its starter fires, and its resume builds the
// section it resumes on and those after it again: a starter there would start
// the scene once more at once. Each starter stands in a section before.
TEST_F(ShammasMaps, EachSiegeSceneStartsBeforeTheSectionItResumesOn) {
    struct Starter {
        const char *map, *event, *resumesOn;
    };
    const std::vector<Starter> starters = {
        {"DungeonWall", "Shammas-Invasion-1-Recurrent", "2"},  {"DungeonWall", "Shammas-Invasion-2-Recurrent", "3"},
        {"DungeonWall", "Shammas-Invasion-3-Recurrent", "5"},  {"DungeonTower", "Shammas-Invasion-5-Recurrent", "4"},
        {"DungeonLever", "Shammas-Invasion-7-Recurrent", "4"}, {"DungeonLever", "Shammas-Invasion-8-Recurrent", "7"},
    };
    for (const auto& s : starters) {
        SCOPED_TRACE(std::string(s.map) + " " + s.event);
        auto t = map("Battle", s.map);
        ASSERT_TRUE(t);
        std::vector<std::string> at;
        for (const auto& p : t->portal)
            if (std::find(p.eventTrigger.begin(), p.eventTrigger.end(), s.event) != p.eventTrigger.end()) at.push_back(p.section);
        for (const auto& r : t->eventTrigger)
            if (text(r.raw, "eventTrigger") == s.event) at.push_back(r.section);
        ASSERT_EQ(at.size(), 1u) << "one starter";
        EXPECT_TRUE(sectionBefore(at[0], s.resumesOn)) << "in section " << at[0];
    }
    // The gate scene resumes on the first section with nothing left out: its
    // starter stays only until it has played.
    auto wall = map("Battle", "DungeonWall");
    auto gate = std::find_if(wall->eventTrigger.begin(), wall->eventTrigger.end(),
                             [](const OtherRecord& r) { return text(r.raw, "eventTrigger") == "Shammas-Invasion-Recurrent"; });
    ASSERT_NE(gate, wall->eventTrigger.end());
    EXPECT_EQ(gate->gate.disappearOn.value_or(""), "Shammas-Invasion-Recurrent");
}

TEST_F(ShammasMaps, ClearingEachDungeonMovesTheStoryOn) {
    struct Clear {
        const char *map, *section, *event;
    };
    const std::vector<Clear> clears = {
        {"DungeonWall", "5", "Shammas-Invasion-4-Recurrent"},  {"DungeonTower", "4", "Shammas-Invasion-6-Recurrent"},
        {"DungeonLever", "7", "Shammas-Invasion-9-Recurrent"}, {"Throne-Room", "1", "After-Battle-Recurrent"},
    };
    auto dungeons = platform::data().get("Text.Dungeons");
    ASSERT_TRUE(dungeons);
    for (const auto& c : clears) {
        SCOPED_TRACE(c.map);
        auto t = map("Battle", c.map);
        ASSERT_TRUE(t);
        int found = 0;
        for (const auto& r : t->eventTrigger)
            if (text(r.raw, "type") == "clear") {
                ++found;
                EXPECT_EQ(r.section, c.section);
                EXPECT_EQ(text(r.raw, "eventTrigger"), c.event);
            }
        EXPECT_EQ(found, 1);
        ASSERT_TRUE(dungeons->contains(c.map));
        EXPECT_EQ(text((*dungeons)[c.map], "requisiteType"), "kill") << "a requisite the player can meet";
        EXPECT_FALSE(t->enemyTrigger.empty()) << "something to fight";
    }
    // The final fight is the boss, once the siege's last scene has played.
    auto throne = map("Battle", "Throne-Room");
    ASSERT_EQ(throne->enemyTrigger.size(), 1u);
    EXPECT_EQ(throne->enemyTrigger[0].gate.appearOn.value_or(""), "Shammas-Invasion-10-Recurrent");
    EXPECT_EQ(throne->enemyTrigger[0].raw["enemies"][0]["name"], "final-boss");
}

TEST_F(ShammasMaps, TheirDoorsLeadWhereTheSiegeGoes) {
    struct Door {
        const char *type, *map, *section, *key, *target;
        std::vector<std::string> events; // tried in turn
    };
    const std::vector<Door> doors = {
        {"Battle", "DungeonWall", "5", "4", "4", {}},
        {"Battle", "DungeonTower", "4", "3", "3", {}},
        {"Battle", "DungeonLever", "7", "6", "6", {}},
        {"Battle", "palace-park", "1", "1", "1", {"Shammas-Invasion-10-Recurrent"}},
        // The throne's talk waits for the ending, which the door plays until then.
        {"City", "palace-park-noon", "1", "1", "1", {"The-Throne", "Ending-Credit-Recurrent"}},
    };
    for (const auto& d : doors) {
        SCOPED_TRACE(std::string(d.map) + " " + d.section + "/" + d.key);
        auto t = map(d.type, d.map);
        ASSERT_TRUE(t);
        const PortalRecord* p = t->portalRecord(d.section, d.key, "pintu1");
        ASSERT_TRUE(p);
        EXPECT_EQ(p->type, "section");
        EXPECT_EQ(p->target, d.target);
        EXPECT_EQ(p->eventTrigger, d.events);
    }
    // The scene maps are stages: nothing on them acts by itself.
    for (const char* stage : {"balir-trap", "bridge-balir", "burning-bridge", "open-gate", "tower-out", "ending", "post-ending"}) {
        auto t = map("City", stage);
        ASSERT_TRUE(t) << stage;
        EXPECT_TRUE(t->portal.empty() && t->npc.empty() && t->eventTrigger.empty() && t->enemyTrigger.empty()) << stage;
    }
}

// The scenes find these pictures by name and take the first; the day and the
// story decide a few of them.
TEST_F(ShammasMaps, HoldThePicturesTheirScenesLookUp) {
    struct Picture {
        const char *type, *map, *name, *section, *sequence, *day, *appearOn;
    };
    const std::vector<Picture> pictures = {
        {"City", "ending", "colored-Jafar", "1", "", "", ""},        {"City", "ending", "colored-balir", "1", "", "", ""},
        {"City", "ending", "colored-jameel", "1", "", "", ""},       {"City", "ending", "colored-zared", "1", "", "", ""},
        {"City", "ending", "colored-djinn", "1", "", "", ""},        {"City", "ending", "colored-lila", "1", "", "", ""},
        {"City", "post-ending", "post-credit-bokeh1", "1", "", "", ""},
        {"City", "post-ending", "post-credit-bokeh2", "1", "", "", ""},
        {"City", "meeting-point", "meetpoint-flame", "1", "flame", "", ""},
        {"City", "burning-bridge", "bridge-1-terbuka", "1", "", "", ""},
        {"City", "tower-out", "smoke-cp3", "1", "smoke", "", ""},
        {"City", "palace-park-noon", "entry-gate", "1", "", "noon", ""},
        {"City", "palace-park-noon", "entrance-comp-siang", "1", "", "noon", ""},
        {"City", "palace-park-noon", "entrance-comp", "1", "", "night", ""},
        {"Battle", "palace-park", "entrance-comp-siang", "1", "", "noon", ""},
        {"Battle", "palace-park", "entrance-comp", "1", "", "night", ""},
        {"City", "bridge-balir", "event-bridge-haze", "1", "", "", "Shammas-Invasion-9-Recurrent"},
        {"Battle", "Throne-Room", "throne-room2-shadow", "1", "", "", ""},
        {"Battle", "Throne-Room", "throne-room-comp3", "1", "", "", ""},
        {"Battle", "Throne-Room", "throne-room2-comp", "1", "", "", ""},
    };
    for (const auto& w : pictures) {
        SCOPED_TRACE(std::string(w.map) + " " + w.name);
        auto t = map(w.type, w.map);
        ASSERT_TRUE(t);
        const PictureRecord* found = nullptr;
        for (const auto* list : {&t->object, &t->building})
            for (const auto& r : *list)
                if (!found && r.name == w.name) found = &r;
        ASSERT_TRUE(found);
        EXPECT_EQ(found->section, w.section);
        if (*w.sequence) {
            EXPECT_EQ(found->sequence, w.sequence);
        }
        EXPECT_EQ(found->gate.dayPreference.value_or(""), w.day);
        EXPECT_EQ(found->gate.appearOn.value_or(""), w.appearOn);
    }
    // The sheets the burning bridge and the wall's flags play their sequences from.
    for (auto [sheet, sequence] : {std::pair{"partikel-api", "api-2"}, {"partikel-api", "api-3"}, {"new-rabab", "flag-2"},
                                   {"smoke-cp3", "big-smoke"}}) {
        auto s = platform::data().get(std::string("Image.FieldObject.animated-object.") + sheet);
        ASSERT_TRUE(s) << sheet;
        bool has = false;
        for (const auto& q : (*s)["sequenceData"]) has = has || text(q, "name") == sequence;
        EXPECT_TRUE(has) << sheet << " " << sequence;
    }
}

// Below Hamid's old house, once the final battle is behind the hero, its sixth
// room holds in turn the talk with Lila, the talk outside the palace and then,
// on every later visit, the way back into the throne room. Lila stands there
// marked, past the talks' line so the walk to her starts them, until the last
// talk has played.
TEST_F(ShammasMaps, HamidsSixthRoomHoldsTheTalksAfterTheCreditsAndThenTheWayBackToTheThrone) {
    auto hamid = map("Battle", "DungeonHamid");
    ASSERT_TRUE(hamid);
    const SectionRecord* room = hamid->sectionRecord("6");
    ASSERT_TRUE(room);
    struct Stage {
        std::vector<std::string> started;
        std::vector<std::string> starts; // what the room's line starts
        bool lila;
    };
    const std::vector<Stage> stages = {
        {{}, {}, false},
        {{"After-Battle-Recurrent"}, {"After-Credits"}, true},
        {{"After-Battle-Recurrent", "The-Throne", "After-Credits"}, {"Outside-the-Palace"}, true},
        {{"After-Battle-Recurrent", "After-Credits", "Outside-the-Palace"}, {"Meet-Jafar-At-The-Palace-Recurrent"}, false},
    };
    for (const auto& st : stages) {
        SCOPED_TRACE(::testing::PrintToString(st.started));
        auto started = [&](const std::string& e) { return std::find(st.started.begin(), st.started.end(), e) != st.started.end(); };
        std::vector<std::string> starts;
        double lineRight = 0;
        for (const auto& r : hamid->eventTrigger) {
            const std::string event = text(r.raw, "eventTrigger");
            if (r.section != "6" || event == "Side-Quest-13" || !passesGate(r.gate, started, "noon")) continue;
            starts.push_back(event);
            // The line runs across the whole room: no way past it.
            EXPECT_LE(r.raw.value("y", 1e9), room->y);
            EXPECT_GE(r.raw.value("y", 0.0) + r.raw.value("height", 0.0), room->y + room->height);
            lineRight = r.raw.value("x", 0.0) + r.raw.value("width", 0.0);
        }
        EXPECT_EQ(starts, st.starts);
        int lilas = 0;
        for (const auto& n : hamid->npc) {
            if (n.section != "6" || !passesGate(n.gate, started, "noon")) continue;
            ++lilas;
            EXPECT_EQ(text(n.raw, "name"), "lila");
            EXPECT_EQ(text(n.raw, "mark"), "quest-available") << "marked, on the minimap too";
            EXPECT_TRUE(inside(*room, n.raw.value("x", 0.0), n.raw.value("y", 0.0)));
            EXPECT_GT(n.raw.value("x", 0.0), lineRight) << "reached only across the talks' line";
        }
        EXPECT_EQ(lilas, st.lila ? 1 : 0);
    }
}

} // namespace
