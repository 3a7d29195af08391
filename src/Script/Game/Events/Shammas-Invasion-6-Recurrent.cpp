// The tower taken: the hero and Jameel cheer on its top and run down for the
// lever, while in the trap by the square Balir's rebels, seeing the tower
// fall, charge on; the fight goes on in the lever dungeon from its start.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/SiegeScene.h"

namespace Script::Game::Events {

namespace {

// Plays the cheer on the tower, cuts to the rebels' charge, and hands play on to the lever
// dungeon. onEvent crosses between the two places behind a black screen and ends on black as well.
// finishEvent relies on this: it rebuilds the dungeon at the start point held in these constants,
// and only then fades in.
constexpr double kLeverStartX = 702, kLeverStartY = 356.5; // the lever dungeon's start

class ShammasInvasion6Event final : public SiegeScene {
public:
    using SiegeScene::SiegeScene;

    void initializeEvent() override {
        openSiege("DungeonTower", "4", {"Event-NewRabab", "up", 1188, 1050, 1188, 1050});
    }

    void onEvent() override {
        setBeat(1, "the tower taken");
        stage.fadeOutToBlack(60, true);
        // Jameel stands 50 to the right of the hero's 1188, 1050. Both are set cheering before the
        // fade-in, so the scene opens with the cheer under way.
        CreatureHandle j = jameelAt(1238, 1050, "up");
        loop(player(), "horay-2");
        standAs(j, "jameel", "horay-2");
        stage.fadeInFromBlack(1000, true);
        armed("zared9", "light");
        startAnimation(j, "horay-1");
        loop(j, "horay-2");
        jameel("jameel7", "light");
        jameel("jameel8", "light");
        // The cheer uses the "Event-NewRabab" sprite given to openSiege; the hero is back in
        // "Battle" before he speaks again and runs.
        changeSprite(player(), "Battle");
        armed("zared10", "serious");
        runTo(player(), 1188, 1400, false);
        stage.fadeOutToBlack(1000, true);

        setBeat(2, "the rebels charge");
        setBackground("balir-trap", Fields::SceneKind::City, "1");
        // The hero has no part in this beat, so he is put at negative coordinates, off the field.
        setPosition(player(), -200, -200);
        CreatureHandle leader = getNPC("balir-sword", cast("Balir", "return", 420, 300));
        setHeading(leader, "left");
        CreatureHandle rebels[6];
        for (int i = 0; i < 6; ++i) {
            // Two rows of three: i = 2 stands at 300, 240 and i = 3 starts the next row at 200,
            // 300.
            rebels[i] = getNPC("rebel-army", cast("Rebel", "return", 200 + 50 * (i % 3), 240 + 60 * (i / 3)));
            loop(rebels[i], "guard");
        }
        getNPC("rebel-army", cast("corpse-1", "return", 520, 380));
        getNPC("rebel-army", cast("corpse-5", "return", 150, 400));
        stage.fadeInFromBlack(1000, true);
        loop(rebels[0], "idle");
        rebel("member3");
        loop(rebels[1], "idle");
        rebel("member4");
        for (Creature* r : rebels) loop(r, "idle");
        startAnimation(leader, "sign-start");
        loop(leader, "sign-hold");
        balir("balir6");
        rebel("member5");
        balir("balir7");
        startAnimation(leader, "sign-start");
        loop(leader, "sign-hold");
        balir("balir8");
        rebel("member6");
        startAnimation(leader, "sign-go");
        balir("balir9");
        // Each rebel is set running before he is dragged, since the drag names only a place and a
        // pace, not a pose. They all head for the same point, 800, 300, and Balir follows them
        // there after his last line.
        for (Creature* r : rebels) {
            loop(r, "run");
            dragTo(r, 800, 300, 160, false);
        }
        balir("balir10");
        loop(leader, "run");
        dragTo(leader, 800, 300, 160, false);

        setBeat(3, "on to the lever");
        stage.fadeOutToBlack(1000, true);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("DungeonLever", Fields::SceneKind::Battle, "1", kLeverStartX, kLeverStartY);
        stage.fadeInFromBlack(1000, true);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ShammasInvasion6Recurrent{"Shammas-Invasion-6-Recurrent", true, nullptr,
                                            &makeEvent<ShammasInvasion6Event>};

} // namespace Script::Game::Events
