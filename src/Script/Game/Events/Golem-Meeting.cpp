// Beside the fallen golem the veiled man mocks the wounded Jameel and leaves
// him to die; the hero and Dunia come running as the golem rises again.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/GolemScene.h"

namespace Script::Game::Events {

namespace {

// Shows the veiled man's talk with the dying Jameel while the hero is kept out of the picture,
// then brings the hero in as the golem stirs. initializeEvent takes the room from GolemScene;
// onEvent casts the three figures, plays the talk, removes the veiled man and only then lets the
// hero and Dunia run in. finishEvent rebuilds the same room for play, with the hero near the place
// where his run ended.
class GolemMeetingEvent final : public GolemScene {
public:
    using GolemScene::GolemScene;
    CreatureHandle jameel, veil, golem;

    void initializeEvent() override {
        setCurrentEvent("Golem-Meeting");
        // The hero stands at 2505 and the camera at 3505, so he waits 1000 to the left until beat
        // 5 moves him up to 2900.
        stageTheGolemsRoom("Battle", 2505, 5987, "right", 3505, 5987);
        wait(1000);
        Event::initializeEvent();
    }

    void veiled(const std::string& key) { named("veil", key); }

    void onEvent() override {
        setBeat(1, "the fallen golem");
        jameel = getNPC("jameel", cast("Jameel", "return", 3310, 5940, "right"));
        veil = getNPC("veiled-man", cast("Veiled Man", "freeze", 2900, 6025, "left"));
        // The golem's death and the first poses are set under the black; the picture opens on the
        // aftermath.
        stage.fadeOut("black", 100, true);
        golem = getNPC("golem", cast("Golem", "freeze", 3560, 5987, {"left", "front"}));
        wait(1000);
        lift(golem);
        startAnimation(golem, "die");
        loop(jameel, "dying-laydown");
        loop(veil, "walk");
        stage.fadeIn("black", 1000, true);

        setBeat(2, "the taunt");
        dragTo(veil, 3485, 6025, 80);
        stage.cameraPan(3485, 6025, 10, false);
        wait(1000);
        loop(veil, "taunt-1");
        veiled("veil0");
        veiled("veil0_1");
        startAnimation(jameel, "dying-getup");
        jameelSays("jameel1", "hurt");
        setHeading(veil, "right");
        startAnimation(veil, "taunt-2a");
        loop(veil, "taunt-2b");
        veiled("veil1");
        loop(jameel, "dying-hold");
        jameelSays("jameel2", "mad");

        setBeat(3, "the bargain kept");
        stage.cameraChase(veil);
        setHeading(veil, "left");
        loop(veil, "walk");
        dragTo(veil, 3250, 6025, 80);
        loop(veil, "taunt-1");
        veiled("veil2");
        jameelSays("jameel3", "hurt");
        veiled("veil3");
        jameelSays("jameel4", "mad");
        jameelSays("jameel5", "hurt");
        veiled("veil4");
        veiled("veil5");
        jameelSays("jameel6", "hurt");

        setBeat(4, "gone");
        startAnimation(jameel, "dying-fall");
        flash(60, 100);
        setHeading(veil, "right");
        loop(veil, "taunt-2b");
        wait(800);
        fadeFigure(veil, 0, 1000);
        wait(1000);
        // The camera has chased the veiled man since beat 3. It is sent to 3250, 6025, where he
        // faded, before his figure is put away at 2000, 2000, so that it does not go with him.
        stage.cameraPan(3250, 6025, 10, false);
        setPosition(veil, 2000, 2000);
        wait(2000);

        setBeat(5, "too late");
        CreatureHandle dunia = getNPC("dunia", cast("Dunia", "return", 2950, 5970, "right"));
        loop(dunia, "battle-run");
        setPosition(player(), 2900, 5920);
        // Only Dunia's drag is waited for, so both run at once over nearly the same distance: he
        // covers 330, she 340.
        runTo(player(), 3230, 5920, false);
        dragTo(dunia, 3290, 5970, 120);
        loop(dunia, "battle-stand");
        duniaSays("dunia1", "shock");
        armed("zared1", "shout");
        duniaSays("dunia2", "troubled");

        setBeat(6, "the golem rises");
        loop(golem, "idle");
        walkTo(golem, 3420, 5940);
        // The blow is not waited for; the two cries fall into it.
        startAnimation(golem, "attack-event", false, false);
        duniaSays("dunia3", "shock");
        armed("zared4", "shout");
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("DungeonOasis3", Fields::SceneKind::Battle, "1", 3130, 5900);
        Event::finishEvent();
    }
};

} // namespace

const EventModule GolemMeeting{"Golem-Meeting", true, nullptr, &makeEvent<GolemMeetingEvent>};

} // namespace Script::Game::Events
