// A rehearsal of the armadillo's den on the trial cave: the mother rolls round the
// room, her four young close in on the hero and she roars; the room is then rebuilt
// for the fight.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// The creatures are placed in initializeEvent while the screen is black, moved through five beats
// in onEvent, and left behind when finishEvent rebuilds the room.
class TestEventScene final : public Event {
public:
    using Event::Event;
    CreatureHandle armadillo;
    // The index ties each of the young to its row in two tables: its starting spot in
    // initializeEvent and its closing spot in beat 4.
    CreatureHandle young[4];

    void initializeEvent() override {
        setCurrentEvent("TestEvent");
        stage.fadeOutToBlack(1000, true);
        setBackground("Dungeon4", Fields::SceneKind::Battle, "5");
        changeSprite(player(), "Battle");
        setPosition(player(), 4805, 450);
        armadillo = addEnemy("5", "armadillo", 5630, 600, 5, 5);
        // The young start in pairs on two shared spots, one above and one below the hero's height
        // of 450, and part when beat 4 sends each to a spot of its own.
        const double at[4][2] = {{5134, 247}, {5134, 247}, {5168, 682}, {5168, 682}};
        for (int i = 0; i < 4; ++i) young[i] = addEnemy("5", "baby-dillo", at[i][0], at[i][1], 5, 5);
        setHeading(armadillo, "left");
        for (Creature* y : young) setHeading(y, "left");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "what now");
        // Lifts the black that initializeEvent laid over the setting up of the room.
        stage.fadeInFromBlack(1000, true);
        stage.cameraShake(300);
        armed("zared1", "troubled");

        setBeat(2, "the mother rolls");
        startAnimation(armadillo, "rolling-hold", true);
        // The test is needed for the two position reads, which go through the handle.
        if (armadillo) stage.cameraPan(armadillo->getX(), armadillo->getY(), 300, true);
        stage.cameraChase(armadillo);
        // The lap runs from 5630 left to 4605, up from 600 to 360, back right to 5630, and ends at
        // 5230, 450, level with the hero.
        dragTo(armadillo, 4605, 600, 1000);
        wait(50);
        setHeading(armadillo, "right");
        dragTo(armadillo, 4605, 360, 1000);
        wait(50);
        dragTo(armadillo, 5630, 350, 1000);
        wait(1000);
        setHeading(armadillo, "left");
        dragTo(armadillo, 5230, 450, 1000);
        startAnimation(armadillo, "rolling-release");
        startAnimation(armadillo, "idle", true);

        setBeat(3, "their mother");
        // The camera lets go of the mother first, as the pan heads for a fixed point between her
        // and the hero.
        stage.cameraChase(nullptr);
        stage.cameraPan(5120, 450, 120, false);
        runTo(player(), 5000, 450);
        armed("zared2", "serious");

        setBeat(4, "the young close in");
        stage.cameraShake(700);
        startAnimation(armadillo, "roar2", false, false);
        startAnimation(armadillo, "idle", true);
        for (Creature* y : young) startAnimation(y, "rolling", true);
        // Measured from the hero at 5000, 450, these spots lie about 95 to 127 units away, above,
        // below and to the right of him.
        const double to[4][2] = {{4963, 355}, {5086, 400}, {5005, 577}, {5091, 478}};
        for (int i = 0; i < 4; ++i) dragTo(young[i], to[i][0], to[i][1], 240, false);
        lookAbout({{"downright", 100}, {"down", 500}, {"downright", 100}, {"right", 100}, {"upright", 0}});
        for (Creature* y : young) startAnimation(y, "idle", true);
        wait(100);
        lookAbout({{"up", 500}, {"upright", 100}, {"right", 0}});

        setBeat(5, "the dare");
        armed("zared3", "shout");
        wait(1000);
        stage.cameraShake(600);
        startAnimation(armadillo, "roar2");
        Event::onEvent();
    }

    // The room rebuilt for the fight, the hero where the scene left him, facing them.
    void finishEvent() override {
        // The spot is the one he ran to in beat 3, so he does not jump when the room is rebuilt.
        rebuildAt("Dungeon4", Fields::SceneKind::Battle, "5", 5000, 450, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule TestEvent{"TestEvent", true, nullptr, &makeEvent<TestEventScene>};

} // namespace Script::Game::Events
