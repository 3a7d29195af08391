// Nothing hides the hero or the people he needs, on every map: the game is started in
// this process on the map, and each of its sections is built by the game's own section
// change. Three rules, each listing every place that breaks it:
// - every arrival (each door's middle, where the door back puts him) shows him whole: no
//   piece of the map drawn over him, no panel or control of the HUD over him once the
//   field has settled, and no more black beside the section's ground than a thin edge;
// - on every spot of a section the hero can stand on and walk to from its doors, no piece
//   of the map is drawn over him;
// - every person with something to say shows his head under no piece of the map and can
//   be talked to from a spot the hero can stand on.
// Left out: as in the walk through the doors, a room's foes and the story's triggers are
// taken away first. The first two rules run in a new game's story state, and again in each
// later state that changes a map's pieces or doors (its time of day, the story's events).
#include "DoorGame.h"

#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <sstream>

#include "MapStates.h"
#include "PiecesOver.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Fields/NPCManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Panels.h"
#include "Script/Game/HUD/Stick.h"
#include "Script/Game/HUD/Tutorial.h"
#include "platform/PaintedOver.h"
#include "platform/Renderer.h"

namespace {

using Script::scene;
using Script::Game::Fields::MapTables;
using Script::Game::Fields::SceneKind;

using sweeps::at;
using sweeps::listed;

// The black a screen may show beyond a section's ground: the shift's margin and a little.
constexpr double kThinEdge = 8;

class InSight : public sweeps::DoorGame {
protected:
    // A wall between two spots, however thin: the way from one to the other is shut.
    static bool walled(double x0, double y0, double x1, double y1) {
        for (const auto& hit : platform::physics().rayCast(x0, y0, x1, y1))
            if (hit.body && hit.body->kind() == platform::BodyKind::Static) return true;
        return false;
    }

