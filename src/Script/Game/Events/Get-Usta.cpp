// Back by the oasis's water the urn's djinn shows himself at last, and the
// hero breaks the old seal. The map's trigger waits for the nest's scene.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

class GetUstaEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle usta;

    void initializeEvent() override {
        sideQuestScene("side-quest-15", "zuhal-oasis", "2", 884, 1536, "right", Fields::SceneKind::City);
        stage.cameraSetPosition(884, 1536);
        stage.cameraChase(nullptr);
        usta = getNPC("usta", cast("Usta", "freeze", 1000, 1500, {"left", "front"}));
        fadeFigure(usta, 0, 0);
        Event::initializeEvent();
    }

    void ustaSays(const std::string& key) { showDialog(nullptr, "/d[usta]", line(key), "right"); }

    void onEvent() override {
        setBeat(1, "usta");
        fadeFigure(usta, 1, 1000);
        ustaSays("usta1");
        armed("zared10", "shock");
        ustaSays("usta2");

        setBeat(2, "the seal");
        releaseDjinn("usta", "right");
        fadeFigure(usta, 0, 1000);
        wait(500);
        armed("zared11", "light");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("zuhal-oasis", Fields::SceneKind::City, "2", 884, 1536);
        unlockDjinn("usta");
        Event::finishEvent();
    }
};

} // namespace

const EventModule GetUsta{"Get-Usta", true, nullptr, &makeEvent<GetUstaEvent>};

} // namespace Script::Game::Events
