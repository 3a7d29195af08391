// The frozen corner of the lever dungeon: the hero calls on Zima, whose ice
// bridges the way on, and the fight goes on in the fifth room, the rooms before
// it left behind for good.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/SiegeScene.h"

namespace Script::Game::Events {

namespace {

class ShammasInvasionZimaEvent final : public SiegeScene {
public:
    using SiegeScene::SiegeScene;

    void initializeEvent() override {
        openSiege("DungeonLever", "4", {"Battle", "right", 1340, 2660, 1400, 2640});
    }

    void onEvent() override {
        setBeat(1, "the call");
        jameelAt(1290, 2660);
        CreatureHandle zima = getNPC("zima", cast("Zima", "freeze", 1390, 2660));
        fadeFigure(zima, 0, 0);
        if (zima) stage.moveToLayer(*zima, "upper");
        startAnimation(player(), "suck-soul-event");
        armed("zared10_0", "serious", "right");

        setBeat(2, "the ice");
        fadeFigure(zima, 1, 1000);
        startAnimation(zima, "attack");
        loop(zima, "attack-loop");
        wait(500);
        wait(600); // the ice grows on through the closing fade
        Event::onEvent();
    }

    void finishEvent() override {
        stage.fadeIn("white", 1000, false);
        resumeOn("DungeonLever", "5", 2350, 3469, 2300, 3434);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ShammasInvasionZimaRecurrent{"Shammas-Invasion-Zima-Recurrent", true, nullptr,
                                               &makeEvent<ShammasInvasionZimaEvent>};

} // namespace Script::Game::Events
