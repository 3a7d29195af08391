// Over the last wall: with the wall taken, the hero and Jameel jump it and come
// out among the smoke and the fallen before the tower, and the fight goes on
// in the tower from its first room.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/SiegeScene.h"

namespace Script::Game::Events {

namespace {

constexpr double kTowerStartX = 387, kTowerStartY = 647.5; // the tower's start

class ShammasInvasion4Event final : public SiegeScene {
public:
    using SiegeScene::SiegeScene;

    void initializeEvent() override {
        openSiege("DungeonWall", "5", {"Battle", "left", 1765, 2690, 1740, 2650});
    }

    void onEvent() override {
        setBeat(1, "the last wall");
        CreatureHandle j = jameelAt(1715, 2690);
        standAs(j, "jameel", "angry");
        jameel("jameel6", "angry");
        changeSprite(player(), "Event-NewRabab");
        loop(player(), "stand-wall");
        armed("zared7", "serious");

        setBeat(2, "the jump");
        setHeading(player(), "right");
        startAnimation(player(), "jump-wall", false, false);
        startAnimation(j, "jump"); // the scene goes on at the first of the two ends
        setVisible(j, false);
        setPosition(player(), 0, 0);
        stage.fadeOutToBlack(1000, true);

        setBeat(3, "before the tower");
        setBackground("tower-out", Fields::SceneKind::City, "1");
        wait(2000);
        stage.playMusic("battle_fire", 500);
        heroAt("Battle", "left", 560, 250);
        CreatureHandle walker = jameelAt(610, 230, "left");
        if (walker) stage.moveToLayer(*walker, "upper");
        loop(walker, "walk");
        struct Fallen {
            const char* sheet;
            const char* pose;
            double x, y;
        };
        const Fallen fallen[] = {{"soldier-corpse", "corpse-3", 300, 200}, {"soldier-corpse", "corpse-4", 420, 300},
                                 {"rebel-army", "corpse-4", 200, 280},     {"rebel-army", "corpse-2", 350, 120},
                                 {"rebel-army", "corpse-3", 480, 160}};
        for (const auto& f : fallen) getNPC(f.sheet, cast(f.pose, "return", f.x, f.y));

        setBeat(4, "the tower ahead");
        stage.fadeInFromBlack(1000, false);
        runTo(player(), 330, 250, false);
        walkTo(walker, 380, 240);
        armed("zared8", "serious");
        startAnimation(walker, "draw-weapon-left");
        loop(walker, "idle-left");
        wait(1200);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("DungeonTower", Fields::SceneKind::Battle, "1", kTowerStartX, kTowerStartY);
        stage.playMusic("battle_shammas", 500);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ShammasInvasion4Recurrent{"Shammas-Invasion-4-Recurrent", true, nullptr,
                                            &makeEvent<ShammasInvasion4Event>};

} // namespace Script::Game::Events
