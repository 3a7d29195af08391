// A hint spot (a hidden dialog the hero stands in and taps) says what stands at its own place
// and never stands in the step before a door, where a door entered from it is ignored and its
// words read as the door's refusal. Only a spot the story or the hour brings may close a door
// (a room not open yet, a house shut at night).
#include <gtest/gtest.h>

#include <cmath>

#include "MapExpect.h"
#include "Script/Game/Fields/MapTable.h"

namespace {

using Script::Game::Fields::MapTables;
using Script::Game::Fields::PictureRecord;
using Script::Game::Fields::PortalRecord;

// How far a spot stands from a door's sensor (0 when they meet), both upright.
double gap(const PictureRecord& spot, const PortalRecord& p) {
    const double turn = std::fmod(std::abs(p.rotation), 180.0);
    const bool turned = turn > 45 && turn < 135;
    const double w = turned ? p.height : p.width, h = turned ? p.width : p.height;
    const double gx = std::max({0.0, spot.x - spot.width / 2 - (p.centerX + w / 2), p.centerX - w / 2 - (spot.x + spot.width / 2)});
    const double gy = std::max({0.0, spot.y - spot.height / 2 - (p.centerY + h / 2), p.centerY - h / 2 - (spot.y + spot.height / 2)});
    return std::hypot(gx, gy);
}

// The hero's feet and one stride: a spot nearer than this is stood in on the way into the door.
constexpr double kStepBeforeADoor = 40;

TEST(HintSpots, NoneStandsInTheStepBeforeADoorUnlessTheStoryShutsTheDoor) {
    size_t spots = 0;
    for (const auto& f : mapexpect::mapFiles()) {
        auto t = MapTables::instance().get(f.type, f.name);
        ASSERT_TRUE(t) << f.name;
        for (const auto& o : t->object) {
            if (o.type != "hidden-dialog") continue;
            ++spots;
            if (o.gate.appearOn || o.gate.disappearOn || o.gate.dayPreference) continue;
            for (const auto& p : t->portal) {
                if (p.section != o.section) continue;
                EXPECT_GE(gap(o, p), kStepBeforeADoor)
                    << f.name << ": " << o.name << " stands before the door " << p.section << "/" << p.targetKey << "/" << p.id;
            }
        }
    }
    EXPECT_GT(spots, 100u);
}

// What a spot's words name stands beside it: the town's gate by the way out to the world map,
// the market's gate by the market's way out, a town's welcome where one comes in.
TEST(HintSpots, EachStandsByWhatItsWordsName) {
    struct Case {
        const char *map, *spot, *doorTo;
        double within;
    };
    const Case cases[] = {
        {"tariq", "hidden-tariq-map-gate", "Dulshara", 200},     // "The town gate."
        {"tariq", "hidden-roadsign-tariq", "Dulshara", 200},     // the sign at the gate
        {"tariq-market", "hidden-tariq-market-gate", "tariq", 250}, // "The market gate."
        {"zuhal", "hidden-sign-zuhal", "Dulshara", 200},         // "Welcome to Zuhal"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " " + c.spot);
        auto t = MapTables::instance().get("City", c.map);
        ASSERT_TRUE(t);
        const PictureRecord* spot = nullptr;
        for (const auto& o : t->object)
            if (o.type == "hidden-dialog" && o.name == c.spot) spot = &o;
        ASSERT_TRUE(spot) << "no such spot";
        double nearest = 1e18;
        for (const auto& p : t->portal)
            if (p.section == spot->section && p.target == c.doorTo) nearest = std::min(nearest, gap(*spot, p));
        EXPECT_LT(nearest, c.within) << "it stands " << nearest << " from the door to " << c.doorTo;
    }
}

} // namespace
