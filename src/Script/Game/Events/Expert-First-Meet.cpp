// In the caves' first room a huntsman fights a ring of toads and is bitten.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/ExpertScene.h"

namespace Script::Game::Events {

namespace {

// Plays the scene before the fight: the hero runs in, the camera goes on to the huntsman, and the
// toads close in until one bites.
class ExpertFirstMeetEvent final : public ExpertScene {
public:
    // The hero starts at 18, 577 and ends at 350, 577. onEvent runs him to that second point, so
    // the two must be changed together.
    ExpertFirstMeetEvent(Fields::World& world, EventClass& cls)
        : ExpertScene(world, cls, {"1", "Battle", 18, 577, "right", true, 350, 577}) {}
    CreatureHandle toads[5];

    void initializeEvent() override {
        stageRoom(686, 577);
        // The order matters, since onEvent picks toads by index. The first three stand to the
        // right of x 686, where the room is staged, and are turned left; 3 and 4, at 541 and 596,
        // stand to its left.
        const double at[5][2] = {{834, 573}, {734, 624}, {755, 524}, {541, 611}, {596, 529}};
        for (int i = 0; i < 5; ++i) toads[i] = addEnemy("1", "toad", at[i][0], at[i][1], 5, 5);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the huntsman among the toads");
        loop(hunter, "attack");
        for (int i = 0; i < 3; ++i) setHeading(toads[i], "left");
        runTo(player(), 350, 577);
        stage.cameraPan(686, 577, 100, false);
        wait(1000);

        setBeat(2, "the hero sees him");
        armed("zared1", "shock");

        setBeat(3, "the ring closes");
        walkTo(toads[0], 740, 573);
        wait(700);
        setHeading(hunter, "left");
        walkTo(toads[3], 620, 611);
        wait(500);

        setBeat(4, "bitten");
        // Toad 1, at 734, is one of the nearest on the right. Its attack is started without
        // waiting so that the white flash falls in the middle of the bite.
        startAnimation(toads[1], "attack", false, false);
        wait(100);
        stage.fadeOut("white", 60, true);
        wait(100);
        stage.fadeIn("white", 100, false);
        setHeading(hunter, "right");
        startAnimation(hunter, "hit");
        loop(hunter, "cry");
        loop(toads[1], "idle");

        setBeat(5, "to his side");
        armed("zared2", "shout");
        // He goes from crying back to fighting, so the scene ends with the struggle still on.
        loop(hunter, "attack");
        wait(100);
        Event::onEvent();
    }
};

} // namespace

const EventModule ExpertFirstMeet{"Expert-First-Meet", true, nullptr, &makeEvent<ExpertFirstMeetEvent>};

} // namespace Script::Game::Events
