// The weeping the old lady hears comes from the dark cave's deepest hall: two
// oversized ghosts wait there, Ayn warns the hero unseen, and the hall is
// rebuilt for the fight.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Shows the two ghosts to the hero and turns the hall into their battle. The ghosts are placed in
// initializeEvent, so they already stand there while the first beat has the hero looking about,
// and the second beat moves the camera over to them. finishEvent rebuilds at 4190, 2078, the point
// the hero walked to.
class SideQuest22Event final : public Event {
public:
    using Event::Event;
    CreatureHandle ghosts[2];

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-22";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-22", "DungeonDarkness", "9", 4095, 1980, "right");
        stage.cameraChase(nullptr);
        stage.cameraSetPosition(4190, 1978);
        // The ghosts stand 80 units apart on one line, at x 4323 and 4403. The second is turned
        // left below, towards the first.
        for (int i = 0; i < 2; ++i) {
            ghosts[i] = addEnemy("9", "ghost", 4323 + 80 * i, 2276, 5, 5);
            setFigureScale(ghosts[i], 1.5);
        }
        setHeading(ghosts[1], "left");
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the dark hall");
        walkTo(player(), 4190, 2078);
        setHeading(player(), "left");
        wait(1000);
        setHeading(player(), "right");
        wait(1000);
        setHeading(player(), "upleft");
        showSoul(4140, 2048, "right");
        armed("zared4", "default");
        djinn("ziv", "ziv2", "cocky", "right");

        setBeat(2, "the ghosts");
        setHeading(player(), "downright");
        // The pan's 4363 is the middle of the pair, (4323 + 4403) / 2, so it should follow if the
        // ghosts are moved.
        stage.cameraPan(4363, 2276, 50, false);
        wait(2000);
        djinn("ayn", "ayn3");
        // The first ghost now turns left as well, to the side where the hero stands at 4190.
        setHeading(ghosts[0], "left");
        wait(1000);
        hideSoul();
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        rebuildAt("DungeonDarkness", Fields::SceneKind::Battle, "9", 4190, 2078, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest22{"Side-Quest-22", true, &SideQuest22Event::check, &makeEvent<SideQuest22Event>};

} // namespace Script::Game::Events
