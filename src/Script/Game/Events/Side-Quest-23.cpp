// In the wolf den's last hall the hero finds the lost patrol's last rider
// arguing with a burning djinn, alev, who kills him before the hero can reach
// them and turns on the hero; the hall is rebuilt with alev as its guardian.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Stages the rider's death at the far end of the hall and then brings the djinn down on the hero,
// who comes too late. Rider and djinn are added at the start of onEvent, so their handles are
// empty until then. The camera moves to them and back, since the hero stays far to the right. alev
// is shifted twice by setPosition, and the battle is rebuilt where the hero has been pushed to.
class SideQuest23Event final : public Event {
public:
    using Event::Event;
    CreatureHandle rider;
    CreatureHandle alev;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-23";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-23", "DungeonWolf", "9", 1158, 2270, "left");
        stage.cameraSetPosition(900, 2270);
        wait(1000);
        Event::initializeEvent();
    }

    void riderSays(const std::string& key) { named("soldier", key); }
    void alevSays(const std::string& key) { showDialog(nullptr, "/d[alev]", line(key)); }

    void onEvent() override {
        setBeat(1, "the last hall");
        rider = addEnemy("9", "rider", 400, 2200, 5, 5);
        alev = addEnemy("9", "alev", 325, 2200, 5, 5);
        wait(10);
        setHeading(rider, "left");
        setHeading(alev, "left");
        startAnimation(alev, "hit");
        walkTo(player(), 950, 2270);

        setBeat(2, "voices ahead");
        armed("zared8", "serious", "right");
        showSoul(900, 2250, "left");
        djinn("ziv", "ziv1", "cocky", "right");
        armed("zared9", "confuse", "right");
        djinn("ziv", "ziv2", "serious", "right");

        setBeat(3, "the rider and the djinn");
        setHeading(player(), "left");
        stage.cameraPan(543, 2200, 100, false);
        wait(1000);
        riderSays("rider1");
        alevSays("alev1");
        riderSays("rider2");
        alevSays("alev2");
        armed("zared10", "shock");
        djinn("ziv", "ziv3", "serious");
        riderSays("rider3");
        startAnimation(alev, "idle", true, false);
        alevSays("alev3");

        setBeat(4, "the strike");
        startAnimation(alev, "pre-ulti-e");
        setHeading(rider, "right");
        wait(1000);
        setHeading(rider, "left");
        riderSays("rider4");
        // alev jumps from 325, on the rider's left, to 500 on his right. The rider at 400 has just
        // turned left, so the blow comes from behind him.
        setPosition(alev, 500, 2200);
        setHeading(alev, "left");
        startAnimation(alev, "ulti-e", false, false);
        // The rider falls 750 ms into the strike, which has to be started first for the two to fit
        // together.
        wait(750);
        startAnimation(rider, "die");
        startAnimation(alev, "idle", true, false);
        // kill takes the creature itself and not the handle, so an empty handle must be skipped
        // before it is dereferenced. The rider is not used after this.
        if (rider) stage.kill(*rider);

        setBeat(5, "too late");
        runTo(player(), 850, 2270, false);
        armed("zared11", "shock");
        djinn("ziv", "ziv4", "serious");
        alevSays("alev4");
        stage.cameraPan(850, 2270, 100, false);
        wait(1000);
        // The hero looks right, left and right again, half a second each, searching for the djinn.
        for (const char* side : {"right", "left", "right"}) {
            setHeading(player(), side);
            wait(500);
        }

        setBeat(6, "alev");
        // alev is made invisible at once, so alev5_0 is a voice out of nowhere and the jump to
        // 1040 further down goes unseen. It then fades in 40 units from the hero, who has run to
        // 1000.
        fadeFigure(alev, 0, 0);
        armed("zared12", "troubled");
        alevSays("alev5_0");
        runTo(player(), 1000, 2270);
        setPosition(alev, 1040, 2270);
        fadeFigure(alev, 1, 1000);
        startAnimation(player(), "walk", true, false);
        // The hero is forced back from 1000 to 900, the very point handed to rebuildAt, so the
        // fight takes over where he stands.
        dragTo(player(), 900, 2270, 80, false);
        alevSays("alev5");

        setBeat(7, "the hero draws");
        drawWeapon(player());
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        rebuildAt("DungeonWolf", Fields::SceneKind::Battle, "9", 900, 2270, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest23{"Side-Quest-23", true, &SideQuest23Event::check, &makeEvent<SideQuest23Event>};

} // namespace Script::Game::Events
