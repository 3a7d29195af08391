#pragma once
// What the map data tests ask of a map its story stages: its size and start,
// the spots its scenes put people on, and the doors they arrive through.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Script/Game/Fields/MapTable.h"
#include "Setting/PhysicsData.h"
#include "platform/DataModules.h"

namespace mapexpect {

using Script::Game::Fields::MapTables;
using Script::Game::Fields::SectionRecord;

// Every battle and town map in data/, by its type and name.
struct MapFile {
    std::string type, name;
};
inline std::vector<MapFile> mapFiles() {
    namespace fs = std::filesystem;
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

inline bool inside(const SectionRecord& s, double x, double y) {
    return x >= s.x && x <= s.x + s.width && y >= s.y && y <= s.y + s.height;
}

struct Size {
    const char *type, *map;
    double width, height, startX, startY;
};
inline void expectSizes(const std::vector<Size>& sizes) {
    for (const auto& z : sizes) {
        auto t = MapTables::instance().get(z.type, z.map);
        ASSERT_TRUE(t) << z.map;
        EXPECT_EQ(t->width, z.width) << z.map;
        EXPECT_EQ(t->height, z.height) << z.map;
        EXPECT_EQ(t->startPortal, "1") << z.map;
        EXPECT_EQ(t->startPositionX, z.startX) << z.map;
        EXPECT_EQ(t->startPositionY, z.startY) << z.map;
    }
}

// The laid piece (a "decor-" picture of the furnisher) whose wall covers (x, y) in a section, or "".
inline std::string laidPieceWalling(const Script::Game::Fields::MapTable& t, const std::string& map, const std::string& section,
                                    double x, double y) {
    const auto& table = Setting::physicsData(1).data;
    auto entry = table.find(map);
    if (entry == table.end()) return "";
    for (const auto& b : t.building) {
        if (b.section != section || b.name.rfind("decor-", 0) != 0) continue;
        for (const auto& f : entry->second) {
            if (f.isSensor || !f.pe_fixture_id.empty() || f.shape.size() != 8) continue;
            const double x0 = std::min(f.shape[0], f.shape[4]), x1 = std::max(f.shape[0], f.shape[4]);
            const double y0 = std::min(f.shape[1], f.shape[5]), y1 = std::max(f.shape[1], f.shape[5]);
            const bool itsOwn = x0 >= b.x - 1 && x1 <= b.x + b.width + 1 && y0 >= b.y - 1 && y1 <= b.y + b.height + 1;
            if (itsOwn && x > x0 && x < x1 && y > y0 && y < y1) return b.name;
        }
    }
    return "";
}

// A spot a scene puts someone on, inside the section it names and under no piece the furnisher laid.
struct Spot {
    const char *type, *map, *section;
    double x, y;
};
inline void expectSpots(const std::vector<Spot>& spots) {
    for (const auto& s : spots) {
        auto t = MapTables::instance().get(s.type, s.map);
        ASSERT_TRUE(t) << s.map;
        const SectionRecord* sec = t->sectionRecord(s.section);
        ASSERT_TRUE(sec) << s.map << " " << s.section;
        EXPECT_TRUE(inside(*sec, s.x, s.y)) << s.map << " " << s.section << " (" << s.x << ", " << s.y << ")";
        EXPECT_EQ(laidPieceWalling(*t, s.map, s.section, s.x, s.y), "")
            << s.map << " " << s.section << " (" << s.x << ", " << s.y << ") lies in the wall of a laid piece";
    }
}

// A door a scene or a section change arrives on.
struct Door {
    const char *type, *map, *section, *key;
    const char* id = "pintu1";
};
inline void expectDoors(const std::vector<Door>& doors) {
    for (const auto& d : doors) {
        auto t = MapTables::instance().get(d.type, d.map);
        ASSERT_TRUE(t) << d.map;
        EXPECT_TRUE(t->portalRecord(d.section, d.key, d.id)) << d.map << " " << d.section << "/" << d.key << "/" << d.id;
    }
}

} // namespace mapexpect
