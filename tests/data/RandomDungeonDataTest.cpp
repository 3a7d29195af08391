// The twelve encounter maps of the world map: the pairs agree, their waves are
// playable from the end of the tutorial on, and every wave follows the family's rules.
#include <gtest/gtest.h>

#include <set>

#include "Script/Game/Fields/MapTable.h"
#include "platform/DataModules.h"
#include "platform/JsonReader.h"

using namespace Script::Game::Fields;

namespace {

// The geometry both maps numbered n must report. One row serves as the expectation for the monster
// map and the soldier map, so two maps that match it also match each other.
struct Pair {
    int n;
    double width, height, startX, startY;
    SectionRecord section;
};

const Pair kPairs[] = {
    {1, 1171, 1223, 773, 378.5, {"1", 186, 322, 833, 711, 1}}, {2, 1544, 1136, 206, 642.5, {"1", 135, 252, 1228, 763, 1}},
    {3, 935, 714, 730, 489.5, {"1", 50, 84, 752, 478, 1}},      {4, 1379, 882, 949, 382.5, {"1", 104, 223, 970, 587, 1}},
    {5, 1314, 1060, 241, 581.5, {"1", 191, 113, 950, 682, 1}},  {6, 849, 720, 93, 439.5, {"1", 33, 71, 718, 546, 1}},
};

// The number is appended without padding, so 3 gives "RandomDungeon3"; the result is both the
// lookup key and the label in failure traces.
std::string monsterMap(int n) { return "RandomDungeon" + std::to_string(n); }
std::string soldierMap(int n) { return "RandomSoldierDungeon" + std::to_string(n); }

// All four edges count as inside: a section at x 10 with width 20 accepts 10 through 30.
bool inside(const SectionRecord& s, double x, double y) {
    return x >= s.x && x <= s.x + s.width && y >= s.y && y <= s.y + s.height;
}

// Clears the shared MapTables before each lookup. The returned pointer shares ownership, so a
// caller's table outlives the clear made by the next call.
std::shared_ptr<const MapTable> table(const std::string& name) {
    MapTables::instance().clear();
    return MapTables::instance().get("Battle", name);
}

TEST(RandomDungeonData, EachPairSharesSizeStartAndSection) {
    for (const auto& p : kPairs)
        for (const auto& name : {monsterMap(p.n), soldierMap(p.n)}) {
            SCOPED_TRACE(name);
            auto t = table(name);
            // Must be an ASSERT, since the lines below dereference the pointer.
            ASSERT_TRUE(t);
            EXPECT_EQ(t->sceneType, "Battle");
            EXPECT_EQ(t->width, p.width);
            EXPECT_EQ(t->height, p.height);
            EXPECT_EQ(t->startPortal, "1");
            // Exact comparison works here because starts such as 378.5 have an exact binary form.
            EXPECT_EQ(t->startPositionX, p.startX);
            EXPECT_EQ(t->startPositionY, p.startY);
            ASSERT_EQ(t->section.size(), 1u);
            const auto* s = t->sectionRecord("1");
            ASSERT_TRUE(s);
            // Compares the rectangle as one tuple, so a single failure covers position and size
            // together.
            EXPECT_EQ(std::tie(s->x, s->y, s->width, s->height), std::tie(p.section.x, p.section.y, p.section.width, p.section.height));
            EXPECT_TRUE(t->portal.empty()) << "the fight is left through the clear screen only";
        }
}

// Every wave lies in section "1", is gated on a story event and chains to a wave of its own map;
// its enemies stand inside the section at the family's size and relative levels.
TEST(RandomDungeonData, WavesFollowTheFamilyRules) {
    for (const auto& p : kPairs)
        for (bool soldier : {false, true}) {
            const std::string name = soldier ? soldierMap(p.n) : monsterMap(p.n);
            SCOPED_TRACE(name);
            auto t = table(name);
            ASSERT_TRUE(t);
            ASSERT_FALSE(t->enemyTrigger.empty());
            std::set<std::string> ids;
            // Gathers the ids before checking any wave, so a wave may chain to one listed after
            // it.
            for (const auto& r : t->enemyTrigger) ids.insert(r.raw.value("triggerID", ""));
            for (const auto& r : t->enemyTrigger) {
                platform::JsonReader in(r.raw, name);
                const std::string id = in["triggerID"].text("");
                SCOPED_TRACE("wave " + id);
                EXPECT_TRUE(id == "1" || id == "2" || id == "3");
                EXPECT_EQ(r.section, "1");
                EXPECT_TRUE(r.gate.appearOn && !r.gate.appearOn->empty());
                EXPECT_FALSE(r.gate.disappearOn || r.gate.appearOrder || r.gate.dayPreference);
                EXPECT_FALSE(in["approach"].flag(true));
                const bool area = r.raw.contains("area");
                // Two bools that must differ: a wave with both keys fails, and so does a wave with
                // neither.
                EXPECT_NE(area, r.raw.contains("enemyRemainder")) << "a wave fires on touch or on a count, not both";
                if (r.raw.contains("prev")) {
                    EXPECT_TRUE(ids.count(in["prev"].text(""))) << "waits for a wave the map lacks";
                    EXPECT_NE(in["prev"].text(""), id);
                }
                if (area) { // the hero must be able to walk into it
                    auto a = r.raw["area"];
                    // Only the centre is tested, so an area may reach past the section's edge: x
                    // 100 with width 40 is judged at 120.
                    EXPECT_TRUE(inside(p.section, a["x"].get<double>() + a["width"].get<double>() / 2,
                                       a["y"].get<double>() + a["height"].get<double>() / 2));
                }
                // Stops the test before the loop, because operator[] on a const JSON object
                // requires the key to exist.
                ASSERT_TRUE(r.raw.contains("enemies") && !r.raw["enemies"].empty());
                for (const auto& e : r.raw["enemies"]) {
                    const std::string kind = e.value("name", "");
                    EXPECT_TRUE(platform::data().exists("Image.Enemy." + kind + ".stats")) << kind;
                    EXPECT_EQ(e.value("section", ""), "1");
                    // A missing coordinate reads as -1, which lies left of or above the section
                    // and fails.
                    EXPECT_TRUE(inside(p.section, e.value("x", -1.0), e.value("y", -1.0))) << kind;
                    EXPECT_EQ(e.value("width", 0), 31);
                    EXPECT_EQ(e.value("height", 0), 9);
                    // Levels must be given relative only; a fixed range or a boss mark breaks the
                    // family's rule.
                    EXPECT_FALSE(e.contains("minLevel") || e.contains("maxLevel") || e.contains("isDungeonBoss"));
                    // The fallback 100 matches no accepted bound, so an enemy that omits either
                    // level fails below.
                    const int lo = e.value("minRelativeLV", 100), hi = e.value("maxRelativeLV", 100);
                    if (soldier) {
                        EXPECT_EQ(lo, -1) << kind;
                        // Soldier waves may top out at 2 or 3, while monster waves have the single
                        // range -2 to 1.
                        EXPECT_TRUE(hi == 3 || hi == 2) << kind;
                    } else {
                        EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(-2, 1)) << kind;
                    }
                }
            }
        }
}

