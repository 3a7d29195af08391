// The toads beaten, the huntsman scolds the hero for his help, hears of the
// queen of the flies and runs on ahead; ziv comes out to have his say.
#include "Script/Game/Events/ExpertScene.h"

namespace Script::Game::Events {

namespace {

// The text keys run on from one meeting to the next: zared1 and zared2 are spoken in
// Expert-First-Meet, so this scene begins at zared3, and Expert-Second-Meet-End goes on with
// zared9 and expert10. A line added here must not take a number used there.
class ExpertFirstMeetEndEvent final : public ExpertScene {
public:
    // The start point and the end point are the same, 622, 577, because the hero only turns on the
    // spot; in Expert-First-Meet they differ, as he runs in.
    ExpertFirstMeetEndEvent(Fields::World& world, EventClass& cls)
        : ExpertScene(world, cls, {"1", "Battle", 622, 577, "right", false, 622, 577}) {}

    void initializeEvent() override {
        stageRoom(686, 577);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "who asked for help");
        setHeading(hunter, "left");
        loop(hunter, "angry");
        expert("expert1");
        loop(hunter, "idle");
        armed("zared3", "annoyed");
        setHeading(hunter, "right");
        expert("expert2");
        setHeading(hunter, "left");
        loop(hunter, "angry");
        stage.cameraShake(200);
        expert("expert3");
        loop(hunter, "idle");

        setBeat(2, "the blade away");
        setHeading(player(), "downright");
        sheatheWeapon(player());
        setHeading(player(), "right");

        setBeat(3, "the queen of the flies");
        armed("zared4", "serious");
        loop(hunter, "angry");
        expert("expert4");
        loop(hunter, "idle");
        armed("zared5", "default");
        setHeading(hunter, "right");
        expert("expert5");
        expert("expert6");
        armed("zared6", "serious");
        setHeading(hunter, "left");
        expert("expert7");
        expert("expert8");
        setHeading(hunter, "right");
        loop(hunter, "angry");
        expert("expert9");

        setBeat(4, "he runs on");
        loop(hunter, "run");
        // The drag only moves him and the "run" loop before it moves his legs, so both are needed.
        // It does not hold up the scene; the wait below gives him time to get away before ziv
        // appears.
        dragTo(hunter, 1160, 577, 130, false);
        wait(1500);

        setBeat(5, "ziv comes out");
        zivComesOut(600, 600, "right");
        wait(1500);

        setBeat(6, "which way");
        armed("zared7", "annoyed");
        ziv("ziv1", "tease");
        armed("zared8", "default");
        wait(100);
        Event::onEvent();
    }
};

} // namespace

const EventModule ExpertFirstMeetEnd{"Expert-First-Meet-End", true, nullptr, &makeEvent<ExpertFirstMeetEndEvent>};

} // namespace Script::Game::Events
