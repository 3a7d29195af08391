// The wounded old man Raees gives the hero the djinn dagger and dies; guards
// close in, the hero flees to Tariq at night and reaches a house in its
// residential quarter, where the first main quest ends, the pause menu's
// reward lesson is played and the game saves itself to the automatic slot.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/Tutorial.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"

namespace Script::Game::Events {

namespace {

// Carries the hero through four settings in one scene: the tutorial ground, Tariq, its residential
// quarter and a house there. initializeEvent casts the old man and the guards for the first of
// them, and onEvent changes the map itself for the others, each time behind black. Once the quest
// trigger is sent, the scene goes at the player's pace, since lesson() waits on signals from the
// menu. finishEvent unlocks what was earned, rebuilds the house and saves last.
class GetDaggerEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle raees;
    // Guard 0 does the talking and the other two join in the chase. They belong to the first map,
    // and nothing uses them after beat 8, when Tariq replaces it.
    CreatureHandle guards[3];

    void initializeEvent() override {
        setCurrentEvent("Tutorial-Dagger");
        setBackground("Tutorial", Fields::SceneKind::Battle, "5", std::nullopt, std::nullopt, "night");
        changeSprite(player(), "City");
        setPosition(player(), 800, 1390);
        stage.cameraSetPosition(800, 1390);
        stage.changePeriod("night", true);
        raees = getNPC("raees", cast("Raees", "freeze", 773, 1380));
        const double at[3][2] = {{436, 1453}, {456, 1473}, {416, 1433}};
        for (int i = 0; i < 3; ++i) guards[i] = addEnemy("5", "swordman", at[i][0], at[i][1]);
        setHeading(player(), "upleft");
        setHeading(raees, "left");
        stage.fadeOutMusic(2000);
        stage.cameraSetPosition(800, 1390);
        Event::initializeEvent();
    }

    // Builds the portrait from what he still wears. By default the list is the dagger, put in
    // front, then the sword cover; with false it is the cover alone, as for oldman5, spoken after
    // the hand-over.
    void oldMan(const std::string& key, bool withDagger = true) {
        std::vector<std::string> worn{"raees-sword-cover"};
        if (withDagger) worn.insert(worn.begin(), "raees-dagger-of-djinn");
        named("old-man", key, portrait("raees", "hurt", worn));
    }

