// At the top of the mansion the mayor stands over the sleeping Dunia and calls
// out the djinn that serves him; the fight itself is the map's.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/TariqScene.h"

namespace Script::Game::Events {

namespace {

// Plays the talk that leads up to the fight and leaves the field ready for it. initializeEvent
// sets the top floor with the hero and the avatar kept out of the picture; onEvent brings in the
// hero, Ziv and Fuj in turn; finishEvent rebuilds the same floor around the hero's last position.
class MayorFightEvent final : public TariqScene {
public:
    using TariqScene::TariqScene;

    void initializeEvent() override {
        stageTheTopFloor(2145, 1, "down");
        // The view opens at 190 down while the hero is staged at 1, well above it, so the mayor
        // can be shown first.
        stage.cameraSetPosition(2139, 190);
        stage.cameraChase(nullptr);
        stage.setAvatarVisible(false);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        castTheTopFloor("1", 2139, 395, "invisible");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the top floor");
        wait(600);
        // The coordinates are read through the handle, so an empty one skips the pan.
        if (mayor) stage.cameraPan(mayor->getX(), mayor->getY(), 100, true);
        wait(2000);
        startAnimation(mayor, "hit");
        startAnimation(mayor, "idle", true);
        wait(1000);

        setBeat(2, "the mayor");
        // He jumps to the height where the camera began and runs the remaining 95 down to 285.
        setPosition(player(), 2145, 190);
        runTo(player(), 2145, 285);
        mayorSays("mayor1");
        mayorSays("mayor2");
        armed("zared1", "mad");
        duniaSays("dunia1", "troubled");
        mayorSays("mayor3");
        mayorSays("mayor4");
        armed("zared2", "mad");
        mayorSays("mayor5");
        mayorSays("mayor6");

        setBeat(3, "Ziv");
        CreatureHandle avatar = stage.avatar();
        stage.setAvatarVisible(true);
        setPosition(avatar, 2048, 346);
        setHeading(avatar, "right");
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        setHeading(player(), "downleft");
        djinn("ziv", "ziv1", "serious");
        setHeading(player(), "down");
        mayorSays("mayor7");
        mayorSays("mayor8");
        armed("zared3", "serious");
        mayorSays("mayor9");

        setBeat(4, "the mayor's djinn");
        setHeading(mayor, "right");
        // Answers the invisible given when the floor was cast.
        fuj("appear");
        startAnimation(mayor, "call");
        setHeading(mayor, "left");
        startAnimation(mayor, "idle", true);

        setBeat(5, "Fuj");
        djinn("ziv", "ziv2", "serious");
        mayorSays("mayor10");
        armed("zared4", "mad");
        Event::onEvent();
    }

    void finishEvent() override {
        // 2145, 285 is where his run in beat 2 ended, so the fight starts from the spot where he
        // stood talking.
        rebuildAt("Mayor-Mansion", Fields::SceneKind::Battle, "6", 2145, 285, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule MayorFight{"Mayor-Fight", true, nullptr, &makeEvent<MayorFightEvent>};

} // namespace Script::Game::Events
