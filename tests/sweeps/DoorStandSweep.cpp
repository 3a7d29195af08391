// Every door takes a hero who stands still where it is drawn: the game is
// started in this process on the door's map, and for each arrow and each door
// picture (a door frame, a cave's mouth) drawn on the door's sensor the hero is
// set down on it and left alone; the portal bar must fill and the door act in
// its 3.5 s (and its fade), and in 0.8 s while the attack button's door face is
// held (the first door of each map).
// Left out: as in the walk through the doors, a room's foes and story triggers
// are taken away first, and doors the story brings in or takes away are the
// story's scenarios'.
#include "DoorGame.h"

#include <cmath>
#include <sstream>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/AttackButton.h"
#include "Script/Game/HUD/Stick.h"
#include "Script/Game/HUD/Tutorial.h"

namespace {

using Script::scene;
using Script::Game::Fields::MapTables;
using Script::Game::Fields::PortalRecord;
using Script::Game::Fields::SceneKind;

constexpr int kFps = 60;
// The bar's 3.5 s, the fade's 1 s before the move is asked, and a little to spare.
constexpr int kStillFrames = (3500 + 1000 + 400) * kFps / 1000;
// The same with the door face held: 0.8 s.
constexpr int kPushedFrames = (800 + 1000 + 400) * kFps / 1000;

struct Spot {
    std::string what; // the picture stood on, and where on it
    double x, y;
    bool arrow = false; // an arrow, which the hero must be able to stand on
};


using sweeps::at;

class StandingOnADoor : public sweeps::DoorGame {
protected:
    // Where a picture is drawn on the map: the camera moves the field and its layers.
    static platform::Bounds onMap(const platform::DisplayObject& o) {
        auto b = o.contentBounds();
        const auto origin = o.parent() ? o.parent()->localToContent(0, 0) : platform::Point{0, 0};
        return {b.xMin - origin.x, b.yMin - origin.y, b.xMax - origin.x, b.yMax - origin.y, b.empty};
    }
    // Where the door is drawn: the middle of each arrow on its sensor, and the foot of each door
    // picture across its width.
    std::vector<Spot> spotsOf(const Script::Game::Portal& door) const {
        auto meetsDoor = [](const Script::Game::Portal& d, const platform::Bounds& b) {
            const auto s = d.sensorBounds();
            return b.xMin < s[2] && s[0] < b.xMax && b.yMin < s[3] && s[1] < b.yMax;
        };
        // A picture between two doors is the nearer one's.
        auto meets = [&](const platform::Bounds& b) {
            if (!meetsDoor(door, b)) return false;
            const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
            const double mine = std::hypot(cx - door.getX(), cy - door.getY());
            for (const auto& o : scene.Field->BuildingManager->portals)
                if (o.get() != &door && o->source == door.source && meetsDoor(*o, b) && std::hypot(cx - o->getX(), cy - o->getY()) < mine)
                    return false;
            return true;
        };
        std::vector<Spot> out;
        auto doorPicture = [&](const std::string& name, const platform::DisplayObject& o) {
            const auto b = onMap(o);
            if (!meets(b)) return;
            const double y = b.yMax - 0.2 * (b.yMax - b.yMin);
            for (double f : {0.2, 0.5, 0.8}) out.push_back({name + " at " + at(b.xMin + f * (b.xMax - b.xMin), y), b.xMin + f * (b.xMax - b.xMin), y});
        };
        for (const auto& [img, b] : scene.Field->BuildingManager->buildings) {
            if (!img->visibleInTree()) continue;
            if (Script::Game::Portal::isArrowPicture(b->name)) {
                const auto box = onMap(*img);
                if (meets(box))
                    out.push_back({b->name + " at " + at((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2),
                                   (box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2, true});
            } else if (Script::Game::Portal::isDoorPicture(b->name) && !door.close && !door.open) {
                doorPicture(b->name, *img);
            }
        }
        if (door.close) doorPicture(door.close->name, *door.close);
        return out;
    }
};

TEST_P(StandingOnADoor, TakesTheHeroWhoStandsStillOnItsArrowOrItsDoorByTheBar) {
    const sweeps::MapCase c = GetParam();
    auto t = MapTables::instance().get(c.type, c.map);
    ASSERT_TRUE(t);
    std::vector<std::string> faults;
    bool fresh = false, pushedTried = false;
    int spots = 0, shutByStory = 0;
    for (const auto& p : t->portal) {
        if (!sweeps::steadyDoor(p)) continue;
        const std::string door = c.map + " " + p.section + "/" + p.targetKey + "/" + p.id;
        std::vector<Spot> todo;
        bool listed = false;
        for (size_t i = 0; !listed || i < todo.size(); ++i) {
            if (!fresh) {
                ASSERT_TRUE(start(c.map, c.type)) << "the game did not start on " << c.map;
            }
            fresh = true;
            ASSERT_TRUE(onSection(c, p.section)) << "the game did not come to section " << p.section;
            if (scene.Field->EventManager->running() || scene.type == SceneKind::Event || scene.HUD->Tutorial->isVisible) {
                fresh = false; // a scene or a lesson holds the room as he enters: the story's run takes it
                break;
            }
            ASSERT_TRUE(runUntil([] { return scene.HUD->Stick->listening; }, 600)) << "the stick never listens";
            const Script::Game::Portal* made = sweeps::madeDoor(p, p.section);
            if (!made) {
                faults.push_back(door + ": the door is not made");
                break;
            }
            if (!listed) {
                todo = spotsOf(*made);
                listed = true;
                if (todo.empty()) break; // the arrows' sweep names a door drawn nowhere
            }
            const Spot& s = todo[i];
            const bool pushed = !pushedTried;
            ++spots;
            auto& hero = *scene.Field->Player;
            if (!walkOnto(*made, s.x, s.y)) {
                // The tutorial's first door teaches the attack button: its lesson holds him as he steps on.
                if (scene.HUD->Tutorial->isVisible) {
                    fresh = false;
                    break;
                }
                if (s.arrow) faults.push_back(door + ": the hero cannot walk onto " + s.what);
                continue;
            }
            // A shut door the story marks with a hint spot says why instead of taking him.
            if (hero.CollisionHandler->hidePortal && sweeps::storyClosesAt(*t, p.section, hero.getX(), hero.getY())) {
                ++shutByStory;
                continue;
            }
            asked.clear();
            if (pushed) {
                auto& button = *scene.HUD->Actions->attackBtn;
                runUntil([&] { return button.attackMode == "portal"; }, 60);
                if (button.attackMode != "portal") {
                    faults.push_back(door + ": on " + s.what + " the attack button never shows its door face");
                } else {
                    pushedTried = true;
                    key("j", true);
                }
            }
            const int most = pushedTried && pushed ? kPushedFrames : kStillFrames;
            bool story = false;
            const bool done = runUntil([&] { return acted(p, &story); }, most);
            if (pushed && pushedTried) key("j", false);
            if (!done) {
                faults.push_back(door + ": standing still on " + s.what + (pushed && pushedTried ? " with the door face held" : "") +
                                 " the hero is not taken in " + std::to_string(most * 1000 / kFps) + " ms (he stands at " +
                                 at(hero.getX(), hero.getY()) + ")");
                continue;
            }
            fresh = false;
            if (story) continue;
            bool storyBegan = false;
            const bool arrived = takenThrough(p, storyBegan);
            if (!storyBegan && arrived && p.type == "section") {
                frames(150);
                fresh = true;
            }
        }
    }
    RecordProperty("spots", spots);
    RecordProperty("shutByStory", shutByStory);
    EXPECT_TRUE(faults.empty()) << faults.size() << " places break the rule:" << sweeps::listed(faults);
}

INSTANTIATE_TEST_SUITE_P(EveryMap, StandingOnADoor, ::testing::ValuesIn(sweeps::everyMap()), sweeps::mapCaseName);

} // namespace