    void onEvent() override {
        setBeat(1, "the old man");
        oldMan("oldman2a");
        oldMan("oldman2b");
        wait(800);

        setBeat(2, "who are you");
        hero("zared5", "serious");
        oldMan("oldman3");
        hero("zared6", "confuse");

        setBeat(3, "the dagger");
        startAnimation(raees, "dagger", true);
        oldMan("oldman4");
        startAnimation(raees, "idle", true);

        setBeat(4, "the hand-over");
        setHeading(player(), "downleft");
        startAnimation(player(), "put-dagger");
        setHeading(player(), "upleft");
        startAnimation(player(), "stand", true);

        setBeat(5, "the old man dies");
        oldMan("oldman5", false);
        wait(1000);
        startAnimation(raees, "die");

        setBeat(6, "alone with it");
        dragTo(player(), 830, 1400, 200);
        wait(1500);
        armed("zared7", "shock");
        armed("zared8", "confuse");
        armed("zared9", "serious");
        armed("zared10", "serious");

        setBeat(7, "the guards");
        // The hero has just been moved to x 830, so the guard comes from 436 to 630 and halts 200
        // short of him to speak.
        runTo(guards[0], 630, 1421);
        named("guard", "guard6");
        setHeading(player(), "left");
        setHeading(guards[0], "left");
        armed("zared11", "serious");

        setBeat(8, "the flight");
        setHeading(player(), "right");
        runTo(player(), 1100, 1310, false);
        // The guards' goals, 1120/1430, 1080/1390 and 1100/1410, keep the diagonal spacing of 20
        // they were placed with. Guard 0 already stands far ahead at x 630, so he is sent after a
        // wait of 400, which gives the others time to close up.
        runTo(guards[1], 1120, 1430, false);
        runTo(guards[2], 1080, 1390, false);
        wait(400);
        runTo(guards[0], 1100, 1410, false);
        wait(600);
        stage.fadeOut("black", 1000, true);

        setBeat(9, "Tariq at night");
        // The map is swapped between a fade to black and the fade back, with hero and camera
        // placed in the dark. Beats 11 and 13 keep the same order; a fade-in any earlier would
        // show the figures being moved.
        setBackground("tariq", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "night");
        stage.playMusic("city_tariq_peaceful_desert", 2000);
        wait(3000);
        setPosition(player(), 1105, 1030);
        setHeading(player(), "upleft");
        // The camera starts away from the hero and pans to 873, 800, close to the 873, 849 he
        // walks to in beat 10, so he comes to it.
        stage.cameraSetPosition(222, 600);
        stage.fadeIn("black", 1000, true);
        showAreaName();
        wait(800);
        wait(1000);
        stage.cameraPan(873, 800, 20, false);
        wait(4000);

        setBeat(10, "the arrival");
        // The line keys start again at zared1 under this name, where the beats before used zared5
        // to zared11, so the call has to come before the first line below.
        setCurrentEvent("Zared-Wakeup");
        runTo(player(), 920, 900);
        wait(10);
        walkTo(player(), 873, 849);
        armed("zared1", "light");
        armed("zared2", "default");
        walkTo(player(), 823, 800);
        armed("zared3", "default");
        armed("zared4", "tired");

        setBeat(11, "the residential quarter");
        walkTo(player(), 518, 683, false);
        wait(100);
        stage.fadeOut("black", 1000, true);
        setBackground("tariq-residential", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "night");
        wait(3000);
        stage.cameraSetPosition(442, 320);
        stage.cameraChase(nullptr);
        setPosition(player(), 442, 320);
        setHeading(player(), "left");
        stage.fadeIn("black", 1000, false);
        walkTo(player(), 364, 320);
        wait(10);
        setHeading(player(), "downleft");
        walkTo(player(), 245, 303);
        wait(10);
        setHeading(player(), "left");
        walkTo(player(), 158, 303);
        setHeading(player(), "upleft");

        // The scene hands in its own task, so the first main quest ends here, its
        // reward waits for the lesson below, and the next one is taken.
        setBeat(12, "the quest's end");
        scene.dispatchEvent("taskQuestTrigger", {{"category", "event"}, {"eventName", cls.name}});

        setBeat(13, "the room");
        stage.fadeOut("black", 1000, true);
        setBackground("tariq-residential", Fields::SceneKind::City, "2", std::nullopt, std::string("pintu1"), "night");
        // The same spot as in finishEvent's rebuild, so the hero is still where the lessons left
        // him when the room is built again.
        setPosition(player(), 1470, 345);
        wait(1000);
        stage.fadeIn("black", 1000, true);

        setBeat(14, "tired");
        armed("zared4a", "tired", "right");

        setBeat(15, "the reward lesson");
        lesson("claim", "enter-pause");
        lesson("claim-quest", "quest-tab");
        lesson("claim-pick-quest", "pick-quest");
        wait(250);
        lesson("claim-reward", "take-reward");
        // Until the reward's pop-up is closed by its button (its own closing signal is the pop-up's).
        while (scene.PopUpScene) wait(50);

        setBeat(16, "the reward");
        armed("zared4b", "default");
        armed("zared4c", "light");

        setBeat(17, "the menu closed");
        lesson("close-pause", "press-close");
        Event::onEvent();
    }

    // A lesson step: started, its signal awaited, ended.
    void lesson(const std::string& step, const std::string& signal) {
        startTutorial(world, step);
        // There is no time limit: the scene stays here, with the step still open, until the signal
        // comes. A misspelt signal name would hold it for good.
        Tools::Utils::waitSignal(signal);
        endTutorial(world, step);
    }

    void finishEvent() override {
        reset();
        stage.unlockTown("tariq");
        for (const char* who : {"zared", "jameel", "raees"}) unlockChar(who);
        rebuildAt("tariq-residential", Fields::SceneKind::City, "2", 1470, 345);
        Event::finishEvent();
        // Saved at night in the house, with this scene recorded, before the closing fade-in.
        autoSave();
    }
};

} // namespace

const EventModule GetDagger{"Get-Dagger", true, nullptr, &makeEvent<GetDaggerEvent>};

} // namespace Script::Game::Events
