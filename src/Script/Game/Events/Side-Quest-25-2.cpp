// With the toads beaten the hero is left on the ground, and the trickster
// shows itself: shiqq, who turned the armadillo into a toad for the fun of it.
// It wants out of its seal for the same reason, and the hero breaks it.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Takes the hero from lying beaten to freeing the djinn that tricked him. initializeEvent casts
// shiqq far to the left of the hero, onEvent brings first the camera and then the hero across to
// it, and finishEvent grants the djinn and closes on the map instead of rebuilding the hall. The
// hero's sprite has to match the part being played: "Battle" while he is down, "City" once he
// stands and walks.
class SideQuest252Event final : public Event {
public:
    using Event::Event;
    CreatureHandle shiqq;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-25";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-25", "DungeonToad", "4", 2939, 564, "right");
        // Set before beat 1 plays "half-die" and "half-side"; beat 2 changes to "City" ahead of
        // "stand".
        changeSprite(player(), "Battle");
        stage.cameraSetPosition(2939, 564);
        shiqq = getNPC("shiqq", cast("Shiqq", "freeze", 2380, 564));
        wait(1000);
        Event::initializeEvent();
    }

    void shiqqSays(const std::string& key) { showDialog(nullptr, "/d[shiqq]", line(key)); }

    void onEvent() override {
        setBeat(1, "down");
        startAnimation(player(), "half-die");
        armed("zared16", "troubled");
        showSoul(2880, 540, "right");
        djinn("ziv", "ziv5", "happy");
        startAnimation(player(), "half-side");
        armed("zared17", "troubled");
        djinn("ziv", "ziv6", "cocky");

        setBeat(2, "the trickster");
        stage.cameraPan(2450, 564, 100, false);
        wait(2000);
        changeSprite(player(), "City");
        startAnimation(player(), "stand", true, false);
        setHeading(player(), "left");
        // From 2939 to 2500, which leaves him 120 to the right of shiqq at 2380. The false lets
        // the script run on, and the wait after it gives him time to walk.
        walkTo(player(), 2500, 564, false);
        wait(2000);
        // Ziv was shown at 2880, beside the fallen hero. Hiding and showing him again moves him to
        // 2460, 40 to the left of where the hero now stops.
        hideSoul();
        showSoul(2460, 540, "left");

        setBeat(3, "shiqq");
        armed("zared18", "shock");
        shiqqSays("shiqq1");
        djinn("ziv", "ziv7", "serious");
        shiqqSays("shiqq2");
        armed("zared19", "confuse");
        djinn("ziv", "ziv8", "cocky");
        armed("zared20", "serious");
        shiqqSays("shiqq3");
        setHeading(player(), "left");
        setHeading(stage.avatar(), "left");
        armed("zared21", "confuse");
        shiqqSays("shiqq4");
        armed("zared22", "troubled");
        wait(500);
        // A look away and back before shiqq5. The waits make it visible; without them the second
        // heading would replace the first at once.
        setHeading(shiqq, "left");
        wait(1000);
        setHeading(shiqq, "right");
        wait(1000);
        shiqqSays("shiqq5");
        startAnimation(player(), "idle");
        startAnimation(player(), "stand", true, false);
        setHeading(player(), "left");
        armed("zared23", "light");
        shiqqSays("shiqq6");

        setBeat(4, "the seal");
        releaseDjinn("shiqq", "left");
        setHeading(player(), "upleft");
        fadeFigure(shiqq, 0, 1000);
        wait(500);
        armed("zared24", "default");
        djinn("ziv", "ziv9", "happy");
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // Granted before closeOnMap leaves the dungeon; releaseDjinn in beat 4 belongs to the
        // staging of the scene.
        unlockDjinn("shiqq");
        // lastScene has to name the same dungeon that initializeEvent opened.
        closeOnMap({{"target", "Dulshara"}, {"type", "Places"}, {"lastScene", "DungeonToad"}});
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest25_2{"Side-Quest-25-2", true, &SideQuest252Event::check, &makeEvent<SideQuest252Event>};

} // namespace Script::Game::Events
