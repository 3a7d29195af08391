// The ghosts beaten, the weeping's djinn shows itself: izliv, sealed alone in
// the dark cave, who only wanted to be found. Ayn speaks for it, the hero
// breaks its seal and leaves for the world map.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays the quiet scene after the ghosts: the hero gets up, izliv is coaxed closer, and the djinn
// is released, unlocked and left behind for the map. Ayn and izliv are both made hidden in
// initializeEvent, and onEvent reveals them one after the other. izliv speaks through says, while
// Ayn and ziv speak through djinn. The release belongs to the last beat, and the lasting unlock to
// finishEvent.
class SideQuest222Event final : public Event {
public:
    using Event::Event;
    CreatureHandle ayn;
    CreatureHandle izliv;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-22";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-22", "DungeonDarkness", "9", 4320, 2180, "right");
        changeSprite(player(), "Battle");
        // The chase target is cleared before the camera is set on the hero's starting point, so
        // the position given here is not tied to a figure.
        stage.cameraChase(nullptr);
        stage.cameraSetPosition(4320, 2180);
        ayn = getNPC("avatar", cast("Ayn", "return", 4280, 2160, "left"));
        setVisible(ayn, false);
        izliv = getNPC("izliv", cast("Izliv", "freeze", 4100, 2180));
        setVisible(izliv, false);
        wait(1000);
        Event::initializeEvent();
    }

    // A djinn's voice with no face to it.
    void says(const std::string& djinnName, const std::string& key) { showDialog(nullptr, "/d[" + djinnName + "]", line(key)); }

    void onEvent() override {
        setBeat(1, "down after the fight");
        // The hero is down from here until the stand loop further on, which is started only after
        // Ayn has appeared and spoken.
        startAnimation(player(), "half-die");
        armed("zared5", "troubled");
        wait(2000);
        setHeading(ayn, "left");
        setVisible(ayn, true);
        startAnimation(ayn, "ayn-show");
        startAnimation(ayn, "ayn-idle", true, false);
        djinn("ayn", "ayn4");
        startAnimation(player(), "stand", true, false);
        setHeading(player(), "left");

        setBeat(2, "izliv");
        setVisible(izliv, true);
        // izliv has just been made visible, so it is dropped to alpha 0 at once and then raised to
        // 1 over a second; without the first call the slow fade would have nothing to raise.
        fadeFigure(izliv, 0, 0);
        fadeFigure(izliv, 1, 1000);
        djinn("ayn", "ayn5");
        says("izliv", "izliv1");
        sheatheWeapon(player());
        setHeading(player(), "upleft");
        armed("zared6", "default");
        djinn("ayn", "ayn6");
        // izliv draws nearer in two steps as it gains trust, from 4100 to 4170 here and to 4200
        // later, still 120 units short of the hero's starting x of 4320.
        dragTo(izliv, 4170, 2180, 80, false);
        says("izliv", "izliv2");
        armed("zared7", "confuse");
        says("izliv", "izliv3");
        armed("zared8", "serious");
        says("izliv", "izliv4");
        armed("zared9", "troubled");
        dragTo(izliv, 4200, 2180, 80, false);
        says("izliv", "izliv5");

        setBeat(3, "the blade");
        drawWeapon(player());
        armed("zared10", "serious");
        djinn("ayn", "ayn7");
        showSoul(4120, 2180, "right");
        setHeading(izliv, "left");
        setHeading(ayn, "left");
        djinn("ziv", "ziv3", "cocky", "right");
        armed("zared11", "default");
        says("izliv", "izliv6");
        armed("zared12", "serious");
        djinn("ziv", "ziv4", "cocky", "right");
        // The djinn looks left for 1.5 seconds and then right for 1.5 more before its last line, a
        // silence of three seconds.
        setHeading(izliv, "left");
        wait(1500);
        setHeading(izliv, "right");
        wait(1500);
        says("izliv", "izliv7");

        setBeat(4, "the seal");
        hideSoul();
        releaseDjinn("izliv", "left");
        fadeFigure(izliv, 0, 1000);
        wait(500);
        armed("zared13", "default");
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // The unlock comes before closeOnMap, so the djinn is already the hero's when the map is
        // asked for. lastScene repeats the scene name given in initializeEvent and has to change
        // along with it.
        unlockDjinn("izliv");
        closeOnMap({{"target", "Dulshara"}, {"type", "Places"}, {"lastScene", "DungeonDarkness"}});
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest22_2{"Side-Quest-22-2", true, &SideQuest222Event::check, &makeEvent<SideQuest222Event>};

} // namespace Script::Game::Events
