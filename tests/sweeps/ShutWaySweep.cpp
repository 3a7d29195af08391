// A way that foes hold shut says so: the game is started in this process on each battle map,
// each room entered with its foes (those still to come by a trigger too), and the hero walks
// onto the middle of every door they hold shut; the lower line must say why the way does not
// act while he stands there, and go once he steps off.
// Left out: rooms a story scene holds as the hero enters (the story's run shows them), and doors
// the story brings in or takes away.
#include "DoorGame.h"

#include <algorithm>

#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/HUD/AlertMessage.h"
#include "Script/Game/HUD/Stick.h"
#include "Text/Dictionary.h"

namespace {

using Script::scene;
using Script::Game::Fields::MapTables;
using Script::Game::Fields::SceneKind;

class EveryShutWay : public sweeps::DoorGame {};

TEST_P(EveryShutWay, SaysWhyItDoesNotActToTheHeroOnIt) {
    const sweeps::MapCase c = GetParam();
    if (c.type != "Battle") GTEST_SKIP() << "foes hold the ways of battle maps";
    auto t = MapTables::instance().get(c.type, c.map);
    ASSERT_TRUE(t);
    const std::string why = Text::Dictionary::instance().longText("AlertMessage8");
    std::vector<std::string> faults;
    int shut = 0, unreached = 0;
    for (const auto& [section, rect] : t->section) {
        for (const auto& p : t->portal) {
            if (p.section != section || !sweeps::steadyDoor(p)) continue;
            // Afresh for each door: the room with all its foes.
            ASSERT_TRUE(start(c.map, c.type)) << "the game did not start on " << c.map;
            if (scene.section != section) {
                scene.dispatchEvent("changeSection", {{"target", section}, {"source", section}, {"portalID", "none"}});
                if (!runUntil([&, want = section] { return scene.section == want; }, 300)) break;
                frames(30);
            }
            if (scene.Field->EventManager->running() || scene.type == SceneKind::Event) break;
            Script::Game::Portal* made = sweeps::madeDoor(p, section);
            if (!made || !made->heldByFoes()) continue;
            ++shut;
            const std::string door = c.map + " " + section + "/" + p.targetKey + "/" + p.id;
            // From a step inside the room he walks at the door, as a player who heads for its arrow.
            const double toLeft = p.centerX - rect.x, toRight = rect.x + rect.width - p.centerX;
            const double toTop = p.centerY - rect.y, toBottom = rect.y + rect.height - p.centerY;
            const double nearest = std::min({toLeft, toRight, toTop, toBottom});
            const char* way = nearest == toLeft ? "left" : nearest == toRight ? "right" : nearest == toTop ? "up" : "down";
            const double inX = std::string(way) == "left" ? 70 : std::string(way) == "right" ? -70 : 0;
            const double inY = std::string(way) == "up" ? 70 : std::string(way) == "down" ? -70 : 0;
            if (!runUntil([] { return scene.HUD->Stick->listening; }, 600)) break;
            auto& hero = *scene.Field->Player;
            hero.teleport("", "", std::clamp(p.centerX + inX, rect.x + 20, rect.x + rect.width - 20),
                          std::clamp(p.centerY + inY, rect.y + 20, rect.y + rect.height - 20));
            frames(4);
            key(way, true);
            const bool on = runUntil([&] { return hero.CollisionHandler->pendingPortalEvent.has_value(); }, 120);
            key(way, false);
            frames(2);
            if (!on) {
                ++unreached;
                continue; // the walk and stand sweeps name a door he cannot reach
            }
            const auto& lower = *scene.HUD->AlertMessage->lowerAlertCustomText;
            if (!made->heldByFoes()) continue; // the foes fell on the way
            if (lower.text != why || lower.alpha <= 0) {
                faults.push_back(door + ": on the shut door the lower line says \"" + lower.text + "\"");
                continue;
            }
            scene.Field->Player->teleport("", "", rect.x + rect.width / 2, rect.y + rect.height / 2);
            frames(5);
            if (lower.text == why && lower.alpha > 0) faults.push_back(door + ": off the door the lower line still says why it is shut");
        }
    }
    RecordProperty("shut", shut);
    RecordProperty("unreached", unreached);
    EXPECT_TRUE(faults.empty()) << faults.size() << " places break the rule:" << sweeps::listed(faults);
}

INSTANTIATE_TEST_SUITE_P(EveryMap, EveryShutWay, ::testing::ValuesIn(sweeps::everyMap()), sweeps::mapCaseName);

} // namespace
