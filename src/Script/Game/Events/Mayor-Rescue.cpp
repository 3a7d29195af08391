// The hero slips in by the mansion's side door; two of the mayor's soldiers
// bar the hall.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Stages a short meeting in the mansion's hall: the hero is set at the left edge with two soldiers
// to his right, they turn on him, and the hall is rebuilt with him in the same place. The
// soldiers' handles are kept so that onEvent can turn each one separately.
class MayorRescueEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle soldiers[2];

    void initializeEvent() override {
        setCurrentEvent("Mayor-Rescue");
        setBackground("Mayor-Mansion", Fields::SceneKind::Battle, "1");
        changeSprite(player(), "Battle");
        setPosition(player(), 80, 293);
        stage.cameraSetPosition(80, 293);
        stage.cameraChase(nullptr);
        setHeading(stage.avatar(), "right");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        soldiers[0] = addEnemy("1", "swordman", 286, 305, 10, 10);
        soldiers[1] = addEnemy("1", "swordman", 367, 285, 10, 10);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the hall");
        wait(1000);
        // Left is towards the hero at 80. The first soldier turns and speaks before the second one
        // turns.
        setHeading(soldiers[0], "left");
        named("Guard", "guard1");
        setHeading(soldiers[1], "left");
        Event::onEvent();
    }

    void finishEvent() override {
        // The hero has not moved during the scene, so these are the coordinates he was given at
        // the start.
        rebuildAt("Mayor-Mansion", Fields::SceneKind::Battle, "1", 80, 293);
        Event::finishEvent();
    }
};

} // namespace

const EventModule MayorRescue{"Mayor-Rescue", true, nullptr, &makeEvent<MayorRescueEvent>};

} // namespace Script::Game::Events
