#pragma once
// The fixture table "Setting.PhysicsData": entry name -> the fixture records
// of one body, read once into typed records.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Physics.h"

namespace Setting {

struct FixtureRecord {
    std::string pe_fixture_id;
    double density = 1, friction = 0, bounce = 0;
    platform::CollisionFilter filter;
    std::vector<double> shape;    // x1, y1, x2, y2, ...
    std::optional<double> radius; // a circle when there is no shape
    bool isSensor = false;
};

struct PhysicsDataTable {
    std::map<std::string, std::vector<FixtureRecord>> data;
};

// The table with every coordinate (or radius) multiplied by scale. Entries
// that cannot be read are left out with one log line each; a missing or
// malformed module gives an empty table. Read at its first use, and kept
// until the data modules change.
const PhysicsDataTable& physicsData(double scale = 1);

} // namespace Setting
