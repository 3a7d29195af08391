// The valley of death's last hall: the hero and Ziv come to the tank the gas
// pours from, he strikes it, the valley shakes and falls quiet, and on the floor
// lies a small iron part no temple ever made; then the world map.
#include <utility>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"

namespace Script::Game::Events {

namespace {

// The start of the scene only: Ziv first appears relative to this point, while the later moves are
// measured from the tank.
constexpr double kHeroX = 2055, kHeroY = 3497;
// The tank stands 98 to the left of the hero's start and 29 above it. The blow, the camera pans
// and the iron part hang on this point, so it has to match the tank drawn in the background.
constexpr double kTankX = 1957, kTankY = 3468;

class HadjaraGasEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;

    void initializeEvent() override {
        useSection("Hadjara-Gas");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("DungeonDeath", Fields::SceneKind::Battle, "11");
        changeSprite(player(), "Battle");
        setPosition(player(), kHeroX, kHeroY);
        setHeading(player(), "downright");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kHeroX, kHeroY);
        wait(1000);
        Event::initializeEvent();
    }

    // Ziv turns at each of the four steps and the hero only where his entry gives a direction, so
    // on the first step he keeps the heading he had. At 800 a step the whole look takes 3200.
    void looksAround(Creature* ziv) {
        for (const auto& [zivWay, heroWay] : {std::pair{"left", ""}, {"right", "upleft"}, {"left", "upright"}, {"right", "up"}}) {
            setHeading(ziv, zivWay);
            if (*heroWay) setHeading(player(), heroWay);
            wait(800);
        }
    }

    void onEvent() override {
        setBeat(1, "the tank");
        wait(1000);
        startAnimation(player(), "idle");
        changeSprite(player(), "City");
        setHeading(player(), "downright");
        loops(player(), "stand");
        armed("zared1", "light");

        setBeat(2, "Ziv comes out");
        // The handle is kept for the rest of the scene, since Ziv is turned, hidden and moved
        // again after the blow.
        CreatureHandle ziv = zivComesOut(kHeroX - 80, kHeroY - 60, "right");
        setHeading(player(), "upleft");
        stage.cameraPan(kTankX, kTankY, 30, false);
        zivSays("ziv1", "happy");

        setBeat(3, "up to it");
        wait(700);
        // The hero closes in by stages: first to 2007, 3528, then to 1967, 3508, almost straight
        // below the tank, where facing up turns him towards it.
        walkTo(player(), kTankX + 50, kTankY + 60);
        setHeading(player(), "up");
        wait(300);
        armed("zared2", "confuse");
        walkTo(player(), kTankX + 10, kTankY + 40);
        wait(1000);
        changeSprite(player(), "Event-NewRabab");
        setHeading(player(), "up");
        loops(player(), "preclimb-a");
        armed("zared3", "confuse");
        changeSprite(player(), "City");
        loops(player(), "stand");
        wait(500);
        armed("zared4", "confuse");

        setBeat(4, "the blow");
        setHeading(player(), "right");
        // The weapon is drawn and swung on the "Battle" sprite, so the change has to come before
        // those animations. He draws facing right and turns up to the tank before he strikes.
        changeSprite(player(), "Battle");
        startAnimation(player(), "draw-weapon");
        loops(player(), "stand");
        wait(300);
        setHeading(player(), "up");
        wait(700);
        startAnimation(player(), "attack-event", false, false);
        // This wait sets the gap between the start of the blow and the white flash; change the two
        // together if the swing is retimed.
        wait(200);
        stage.fadeOut("white", 100, false);
        zivSays("ziv2", "serious", "right");
        wait(100);
        stage.fadeIn("white", 300, false);
        startAnimation(player(), "after-event");
        loops(player(), "stand");

        setBeat(5, "the valley shakes");
        stage.cameraPan(kTankX, kTankY - 200, 100, false);
        wait(500);
        stage.cameraShake(300);
        wait(500);
        looksAround(ziv);
        armed("zared5", "shock");
        // With the shake before the look around, this makes three of 300, and then one of 1000
        // runs into the white.
        for (int i = 0; i < 2; ++i) {
            stage.cameraShake(300);
            wait(500);
        }
        zivSays("ziv3", "shock");
        stage.cameraShake(1000);
        stage.fadeOut("white", 800, true);
        stage.cameraChase(player());
        wait(200);
        // The iron part is put down between the fade to white and the fade back, so it is there
        // when the picture returns instead of popping into view. It takes the tank's own
        // coordinates.
        stage.showObject({{"name", "deathdun-sec11-mastertabung"}, {"kind", "random-object"}, {"folder", "temple"},
                          {"layer", "upper"}, {"x", kTankX}, {"y", kTankY}, {"width", 53}, {"height", 55}});
        stage.fadeIn("white", 1000, true);

        setBeat(6, "quiet");
        for (const char* way : {"upleft", "upright"}) {
            setHeading(player(), way);
            wait(800);
        }
        setHeading(player(), "up");
        armed("zared6", "shock");
        wait(800);
        setHeading(ziv, "left");
        wait(800);
        setHeading(ziv, "right");
        wait(800);
        zivSays("ziv4", "shock");
        setHeading(player(), "upleft");
        armed("zared7", "shock");

        setBeat(7, "on the floor");
        stage.cameraPan(kTankX, kTankY + 40, 30, false);
        wait(1000);
        setHeading(player(), "down");
        armed("zared8", "shock");
        setHeading(player(), "downleft");
        // The battle sprite is brought to "idle" before the change to "City", as at the start of
        // the scene; the heading and the "stand" loop are then given to the new sprite.
        startAnimation(player(), "idle");
        changeSprite(player(), "City");
        setHeading(player(), "down");
        loops(player(), "stand");
        // He ends at 1957, 3478, just 10 below the part on the floor.
        walkTo(player(), kTankX, kTankY + 10);
        armed("zared9", "confuse");

        setBeat(8, "who made it");
        // Ziv does not walk over: he is hidden, moved and shown again, in that order, so the jump
        // is not seen. He comes out at 1937, 3498, to the lower left of the hero.
        startAnimation(ziv, "hide-event");
        setPosition(ziv, kTankX - 20, kTankY + 30);
        wait(10);
        startAnimation(ziv, "show-event");
        loops(ziv, "idle");
        wait(1000);
        zivSays("ziv4a", "shock");
        armed("zared10", "troubled");
        zivSays("ziv5", "happy");
        armed("zared11", "annoyed");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // The name is the one given to setBackground at the start; keep the two alike if the
        // dungeon is renamed.
        leaveForWorldMap("DungeonDeath");
        Event::finishEvent();
    }
};

} // namespace

const EventModule HadjaraGas{"Hadjara-Gas", true, nullptr, &makeEvent<HadjaraGasEvent>};

} // namespace Script::Game::Events
