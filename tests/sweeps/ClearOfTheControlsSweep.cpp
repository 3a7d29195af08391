// What the player must see stays clear of the HUD: the game is started in this process on
// every map and each section is entered by the game's own section change.
// - Every door's arrow shows, at least half of it on the screen and none of it under a panel
//   or control of the HUD, while the hero stands by it (a step into the room from its middle).
// - Every foe of a battle map shows the middle of its body clear of the HUD's controls where
//   the hero fights it: the foes placed in a room and those its triggers bring in, held where
//   they stand, the hero set down beside each in turn and fighting the one nearest him there.
// Left out: the story's triggers and scenes (taken away, as in the walk through the doors),
// foes that come by a condition (a wave after a wave), and doors with no arrow (the arrows'
// sweep names them).
#include "DoorGame.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/Fields/Camera.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Panels.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/SightNeeds.h"
#include "platform/PaintedOver.h"

namespace {

using Script::scene;
using Script::Game::Fields::MapTables;
using sweeps::at;
using sweeps::listed;

// How a box drawn on the screen is not seen: "" when at least half of it shows on the screen
// and nothing of the HUD meets what shows (its controls alone, where `panelsToo` is false).
std::string hiddenHow(const platform::Bounds& b, bool panelsToo) {
    namespace Parts = Script::Game::HUDParts;
    if (b.empty) return "not drawn";
    const double x0 = std::max(b.xMin, 0.0), y0 = std::max(b.yMin, 0.0);
    const double x1 = std::min(b.xMax, Parts::Screen::width()), y1 = std::min(b.yMax, Parts::Screen::height());
    const std::string where = " at " + at(b.xMin, b.yMin) + ".." + at(b.xMax, b.yMax);
    if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) < (b.xMax - b.xMin) * (b.yMax - b.yMin) / 2)
        return "mostly off the screen" + where;
    if (panelsToo) {
        if (const std::string over = Parts::partOver(*scene.HUD, {x0, y0, x1, y1}); !over.empty()) return "under the HUD's " + over + where;
        return "";
    }
    for (const auto& c : Parts::shownControls(*scene.HUD))
        if (x0 < c.box.xMax && c.box.xMin < x1 && y0 < c.box.yMax && c.box.yMin < y1) return std::string("under the HUD's ") + c.name + where;
    return "";
}

class ClearOfTheHUD : public sweeps::DoorGame {
protected:
    // The view glides onto the hero where he was set down, the place's card on arrival goes, and
    // the field's shift eases in.
    void settle() {
        frames(5); // the view takes its new goal
        runUntil([] { return scene.Field->Camera->isOnTarget(); }, 600);
        const auto& camera = *scene.Field->Camera;
        double x = camera.sightX + 1, y = camera.sightY;
        runUntil(
            [&] {
                const bool still = x == camera.sightX && y == camera.sightY;
                x = camera.sightX;
                y = camera.sightY;
                const auto panels = Script::Game::HUDParts::shownPanels(*scene.HUD);
                return still && std::none_of(panels.begin(), panels.end(), [](const auto& p) { return std::string(p.name) == "AreaName"; });
            },
            600);
    }
    // The hero in the section with its foes in place and held where they stand; false when the
    // game did not come there free of a scene.
    bool withFoesHeld(const sweeps::MapCase& c, const std::string& section) {
        if (!start(c.map, c.type)) return false;
        clearTriggers();
        if (scene.section != section) {
            scene.dispatchEvent("changeSection", {{"target", section}, {"source", section}, {"portalID", "none"}});
            if (!runUntil([&] { return scene.section == section; }, 300)) return false;
        }
        frames(30);
        clearTriggers();
        // The foes the room's triggers bring in, as the hero walking in brings them.
        auto& foes = *scene.Field->EnemyManager;
        std::vector<std::string> ids;
        if (auto s = foes.collisionTriggers.find(section); s != foes.collisionTriggers.end())
            for (const auto& [id, trigger] : s->second) ids.push_back(id);
        for (const auto& id : ids) foes.triggerCollisionEnemy(section, id);
        frames(90);
        for (auto* e : foes.enemies) e->holdOn(true);
        return free() && scene.current == c.map;
    }
};

