// Deep in the caves the huntsman runs from a nest of snakes straight to the hero,
// is bitten at his feet, and the hero draws his blade.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/ExpertScene.h"

namespace Script::Game::Events {

namespace {

// Plays a chase as a fixed run of beats with no branches. The constructor hands the base scene the
// room, the hero's start and the spot where he is left. initializeEvent stages that room and then
// sets the snakes in it, and onEvent moves them through the handles kept here, so it relies on
// initializeEvent having run. The base class rebuilds the room at the end.
class ExpertThirdMeetEvent final : public ExpertScene {
public:
    // The hero starts at x 1 and is handed back at 212, 2635, the same spot beat 1 walks him to.
    // Change one and the other must follow, or he jumps when the room is rebuilt.
    ExpertThirdMeetEvent(Fields::World& world, EventClass& cls)
        : ExpertScene(world, cls, {"7", "City", 1, 2635, "right", true, 212, 2635}) {}
    CreatureHandle snakes[4];

    void initializeEvent() override {
        stageRoom(1067, 2586);
        const double at[4][2] = {{1085, 2575}, {1100, 2615}, {1300, 2563}, {1350, 2614}};
        for (int i = 0; i < 4; ++i) snakes[i] = addEnemy("7", "snake", at[i][0], at[i][1], 5, 5);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "running");
        loop(hunter, "run");
        setHeading(hunter, "left");
        for (Creature* s : snakes) setHeading(s, "left");
        walkTo(player(), 212, 2635, false);
        wait(1000);
        stage.cameraPan(1067, 2586, 200, false);
        wait(1000);

        setBeat(2, "he turns to fight");
        dragTo(hunter, 845, 2586, 260);
        loop(hunter, "attack");
        setHeading(hunter, "right");
        runTo(snakes[0], 944, 2573, false);
        runTo(snakes[1], 983, 2632);
        dragTo(hunter, 820, 2586, 100);

        setBeat(3, "and runs again");
        setHeading(hunter, "left");
        loop(hunter, "run");
        // Snake 1 gets the leftmost goal, x 403 against 462, 658 and 693, so it ends nearest the
        // huntsman, who stops at 240. Beat 5 gives the bite to that snake.
        const double to[4][2] = {{462, 2565}, {403, 2615}, {658, 2553}, {693, 2614}};
        for (int i = 0; i < 4; ++i) runTo(snakes[i], to[i][0], to[i][1], false);
        dragTo(hunter, 240, 2586, 260);
        loop(hunter, "attack");
        stage.cameraPan(240, 2586, 100, false);
        wait(1500);

        setBeat(4, "you again");
        loop(hunter, "angry");
        setHeading(player(), "upright");
        expert("expert10");
        loop(hunter, "idle");
        armed("zared9", "annoyed");
        expert("expert11");

        setBeat(5, "bitten");
        setHeading(hunter, "right");
        startAnimation(snakes[1], "attack", false, false);
        loop(snakes[1], "idle");
        startAnimation(hunter, "hit");
        loop(hunter, "cry");
        dragTo(hunter, 93, 2643, 100);
        setHeading(hunter, "right");

        setBeat(6, "the blade");
        setHeading(player(), "left");
        wait(1000);
        setHeading(player(), "right");
        drawWeapon(player());
        wait(100);
        Event::onEvent();
    }
};

} // namespace

const EventModule ExpertThirdMeet{"Expert-Third-Meet", true, nullptr, &makeEvent<ExpertThirdMeetEvent>};

} // namespace Script::Game::Events
