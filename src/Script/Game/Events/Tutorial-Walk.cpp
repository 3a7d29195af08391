// The night walk: the hero and Jameel watch a guard patrol, the player names
// the hero, and the controls are handed over with the lesson "move".
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/Tutorial.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

class TutorialWalkEvent final : public Event {
public:
    using Event::Event;

    CreatureHandle guard1, guard2, guard3, jameel;

    void initializeEvent() override {
        scene.log("Event Tutorial WALK");
        setCurrentEvent("Tutorial-Walk");
        // The two nullopt values leave optional arguments unset in order to reach the period,
        // "night", which comes after them.
        setBackground("Tutorial", Fields::SceneKind::Battle, "1", std::nullopt, std::nullopt, "night");
        changeSprite(player(), "City");
        setPosition(player(), 372, 312);
        stage.cameraChase(nullptr);
        // The screen goes dark before the cast is placed and stays so through beat 1, whose two
        // lines are spoken over black; the fade in beat 2 opens the picture.
        stage.fadeOut("black", 100, true);
        stage.changePeriod("night", true);
        guard1 = addEnemy("1", "swordman", 650, 92);
        guard2 = addEnemy("1", "swordman", 649, 56);
        guard3 = addEnemy("1", "swordman", 700, 80);
        jameel = getNPC("jameel", {{"alias", "Jameel"}, {"heading", "left"}, {"flip", "freeze"}, {"x", 330}, {"y", 482}});
        setHeading(jameel, "right");
        Event::initializeEvent();
        // The game counts as loaded once the scene is staged.
        Tools::Utils::checkSignal("new-game-finished");
    }

    void onEvent() override {
        setBeat(1, "guards in the dark");
        named("guard", "guard1");
        ally("jameel", "jameel1"); // his portrait and his name: the hero is the only young man unnamed
        setHeading(player(), "down");

        setBeat(2, "the walk");
        stage.playMusic("battle_desert", 2000);
        stage.fadeIn("black", 1000, true);
        showAreaName();
        runTo(player(), 372, 430);
        wait(800);

        setBeat(3, "whispers");
        // Built by hand because hero() is kept for the named hero: the zared portrait is paired
        // with the dictionary's "young-man" label.
        showDialog(portrait("zared", "default"), Text::D().name("young-man"), line("zared2"));
        ally("jameel", "jameel1a");
        showDialog(portrait("zared", "default"), Text::D().name("young-man"), line("zared2a"));
        ally("jameel", "jameel1b");

        setBeat(4, "name entry");
        // The answer goes straight to the stage, and must be set before the first hero() line in
        // beat 5.
        stage.setPlayerName(askName("NameInput1", "default-player"));

        setBeat(5, "named");
        hero("zared2b");
        ally("jameel", "jameel1c");

        setBeat(6, "the patrol");
        stage.cameraPan(480, 0, 200, false);
        wait(300);
        runTo(guard1, 408, 210);
        named("guard", "guard2");
        setHeading(player(), "upright");
        wait(50);
        setHeading(player(), "up");
        named("guard", "guard3");

        setBeat(7, "the guard leaves");
        // Guard 1 first backs off from 408, 210 to 450, 200, then turns and runs to 700, 80, the
        // spot where guard3 was placed.
        dragTo(guard1, 450, 200, 300);
        setHeading(guard1, "right");
        wait(60);
        runTo(guard1, 700, 80, false);
        wait(600);

        setBeat(8, "go east");
        // The camera returns from the patrol to the hero. Without a player it uses 372, 430, where
        // his walk in beat 2 ends.
        stage.cameraPan(player() ? player()->getX() : 372, player() ? player()->getY() : 430, 300, true);
        stage.cameraChase(nullptr);
        setHeading(player(), "downleft");
        ally("jameel", "jameel2");
        runTo(jameel, 1132, 482, false);
        // Carries on from the downleft heading set above, so he turns step by step to follow
        // Jameel, who runs off to the right.
        for (const char* h : {"down", "downright", "right"}) {
            setHeading(player(), h);
            wait(50);
        }
        ally("jameel", "jameel3");
        wait(400);
        Event::onEvent();
    }

    void finishEvent() override {
        // Uses the end of the hero's walk, 372, 430, not his starting point at 372, 312; a change
        // to the run in beat 2 has to be repeated here.
        rebuildAt("Tutorial", Fields::SceneKind::Battle, "1", 372, 430, "exclude-prior");
        Event::finishEvent();
    }

    void postEvent() override {
        // The movement lesson is left to this last hook, apart from the rebuild of the field in
        // finishEvent.
        startTutorial(world, "move");
        Event::postEvent();
    }
};

} // namespace

const EventModule TutorialWalk{"Tutorial-Walk", true, nullptr, &makeEvent<TutorialWalkEvent>};

} // namespace Script::Game::Events
