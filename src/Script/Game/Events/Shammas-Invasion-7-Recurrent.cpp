// The side gate: Dunia and Lila have opened it for the rebels and send word
// that they will wait at the meeting point by the palace; the fight goes on in
// the lever dungeon's fourth room.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/SiegeScene.h"

namespace Script::Game::Events {

namespace {

class ShammasInvasion7Event final : public SiegeScene {
public:
    using SiegeScene::SiegeScene;

    void initializeEvent() override {
        stageSiege("open-gate", "1", Fields::SceneKind::City);
        setPosition(player(), -200, -200); // the gate's picture only
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the gate open");
        wait(1000);
        duniaSays("dunia1", "happy");
        lila("lila3");

        setBeat(2, "on through the gate");
        stage.fadeOutToBlack(1000, true);
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        stage.fadeInFromBlack(1000, false);
        resumeOn("DungeonLever", "4", 498, 2393, 498, 2450);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ShammasInvasion7Recurrent{"Shammas-Invasion-7-Recurrent", true, nullptr,
                                            &makeEvent<ShammasInvasion7Event>};

} // namespace Script::Game::Events
