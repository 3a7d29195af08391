// The wolves beaten, Dunia tells why she came alone; Ziv senses the lion's
// trail and hops ahead, and the two follow him deeper into the cave.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/Avatar.h"
#include "Script/Game/Events/AslanScene.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays the talk in room 2 after the fight and then moves the game on to room 3. initializeEvent
// casts Dunia into the shared dunia handle, so it has to run before onEvent turns, loops and drags
// her. In onEvent a single soul handle from showSoul carries Ziv through the hops: he is hidden,
// moved and shown again, not made anew. Each override does its own work first and ends in the
// matching Event method.
class AslanClueEndEvent final : public AslanScene {
public:
    using AslanScene::AslanScene;
    CreatureHandle dunia;

    void initializeEvent() override {
        setCurrentEvent("Aslan-Clue-End");
        stageTheCave("2", 1973, 468);
        setHeading(player(), "right");
        // The orbs the avatar was drawing in stay where they lie: its suction ends with the talk.
        if (auto* avatar = dynamic_cast<Creatures::Avatar*>(stage.avatar())) avatar->summonEnded();
        stage.cameraSetPosition(1973, 468);
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.fadeOutMusic(2000);
        dunia = getNPC("dunia", cast("Dunia", "freeze", 1919, 444, "left"));
        loop(dunia, "battle-stand");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "dunia");
        duniaSays("dunia1", "serious");
        setHeading(dunia, "left");
        setHeading(player(), "upleft");
        duniaSays("dunia2", "troubled");
        setHeading(player(), "downleft");
        sheatheWeapon(player());
        setHeading(player(), "upleft");
        armed("zared1", "confuse");
        setHeading(dunia, "right");
        armed("zared2", "serious");
        duniaSays("dunia3", "troubled");
        duniaSays("dunia4", "serious");

        setBeat(2, "ziv");
        setHeading(player(), "downleft");
        // Y grows downward here: 480 puts Ziv 33 to the left of and 12 below the hero at (1973,
        // 468), which is why the hero is turned downleft just before.
        CreatureHandle soul = showSoul(1940, 480, "right");
        armed("zared3", "serious");
        ziv("ziv1", "serious");

        setBeat(3, "hopping about");
        // The pan aims about midway between the first two hops: (1813 + 1605) / 2 = 1709.
        stage.cameraPan(1710, 456, 100, false);
        zivVanishes(soul);
        setHeading(player(), "left");
        wait(1000);
        const struct {
            double x, y;
            const char* heading;
        } stops[] = {{1813, 420, "left"}, {1605, 440, "right"}, {1880, 402, "left"}};
        for (const auto& s : stops) {
            zivAppears(soul, s.x, s.y, s.heading);
            wait(800);
            // The address test works because s is a reference into stops; with a copy it would not
            // match. It picks the third hop, which waits 800 twice while the camera returns to the
            // hero. The index is fixed, so it has to follow if stops are added or reordered.
            if (&s == &stops[2]) {
                stage.cameraPan(1973, 468, 100, false);
                wait(800);
            }
            zivVanishes(soul);
        }
        zivAppears(soul, 1940, 480, "right");

        setBeat(4, "the lion's trail");
        setHeading(player(), "downleft");
        ziv("ziv2", "serious");
        armed("zared4", "confuse");
        ziv("ziv3", "serious");
        armed("zared5", "serious");
        ziv("ziv4", "cocky");
        armed("zared6", "annoyed");
        ziv("ziv5", "serious");
        armed("zared7", "serious");

        setBeat(5, "ahead");
        zivVanishes(soul);
        zivAppears(soul, 2050, 480, "right");
        setHeading(player(), "downright");
        ziv("ziv6", "cocky", "right");
        stage.cameraChase(soul);
        dragTo(soul, 2500, 480, 100, false);
        wait(800);
        setHeading(player(), "right");
        // The hero walks to x 2050, where Ziv stood before he went ahead, and keeps his own row,
        // 468.
        walkTo(player(), 2050, 468);
        setHeading(player(), "upleft");
        hero("zared8", "annoyed", "right", {"dagger"});
        hero("zared9", "light", "right", {"dagger"});
        duniaRight("dunia5", "light");

        setBeat(6, "after him");
        setHeading(player(), "right");
        walkTo(player(), 2500, 468, false);
        wait(1000);
        duniaRight("dunia6", "default");
        loop(dunia, "battle-run");
        dragTo(dunia, 2500, 444, 100, false);
        Event::onEvent();
    }

    void finishEvent() override {
        // The room handed back is 3, not the staged 2, and the hero starts there at a new place,
        // beyond the x of 2500 that all three made for.
        handBackTheCave("3", 2633, 577);
        Event::finishEvent();
    }
};

} // namespace

const EventModule AslanClueEnd{"Aslan-Clue-End", true, nullptr, &makeEvent<AslanClueEndEvent>};

} // namespace Script::Game::Events
