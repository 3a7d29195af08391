// The old snake dead in its hollow, the djinn it guarded speaks: vazdiin,
// sealed there a hundred years, shows himself in a flash and the hero breaks
// his seal on the way back to the world map.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays the scene after the snake's death and closes on the world map. Unlike Side-Quest-17-2, it
// fills its handles during onEvent: the snake at the start, vazdiin under a white flash in beat 3.
// finishEvent then clears up, unlocks the djinn and opens the map.
class SideQuest182Event final : public Event {
public:
    using Event::Event;
    CreatureHandle snake;
    CreatureHandle vazdiin;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-18";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-18", "DungeonSnake", "7", 659, 3689, "left");
        wait(1000);
        Event::initializeEvent();
    }

    void vazdiinSays(const std::string& key) { named("vazdiin", key); }

    void onEvent() override {
        setBeat(1, "the guardian falls");
        // A new snake is placed here just to lie dead, larger than normal at scale 1.5; the test
        // on the next line is needed because moveToLayer takes a creature, not a handle that may
        // be empty.
        snake = addEnemy("7", "old-snake", 480, 3689, 5, 5);
        if (snake) stage.moveToLayer(*snake, "center");
        setFigureScale(snake, 1.5);
        setHeading(snake, "right");
        startAnimation(snake, "die", false, false);
        showSoul(710, 3640, "left");
        changeSprite(player(), "Battle");
        startAnimation(player(), "half-die");
        armed("zared6", "troubled");
        djinn("ziv", "ziv4", "serious", "right");
        vazdiinSays("vazdiin1");

        setBeat(2, "the voice");
        changeSprite(player(), "City");
        startAnimation(player(), "stand", true, false);
        armed("zared7", "default");
        setHeading(player(), "right");
        wait(500);
        setHeading(player(), "left");

        setBeat(3, "vazdiin");
        stage.fadeOut("white", 100, true);
        // Cast while the screen is white and set to 0 at once, so the figure is not seen until the
        // fade to 1 after the flash.
        vazdiin = getNPC("vazdiin", cast("Vazdiin", "freeze", 520, 3650));
        fadeFigure(vazdiin, 0, 0);
        stage.fadeIn("white", 500, false);
        fadeFigure(vazdiin, 1, 1000);
        wait(1000);
        vazdiinSays("vazdiin2");
        armed("zared8", "light");
        djinn("ziv", "ziv5", "cocky", "right");
        vazdiinSays("vazdiin3");
        armed("zared9a", "default");

        setBeat(4, "the seal");
        releaseDjinn("vazdiin", "left");
        fadeFigure(vazdiin, 0, 1000);
        wait(500);
        armed("zared9b", "light");
        djinn("ziv", "ziv6a", "cocky", "right");
        armed("zared9", "default");
        djinn("ziv", "ziv6", "cocky", "right");
        // The soul stays through ziv's last line and goes before the hero walks off.
        hideSoul();
        // The walk is not waited for, so the scene closes while the hero is on his way.
        walkTo(player(), 1000, 3620, false);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // Called directly, before the map opens, where Side-Quest-17-2 passes the unlock as a
        // callback.
        unlockDjinn("vazdiin");
        closeOnMap({{"target", "Dulshara"}, {"type", "Places"}, {"lastScene", "DungeonSnake"}});
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest18_2{"Side-Quest-18-2", true, &SideQuest182Event::check, &makeEvent<SideQuest182Event>};

} // namespace Script::Game::Events
