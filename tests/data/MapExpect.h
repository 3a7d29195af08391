#pragma once
// What the map data tests ask of a map its story stages: its size and start,
// the spots its scenes put people on, and the doors they arrive through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Script/Game/Fields/MapTable.h"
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

// A spot a scene puts someone on, inside the section it names.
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
