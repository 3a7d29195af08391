// The headquarters' story scenes start from the hall's floor: the game is
// started in this process on the hall with the record that brings the scene's
// trigger in, the hero is brought in by each door of the hall through the
// game's section change (which sets him down on the door), and held arrow keys
// walk him toward the hall's middle, its other door and its far corners through
// the game's own step (his body, the hall's walls and furniture, the collision
// routing). The trigger must ask for its scene before he gets there.
// Left out: the scene itself (its own tests play it) and ways that turn on the way.
#include "Script/Game/InProcessGame.h"

#include <cmath>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Stick.h"

namespace {

using Script::scene;
using Script::Game::Fields::MapTables;

struct HallCase {
    std::string event;
    std::vector<std::string> record; // what has started, so the trigger stands
};
void PrintTo(const HallCase& c, std::ostream* os) { *os << c.event; }

// The held keys for the stick's heading nearest to (dx, dy).
std::vector<std::string> keysToward(double dx, double dy) {
    std::vector<std::string> keys;
    const double a = std::atan2(dy, dx);
    const int eighth = ((static_cast<int>(std::lround(a / (M_PI / 4))) % 8) + 8) % 8;
    const double r = eighth * M_PI / 4;
    const long x = std::lround(std::cos(r)), y = std::lround(std::sin(r));
    if (x > 0) keys.push_back("right");
    if (x < 0) keys.push_back("left");
    if (y > 0) keys.push_back("down");
    if (y < 0) keys.push_back("up");
    return keys;
}

class HallTriggers : public ingame::InProcessGame, public ::testing::WithParamInterface<HallCase> {
protected:
    void configure() override {
        nlohmann::json record = nlohmann::json::object();
        for (const auto& n : GetParam().record) record[n] = true;
        ::Text::NewGameState::set("startedEvent", nlohmann::json{{"default", record}});
    }
    void started() override {
        scene.addEventListener("startEvent", [this](nlohmann::json& e) {
            if (e.value("eventName", "") == GetParam().event) asked = true;
        });
    }
    bool asked = false;
};

TEST_P(HallTriggers, AskForTheSceneBeforeTheHeroCrossesTheHallFromEitherDoor) {
    const HallCase c = GetParam();
    auto t = MapTables::instance().get("City", "rebellion-HQ");
    ASSERT_TRUE(t);
    const auto& hall = t->section.at("1");
    struct Spot {
        std::string name;
        double x, y;
        std::string source = "", id = ""; // the door's key in its section
    };
    std::vector<Spot> doors;
    for (const auto& p : t->portal)
        if (p.section == "1") doors.push_back({"the door to " + p.target, p.centerX, p.centerY, p.targetKey, p.id});
    ASSERT_GE(doors.size(), 2u) << "the hall has its door to the town and the one to the back rooms";
    const Spot middle{"the hall's middle", hall.x + hall.width / 2, hall.y + hall.height / 2};

    for (const auto& from : doors) {
        std::vector<Spot> goals{middle};
        // And the hall's corners across its middle from the door, so the slants are walked too
        // (the corners beside a door are the entrance's, short of the trigger).
        for (double fx : {0.1, 0.9})
            for (double fy : {0.1, 0.9}) {
                const Spot corner{"a corner", hall.x + fx * hall.width, hall.y + fy * hall.height};
                if ((corner.x - middle.x) * (from.x - middle.x) + (corner.y - middle.y) * (from.y - middle.y) < 0)
                    goals.push_back(corner);
            }
        for (const auto& d : doors)
            if (d.name != from.name) goals.push_back(d);
        for (const auto& goal : goals) {
            SCOPED_TRACE("in by " + from.name + ", toward " + goal.name);
            asked = false;
            ASSERT_TRUE(start("rebellion-HQ", "City")) << "the game did not start on the headquarters";
            ASSERT_EQ(scene.section, "1");
            ASSERT_TRUE(runUntil([] { return scene.HUD->Stick->listening; }, 600)) << "the stick never listens";
            auto& hero = *scene.Field->Player;
            const double sx = hero.getX(), sy = hero.getY();
            // Where he stood at the start is off the trigger: nothing asked yet.
            for (int i = 0; i < 30; ++i) frame();
            ASSERT_FALSE(asked) << "the scene was asked for where the game starts him, at " << sx << ", " << sy;
            // In by the door as the game brings him in: the section change from where it leads.
            scene.dispatchEvent("changeSection", {{"target", "1"}, {"source", from.source}, {"portalID", from.id}});
            const bool in = runUntil(
                [&] {
                    return asked || (std::hypot(hero.getX() - from.x, hero.getY() - from.y) < 2 && scene.HUD->Stick->listening);
                },
                600);
            ASSERT_TRUE(in) << "the hero was not brought in by the door; he stands at " << hero.getX() << ", " << hero.getY();
            const auto keys = keysToward(goal.x - from.x, goal.y - from.y);
            for (const auto& k : keys) key(k, true);
            bool there = false;
            const bool fired = runUntil(
                [&] {
                    there = there || std::hypot(hero.getX() - goal.x, hero.getY() - goal.y) < 60;
                    return asked || there;
                },
                600);
            for (const auto& k : keys) key(k, false);
            EXPECT_TRUE(fired && asked && !there)
                << "the hero came to " << hero.getX() << ", " << hero.getY() << (there ? " (there)" : "")
                << " and the scene was " << (asked ? "" : "never ") << "asked for";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Headquarters, HallTriggers,
                         ::testing::Values(HallCase{"Hadjara-Clue", {"Get-Camel"}},
                                           HallCase{"Circus-Solution", {"Get-Camel", "Hadjara-Clue", "Circus-Start"}}),
                         [](const ::testing::TestParamInfo<HallCase>& i) {
                             std::string n = i.param.event;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

} // namespace