TEST_P(ClearOfTheHUD, EveryDoorsArrowShowsClearOfTheHUDWhileTheHeroStandsByIt) {
    const sweeps::MapCase c = GetParam();
    auto t = MapTables::instance().get(c.type, c.map);
    ASSERT_TRUE(t);
    ASSERT_TRUE(start(c.map, c.type)) << "the game did not start on " << c.map;
    std::vector<std::string> faults;
    int doors = 0;
    for (const auto& [section, rect] : t->section) {
        if (!free()) {
            ASSERT_TRUE(start(c.map, c.type)) << "the game did not start again on " << c.map;
        }
        if (!onSection(c, section) || !free()) continue; // a scene holds the room: the story's run shows it
        const auto* room = t->sectionRecord(section);
        for (const auto& door : scene.Field->BuildingManager->portals) {
            if (door->source != section || door->hidden || !door->body || !door->body->isActive()) continue;
            const auto s = door->sensorBounds();
            std::vector<const platform::DisplayObject*> arrows;
            for (const auto& [img, b] : scene.Field->BuildingManager->buildings) {
                if (!Script::Game::Portal::isArrowPicture(b->name) || !img->visibleInTree()) continue;
                const double hw = img->width() * std::abs(img->xScale) / 2, hh = img->height() * std::abs(img->yScale) / 2;
                if (img->x - hw < s[2] && s[0] < img->x + hw && img->y - hh < s[3] && s[1] < img->y + hh) arrows.push_back(img);
            }
            if (arrows.empty()) continue;
            ++doors;
            // By the door, a step into the room from the middle of its arrow.
            double x = arrows.front()->x, y = arrows.front()->y;
            const double cx = room->x + room->width / 2, cy = room->y + room->height / 2, d = std::hypot(cx - x, cy - y);
            if (d > 1) x += (cx - x) / d * 40, y += (cy - y) / d * 40;
            scene.Field->Player->teleport("", "", x, y);
            settle();
            if (scene.section != section || !free()) {
                ASSERT_TRUE(start(c.map, c.type)) << "the game did not start again on " << c.map;
                if (!onSection(c, section)) break;
                continue;
            }
            for (const auto* arrow : arrows)
                if (const std::string how = hiddenHow(platform::shownBounds(*arrow), true); !how.empty())
                    faults.push_back(c.map + " " + section + "/" + door->targetKey + "/" + door->id + ": with the hero by it (" +
                                     at(x, y) + ") its arrow is " + how);
        }
    }
    RecordProperty("doors", doors);
    EXPECT_TRUE(faults.empty()) << faults.size() << " doors of " << doors << " break the rule:" << listed(faults);
}

TEST_P(ClearOfTheHUD, EveryFoeShowsClearOfTheHUDWhereTheHeroFightsIt) {
    const sweeps::MapCase c = GetParam();
    if (c.type != "Battle") GTEST_SKIP() << "no foes in a town";
    auto t = MapTables::instance().get(c.type, c.map);
    ASSERT_TRUE(t);
    std::vector<std::string> faults;
    int foes = 0;
    for (const auto& [section, rect] : t->section) {
        if (!withFoesHeld(c, section)) continue; // a scene holds the room: the story's run shows it
        const auto* room = t->sectionRecord(section);
        std::set<const Script::Game::Creatures::Enemy*> checked;
        std::vector<std::pair<double, double>> places; // the room's own foes
        for (auto* e : scene.Field->EnemyManager->enemies)
            if (!e->isDead() && e->group && e->group->visibleInTree() && e->getX() >= room->x && e->getY() >= room->y &&
                e->getX() <= room->x + room->width && e->getY() <= room->y + room->height)
                places.push_back({e->getX(), e->getY()});
        for (const auto& [ex, ey] : places) {
            auto& enemies = scene.Field->EnemyManager->enemies;
            auto it = std::find_if(enemies.begin(), enemies.end(), [&, ex = ex, ey = ey](auto* e) { return e->getX() == ex && e->getY() == ey; });
            if (it == enemies.end()) continue;
            auto* foe = *it;
            ++foes;
            // Beside it, on the side of the room's middle first.
            const double a0 = std::atan2(room->y + room->height / 2 - ey, room->x + room->width / 2 - ex);
            bool stood = false;
            for (int k = 0; k < 8 && !stood; ++k) {
                const double a = a0 + (k % 2 ? 1 : -1) * ((k + 1) / 2) * M_PI / 4;
                const double x = ex + 70 * std::cos(a), y = ey + 70 * std::sin(a);
                const auto [hx, hy] = setDown(x, y);
                stood = std::hypot(hx - x, hy - y) < 1;
            }
            if (!stood) continue; // walled in: no spot to fight it from
            settle();
            if (!free()) break;
            // He fights the foe nearest him there (another may stand nearer than the one he was set by).
            const auto& hero = *scene.Field->Player;
            for (auto* e : enemies)
                if (!e->isDead() && e->group && e->group->visibleInTree() &&
                    std::hypot(e->getX() - hero.getX(), e->getY() - hero.getY()) < std::hypot(foe->getX() - hero.getX(), foe->getY() - hero.getY()))
                    foe = e;
            const std::string who = c.map + " " + section + ": " + foe->name + " at " + at(foe->getX(), foe->getY());
            if (!checked.insert(foe).second) continue;
            // Its body's middle: where a foe shows, whatever of its edges a control's rim meets.
            auto body = Script::Game::foeBody(platform::shownBounds(*foe->sprite));
            if (!body.empty) {
                const double mx = (body.xMin + body.xMax) / 2, my = (body.yMin + body.yMax) / 2;
                body.xMin = mx - 1, body.xMax = mx + 1, body.yMin = my - 1, body.yMax = my + 1;
            }
            if (const std::string how = hiddenHow(body, false); !how.empty())
                faults.push_back(who + ", with the hero beside it at " + at(scene.Field->Player->getX(), scene.Field->Player->getY()) +
                                 ", is " + how);
        }
    }
    RecordProperty("foes", foes);
    EXPECT_TRUE(faults.empty()) << faults.size() << " foes of " << foes << " break the rule:" << listed(faults);
}

INSTANTIATE_TEST_SUITE_P(EveryMap, ClearOfTheHUD, ::testing::ValuesIn(sweeps::everyMap()), sweeps::mapCaseName);

} // namespace
