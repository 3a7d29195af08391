// Where a story scene puts its people: each placement its code writes (the
// hero's place, an NPC's cast, an enemy added) stands inside the section of the
// map the scene shows at that point, so no line is said over an empty stage.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GameSources.h"
#include "MapExpect.h"

namespace {

using namespace mapexpect;

struct Placement {
    size_t line = 0;
    std::string map, kind, section; // the stage at that point
    double x = 0, y = 0;
};

// The literal placements of a scene's code, each with the stage set last before it.
std::vector<Placement> placementsOf(const std::string& code) {
    static const std::string num = R"((-?\d+(?:\.\d+)?))";
    static const std::regex stageCall(R"re((?:set|init)Background\(\s*"([^"]+)"\s*,\s*Fields::SceneKind::(\w+)\s*,\s*"([^"]+)")re");
    static const std::vector<std::regex> placeCalls{
        std::regex(R"(setPosition\(\s*[\w()\[\].>-]+\s*,\s*)" + num + R"(\s*,\s*)" + num + R"(\s*\))"),
        std::regex(R"(cast\(\s*"[^"]*"\s*,\s*"[^"]*"\s*,\s*)" + num + R"(\s*,\s*)" + num),
        std::regex(R"(addEnemy\(\s*"[^"]*"\s*,\s*"[^"]*"\s*,\s*)" + num + R"(\s*,\s*)" + num)};
    struct Hit {
        size_t at;
        bool stage;
        std::smatch m;
    };
    std::vector<Hit> hits;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), stageCall); it != std::sregex_iterator(); ++it)
        hits.push_back({static_cast<size_t>(it->position()), true, *it});
    for (const auto& r : placeCalls)
        for (auto it = std::sregex_iterator(code.begin(), code.end(), r); it != std::sregex_iterator(); ++it)
            hits.push_back({static_cast<size_t>(it->position()), false, *it});
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
    std::vector<Placement> out;
    Placement stage;
    for (const auto& h : hits) {
        if (h.stage) {
            stage.map = h.m[1];
            stage.kind = h.m[2];
            stage.section = h.m[3];
            continue;
        }
        if (stage.map.empty()) continue;
        Placement p = stage;
        p.line = 1 + static_cast<size_t>(std::count(code.begin(), code.begin() + static_cast<long>(h.at), '\n'));
        p.x = std::stod(h.m[1]);
        p.y = std::stod(h.m[2]);
        out.push_back(p);
    }
    return out;
}

TEST(ScenePlaces, ReadsEachPlacementWithTheStageBeforeIt) {
    const std::string code = R"(
        setBackground("tariq", Fields::SceneKind::City, "1");
        setPosition(player(), 10, 20);
        setBackground("DungeonQuake", Fields::SceneKind::Battle, "7", std::nullopt);
        getNPC("lila", cast("Lila", "return", 550.5, 4538));
        addEnemy("7", "mysteryman", 550, 4358, 10, 10);
    )";
    auto p = placementsOf(code);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].map + "/" + p[0].section, "tariq/1");
    EXPECT_EQ(p[0].line, 3u);
    EXPECT_EQ(p[1].map + "/" + p[1].kind + "/" + p[1].section, "DungeonQuake/Battle/7");
    EXPECT_DOUBLE_EQ(p[1].x, 550.5);
    EXPECT_DOUBLE_EQ(p[2].y, 4358);
}

// The chapter-three scenes: the flashback in the quake cave and the gathering
// before the palace stand on the sections they build. A person put off the
// stage on purpose, to come on walking, is named with the scene's reason.
TEST(ScenePlaces, ChapterThreeScenesPlaceTheirPeopleOnTheSectionTheyShow) {
    struct Entrance {
        const char* scene;
        double x, y;
    };
    const std::vector<Entrance> entrances{
        {"Hadjara-Again", 700, 200},           // Dunia walks down from above
        {"After-Battle-Recurrent", 1500, 380}, // guards spawned out of view on the left
    };
    std::set<std::string> read;
    data_tests::forEachGameSource([&](const std::filesystem::path& path, const std::string& code) {
        const std::string scene = path.stem().string();
        if (scene != "Hadjara-Again" && scene != "After-Battle-Recurrent") return;
        read.insert(scene);
        const auto placed = placementsOf(code);
        EXPECT_GE(placed.size(), 10u) << scene;
        for (const auto& p : placed) {
            const bool entrance = std::any_of(entrances.begin(), entrances.end(), [&](const Entrance& e) {
                return scene == e.scene && p.x == e.x && p.y == e.y;
            });
            if (entrance) continue;
            auto t = MapTables::instance().get(p.kind, p.map);
            ASSERT_TRUE(t) << scene << ":" << p.line << " " << p.map;
            const auto* s = t->sectionRecord(p.section);
            ASSERT_TRUE(s) << scene << ":" << p.line << " " << p.map << " " << p.section;
            EXPECT_TRUE(inside(*s, p.x, p.y)) << scene << ":" << p.line << " (" << p.x << ", " << p.y << ") lies outside "
                                              << p.map << " section " << p.section;
        }
    });
    EXPECT_EQ(read, (std::set<std::string>{"Hadjara-Again", "After-Battle-Recurrent"}));
}

} // namespace
