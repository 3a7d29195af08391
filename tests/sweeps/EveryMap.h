#pragma once
// Every battle and town map, as the parameters of a sweep that takes them one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "data/MapExpect.h"

namespace sweeps {

struct MapCase {
    std::string type, map;
    // A state of the story the map is entered in, where a sweep takes it through the story
    // (MapStates.h): the period of the day and the story events started; none for a new game's.
    std::string period;
    std::set<std::string> started;
    std::string state; // its name
};
inline void PrintTo(const MapCase& c, std::ostream* os) {
    *os << c.type << " " << c.map;
    if (!c.state.empty()) *os << " (" << c.state << ")";
}
inline std::vector<MapCase> everyMap() {
    std::vector<MapCase> out;
    for (const auto& f : mapexpect::mapFiles()) out.push_back({f.type, f.name, "", {}, ""});
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.map < b.map; });
    return out;
}
// The test's name: its type and map.
inline std::string mapCaseName(const ::testing::TestParamInfo<MapCase>& i) {
    std::string n = i.param.type + "_" + i.param.map;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

} // namespace sweeps
