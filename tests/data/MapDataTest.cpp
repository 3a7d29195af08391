// Every map table and the fixture table in data/ load, and what they name exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Script/Game/Fields/MapTable.h"
#include "Setting/PhysicsData.h"
#include "Text/TownList.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

using namespace Script::Game::Fields;
namespace fs = std::filesystem;

namespace {

struct MapFile {
    std::string type, name;
};

std::vector<MapFile> mapFiles() {
    std::vector<MapFile> out;
    for (const char* type : {"Battle", "City"}) {
        fs::path dir = platform::data().root() / "Image" / type;
        if (!fs::is_directory(dir)) continue;
        for (const auto& d : fs::directory_iterator(dir))
            if (fs::exists(d.path() / (d.path().filename().string() + ".json")))
                out.push_back({type, d.path().filename().string()});
    }
    return out;
}

bool inside(const SectionRecord& s, double x, double y) {
    return x >= s.x && x <= s.x + s.width && y >= s.y && y <= s.y + s.height;
}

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
                EXPECT_TRUE(t->portalRecord(p.target, p.section, p.id)) << door << " has no partner";
            } else if (p.type != "Places") {
                auto other = MapTables::instance().get(p.type, p.target);
                ASSERT_TRUE(other) << door << " leads to a map that does not exist";
                std::string sec = p.targetSection.value_or(other->startPortal);
                EXPECT_TRUE(other->sectionRecord(sec)) << door;
                if (p.targetPortal) {
                    EXPECT_TRUE(other->portalRecord(sec, *p.targetPortal, p.id)) << door << " has no partner";
                }
            }
        }
        for (const auto* list : {&t->building, &t->object})
            for (const auto& r : *list) EXPECT_TRUE(t->sectionRecord(r.section)) << r.name << " in section " << r.section;
        for (const auto* list : {&t->enemyTrigger, &t->eventTrigger, &t->obstacle, &t->npc, &t->trap})
            for (const auto& r : *list) EXPECT_TRUE(t->sectionRecord(r.section)) << "record in section " << r.section;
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

} // namespace
