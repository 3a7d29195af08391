// The snakes beaten, the bitten huntsman tells the hero what waits at the queen's
// nest, meets ziv and goes ahead to mark the way.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/ExpertScene.h"

namespace Script::Game::Events {

namespace {

// The huntsman recovers, tells his news and leaves, and ziv is shown only for the middle of the
// scene: zivComesOut brings him in at beat 3 and beat 4 hides him again. The hero stays at 178,
// 2589 throughout.
class ExpertThirdMeetEndEvent final : public ExpertScene {
public:
    ExpertThirdMeetEndEvent(Fields::World& world, EventClass& cls)
        : ExpertScene(world, cls, {"7", "City", 178, 2589, "downleft", false, 178, 2589}) {}

    void initializeEvent() override {
        stageRoom(93, 2620, false);
        // Set after stageRoom, so that this point holds whatever the staging did with the camera.
        // It has the hero's x and lies 11 below him.
        stage.cameraSetPosition(178, 2600);
        Event::initializeEvent();
    }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();

        setBeat(1, "the bite");
        loop(hunter, "cry");
        armed("zared10", "troubled");
        startAnimation(hunter, "cry");
        wait(500);
        loop(hunter, "idle");
        wait(500);
        setHeading(hunter, "left");

        setBeat(2, "the nest");
        expert("expert12");
        armed("zared11", "serious");
        setHeading(hunter, "right");
        wait(1000);
        setHeading(hunter, "left");
        loop(hunter, "angry");
        expert("expert13");
        loop(hunter, "idle");
        setHeading(hunter, "right");

        setBeat(3, "ziv");
        zivComesOut(190, 2620, "left");
        ziv("ziv2", "serious");
        ziv("ziv3", "cocky");
        expert("expert14");
        expert("expert15");

        setBeat(4, "ahead to mark the way");
        loop(hunter, "run");
        dragTo(hunter, 1000, 2620, 130, false);
        wait(400);
        // The avatar is both animated and hidden here, so an empty handle skips the two together.
        // The hiding animation comes first; made invisible before it, ziv would just be gone.
        if (avatar) {
            startAnimation(avatar, "hide-event");
            stage.setAvatarVisible(false);
        }
        setHeading(player(), "downright");
        wait(500);
        setHeading(player(), "right");
        wait(2500);

        setBeat(5, "not so bad");
        armed("zared12", "default");
        wait(1500);
        Event::onEvent();
    }
};

} // namespace

const EventModule ExpertThirdMeetEnd{"Expert-Third-Meet-End", true, nullptr, &makeEvent<ExpertThirdMeetEndEvent>};

} // namespace Script::Game::Events
