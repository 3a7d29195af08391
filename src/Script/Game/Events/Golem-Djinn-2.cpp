// Far below, Jameel faces the golem alone: struck down, he calls on the djinn
// within him, the golem falls, and so does he. The hero goes on further up the cave.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/GolemScene.h"

namespace Script::Game::Events {

namespace {

// Plays a fight in which the hero takes no part, with Jameel and the golem moved by fixed
// coordinates. initializeEvent stages the room through the base class and casts both, and onEvent
// drives them through the two handles. Each heavy blow is covered by a white flash, behind which
// poses and places change. finishEvent puts the hero back elsewhere.
class GolemDjinn2Event final : public GolemScene {
public:
    using GolemScene::GolemScene;
    CreatureHandle jameel, golem;

    void initializeEvent() override {
        // This name lacks the 2 of the module's name below, so the two are not interchangeable.
        setCurrentEvent("Golem-Djinn");
        stageTheGolemsRoom("City", 10, 10, "downright", 3425, 5987);
        jameel = getNPC("jameel", cast("Djinn", "return", 3330, 5980, "right"));
        loop(jameel, "angry");
        golem = getNPC("golem", cast("Golem", "return", 3505, 5987, "right"));
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "jameel alone");
        dragTo(jameel, 3300, 5980, 100, false);
        wait(1000);
        jameelSays("jameel1", "mad");
        setHeading(golem, "left");
        wait(1000);
        // The golem halts 100 from Jameel, 3400 against 3300. After Jameel is thrown back to 3250
        // it comes on to 3350, which keeps the same gap for the second blow.
        walkTo(golem, 3400, 5987);
        stage.cameraChase(golem);
        jameelSays("jameel2", "mad");

        setBeat(2, "struck down");
        startAnimation(golem, "attack", false, false);
        wait(1000);
        startAnimation(jameel, "die", false, false);
        stage.fadeOut("white", 60, true);
        // The lying pose is set while the screen is white, so the cut from the fall is not seen.
        loop(golem, "idle");
        loop(jameel, "dying-laydown");
        dragTo(jameel, 3250, 5980, 140, false);
        stage.fadeIn("white", 200, true);
        jameelSays("jameel3", "hurt");

        setBeat(3, "the voice within");
        startAnimation(jameel, "dying-getup");
        loop(jameel, "dying-hold");
        walkTo(golem, 3350, 5987);
        startAnimation(golem, "attack-event");
        jameelSays("jameel4", "hurt");
        jameelSays("jameel5", "mad");
        showDialog(nullptr, Text::D().name("???"), line("alzirr1"));

        setBeat(4, "the djinn's blow");
        stage.fadeOut("white", 60, true);
        startAnimation(jameel, "djinn");
        startAnimation(golem, "die", false, false);
        // The golem is thrown from 3350 to 3450, twice as far as Jameel was.
        dragTo(golem, 3450, 5987, 140, false);
        stage.fadeIn("white", 1000, true);
        loop(jameel, "angry");
        jameelSays("jameel6", "hurt");
        startAnimation(jameel, "die");
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("DungeonOasis2", Fields::SceneKind::Battle, "1", 732, 2660);
        Event::finishEvent();
    }
};

} // namespace

const EventModule GolemDjinn2{"Golem-Djinn-2", true, nullptr, &makeEvent<GolemDjinn2Event>};

} // namespace Script::Game::Events
