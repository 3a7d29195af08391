// Deep in the letter cave the Huntsman finds the hero where the peddler sent
// him and takes him for the thief; the swarm he was running from comes up
// behind him, he flees past the hero, and the hall is rebuilt for the fight.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Brings the Huntsman, then the swarm, into the hall around a hero who stays near x 2300, and ends
// by rebuilding the hall as a battle. The hunter is made hidden in initializeEvent and shown in
// the second beat, while the swarms are added only when the third beat needs them. hunterSays and
// angry wrap what the hunter repeats. Positions carry the story: the moves leave the hero between
// the swarm and the man it hunts.
class SideQuest21Event final : public Event {
public:
    using Event::Event;
    CreatureHandle hunter;
    CreatureHandle swarms[3];

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-21";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-21", "DungeonLetter", "8", 2100, 2544, "right");
        hunter = getNPC("hunter", cast("Huntsman", "freeze", 2030, 2560));
        setVisible(hunter, false);
        wait(1000);
        Event::initializeEvent();
    }

    void hunterSays(const std::string& key) { named("huntsman", key); }
    // Starts the angry loop and shakes the camera with it. The fourth beat starts the same
    // animation directly, without the shake.
    void angry() {
        startAnimation(hunter, "angry", true, false);
        stage.cameraShake(300);
    }

    void onEvent() override {
        setBeat(1, "the deep hall");
        walkTo(player(), 2300, 2544);
        showSoul(2250, 2500, "right");
        startAnimation(player(), "idle-event");
        armed("zared10", "default");
        djinn("ziv", "ziv1", "cocky", "right");
        setHeading(player(), "left");
        armed("zared10a", "serious");
        setHeading(player(), "right");
        djinn("ziv", "ziv1a", "cocky", "right");

        setBeat(2, "the Huntsman");
        setVisible(hunter, true);
        runTo(hunter, 2220, 2550);
        setHeading(player(), "left");
        hunterSays("hunter1");
        armed("zared11", "troubled");
        angry();
        hunterSays("hunter2");
        for (const char* key : {"zared12", "hunter3", "zared13", "ziv2", "zared14", "zared14a", "hunter4", "zared15", "hunter5"}) {
            // The start of the key picks the speaker: h goes to the hunter, zi to ziv, and
            // whatever is left to armed. So hunter3 is the hunter's, ziv2 is ziv's, and zared14a
            // falls through to armed, where it alone is troubled instead of serious. A key with a
            // new prefix would also end up in armed.
            if (key[0] == 'h') hunterSays(key);
            else if (key[0] == 'z' && key[1] == 'i') djinn("ziv", key, "cocky", "right");
            else armed(key, key == std::string("zared14a") ? "troubled" : "serious");
            // The outburst follows the hunter4 line, before zared15 answers it.
            if (key == std::string("hunter4")) angry();
        }
        armed("zared16", "serious");

        setBeat(3, "the swarm");
        startAnimation(hunter, "run", true, false);
        dragTo(hunter, 2120, 2550, 120);
        djinn("ziv", "ziv3", "serious", "right");
        // The three stand in a column at x 2040, 60 units apart: y is 2480, 2540 and 2600. The
        // walk below uses the same formula, so each one keeps its own row.
        for (int i = 0; i < 3; ++i) swarms[i] = addEnemy("8", "swarm", 2040, 2480 + 60 * i, 5, 5);
        setFigureScale(swarms[2], 1.5);
        wait(500);
        for (int i = 0; i < 3; ++i) {
            startAnimation(swarms[i], "walk", true, false);
            dragTo(swarms[i], 2200, 2480 + 60 * i, 80, false);
        }
        startAnimation(hunter, "cry", true, false);
        // The hunter passes from 2120 to 2500 while the swarm's goal is 2200, which leaves the
        // hero at 2300 between them for the next beat.
        dragTo(hunter, 2500, 2560, 150, false);
        stage.cameraPan(2300, 2544, 80, false);
        wait(2000);

        setBeat(4, "between them");
        hunterSays("hunter6");
        runTo(player(), 2300, 2544);
        setHeading(player(), "left");
        drawWeapon(player());
        armed("zared17", "serious");
        startAnimation(hunter, "angry", true, false);
        hunterSays("hunter7");
        startAnimation(hunter, "run-fast", true, false);
        dragTo(hunter, 2960, 2560, 200, false);
        armed("zared18", "serious");
        hideSoul();
        showSoul(2260, 2500, "left");
        djinn("ziv", "ziv4", "cocky", "right");
        armed("zared19", "serious");
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // The hall is rebuilt around x 2064, close to where the swarm came in at 2040, and not at
        // the 2300 where the hero ends the scene.
        rebuildAt("DungeonLetter", Fields::SceneKind::Battle, "8", 2064, 2554, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest21{"Side-Quest-21", true, &SideQuest21Event::check, &makeEvent<SideQuest21Event>};

} // namespace Script::Game::Events
