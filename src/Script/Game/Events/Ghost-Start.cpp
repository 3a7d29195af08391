// The quarter's ghost at night, come upon from the west: a girl stands among
// snakes, and the hero runs to her.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/GhostNight.h"

namespace Script::Game::Events {

namespace {

// Plays one scene for two starts, with the differences read from a GhostNightStart. Both event
// modules share the check, and each has a small maker that passes its own start to makeGhostNight.
// initializeEvent places the figures, onEvent ends with the hero's two runs, finishEvent rebuilds
// the map at the second run's goal, and postEvent then records the twin.
class GhostNightEvent final : public Event {
public:
    GhostNightEvent(Fields::World& world, EventClass& cls, const GhostNightStart& start)
        : Event(world, cls), start(start) {}
    // A reference, not a copy, so the start must outlive the event. kWest and kNorthEast are
    // constants at namespace scope and do; a temporary would not.
    const GhostNightStart& start;
    CreatureHandle girl;
    CreatureHandle snakes[4];

    void initializeEvent() override {
        // Written out and not taken from cls, so the start from the north-east runs under this
        // name too.
        setCurrentEvent("Ghost-Start");
        setBackground("Dungeon-Tariq-Ghost", Fields::SceneKind::Battle, "1");
        changeSprite(player(), "City");
        setPosition(player(), start.heroX, start.heroY);
        setHeading(player(), start.heroHeading);
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, start.avatarX, start.avatarY);
        setHeading(avatar, "right");
        stage.cameraSetPosition(start.heroX, start.heroY);
        stage.cameraChase(nullptr);
        stage.changePeriod("night", true);
        girl = getNPC("kid-5", cast("Girl", "freeze", 492, 319));
        const double at[4][2] = {{603, 311}, {582, 347}, {416, 328}, {384, 375}};
        for (int i = 0; i < 4; ++i) snakes[i] = addEnemy("1", "snake", at[i][0], at[i][1]);
        Event::initializeEvent();
    }

    void girlSays(const std::string& key) { named("girl", key); }

    void onEvent() override {
        setBeat(1, "the girl");
        stage.playMusic("emo_mysterious", 1000);
        // Snakes 0 and 1 stand at x 603 and 582, to the right of the girl at 492, so left turns
        // them towards her.
        setHeading(snakes[0], "left");
        setHeading(snakes[1], "left");
        setHeading(girl, "left");
        stage.lowerMusic();

        setBeat(2, "the hero sees her");
        girlSays("girl1");
        setHeading(player(), start.turnAfterGirl);
        armed("zared1", "shock");

        setBeat(3, "the snakes");
        if (girl) stage.cameraPan(girl->getX(), girl->getY(), 100, false);
        wait(800);
        startAnimation(snakes[1], "attack");
        startAnimation(snakes[1], "idle", true);
        girlSays("girl2");
        startAnimation(snakes[2], "attack");
        startAnimation(snakes[2], "idle", true);
        if (player()) stage.cameraPan(player()->getX(), player()->getY(), 100, false);
        wait(800);

        setBeat(4, "to her");
        armed("zared2", "serious");
        armed("zared3", "serious");

        setBeat(5, "the run");
        setHeading(player(), start.firstRunHeading);
        stage.cameraChase(nullptr);
        runTo(player(), start.firstRunX, start.firstRunY);
        wait(10);
        setHeading(player(), start.secondRunHeading);
        // The scene does not depend on this run being finished: finishEvent puts the hero at the
        // same endX, endY.
        runTo(player(), start.endX, start.endY, false);
        // From the west the avatar goes from x 160 to 239, which leaves it 28 behind the hero's
        // goal at 267.
        if (start.avatarFollows) dragTo(stage.avatar(), 239, 305, 130, false);
        wait(100);

        setBeat(6, "the end");
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("Dungeon-Tariq-Ghost", Fields::SceneKind::Battle, "1", start.endX, start.endY);
        Event::finishEvent();
    }

    // The twin is marked after the rebuild, with no quest told of it.
    void postEvent() override {
        stage.recordStarted(start.other);
        Event::postEvent();
    }
};

const GhostNightStart kWest{"Ghost-Start-2", 183, 305, "downright", 160, 314, "right",
                            "downright",     215, 318, "right",     267, 307, true};

// A module's maker takes just the world and the class, so the start is bound here.
std::unique_ptr<Event> makeWest(Fields::World& world, EventClass& cls) { return makeGhostNight(world, cls, kWest); }

} // namespace

bool ghostNightCheck(EventClass& cls, Fields::World& world) {
    return cls.checkOnTask(world, "ghost-at-tariq", "ghost-tariq") && world.stage().noonOrNightPeriod() == "night";
}

// The event class is local to this file; the other start can create it through this function
// alone.
std::unique_ptr<Event> makeGhostNight(Fields::World& world, EventClass& cls, const GhostNightStart& start) {
    return std::make_unique<GhostNightEvent>(world, cls, start);
}

const EventModule GhostStart{"Ghost-Start", true, &ghostNightCheck, &makeWest};

} // namespace Script::Game::Events
