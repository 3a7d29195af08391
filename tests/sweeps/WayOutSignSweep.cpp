// Every way out of a map says where it leads: the game is started in this process on each
// map, and for each door to another map (or to the world map) the hero is set down by it;
// the door's sign must name the place it leads to (and the places past it that its record
// names), in view and clear of the HUD's panels and controls, as he stands there.
// Left out: doors the story brings in or takes away (their scenes show them), hidden doors,
// and doors between the rooms of one map, which name nothing unless their record does.
#include "DoorGame.h"

#include <cmath>
#include <sstream>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Panels.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/Portal.h"

namespace {

using Script::scene;
using Script::Game::Fields::MapTables;
using Script::Game::Fields::SceneKind;

std::string at(double x, double y) {
    std::ostringstream s;
    s << std::lround(x) << "," << std::lround(y);
    return s.str();
}

class EveryWayOut : public sweeps::DoorGame {};

TEST_P(EveryWayOut, NamesWhereItLeadsInViewAndClearOfTheHUDBesideItsDoor) {
    const sweeps::MapCase c = GetParam();
    auto t = MapTables::instance().get(c.type, c.map);
    ASSERT_TRUE(t);
    std::vector<std::string> faults;
    int ways = 0;
    bool started = false;
    for (const auto& p : t->portal) {
        if (!sweeps::steadyDoor(p)) continue;
        const auto text = Script::Game::Portal::signText(p);
        if (p.type == "section" && !text) continue;
        const std::string door = c.map + " " + p.section + "/" + p.targetKey + "/" + p.id + " to " + p.target;
        if (!started) {
            ASSERT_TRUE(start(c.map, c.type)) << "the game did not start on " << c.map;
            started = true;
        }
        if (!onSection(c, p.section)) {
            faults.push_back(door + ": the game did not come to its section");
            started = false;
            continue;
        }
        if (scene.Field->EventManager->running() || scene.type == SceneKind::Event) {
            started = false; // a scene holds the room as he enters: the story's run shows it
            continue;
        }
        const Script::Game::Portal* made = sweeps::madeDoor(p, p.section);
        if (!made) continue; // the arrows' sweep names a door that is not made
        ++ways;
        if (!text) {
            faults.push_back(door + ": its way has no name to show");
            continue;
        }
        // By the door, a step into the room from its middle.
        const auto* room = t->sectionRecord(p.section);
        double x = p.centerX, y = p.centerY;
        if (room) {
            const double cx = room->x + room->width / 2, cy = room->y + room->height / 2, d = std::hypot(cx - x, cy - y);
            if (d > 1) {
                x += (cx - x) / d * 40;
                y += (cy - y) / d * 40;
            }
        }
        scene.Field->Player->teleport("", "", x, y);
        frames(120); // the view settles on him
        const auto& sign = made->sign;
        if (!sign) {
            faults.push_back(door + ": no sign (\"" + *text + "\")");
            continue;
        }
        std::string shown;
        for (const auto& child : sign->children())
            if (auto* words = dynamic_cast<platform::Text*>(child.get())) shown = words->text;
        if (shown != *text) faults.push_back(door + ": the sign says \"" + shown + "\", not \"" + *text + "\"");
        const auto b = sign->contentBounds();
        const double w = Script::Game::HUDParts::Screen::width(), h = Script::Game::HUDParts::Screen::height();
        const bool inView = !b.empty && b.xMin >= 0 && b.yMin >= 0 && b.xMax <= w && b.yMax <= h;
        if (!sign->visibleInTree() || !inView ||
            Script::Game::HUDParts::underHUD(*scene.HUD, {b.xMin, b.yMin, b.xMax, b.yMax}))
            faults.push_back(door + ": with the hero by the door (" + at(x, y) + ") its sign \"" + *text + "\" is " +
                             (!inView ? "out of view" : "hidden under the HUD") +  " at " + at(b.xMin, b.yMin) + " to " + at(b.xMax, b.yMax) + " of " + at(w, h));
    }
    RecordProperty("ways", ways);
    EXPECT_TRUE(faults.empty()) << faults.size() << " places break the rule:" << sweeps::listed(faults);
}

INSTANTIATE_TEST_SUITE_P(EveryMap, EveryWayOut, ::testing::ValuesIn(sweeps::everyMap()), sweeps::mapCaseName);

} // namespace
