// Saved a second time, the huntsman claims he was luring the snakes into a trap
// and is off again.
#include "Script/Game/Events/ExpertScene.h"

namespace Script::Game::Events {

namespace {

// A short scene in two beats: the huntsman makes his excuse and runs off, then the hero is left
// alone and looks after him. The waits between the hero's turns make up most of the second beat.
class ExpertSecondMeetEndEvent final : public ExpertScene {
public:
    ExpertSecondMeetEndEvent(Fields::World& world, EventClass& cls)
        : ExpertScene(world, cls, {"3", "City", 3468, 549, "upright", true, 3468, 549}) {}

    void initializeEvent() override {
        stageRoom(3510, 531);
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "a trap, he says");
        setHeading(hunter, "left");
        loop(hunter, "angry");
        expert("expert10");
        armed("zared9", "annoyed");
        setHeading(hunter, "right");
        loop(hunter, "idle");
        expert("expert11");

        setBeat(2, "off again");
        loop(hunter, "run");
        // moveToLayer takes the creature itself and not a handle, so an empty handle must be
        // caught before it is dereferenced. The layer is changed before the drag, so that he is on
        // it for the whole way.
        if (hunter) stage.moveToLayer(*hunter, "upper");
        dragTo(hunter, 3778, 701, 130, false);
        wait(1000);
        setHeading(player(), "right");
        wait(1000);
        setHeading(player(), "downright");
        // One idle is played through, then he is put back to standing so that he does not stay in
        // its last frame.
        startAnimation(player(), "idle-event");
        loop(player(), "stand");
        setHeading(player(), "right");
        wait(1500);
        Event::onEvent();
    }
};

} // namespace

const EventModule ExpertSecondMeetEnd{"Expert-Second-Meet-End", true, nullptr, &makeEvent<ExpertSecondMeetEndEvent>};

} // namespace Script::Game::Events
