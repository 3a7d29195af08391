// With hashiba beaten the sand settles in the deepest hall; the hero and Ziv
// face the djinn once more, and the hero breaks its seal.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Brings the beaten djinn back for a last talk and has the hero free it. The figure is created
// hidden at the start of onEvent, fades in for beat 2 and fades out after the release. The hero
// stands between Ziv and hashiba, so his turns show whom he is facing. finishEvent then grants the
// djinn and closes on the map without rebuilding the hall.
class SideQuest262Event final : public Event {
public:
    using Event::Event;
    CreatureHandle hashiba;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-26";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-26", "DungeonSandman", "8", 2000, 2600, "downleft");
        changeSprite(player(), "Battle");
        stage.cameraSetPosition(2000, 2600);
        wait(1000);
        Event::initializeEvent();
    }

    void hashibaSays(const std::string& key) { showDialog(nullptr, "/d[hashiba]", line(key)); }

    void onEvent() override {
        setBeat(1, "the sand settles");
        hashiba = addEnemy("9", "hashiba", 1880, 2600, 5, 5);
        setHeading(hashiba, "right");
        // Hidden as soon as it is made, so the hero and Ziv can talk before it appears.
        setVisible(hashiba, false);
        wait(1000);
        sheatheWeapon(player());
        setHeading(player(), "right");
        armed("zared12", "troubled");
        showSoul(2040, 2560, "left");
        djinn("ziv", "ziv7", "cocky");
        armed("zared13", "shock");
        djinn("ziv", "ziv8", "cocky");

        setBeat(2, "hashiba");
        setVisible(hashiba, true);
        // Takes the figure to fully transparent in no time, so the next fade has a start to rise
        // from; setVisible alone would make it pop up at full strength.
        fadeFigure(hashiba, 0, 0);
        fadeFigure(hashiba, 1, 1000);
        setHeading(player(), "left");
        hashibaSays("hashiba3");
        armed("zared14", "shock");
        djinn("ziv", "ziv9", "cocky");
        // The hero is at x 2000 with Ziv at 2040 and hashiba at 1880, so right means Ziv and left
        // means the djinn.
        setHeading(player(), "right");
        armed("zared15", "default");
        setHeading(player(), "left");

        setBeat(3, "the seal");
        wait(1000);
        hideSoul();
        releaseDjinn("hashiba", "left");
        setHeading(player(), "right");
        fadeFigure(hashiba, 0, 1000);
        wait(500);
        armed("zared16_0", "default");
        wait(500);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // Done before closeOnMap leaves the dungeon.
        unlockDjinn("hashiba");
        closeOnMap({{"target", "Dulshara"}, {"type", "Places"}, {"lastScene", "DungeonSandman"}});
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest26_2{"Side-Quest-26-2", true, &SideQuest262Event::check, &makeEvent<SideQuest262Event>};

} // namespace Script::Game::Events
