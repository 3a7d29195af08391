// The devotee's offering made, the snake cave's deepest hollow shows its
// guardian: an old snake that strikes the hero down before he draws, and the
// hollow is rebuilt for the fight.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays a three-beat scene in the snake's hollow and then hands the place over to a battle. check
// ties the event to its quest, initializeEvent places the hero, onEvent runs the beats in order,
// and finishEvent clears up and rebuilds. The snake's handle is filled in the second beat, so
// steps that steer it have to come after that.
class SideQuest18Event final : public Event {
public:
    using Event::Event;
    CreatureHandle snake;
    CreatureHandle soul;

    // The quest's name goes into cls before baseCheck runs on the same cls, so the base test can
    // take it into account.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-18";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-18", "DungeonSnake", "7", 962, 3615, "left");
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the hollow");
        walkTo(player(), 659, 3689);
        armed("zared2", "default");
        soul = showSoul(710, 3640, "left");
        djinn("ziv", "ziv1", "cocky", "right");

        setBeat(2, "the guardian");
        snake = addEnemy("7", "old-snake", 380, 3689, 5, 5);
        setFigureScale(snake, 1.5);
        setHeading(snake, "right");
        startAnimation(snake, "walk", true, false);
        dragTo(snake, 520, 3689, 80);
        dragTo(snake, 400, 3689, 80);
        startAnimation(snake, "idle", true, false);
        armed("zared3", "troubled");

        setBeat(3, "the strike");
        startAnimation(snake, "walk", true, false);
        dragTo(snake, 500, 3689, 120, false);
        runTo(player(), 590, 3689);
        setHeading(soul, "right");
        djinn("ziv", "ziv2", "serious", "right");
        startAnimation(snake, "attack");
        // The hit is played on the Battle sprite; City is put back before the stand loop starts
        // and the talk goes on.
        changeSprite(player(), "Battle");
        startAnimation(player(), "hit", false, false);
        // The hero had run up to x 590 and is thrown back 69 units to 659, 3689, where the first
        // beat had put him. rebuildAt gets the same point, so a change to one needs a change to
        // the other.
        dragTo(player(), 659, 3689, 200);
        startAnimation(snake, "idle", true, false);
        changeSprite(player(), "City");
        startAnimation(player(), "stand", true, false);
        armed("zared4", "troubled");
        djinn("ziv", "ziv3", "serious", "right");
        armed("zared5", "default");
        hideSoul();
        drawWeapon(player());
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        rebuildAt("DungeonSnake", Fields::SceneKind::Battle, "7", 659, 3689, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest18{"Side-Quest-18", true, &SideQuest18Event::check, &makeEvent<SideQuest18Event>};

} // namespace Script::Game::Events
