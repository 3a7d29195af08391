// Every door of every map takes a hero who holds the stick into it from its
// open side: the game is started in this process on the door's map, the hero
// is put down in front of the door, and a held arrow key walks him in through
// the game's own step (the stick, his body and speed, the section's walls and
// the map's bodies, the collision routing, the portal bar). The door must
// act: its bar fills and it moves him to its target (or starts its story event).
// Left out: a room's foes and story triggers are taken away first (its doors open, no
// scene starts on the way); doors the story brings in or takes away (a gate on the
// record) and rooms a scene or a lesson holds as he enters are the story's scenarios'.
#include "DoorGame.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "EveryMap.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/Fields/SummonGateManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Stick.h"
#include "Script/Game/HUD/Tutorial.h"
#include "Setting/PhysicsData.h"

namespace {

using Script::scene;
using Script::Game::Fields::MapTables;
using Script::Game::Fields::PortalRecord;
using Script::Game::Fields::SectionRecord;

// A way into a door: the keys held (one, or two for a slant) and where they walk.
struct Approach {
    double dx = 0, dy = 0;
    std::vector<std::string> keys;
};
Approach heading(int eighth) {
    static const char* const kKeys[8][2] = {{"right", ""}, {"right", "down"}, {"down", ""}, {"down", "left"},
                                            {"left", ""},  {"left", "up"},    {"up", ""},   {"up", "right"}};
    eighth = ((eighth % 8) + 8) % 8;
    Approach a;
    const double r = eighth * M_PI / 4;
    a.dx = std::round(std::cos(r));
    a.dy = std::round(std::sin(r));
    for (const char* k : kKeys[eighth])
        if (*k) a.keys.push_back(k);
    return a;
}
// Across the door's long side, both ways: straight up, down, left or right, the nearest of
// those to the way in, then the nearest of the stick's eight headings where a turned door
// asks a slant; first the way toward the section's edge the door stands nearer to.
std::vector<Approach> approachesOf(const PortalRecord& p, const SectionRecord& s) {
    const double along = p.rotation + (p.height > p.width ? 90 : 0);
    const double across = (along + 90) * M_PI / 180;
    const double angle = std::atan2(std::sin(across), std::cos(across));
    const int eighth = static_cast<int>(std::lround(angle / (M_PI / 4)));
    const int quarter = 2 * static_cast<int>(std::lround(angle / (M_PI / 2)));
    const double toEdgeX = p.centerX - (s.x + s.width / 2), toEdgeY = p.centerY - (s.y + s.height / 2);
    const double sx = s.width > 0 ? toEdgeX / s.width : 0, sy = s.height > 0 ? toEdgeY / s.height : 0;
    std::vector<Approach> out;
    for (int h : {quarter, eighth}) {
        Approach one = heading(h), other = heading(h + 4);
        if (one.dx * sx + one.dy * sy < other.dx * sx + other.dy * sy) std::swap(one, other);
        for (const Approach& a : {one, other})
            if (std::none_of(out.begin(), out.end(), [&](const Approach& b) { return b.keys == a.keys; })) out.push_back(a);
    }
    return out;
}

// A door's sensor as the game made it, upright: its rectangle, its reach and the pictures it reaches over.
struct Rect {
    double x0, y0, x1, y1;
    bool holds(double x, double y, double margin) const {
        return x > x0 - margin && x < x1 + margin && y > y0 - margin && y < y1 + margin;
    }
};
Rect sensorOf(const Script::Game::Portal& p) {
    const auto b = p.sensorBounds();
    return {b[0], b[1], b[2], b[3]};
}

bool pointInPolygon(double px, double py, const std::vector<double>& p) {
    bool in = false;
    const size_t n = p.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

using MapWalls = std::vector<std::vector<double>>; // kept apart from the data cache, which each start empties

using sweeps::MapCase;
using sweeps::everyMap;

class EveryDoor : public sweeps::DoorGame {
protected:
    // A standing place in front of the door, clear of the map's walls and of every door: the hero
    // put there and left alone for a few frames stays where he was put.
    bool standInFront(const PortalRecord& p, const SectionRecord& s, const Approach& a, const MapWalls& walls,
                      double& x, double& y) {
        std::vector<Rect> doors;
        Rect r{p.centerX, p.centerY, p.centerX, p.centerY};
        for (const auto& d : scene.Field->BuildingManager->portals) {
            if (d->source != p.section) continue;
            doors.push_back(sensorOf(*d));
            if (d->targetKey == p.targetKey && d->id == p.id) r = doors.back();
        }
        // From the sensor's middle to its rim on the way in, and across the way in (a sensor may
        // reach further to one side of the door than to the other).
        const double len = std::hypot(a.dx, a.dy), ux = a.dx / len, uy = a.dy / len;
        const double mx = (r.x0 + r.x1) / 2, my = (r.y0 + r.y1) / 2;
        const double rim = std::abs(ux) * (r.x1 - r.x0) / 2 + std::abs(uy) * (r.y1 - r.y0) / 2;
        const double side = std::abs(uy) * (r.x1 - r.x0) / 2 + std::abs(ux) * (r.y1 - r.y0) / 2;
        for (double back : {25.0, 50.0, 80.0, 120.0, 160.0, 220.0})
            for (double lateral : {0.0, -0.25, 0.25, -0.4, 0.4}) {
                const double cx = mx - ux * (rim + back) - uy * lateral * 2 * side;
                const double cy = my - uy * (rim + back) + ux * lateral * 2 * side;
                if (cx < s.x + 14 || cx > s.x + s.width - 14 || cy < s.y + 8 || cy > s.y + s.height - 8) continue;
                bool clear = true;
                for (const auto& w : walls)
                    for (double ox : {-11.0, 0.0, 11.0})
                        for (double oy : {-5.0, 0.0, 5.0}) clear = clear && !pointInPolygon(cx + ox, cy + oy, w);
                for (const auto& d : doors) clear = clear && !d.holds(cx, cy, 14);
                if (!clear) continue;
                auto& hero = *scene.Field->Player;
                hero.teleport("", "", cx, cy);
                frames(4);
                if (std::abs(hero.getX() - cx) < 1 && std::abs(hero.getY() - cy) < 1) {
                    x = cx;
                    y = cy;
                    return true;
                }
            }
        return false;
    }
};

TEST_P(EveryDoor, ActsForAHeroHoldingTheStickIntoItFromItsOpenSide) {
    using Script::Game::Fields::SceneKind;
    const MapCase c = GetParam();
    auto t = MapTables::instance().get(c.type, c.map);
    ASSERT_TRUE(t);
    MapWalls walls;
    const auto& physics = Setting::physicsData(1).data;
    if (auto it = physics.find(c.map); it != physics.end())
        for (const auto& w : it->second)
            if (w.pe_fixture_id.empty() && !w.isSensor && w.shape.size() >= 6) walls.push_back(w.shape);

    bool fresh = false; // the game stands as it started, or as the last door left it
    int tried = 0, heldByStory = 0;
    for (const auto& p : t->portal) {
        if (p.hidden) continue;
        // A door the story brings in or takes away stands only in some chapters: the story's
        // scenarios take those.
        if (p.gate.appearOn || p.gate.disappearOn || p.gate.dayPreference || p.gate.appearOrder) continue;
        const SectionRecord* s = t->sectionRecord(p.section);
        ASSERT_TRUE(s);
        SCOPED_TRACE(c.map + " " + p.section + "/" + p.targetKey + "/" + p.id);
        if (!fresh) {
            ASSERT_TRUE(start(c.map, c.type)) << "the game did not start on " << c.map;
        }
        fresh = true;
        ASSERT_TRUE(onSection(c, p.section)) << "the game did not come to section " << p.section;
        // A room the story plays a scene in as he enters is reached in the story's own run: its
        // doors are the story playthrough's.
        // So is one where a lesson of the tutorial holds the controls.
        if (scene.Field->EventManager->running() || scene.type == SceneKind::Event || scene.HUD->Tutorial->isVisible) {
            ++heldByStory;
            fresh = false;
            continue;
        }
        std::string tries;
        bool done = false, story = false, closedByStory = false;
        for (const Approach& a : approachesOf(p, *s)) {
            double x = 0, y = 0;
            if (!standInFront(p, *s, a, walls, x, y)) continue;
            // The controls come back once the map or section is shown.
            ASSERT_TRUE(runUntil([] { return scene.HUD->Stick->listening; }, 600)) << "the stick never listens";
            asked.clear();
            for (const auto& k : a.keys) key(k, true);
            // Walking in and the bar's 3.5 s, with time to spare.
            done = runUntil([&] { return acted(p, &story); }, 600);
            for (const auto& k : a.keys) key(k, false);
            auto& hero = *scene.Field->Player;
            std::ostringstream how;
            how << "\n  holding";
            for (const auto& k : a.keys) how << " " << k;
            how << " from " << x << ", " << y << " the hero stops at " << hero.getX() << ", " << hero.getY()
                << (hero.CollisionHandler->hidePortal ? ", in a hint spot that hides the door" : "");
            tries += how.str();
            if (done) break;
            closedByStory = closedByStory || (hero.CollisionHandler->hidePortal && sweeps::storyClosesAt(*t, p.section, hero.getX(), hero.getY()));
        }
        if (tries.empty()) {
            // A door across a narrow way (a corridor's end, the arrow on it filling the way) has no
            // front: he stands on it wherever he is, which the sweep of standing on doors takes.
            bool fillsTheWay = false;
            for (const auto& d : scene.Field->BuildingManager->portals)
                if (d->source == p.section && d->targetKey == p.targetKey && d->id == p.id) {
                    const Rect r = sensorOf(*d);
                    fillsTheWay = (r.y0 <= s->y + 14 && r.y1 >= s->y + s->height - 14) || (r.x0 <= s->x + 14 && r.x1 >= s->x + s->width - 14);
                }
            if (!fillsTheWay) ADD_FAILURE() << "no place to stand in front of the door";
            continue;
        }
        // A hint spot the story puts over a door while it is shut (a room not open yet, a house
        // closed at night) holds it by design.
        if (!done && closedByStory) {
            ++heldByStory;
            fresh = false;
            continue;
        }
        ++tried;
        EXPECT_TRUE(done) << "the door never acts:" << tries;
        if (!done) continue;
        // Taken through to where it leads, unless it began its story (the next door starts afresh).
        fresh = false;
        if (story) continue;
        bool storyBegan = false;
        const bool arrived = takenThrough(p, storyBegan);
        if (storyBegan) continue;
        EXPECT_TRUE(arrived) << "the door acted but the hero did not arrive at " << p.target;
        // Back in the same map's other section, the next door goes on from here once the screen is back.
        if (arrived && p.type == "section") {
            frames(150);
            fresh = true;
        }
    }
    RecordProperty("doors", tried);
    RecordProperty("heldByStory", heldByStory);
}

INSTANTIATE_TEST_SUITE_P(EveryMap, EveryDoor, ::testing::ValuesIn(everyMap()), sweeps::mapCaseName);

} // namespace
