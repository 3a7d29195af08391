// What a scene's line names on the spot stands there: the wall the hero climbs, the gate the
// guards shout about, the hall the rebels meet in, the river, the ruins. Each row of
// tests/data/SceneThings.json names the line, the thing, the map and section the scene shows
// and the spot; the map, read by the game's own map reader, holds a piece of that kind there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Script/Game/Fields/MapTable.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Script::Game::Fields::MapTables;
using Script::Game::Fields::PictureRecord;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The kind a piece's picture shows: the third word of a laid piece ("decor-sand-gate-0" is a
// gate), or each word of another picture's name ("wall-front-pendek" is a wall).
std::set<std::string> kindsOf(const PictureRecord& r) {
    std::set<std::string> out;
    std::stringstream s(r.name);
    std::vector<std::string> words;
    for (std::string w; std::getline(s, w, '-');) words.push_back(w);
    // The night's veil over a map is named for the map ("hadjara-temple-night-1"), not for a thing on it.
    if (std::find(words.begin(), words.end(), "night") != words.end()) return out;
    if (words.size() >= 3 && words[0] == "decor") out.insert(words[2]);
    else out.insert(words.begin(), words.end());
    return out;
}

// What counts as each thing, and how many such pieces it takes.
struct Thing {
    std::vector<std::set<std::string>> needs; // one piece of each set
    size_t count = 1;                         // pieces of the first set
};
const std::map<std::string, Thing>& things() {
    static const std::map<std::string, Thing> t{
        {"wall", {{{"wall", "gate"}}}},
        {"gate", {{{"gate"}}}},
        {"window", {{{"window"}}}},
        {"river", {{{"river"}}}},
        // A room: a floor laid in it and walls around it.
        {"hall", {{{"floor", "rug"}, {"wall", "window"}}}},
        // Burnt stalls, fallen walls, dead trees: more than one.
        {"ruin", {{{"ruin", "burntstall", "deadtree"}}, 3}},
        // A room under a roof: its back wall and the furniture its lines name.
        {"room", {{{"roomwall", "window"}, {"shelf", "table", "chair"}}}},
        {"cogs", {{{"cogs"}}}},
        {"chair", {{{"chair"}}}},
        {"drawing", {{{"blueprint"}}}},
        {"temple", {{{"temple"}}}},
        // A bridge's picture, laid piece or the map's own ("jembatan").
        {"bridge", {{{"bridge", "jembatan"}}}},
    };
    return t;
}

double distanceTo(const PictureRecord& r, double x, double y) {
    const double dx = std::max({r.x - x, 0.0, x - (r.x + r.width)});
    const double dy = std::max({r.y - y, 0.0, y - (r.y + r.height)});
    return std::hypot(dx, dy);
}

// The line in a language: its dialog group in any chapter module of that language.
bool hasLine(const std::string& lang, const std::string& group, const std::string& key) {
    for (const auto& e : fs::directory_iterator(fs::path(MIRAGE_DATA_DIR) / "Text" / lang)) {
        if (e.path().filename().string().rfind("Chapter", 0) != 0) continue;
        const Json d = Json::parse(slurp(e.path()), nullptr, false);
        if (d.is_object() && d.contains(group) && d[group].is_object() && d[group].contains(key)) return true;
    }
    return false;
}

// The scene's code, with the headers it includes from its folder.
std::string sceneCode(const std::string& scene) {
    const fs::path dir = fs::path(MIRAGE_DATA_DIR).parent_path() / "src" / "Script" / "Game" / "Events";
    std::string code = slurp(dir / (scene + ".cpp"));
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".h" && code.find(e.path().filename().string()) != std::string::npos) code += slurp(e.path());
    return code;
}

TEST(SceneThings, WhatEachLineNamesOnTheSpotStandsInTheSectionTheSceneShows) {
    const Json table = Json::parse(slurp(fs::path(MIRAGE_SOURCE_DIR) / "tests" / "data" / "SceneThings.json"), nullptr, false);
    ASSERT_TRUE(table.is_object() && table.contains("rows"));
    size_t rows = 0;
    for (const auto& row : table["rows"]) {
        const std::string scene = row.value("scene", ""), thing = row.value("thing", ""), map = row.value("map", "");
        const std::string section = row.value("section", "1"), line = row.value("line", "");
        SCOPED_TRACE(scene + " " + line + ": " + thing + " on " + map + " " + section);
        ++rows;
        const std::string code = sceneCode(scene);
        ASSERT_FALSE(code.empty()) << "the scene's code";
        if (!line.empty()) {
            EXPECT_NE(code.find("\"" + line + "\""), std::string::npos) << "the scene speaks the line";
            for (const char* lang : {"EN", "ID", "JP"}) EXPECT_TRUE(hasLine(lang, row.value("group", scene), line)) << lang;
        }
        const auto slash = map.find('/');
        ASSERT_NE(slash, std::string::npos);
        if (!line.empty()) {
            EXPECT_NE(code.find("\"" + map.substr(slash + 1) + "\""), std::string::npos) << "the scene stages the map";
        }
        const auto t = MapTables::instance().get(map.substr(0, slash), map.substr(slash + 1));
        ASSERT_TRUE(t) << map;
        ASSERT_TRUE(t->sectionRecord(section)) << "section " << section;
        const auto it = things().find(thing);
        ASSERT_NE(it, things().end()) << "a thing the table knows";
        const double x = row["at"][0].get<double>(), y = row["at"][1].get<double>(), within = row.value("within", 100.0);
        std::vector<size_t> found(it->second.needs.size(), 0);
        std::vector<std::string> near;
        for (const auto* list : {&t->building, &t->object})
            for (const auto& r : *list) {
                if (r.section != section || distanceTo(r, x, y) > within) continue;
                near.push_back(r.name);
                const auto kinds = kindsOf(r);
                for (size_t i = 0; i < it->second.needs.size(); ++i)
                    if (std::any_of(kinds.begin(), kinds.end(), [&](const std::string& k) { return it->second.needs[i].count(k); }))
                        ++found[i];
            }
        std::string seen;
        for (const auto& n : near) seen += " " + n;
        EXPECT_GE(found[0], it->second.count) << "near (" << x << ", " << y << ") stand only:" << seen;
        for (size_t i = 1; i < found.size(); ++i) EXPECT_GE(found[i], 1u) << "near (" << x << ", " << y << ") stand only:" << seen;
    }
    EXPECT_GE(rows, 10u) << "the table's rows are read";
}

} // namespace
