#pragma once
// The game started in this process on one map, set for walking its doors: what the doors
// ask of the game is recorded, and a section is entered with its foes and the story's
// triggers gone, so its doors are open and no scene starts on the way.
#include "Script/Game/InProcessGame.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EveryMap.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/SummonGateManager.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Tutorial.h"
#include "Script/Game/Portal.h"

namespace sweeps {

// Every place a sweep found, a line each.
inline std::string listed(const std::vector<std::string>& faults) {
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    return all;
}

// A door that stands whatever the story and the hour: the doors every door sweep walks.
inline bool steadyDoor(const Script::Game::Fields::PortalRecord& p) {
    return !p.hidden && !p.gate.appearOn && !p.gate.disappearOn && !p.gate.dayPreference && !p.gate.appearOrder;
}

// The door the game made of record `p` in `section`; null when it made none.
inline Script::Game::Portal* madeDoor(const Script::Game::Fields::PortalRecord& p, const std::string& section) {
    for (const auto& d : Script::scene.Field->BuildingManager->portals)
        if (d->source == section && d->targetKey == p.targetKey && d->id == p.id) return d.get();
    return nullptr;
}

// A spot as a sweep names it: "x,y" in whole units.
inline std::string at(double x, double y) {
    std::ostringstream s;
    s << std::lround(x) << "," << std::lround(y);
    return s.str();
}

// A hint spot the story or the time of day puts over a door while it is shut (a room not open
// yet, a house closed at night) holds the door by design: true where every hint spot at the
// point is one of those.
inline bool storyClosesAt(const Script::Game::Fields::MapTable& t, const std::string& section, double x, double y) {
    bool any = false, all = true;
    for (const auto& o : t.object) {
        if (o.type != "hidden-dialog" || o.section != section) continue;
        if (std::abs(x - o.x) > o.width / 2 + 10 || std::abs(y - o.y) > o.height / 2 + 4) continue;
        any = true;
        all = all && (o.gate.appearOn || o.gate.disappearOn || o.gate.dayPreference);
    }
    return any && all;
}

class DoorGame : public ingame::InProcessGame, public ::testing::WithParamInterface<MapCase> {
protected:
    void started() override {
        for (const char* name : {"changeSection", "changeMap", "startEvent"})
            Script::scene.addEventListener(name, [this, n = std::string(name)](nlohmann::json& e) { asked.push_back({n, e}); });
    }

    // The door's act among what was asked since `asked` was last emptied; `story` when it began its story event.
    bool acted(const Script::Game::Fields::PortalRecord& p, bool* story = nullptr) const {
        for (const auto& [name, e] : asked) {
            if (name == "startEvent") {
                const std::string ev = e.value("eventName", "");
                if (std::find(p.eventTrigger.begin(), p.eventTrigger.end(), ev) == p.eventTrigger.end()) continue;
                if (story) *story = e.value("result", false);
                return true;
            }
            if (e.value("target", "") == p.target && e.value("portalID", "") == p.id) return true;
        }
        return false;
    }

    // The hero on the map, in `section`, with its foes gone so its doors are open, and the
    // story's triggers with them (a cleared room or a step on the way would start a scene).
    bool onSection(const MapCase& c, const std::string& section) {
        using Script::scene;
        clearTriggers();
        if (scene.section != section) {
            scene.dispatchEvent("changeSection", {{"target", section}, {"source", section}, {"portalID", "none"}});
            if (!runUntil([&] { return scene.section == section; }, 300)) return false;
            frames(30);
        }
        auto& f = *scene.Field;
        f.EnemyManager->removeAllTriggers();
        f.EnemyManager->removeAll();
        f.SummonGateManager->removeAllTriggers();
        f.SummonGateManager->removeAll();
        return scene.current == c.map;
    }
    // After the door acted: the hero taken to where it leads (true), unless a story scene began
    // on the way (`storyBegan`).
    bool takenThrough(const Script::Game::Fields::PortalRecord& p, bool& storyBegan) {
        using Script::scene;
        using Script::Game::Fields::SceneKind;
        storyBegan = false;
        return runUntil(
            [&] {
                storyBegan = scene.Field->EventManager->running() || scene.type == SceneKind::Event;
                if (storyBegan) return true;
                if (p.type == "section") return scene.section == p.target;
                if (p.type == "Places") return scene.type == SceneKind::Places;
                return settledOn(p.target);
            },
            900);
    }
    // The game on the map, with no scene or lesson holding it.
    static bool free() {
        using Script::scene;
        return !scene.Field->EventManager->running() && scene.type != Script::Game::Fields::SceneKind::Event &&
               !scene.HUD->Tutorial->isVisible;
    }
    // The story's triggers taken away: no scene starts as the hero is moved about.
    static void clearTriggers() {
        auto& events = *Script::scene.Field->EventManager;
        events.enemyRemainderTriggers.clear();
        events.clearDungeonTriggers.clear();
        events.collisionTriggers.clear();
    }
    // The hero set down at (x, y) and left to Box2D for a moment: where its walls let him stand.
    static std::pair<double, double> setDown(double x, double y) {
        auto& hero = *Script::scene.Field->Player;
        hero.setPosition(x, y);
        for (int i = 0; i < 3; ++i) platform::physics().step(1000.0 / 60);
        return {hero.getX(), hero.getY()};
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The hero walks onto the spot from outside the door's sensor, straight along one of the four
    // headings, and stops on it, as a player who walks there and lets go. False when every way is walled.
    bool walkOnto(const Script::Game::Portal& door, double sx, double sy) {
        const auto b = door.sensorBounds();
        struct Way {
            const char* key;
            double fromX, fromY;
        };
        const Way ways[] = {{"right", b[0] - 24, sy}, {"left", b[2] + 24, sy}, {"down", sx, b[1] - 24}, {"up", sx, b[3] + 24}};
        auto& hero = *Script::scene.Field->Player;
        for (const Way& w : ways) {
            hero.teleport("", "", w.fromX, w.fromY);
            frames(4);
            if (std::hypot(hero.getX() - w.fromX, hero.getY() - w.fromY) > 2) continue; // no floor there
            const std::string k = w.key;
            auto passed = [&] {
                if (k == "right") return hero.getX() >= sx;
                if (k == "left") return hero.getX() <= sx;
                if (k == "down") return hero.getY() >= sy;
                return hero.getY() <= sy;
            };
            key(k, true);
            double lx = hero.getX(), ly = hero.getY();
            int still = 0;
            for (int i = 0; i < 600 && !passed() && still < 10; ++i) {
                frame();
                still = std::hypot(hero.getX() - lx, hero.getY() - ly) < 0.05 ? still + 1 : 0;
                lx = hero.getX();
                ly = hero.getY();
            }
            key(k, false);
            frames(2);
            if (std::hypot(hero.getX() - sx, hero.getY() - sy) < 12) return true;
        }
        return false;
    }

    std::vector<std::pair<std::string, nlohmann::json>> asked;
};

} // namespace sweeps