    // The spots of the section the hero can stand on and walk to from its doors, on a grid.
    std::vector<std::pair<double, double>> standable(const Script::Game::Fields::MapTable& t, const std::string& section) {
        constexpr double kStep = 32;
        const auto* r = t.sectionRecord(section);
        const int nx = int(r->width / kStep), ny = int(r->height / kStep);
        if (nx <= 0 || ny <= 0) return {};
        std::vector<char> can(size_t(nx) * ny, 0), seen(size_t(nx) * ny, 0);
        auto cx = [&](int i) { return r->x + (i + 0.5) * kStep; };
        auto cy = [&](int j) { return r->y + (j + 0.5) * kStep; };
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const auto [hx, hy] = setDown(cx(i), cy(j));
                can[size_t(j) * nx + i] = std::hypot(hx - cx(i), hy - cy(j)) < 1;
            }
        std::deque<std::pair<int, int>> todo;
        auto seed = [&](double x, double y) {
            const int i0 = int((x - r->x) / kStep), j0 = int((y - r->y) / kStep);
            for (int d = 0; d <= 2; ++d)
                for (int j = j0 - d; j <= j0 + d; ++j)
                    for (int i = i0 - d; i <= i0 + d; ++i)
                        if (i >= 0 && j >= 0 && i < nx && j < ny && can[size_t(j) * nx + i]) {
                            todo.push_back({i, j});
                            return;
                        }
        };
        for (const auto& p : t.portal)
            if (p.section == section) seed(p.centerX, p.centerY);
        if (section == t.startPortal) seed(t.startPositionX, t.startPositionY);
        std::vector<std::pair<double, double>> out;
        while (!todo.empty()) {
            auto [i, j] = todo.front();
            todo.pop_front();
            const size_t k = size_t(j) * nx + i;
            if (seen[k]) continue;
            seen[k] = 1;
            out.push_back({cx(i), cy(j)});
            for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int a = i + di, b = j + dj;
                if (a >= 0 && b >= 0 && a < nx && b < ny && can[size_t(b) * nx + a] && !seen[size_t(b) * nx + a] &&
                    !walled(cx(i), cy(j), cx(a), cy(b)))
                    todo.push_back({a, b});
            }
        }
        return out;
    }

    // Every arrival shows the hero whole: no piece over him, no HUD over him, no black band.
    void arrivalsInSight() {
        const sweeps::MapCase c = GetParam();
        auto t = MapTables::instance().get(c.type, c.map);
        ASSERT_TRUE(t);
        ASSERT_TRUE(startedOn(c)) << "the game did not start on " << c.map;
        std::vector<std::string> faults;
        int arrivals = 0;
        for (const auto& p : t->portal) {
            const auto& events = *scene.Field->EventManager;
            if (p.hidden || !Script::Game::Fields::passesGate(p.gate, [&](const std::string& e) { return events.hasStarted(e); },
                                                              scene.Field->noonOrNightPeriod()))
                continue; // not a door in this state of the story
            if (t->portalRecord(p.section, p.targetKey, p.id) != &p) continue; // its twin takes the arrivals
            const std::string door = c.map + " " + p.section + "/" + p.targetKey + "/" + p.id;
            if (!free()) {
                fresh_ = false;
                ASSERT_TRUE(startedOn(c)) << "the game did not start again on " << c.map;
            }
            clearTriggers();
            scene.dispatchEvent("changeSection", {{"target", p.section}, {"source", p.targetKey}, {"portalID", p.id}});
            auto& hero = *scene.Field->Player;
            if (!runUntil([&] { return scene.section == p.section && std::hypot(hero.getX() - p.centerX, hero.getY() - p.centerY) < 24; },
                          300)) {
                faults.push_back(door + ": the hero does not arrive at " + at(p.centerX, p.centerY) + " (he stands at " +
                                 at(hero.getX(), hero.getY()) + " in section " + scene.section + ")");
                continue;
            }
            auto& f = *scene.Field;
            f.EnemyManager->removeAllTriggers();
            f.EnemyManager->removeAll();
            if (!runUntil([] { return scene.HUD->Stick->listening; }, 600) || !free()) continue; // the story's own
            f.Sorter->sort();
            frames(90); // the fade, and the field's shift settled
            ++arrivals;
            for (const auto& piece : sweeps::piecesOverTheHero(f))
                faults.push_back(door + ": arriving at " + at(hero.getX(), hero.getY()) + " he stands behind " + piece);
            const auto drawn = platform::shownBounds(*hero.sprite);
            if (drawn.empty) {
                faults.push_back(door + ": arriving at " + at(hero.getX(), hero.getY()) + " he is not drawn");
                continue;
            }
            // No band of black beyond the ground but a thin edge.
            const auto ground = platform::shownBounds(*f.Background);
            const double w = platform::renderer().contentWidth(), h = platform::renderer().contentHeight();
            const double band = ground.empty ? h
                                             : std::max({ground.xMin, ground.yMin, w - ground.xMax, h - ground.yMax, 0.0});
            if (band > kThinEdge)
                faults.push_back(door + ": arriving at " + at(hero.getX(), hero.getY()) + " " + std::to_string(std::lround(band)) +
                                 " units of black show beside the ground");
            if (const std::string over = Script::Game::HUDParts::partOver(*scene.HUD, {drawn.xMin, drawn.yMin, drawn.xMax, drawn.yMax});
                !over.empty())
                faults.push_back(door + ": arriving at " + at(hero.getX(), hero.getY()) + " he is drawn at " + at(drawn.xMin, drawn.yMin) +
                                 ".." + at(drawn.xMax, drawn.yMax) + " under the HUD's " + over);
        }
        RecordProperty("arrivals", arrivals);
        EXPECT_TRUE(faults.empty()) << faults.size() << " arrivals of " << arrivals << " break the rule:" << listed(faults);
}

    // On every spot of every section he can stand on, no piece is drawn over him.
    void nothingOverTheHero() {
        const sweeps::MapCase c = GetParam();
        auto t = MapTables::instance().get(c.type, c.map);
        ASSERT_TRUE(t);
        std::vector<std::string> faults; // every place that breaks the rule
        size_t stood = 0;
        for (const auto& [section, rect] : t->section) {
            ASSERT_NO_FATAL_FAILURE(enterSection(c, section));
            if (!fresh_) {
                faults.push_back(c.map + " " + section + ": the section is not entered");
                continue;
            }
            std::set<std::string> seen;
            const auto spots = standable(*t, section);
            bool retried = false;
            for (size_t i = 0; i < spots.size(); ++i) {
                if (!free()) {
                    // A scene began on the way: the game again, once, from this spot on; the story's own after that.
                    if (retried) break;
                    retried = true;
                    fresh_ = false;
                    ASSERT_NO_FATAL_FAILURE(enterSection(c, section));
                    if (!fresh_ || !free()) break;
                }
                const auto [hx, hy] = setDown(spots[i].first, spots[i].second);
                ++stood;
                scene.Field->Sorter->sort();
                frame();
                for (const auto& piece : sweeps::piecesOverTheHero(*scene.Field))
                    if (seen.insert(piece).second) faults.push_back(c.map + " " + section + ": " + piece + " over the hero at " + at(hx, hy));
            }
        }
        RecordProperty("spots", int(stood));
        EXPECT_TRUE(faults.empty()) << faults.size() << " pieces over the hero on " << stood << " spots:" << listed(faults);
}

    // The hero in the section, on a game that no scene holds (started again where one did);
    // `fresh_` false where the section was not entered.
    void enterSection(const sweeps::MapCase& c, const std::string& section) {
        if (!startedOn(c) || !free()) {
            fresh_ = false;
            ASSERT_TRUE(startedOn(c)) << "the game did not start on " << c.map;
        }
        if (!onSection(c, section)) fresh_ = false;
    }
    // Starts the game on the map once; false when it did not start.
    bool startedOn(const sweeps::MapCase& c) {
        if (!fresh_) fresh_ = c.state.empty() ? start(c.map, c.type) : startedInState(c);
        return fresh_;
    }
    // The game in the case's state of the story: started on another map, its events started
    // and its time of day set there, and the map entered in them, as a player comes to it then.
    bool startedInState(const sweeps::MapCase& c) {
        const std::string before = c.map == "Test-Town" ? "tariq" : "Test-Town";
        if (!start(before, "City")) return false;
        for (const auto& e : c.started) scene.Field->EventManager->startedEvent.insert(e);
        scene.Field->changePeriod(c.period, true);
        scene.dispatchEvent("changeMap", {{"target", c.map}, {"type", c.type}});
        // Shown, and its field stepping a while (the field's steps start once the map is shown).
        const long steps = scene.Field->frameSteps;
        return runUntil(
            [&] {
                return settledOn(c.map) && scene.Field->noonOrNightPeriod() == c.period && scene.Field->frameSteps > steps + 30;
            },
            900);
    }
    bool fresh_ = false;
};

