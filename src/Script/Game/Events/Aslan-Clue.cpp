// In the lion's cave the hero finds Dunia already fighting, and a wolf runs at
// her as he comes; the room's pack is left to be fought.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/AslanScene.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Leads the hero through room 2 to Dunia and leaves him beside her with his weapon drawn.
// initializeEvent sets her fighting far to his right, out of his reach, and keeps her in dunia;
// onEvent walks him on, pans over to her, sends in the wolf and then brings camera and hero to one
// spot. finishEvent rebuilds the same room at that spot.
class AslanClueEvent final : public AslanScene {
public:
    using AslanScene::AslanScene;
    CreatureHandle dunia;

    void initializeEvent() override {
        setCurrentEvent("Aslan-Clue");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.fadeOutMusic(2000);
        stageTheCave("2", 1300, 667);
        setHeading(player(), "downright");
        stage.cameraSetPosition(1437, 657);
        dunia = getNPC("dunia", cast("Dunia", "freeze", 1906, 412, "left"));
        setHeading(dunia, "left");
        loop(dunia, "attack");
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "in the cave");
        sheatheWeapon(player());
        walkTo(player(), 1484, 667);
        CreatureHandle soul = showSoul(1400, 660, "right");

        setBeat(2, "a noise ahead");
        ziv("ziv1", "serious");
        setHeading(player(), "left");
        armed("zared1", "confuse");
        ziv("ziv2", "cocky");
        setHeading(player(), "right");
        armed("zared2", "serious");
        ziv("ziv3", "serious");
        armed("zared3", "serious");
        walkTo(player(), 1600, 667, false);
        ziv("ziv4", "serious");
        wait(1000);
        setHeading(player(), "upright");
        armed("zared4", "shock");

        setBeat(3, "dunia");
        stage.cameraPan(1906, 412, 100, false);
        wait(1000);
        armed("zared5", "shock");

        setBeat(4, "the wolf");
        // The wolf starts 456 to the right of Dunia and stops at 2055, still 149 short of her, so
        // she is turned right to meet it.
        CreatureHandle wolf = addEnemy("2", "wolf", 2362, 426, 5, 5);
        runTo(wolf, 2055, 426);
        setHeading(dunia, "right");
        // The hit breaks into the attack loop begun in initializeEvent; the loop after it leaves
        // her standing ready instead.
        startAnimation(dunia, "hit");
        loop(dunia, "battle-stand");
        wait(1000);
        duniaSays("dunia1", "shock");

        setBeat(5, "to her side");
        stage.cameraPan(1735, 500, 100, false);
        runTo(player(), 1735, 500);
        setHeading(player(), "right");
        drawWeapon(player());
        armed("zared6", "shout");
        // Ziv was not hidden first, so he jumps straight from (1400, 660) to a place 85 left of
        // the hero.
        zivAppears(soul, 1650, 495, "right");
        ziv("ziv5", "serious");
        Event::onEvent();
    }

    void finishEvent() override {
        // These are the coordinates the hero ran to in beat 5, so he keeps his place when the room
        // is rebuilt.
        handBackTheCave("2", 1735, 500);
        Event::finishEvent();
    }
};

} // namespace

const EventModule AslanClue{"Aslan-Clue", true, nullptr, &makeEvent<AslanClueEvent>};

} // namespace Script::Game::Events
