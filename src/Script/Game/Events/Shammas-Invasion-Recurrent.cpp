// The siege of Shammas begins at the wall's gate: the guards see the hero and
// Jameel coming and call the alarm; both draw their weapons, and the fight for
// the wall begins from its first room.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/SiegeScene.h"

namespace Script::Game::Events {

namespace {

constexpr double kStartX = 1257, kStartY = 268.5; // the wall's start, where the fight begins

class ShammasInvasionEvent final : public SiegeScene {
public:
    using SiegeScene::SiegeScene;

    void initializeEvent() override {
        stage.playMusic("battle_shammas", 500);
        openSiege("DungeonWall", "1", {"City", "right", 1360, 280, 1640, 290});
    }

    void onEvent() override {
        setBeat(1, "the gate");
        CreatureHandle j = jameelAt(1310, 300);
        CreatureHandle first = addEnemy("1", "swordman", 1640, 250, 5, 5);
        CreatureHandle second = addEnemy("1", "swordman", 1660, 330, 5, 5);
        CreatureHandle runner = addEnemy("1", "swordman", 1800, 420, 5, 5);
        for (Creature* g : {first, second, runner}) setHeading(g, "left");

        setBeat(2, "the alarm");
        wait(1000);
        runTo(runner, 1700, 290);
        guard("guard7");
        guard("guard8");
        startAnimation(second, "attack");
        guard("guard9");
        guard("guard10");
        guard("guard11");

        setBeat(3, "weapons drawn");
        stage.cameraPan(1360, 280, 100, false);
        wait(1000);
        drawWeapon(player());
        startAnimation(j, "draw-weapon-left");
        startAnimation(j, "idle-left", true);
        armed("zared1", "serious");
        wait(600);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("DungeonWall", Fields::SceneKind::Battle, "1", kStartX, kStartY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ShammasInvasionRecurrent{"Shammas-Invasion-Recurrent", true, nullptr,
                                           &makeEvent<ShammasInvasionEvent>};

} // namespace Script::Game::Events
