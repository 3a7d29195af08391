// Deep in the toad's crag the hero holds the toad's tongue Kareem asked for,
// and sets off over the desert again.
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

class GetTongueEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Get-Tongue");
        setBackground("DungeonToad", Fields::SceneKind::Battle, "4");
        changeSprite(player(), "Battle");
        setPosition(player(), 2795, 571);
        setHeading(player(), "downright");
        stage.cameraSetPosition(2795, 571);
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the tongue");
        sheatheWeapon(player());
        armed("zared1", "light");
        Event::onEvent();
    }

    void finishEvent() override {
        leaveForWorldMap("DungeonToad");
        Event::finishEvent();
    }
};

} // namespace

const EventModule GetTongue{"Get-Tongue", true, nullptr, &makeEvent<GetTongueEvent>};

} // namespace Script::Game::Events
