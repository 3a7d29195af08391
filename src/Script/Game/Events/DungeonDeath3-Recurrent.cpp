// The valley of death's third vent: the steam throws the hero up and the draught
// pulls him down a pipe into the hall beyond the vent room, rebuilt without the
// halls before it. It plays on every turn of the valve.
#include "Script/Game/Events/DeathValves.h"

namespace Script::Game::Events {

namespace {

constexpr VentSpots kVent{{3663, 2133}, {3754, 2429}, "8", {4770, 2138}, "exclude-prior"};
constexpr Spot kCameraPoint{3333, 2545}; // below and left of the vents, where the pipe draws him
constexpr Spot kPipeTop{4612, 1900};

struct Decor {
    const char* name;
    double x, y, width, height;
};
constexpr Decor kBar{"deathdun-sec7-bar", 3275, 2152, 890, 653};
constexpr Decor kPipeCover{"deathdun-sec7-pipatoppar", 3067, 2390, 273, 334};
constexpr Decor kPipeBelow{"deathdun-sec8-pipa2", 4513, 1914, 249, 376};

class DungeonDeath3RecurrentEvent final : public DeathVentScene {
public:
    using DeathVentScene::DeathVentScene;

    void initializeEvent() override { stageVent(kVent); }

    // The hall's own picture hidden and drawn again below the hero, so that he passes over it.
    void underHero(const Decor& d) {
        stage.setObjectAlpha(d.name, 0);
        stage.showObject({{"name", d.name}, {"kind", "random-object"}, {"folder", "temple"}, {"layer", "center"},
                          {"x", d.x}, {"y", d.y}, {"width", d.width}, {"height", d.height}});
    }

    void onEvent() override {
        ride(kVent);

        setBeat(3, "into the pipe");
        wait(2000);
        setHeading(player(), "right");
        wait(100);
        setHeading(player(), "down");
        underHero(kBar);
        underHero(kPipeCover);
        // He hangs in the steam over the vents while the camera follows the draught to the pipe.
        loops(player(), "steam-screen1");
        setPosition(player(), kVent.mouth.x - 200, kVent.mouth.y - 150);
        stage.fadeIn("white", 1000, true);
        for (double speed : {10.0, 15.0, 20.0}) {
            stage.cameraPan(kCameraPoint.x, kCameraPoint.y, speed, false);
            wait(4000);
        }
        loops(player(), "steam-screen1");
        setPosition(player(), kVent.mouth.x - 200, kVent.mouth.y - 150);
        dragTo(player(), kCameraPoint.x + 150, kCameraPoint.y - 60, 300);
        wait(10);
        loops(player(), "steam-screen2");
        dragTo(player(), kCameraPoint.x, kCameraPoint.y, 300);
        loops(player(), "steam-screen3");
        wait(1200);
        startAnimation(player(), "steam-screen4");
        dragTo(player(), kCameraPoint.x, kCameraPoint.y + 280, 30);
        stage.fadeOut("black", 1000, true);

        setBeat(4, "out of the pipe");
        readAfresh(kVent.landSection);
        underHero(kPipeBelow);
        changeSprite(player(), "Event-NewRabab");
        setHeading(player(), "right");
        wait(100);
        setHeading(player(), "down");
        loops(player(), "steam-pipe1");
        setPosition(player(), kPipeTop.x, kPipeTop.y);
        stage.cameraSetPosition(kVent.land.x, kVent.land.y);
        stage.fadeIn("black", 1000, false);
        dragTo(player(), kPipeTop.x, kPipeTop.y + 140, 60);
        wait(10);
        loops(player(), "steam-pipe2");
        dragTo(player(), kPipeTop.x, kPipeTop.y + 205, 40);
        startAnimation(player(), "steam-pipe3", false, false);
        wait(2250);
        dragTo(player(), kPipeTop.x + 30, kPipeTop.y + 205, 40);
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override { land(kVent); }
};

} // namespace

const EventModule DungeonDeath3Recurrent{"DungeonDeath3-Recurrent", true, nullptr, &makeEvent<DungeonDeath3RecurrentEvent>};

} // namespace Script::Game::Events
