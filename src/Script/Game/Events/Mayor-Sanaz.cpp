// Deep in the mansion the hero finds Sanaz, the healer, tied up in a store
// room, and cuts her loose; she tells him where the mayor took Dunia.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays the freeing of Sanaz in one room and lets the hero out into another part of the mansion.
// The sanaz handle set in initializeEvent carries her through tied and then open states, while the
// hero changes sprite for each kind of action and goes back to City for walking.
class MayorSanazEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle sanaz;

    void initializeEvent() override {
        setCurrentEvent("Mayor-Sanaz");
        stage.fadeOutMusic(2000);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("Mayor-Mansion", Fields::SceneKind::Battle, "3");
        changeSprite(player(), "Battle");
        wait(1000);
        setPosition(player(), 1387, 329);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(1387, 329);
        sanaz = getNPC("sanaz", cast("sanaz-tied", "freeze", 1457, 321, {"left", "front"}));
        setHeading(sanaz, "left");
        // Tied to the pillar, she is drawn above the room's figures.
        if (sanaz) stage.moveToLayer(*sanaz, "upper");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "someone tied up");
        wait(500);
        // Started without waiting; the pause below gives the movement its time before the camera
        // comes over.
        startAnimation(sanaz, "tied-alter", false, false);
        wait(1000);
        stage.cameraPan(1361, 306, 100, true);
        startAnimation(sanaz, "tied-idle", true);

        setBeat(2, "Sanaz");
        armed("zared1", "shock");
        startAnimation(sanaz, "tied-look", true);
        named("Sanaz", "sanaz1");

        setBeat(3, "the ropes");
        setHeading(player(), "downright");
        startAnimation(player(), "idle");
        changeSprite(player(), "City");
        startAnimation(player(), "stand", true);
        setHeading(player(), "right");
        // One short of her 1457 and 15 above her 321, so he stands right behind her for the ropes.
        walkTo(player(), 1456, 306);
        setHeading(player(), "downright");
        // looking is played on this sprite, so the change must come first; beat 4 puts City back
        // before he walks.
        changeSprite(player(), "Event-NewRabab");
        setHeading(player(), "down");
        startAnimation(player(), "looking", false, false);

        setBeat(4, "free");
        armed("zared2", "serious");
        startAnimation(sanaz, "tied-open");
        // The opening is a passing gesture; this gives her the state she rests in afterwards.
        startAnimation(sanaz, "open-idle", true);
        changeSprite(player(), "City");
        setHeading(player(), "downleft");
        startAnimation(player(), "stand", true);
        walkTo(player(), 1387, 329);
        setHeading(player(), "right");

        setBeat(5, "where Dunia is");
        startAnimation(sanaz, "open-talk", true);
        named("Sanaz", "sanaz2");
        stage.cameraShake(300);
        // He faces right, so going from 1387 to 1367 is a start backwards, made together with the
        // shake.
        dragTo(player(), 1367, 329, 100, false);
        named("Sanaz", "sanaz3");
        startAnimation(sanaz, "open-idle", true);
        armed("zared3", "serious");

        setBeat(6, "on");
        setHeading(player(), "downleft");
        runTo(player(), 1255, 380);
        // After running off to the left he is set far from the camera, which stays near 1361, and
        // the last line is left to Sanaz alone.
        setPosition(player(), 837, 330);
        wait(1000);
        startAnimation(sanaz, "open-glad", false, false);
        stage.cameraPan(1361, 109, 20, false);
        named("Sanaz", "sanaz4");
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        // The scene was played on map 3, but the hero comes out on map 1, so this position belongs
        // to that map.
        rebuildAt("Mayor-Mansion", Fields::SceneKind::Battle, "1", 687, 222);
        Event::finishEvent();
    }
};

} // namespace

const EventModule MayorSanaz{"Mayor-Sanaz", true, nullptr, &makeEvent<MayorSanazEvent>};

} // namespace Script::Game::Events
