// The hero's first steps behind the cupboard: the hideout's hall, and no Ziv
// at his side to tell him where to look.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/ZivScene.h"

namespace Script::Game::Events {

namespace {

class ZivInfiltrateEvent final : public ZivScene {
public:
    using ZivScene::ZivScene;

    void initializeEvent() override {
        setCurrentEvent("Ziv-Found");
        stageTheHideout("2", 1716, 250, "right");
        stage.cameraSetPosition(1716, 320);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "inside");
        walkTo(player(), 1900, 250);
        hero("zared1", "serious");
        wait(400);
        setHeading(player(), "downright");
        wait(1000);
        setHeading(player(), "down");
        hero("zared2", "troubled");
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("hideout", Fields::SceneKind::City, "2", 1900, 250);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ZivInfiltrate{"Ziv-Infiltrate", true, nullptr, &makeEvent<ZivInfiltrateEvent>};

} // namespace Script::Game::Events