TEST_P(InSight, NoArrivalStandsBehindAPictureOrUnderAControlOfTheHUDOrShowsBlackBesideTheGround) { arrivalsInSight(); }

TEST_P(InSight, NothingIsDrawnOverTheHeroWhereHeCanStand) { nothingOverTheHero(); }

TEST_P(InSight, EveryoneWithSomethingToSayShowsAndCanBeTalkedTo) {
    const sweeps::MapCase c = GetParam();
    auto t = MapTables::instance().get(c.type, c.map);
    ASSERT_TRUE(t);
    std::vector<std::string> faults; // every place that breaks the rule
    int people = 0;
    for (const auto& [section, rect] : t->section) {
        ASSERT_NO_FATAL_FAILURE(enterSection(c, section));
        if (!fresh_) continue;
        frames(10);
        auto& f = *scene.Field;
        for (const auto& n : f.NPCManager->npcs) {
            if (!n->section || *n->section != section || !n->group || !n->group->visibleInTree() || !n->sensorBody ||
                n->sensorBody->isRemoved() || !n->sensorBody->isActive() || n->alias == "Lizard")
                continue;
            ++people;
            const std::string who = c.map + " " + section + ": " + n->alias + " (" + n->name + ") at " + at(n->getX(), n->getY());
            // In reach: a spot around him where the hero stands and his balloon shows.
            bool reached = false;
            auto& hero = *f.Player;
            for (double d : {30.0, 45.0, 60.0}) {
                for (int k = 0; k < 8 && !reached; ++k) {
                    const double x = n->getX() + d * std::cos(k * M_PI / 4), y = n->getY() + d * std::sin(k * M_PI / 4);
                    hero.teleport("", "", x, y);
                    frames(4);
                    if (std::hypot(hero.getX() - x, hero.getY() - y) > 1) continue; // no floor there
                    reached = hero.actionIndicator.get() == n->actionSensor.get();
                }
                if (reached) break;
            }
            // In view from there: his head under no piece, a roof that clears for the hero included.
            frames(40);
            f.Sorter->sort();
            const auto head = n->headDrawnAt();
            if (head.empty) faults.push_back(who + ": his head is not drawn");
            else
                for (const auto& piece :
                     sweeps::piecesOver(f, n->group.get(), (head.xMin + head.xMax) / 2, (head.yMin + head.yMax) / 2, true))
                    faults.push_back(who + ": his head is behind " + piece);
            if (!reached) faults.push_back(who + ": no spot the hero can stand on is within talking reach");
        }
    }
    RecordProperty("people", people);
    EXPECT_TRUE(faults.empty()) << faults.size() << " places of " << people << " people break the rule:" << listed(faults);
}

INSTANTIATE_TEST_SUITE_P(EveryMap, InSight, ::testing::ValuesIn(sweeps::everyMap()), sweeps::mapCaseName);

// The same two rules in every later state of the story that changes a map's pieces or doors.
class InSightLater : public InSight {};

TEST_P(InSightLater, NoArrivalStandsBehindAPictureOrUnderAControlOfTheHUDOrShowsBlackBesideTheGround) { arrivalsInSight(); }

TEST_P(InSightLater, NothingIsDrawnOverTheHeroWhereHeCanStand) { nothingOverTheHero(); }

INSTANTIATE_TEST_SUITE_P(EveryMapInItsStoryStates, InSightLater, ::testing::ValuesIn(sweeps::everyMapInItsStoryStates()),
                         sweeps::mapStateName);

} // namespace