// The road is open before the djinn's lesson (Kareem's errand to the toad marsh): with nothing
// but the new game's first event started, every map loads at least one wave at either period.
TEST(RandomDungeonData, EveryMapHasAFightFromTheNewGameOn) {
    // Stands for the story's progress: a gate asking about any other event is told it has not
    // started.
    auto started = [](const std::string& e) { return e == "Tutorial-Walk"; };
    for (const auto& p : kPairs)
        for (const auto& name : {monsterMap(p.n), soldierMap(p.n)})
            for (const char* period : {"noon", "night"}) {
                auto t = table(name);
                ASSERT_TRUE(t) << name;
                int waves = 0;
                // Counts the waves whose gate passes for this period; one is enough.
                for (const auto& r : t->enemyTrigger) waves += passesGate(r.gate, started, period);
                EXPECT_GE(waves, 1) << name << " at " << period;
            }
}

TEST(RandomDungeonData, WhereBothMapsOfAPairHaveAnAreaTheyCoincide) {
    for (const auto& p : kPairs) {
        // Yields the area of the last wave that has one, or nothing. The JSON is copied out, so
        // the second map's lookup cannot disturb the first result.
        auto areaOf = [](const std::string& name) {
            std::optional<nlohmann::json> a;
            for (const auto& r : table(name)->enemyTrigger)
                if (r.raw.contains("area")) a = r.raw["area"];
            return a;
        };
        auto m = areaOf(monsterMap(p.n)), s = areaOf(soldierMap(p.n));
        // A pair where either map has no area is passed over, not failed.
        if (m && s) {
            // Compares the whole JSON objects, so an extra key on one side fails as well as a
            // differing number.
            EXPECT_EQ(*m, *s) << "pair " << p.n;
        }
    }
}

} // namespace
