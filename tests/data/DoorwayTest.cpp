// Nothing solid stands in a doorway: no wall of a piece laid on a map (a crate, a fence, a
// house's own wall) reaches into a door's rectangle, on any map.
#include <gtest/gtest.h>

#include <cmath>

#include "MapExpect.h"
#include "Script/Game/Fields/MapTable.h"
#include "Setting/PhysicsData.h"

namespace {

using Script::Game::Fields::MapTables;
using Script::Game::Fields::PortalRecord;
using Polygon = std::vector<std::pair<double, double>>;

// The doorway: the door's rectangle, turned with it (its sensor's reach past it goes to the
// wall behind, which may well be a piece's).
Polygon doorwayOf(const PortalRecord& p) {
    const double r = p.rotation * M_PI / 180, c = std::cos(r), s = std::sin(r);
    Polygon out;
    for (auto [a, b] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}}) {
        const double u = a * p.width / 2, v = b * p.height / 2;
        out.emplace_back(p.centerX + u * c - v * s, p.centerY + u * s + v * c);
    }
    return out;
}
Polygon polygonOf(const std::vector<double>& shape) {
    Polygon out;
    for (size_t i = 0; i + 1 < shape.size(); i += 2) out.emplace_back(shape[i], shape[i + 1]);
    return out;
}

// Two convex polygons overlap with some area: no edge of either separates them.
bool overlap(const Polygon& a, const Polygon& b) {
    for (const Polygon* poly : {&a, &b})
        for (size_t i = 0; i < poly->size(); ++i) {
            const auto [x1, y1] = (*poly)[i];
            const auto [x2, y2] = (*poly)[(i + 1) % poly->size()];
            const double nx = y2 - y1, ny = x1 - x2;
            double aMin = 1e18, aMax = -1e18, bMin = 1e18, bMax = -1e18;
            for (auto [x, y] : a) aMin = std::min(aMin, nx * x + ny * y), aMax = std::max(aMax, nx * x + ny * y);
            for (auto [x, y] : b) bMin = std::min(bMin, nx * x + ny * y), bMax = std::max(bMax, nx * x + ny * y);
            if (aMax <= bMin + 1e-6 || bMax <= aMin + 1e-6) return false;
        }
    return true;
}

TEST(Doorways, NoPiecesWallStandsInADoorwayOnAnyMap) {
    const auto& table = Setting::physicsData(1).data;
    size_t doors = 0, pieceWalls = 0;
    for (const auto& f : mapexpect::mapFiles()) {
        auto t = MapTables::instance().get(f.type, f.name);
        ASSERT_TRUE(t) << f.name;
        auto entry = table.find(f.name);
        if (entry == table.end()) continue;
        for (const auto& p : t->portal) {
            ++doors;
            const Polygon doorway = doorwayOf(p);
            for (const auto& b : t->building) {
                if (b.section != p.section) continue;
                for (const auto& w : entry->second) {
                    if (w.isSensor || !w.pe_fixture_id.empty() || w.shape.size() < 6) continue;
                    double x0 = 1e18, x1 = -1e18, y0 = 1e18, y1 = -1e18;
                    for (size_t i = 0; i + 1 < w.shape.size(); i += 2) {
                        x0 = std::min(x0, w.shape[i]), x1 = std::max(x1, w.shape[i]);
                        y0 = std::min(y0, w.shape[i + 1]), y1 = std::max(y1, w.shape[i + 1]);
                    }
                    // A piece's wall lies within its picture.
                    if (x0 < b.x - 1 || x1 > b.x + b.width + 1 || y0 < b.y - 1 || y1 > b.y + b.height + 1) continue;
                    ++pieceWalls;
                    EXPECT_FALSE(overlap(doorway, polygonOf(w.shape)))
                        << f.name << " " << p.section << "/" << p.targetKey << "/" << p.id << ": the wall of " << b.name
                        << " (" << x0 << ".." << x1 << " x " << y0 << ".." << y1 << ") stands in the doorway";
                }
            }
        }
    }
    EXPECT_GT(doors, 500u);
    EXPECT_GT(pieceWalls, 1000u) << "the pieces' walls were not found";
}

} // namespace
