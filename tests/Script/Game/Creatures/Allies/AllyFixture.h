#pragma once
// The fight of the combat tests with an ally manager beside the enemy
// manager: allies are joined and shown as the field shows them, and the
// fake world's ally list follows the manager's.
#include <memory>
#include <string>

#include "../../Fields/CombatFixture.h"

#include "Script/Game/Creatures/Ally.h"
#include "Script/Game/Creatures/Allies/DefaultState.h"
#include "Script/Game/Creatures/Allies/Stats.h"
#include "Script/Game/Fields/AllyManager.h"

namespace combattest {

using Script::Game::Creatures::Ally;
using Script::Game::Creatures::Component::StatId;

class AllyFight : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        allies = std::make_unique<Script::Game::Fields::AllyManager>(sides);
        listen({"addAllyHUD", "removeAllyHUD", "addMiniAlly", "removeMiniAlly", "updateAllyHUDBackground",
                "checkDungeonProgress"});
    }
    void TearDown() override {
        allies.reset();
        CombatTest::TearDown();
    }
    // Joined and shown beside the player, at the player's level unless given.
    Ally* show(const std::string& name, Script::Game::Fields::AllyParams p = {}) {
        Ally* a = allies->joinAlly(name);
        allies->addAlly(*a, p);
        sides.battleSide.theAllies = allies->creatures();
        return a;
    }
    // One frame of the clock, the sprites and both managers.
    void step() {
        ++frameNo;
        platform::frameClock().setNow(now() + 1000.0 / 60, frameNo);
        platform::timers().update(now());
        platform::transitions().update(now());
        platform::advanceSprites(now());
        platform::FrameEvent e{now(), frameNo, 1000.0 / 60};
        sides.battleSide.theEnemies.assign(manager->enemies.begin(), manager->enemies.end());
        manager->enterFrame(e);
        allies->enterFrame(e);
        sides.battleSide.theAllies = allies->creatures();
    }
    void runFor(double ms) {
        const double until = now() + ms;
        while (now() < until) step();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    // The timers alone, one millisecond at a time.
    void tickMs(double ms) {
        const double until = now() + ms;
        while (now() < until) {
            platform::frameClock().setNow(now() + 1, frameNo);
            platform::timers().update(now());
            platform::transitions().update(now());
        }
    }
    std::unique_ptr<Script::Game::Fields::AllyManager> allies;
};

} // namespace combattest
