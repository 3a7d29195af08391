// The wall's fourth room: the hero and Jameel wait under the inner wall while,
// in the trap by the square, Balir gives the rebels the sign; Jameel is angry
// that the rebels buy their way with blood, and the two run on to the last room.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/SiegeScene.h"

namespace Script::Game::Events {

namespace {

constexpr double kWallX = 2150, kWallY = 2050;

class ShammasInvasion3Event final : public SiegeScene {
public:
    using SiegeScene::SiegeScene;

    void initializeEvent() override {
        stageSiege("DungeonWall", "4");
        underTheWall();
        Event::initializeEvent();
    }

    // The hero against the wall, Jameel below him looking up.
    void underTheWall() {
        heroAt("Event-NewRabab", "up", kWallX, kWallY);
        loop(player(), "stand-wall");
        stage.cameraSetPosition(kWallX, kWallY + 60);
    }
    Creature* jameelBelow() {
        CreatureHandle j = jameelAt(kWallX, kWallY + 70, "up");
        loop(j, "idle-up");
        return j;
    }

    void onEvent() override {
        setBeat(1, "under the wall");
        jameelBelow();
        wait(3000);

        setBeat(2, "the sign");
        cutAwayTo("balir-trap");
        CreatureHandle leader = getNPC("balir-sword", cast("Balir", "return", 420, 300));
        setHeading(leader, "left");
        const double ranks[8][2] = {{200, 240}, {250, 240}, {300, 240}, {200, 300},
                                    {250, 300}, {300, 300}, {200, 360}, {250, 360}};
        CreatureHandle rebels[8];
        for (int i = 0; i < 8; ++i) rebels[i] = getNPC("rebel-army", cast("Rebel", "return", ranks[i][0], ranks[i][1]));
        stage.fadeInFromBlack(1000, true);
        rebel("member1");
        balir("balir3");
        rebel("member2");
        startAnimation(leader, "sign-start");
        loop(leader, "sign-hold");
        balir("balir4");
        for (Creature* r : rebels) {
            loop(r, "guard");
            wait(60);
        }
        wait(600);

        setBeat(3, "back at the wall");
        stage.fadeOutToBlack(1000, true);
        setBackground("DungeonWall", Fields::SceneKind::Battle, "4");
        stage.setAvatarVisible(false);
        underTheWall();
        CreatureHandle j = jameelBelow();
        stage.fadeInFromBlack(1000, true);
        armed("zared4", "serious", "right");
        loop(j, "angry");
        jameel("jameel3", "angry");
        jameel("jameel4", "angry");
        changeSprite(player(), "Battle");
        setHeading(player(), "down");
        armed("zared5", "serious");
        armed("zared6", "serious");
        wait(1000);
        loop(j, "idle");
        jameel("jameel5");

        setBeat(4, "on to the last room");
        setHeading(player(), "right");
        loop(player(), "run");
        runTo(player(), kWallX + 300, kWallY + 80, false);
        runTo(j, kWallX + 260, kWallY + 100, false);
        Event::onEvent();
    }

    void finishEvent() override {
        resumeOn("DungeonWall", "5", 1275, 2693, 1230, 2703);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ShammasInvasion3Recurrent{"Shammas-Invasion-3-Recurrent", true, nullptr,
                                            &makeEvent<ShammasInvasion3Event>};

} // namespace Script::Game::Events
