// With its fire beaten out of it alev faces the hero once more in the wolf
// den's last hall; the hero breaks its seal and takes it along.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Lets the beaten djinn have its last words and then breaks its seal. alev is already in place
// when the talk starts, and its handle is kept for the fade after the release. onEvent ends with
// the figure gone from sight; finishEvent then makes the gain last and goes to the map.
class SideQuest232Event final : public Event {
public:
    using Event::Event;
    CreatureHandle alev;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-23";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-23", "DungeonWolf", "9", 700, 2270, "left");
        changeSprite(player(), "Battle");
        stage.cameraSetPosition(650, 2270);
        // alev is set 150 units to the left of the hero at 700 and turned right, so the two face
        // each other.
        alev = addEnemy("9", "alev", 550, 2270, 5, 5);
        setHeading(alev, "right");
        wait(1000);
        Event::initializeEvent();
    }

    void alevSays(const std::string& key) { showDialog(nullptr, "/d[alev]", line(key)); }

    void onEvent() override {
        setBeat(1, "the djinn beaten");
        alevSays("alev6");
        armed("zared14", "serious");
        wait(1000);
        alevSays("alev7");
        armed("zared15", "troubled");
        alevSays("alev8");
        alevSays("alev9");
        wait(1000);
        armed("zared16", "serious");
        armed("zared17", "default");
        alevSays("alev10");

        setBeat(2, "the seal");
        // The release is played while alev can still be seen; the fade to 0 takes a second, and
        // the wait of the same length lets it end before the scene does.
        releaseDjinn("alev", "left");
        fadeFigure(alev, 0, 1000);
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // Unlocking comes after the reset and ahead of the change to the map.
        unlockDjinn("alev");
        closeOnMap({{"target", "Dulshara"}, {"type", "Places"}, {"lastScene", "DungeonWolf"}});
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest23_2{"Side-Quest-23-2", true, &SideQuest232Event::check, &makeEvent<SideQuest232Event>};

} // namespace Script::Game::Events
