// Further in, the huntsman is cornered by snakes; the hero sees it from afar.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/ExpertScene.h"

namespace Script::Game::Events {

namespace {

class ExpertSecondMeetEvent final : public ExpertScene {
public:
    ExpertSecondMeetEvent(Fields::World& world, EventClass& cls)
        : ExpertScene(world, cls, {"3", "Battle", 2711, 615, "right", true, 3096, 610}) {}
    CreatureHandle snakes[4];

    void initializeEvent() override {
        stageRoom(3510, 521, false);
        // Made for the first room: they only act in this scene and go with it.
        const double at[4][2] = {{3537, 592}, {3580, 546}, {3432, 585}, {3411, 536}};
        for (int i = 0; i < 4; ++i) snakes[i] = addEnemy("1", "snake", at[i][0], at[i][1], 5, 5);
        wait(1000);
        stage.cameraChase(nullptr);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "cornered");
        setHeading(hunter, "left");
        setHeading(snakes[0], "left");
        setHeading(snakes[1], "left");
        loop(hunter, "cry");
        runTo(player(), 3096, 610);
        stage.cameraPan(3510, 521, 200, false);
        wait(1500);

        setBeat(2, "a snake strikes");
        startAnimation(snakes[3], "attack", false, false);
        loop(snakes[3], "idle");
        wait(1500);
        stage.cameraPan(3096, 610, 200, false);
        wait(1600);
        Event::onEvent();
    }
};

} // namespace

const EventModule ExpertSecondMeet{"Expert-Second-Meet", true, nullptr, &makeEvent<ExpertSecondMeetEvent>};

} // namespace Script::Game::Events
