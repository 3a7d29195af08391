// The master beaten on his own ground: the hero breaks the artefact that bound Siraj.
// Far to the north the prince hears of it; next morning in the rebels' hall Behran
// and Lila send the hero on to Hadjara, Siraj at his side.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/CircusScene.h"

namespace Script::Game::Events {

namespace {

// On the circus ground, and in the hall where the rebels meet the next morning.
constexpr double kGroundX = 1003, kGroundY = 1200;
constexpr double kHallX = 631, kHallY = 480;
// The hall's places hang on the hero's, so moving kHallX or kHallY moves the whole group. Behran
// comes out at 631, 440, right above the hero, Lila at 580, 440 and Siraj at 690, 450.
constexpr double kBehranX = kHallX, kBehranY = kHallY - 40;

// onEvent is split into three parts that must keep their order, because the black screen passes
// from one to the next. theCircusFreed fades out, overTheBlack plays its voices with no staging,
// and theHall sets the new place before it fades in. The section name changes on the way, from
// Circus-End to Meeting-in-Hadjara to Hadjara-Start, and the master used here comes from
// CircusScene.
class CircusEndEvent final : public CircusScene {
public:
    using CircusScene::CircusScene;

    void initializeEvent() override {
        setCurrentEvent("Circus-End", 2);
        stage.changePeriod("night", true);
        stage.fadeOutMusic(2000);
        setBackground("carnival", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setHeading(player(), "left");
        setPosition(player(), kGroundX, kGroundY);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kGroundX, kGroundY);
        Event::initializeEvent();
    }

    void onEvent() override {
        theCircusFreed();
        overTheBlack();
        theHall();
        wait(800);
        Event::onEvent();
    }

    void theCircusFreed() {
        setBeat(1, "the beaten master");
        // The master is put at 900, 1200, level with the hero and 103 to his left, where the hero
        // already looks. The calls on master below depend on this one having run.
        addMaster("1", kGroundX - 103, kGroundY, nullptr);
        wait(100);
        setHeading(master, "right");
        startAnimation(master, "die-event", true, false);
        wait(100);
        named("siraj", "siraj1", portrait("siraj", "default")), named("siraj", "siraj2", portrait("siraj", "default"));

        setBeat(2, "the artefact");
        releaseDjinn("siraj", "left");
        siraj("disappear");
        wait(500);
        setHeading(player(), "down");
        armed("zared4", "troubled");
        wait(800);
        stage.fadeOut("black", 1000, true);
        wait(3000);
    }

    void overTheBlack() {
        setBeat(3, "far to the north");
        setCurrentEvent("Meeting-in-Hadjara", 3);
        showTransitionText("TransitionText16");
        wait(2000);
        named("guard", "guard1");
        wait(500);
        balirSays("balir1");
        named("guard", "guard2"), named("guard", "guard3");
        named("prince", "prince1", portrait("manasseh", "serious"));
        wait(1000);
        named("prince", "prince2", portrait("manasseh", "serious"));
        wait(500);
        balirSays("balir2");
        wait(3000);
        // The hall's lines belong to this section, so it is set while the screen is still black.
        // The key siraj1 shows why: beat 1 speaks it under Circus-End and beat 5 speaks it again
        // under this name.
        setCurrentEvent("Hadjara-Start", 2);
        wait(1000);
    }

    void theHall() {
        setBeat(4, "the next morning");
        // The circus played at night, and this turns it to morning before the hall is drawn.
        stage.changePeriod("noon", true);
        setBackground("rebellion-HQ", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "noon");
        changeSprite(player(), "City");
        setPosition(player(), kHallX, kHallY);
        setHeading(player(), "up");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kHallX, kHallY);
        CreatureHandle behran = castBehran(kBehranX, kBehranY);
        CreatureHandle lila = castLila(kBehranX - 51, kBehranY);
        // Siraj stands in the hall as a cast figure of his own, while the stage's avatar has just
        // been hidden.
        CreatureHandle djinnFreed = getNPC("avatar", cast("Siraj", "freeze", kBehranX + 59, kBehranY + 10, {"left", "front"}));
        setHeading(lila, "right");
        startAnimation(lila, "idle-downleft2", true, false);
        showTransitionText("TransitionText17");
        wait(2000);
        // This lifts the black that theCircusFreed laid down. The figures, the camera and Lila's
        // pose are set before it so that none of them is seen falling into place.
        stage.fadeIn("black", 1000, true);

        setBeat(5, "the road north");
        behranSays("behran1", "serious");
        named("siraj", "siraj1", portrait("siraj", "default"));
        behranSays("behran2", "cool");
        startAnimation(behran, "idle-down", true, false);
        behranSays("behran3", "cool");
        startAnimation(djinnFreed, "siraj-hide");
        // The hiding follows his animation, and he stays out of sight for the rest of the talk.
        setVisible(djinnFreed, false);
        setHeading(behran, "left");
        startAnimation(behran, "idle-right", true, false);
        // In this hall upleft turns the hero to Lila and up turns him to Behran, so his heading
        // has to change with the one he listens to.
        setHeading(player(), "upleft");
        lilaSays("lila1"), lilaSays("lila2"), lilaSays("lila3");
        setHeading(behran, "right");
        setHeading(player(), "up");
        behranSays("behran4", "serious");
        setHeading(player(), "upleft");
        armed("zared1", "serious");
        // He already faces Lila, so this is a glance to Behran and back, 600 on each.
        for (const char* h : {"up", "upleft"}) {
            setHeading(player(), h);
            wait(600);
        }
        setHeading(player(), "up");
        armed("zared2", "serious");
        startAnimation(behran, "idle-down", true, false);
        behranSays("behran5", "mad");
        startAnimation(lila, "stand-downleft", true, false);
        lilaSays("lila4", "serious");
        setHeading(behran, "left");
        startAnimation(behran, "idle-right", true, false);
        setHeading(player(), "upleft");
        behranSays("behran6", "serious");
        startAnimation(lila, "stand-left", true, false);
        lilaSays("lila5"), lilaSays("lila6");
        behranSays("behran7", "serious");
        startAnimation(lila, "stand-downleft", true, false);
        lilaSays("lila7"), lilaSays("lila8");
    }

    void balirSays(const std::string& key) { named("balir", key, portrait("balir", "serious")); }

    // The master's character and his djinn are the hero's only once the hall's talk is over.
    void finishEvent() override {
        reset();
        unlockChar("circus-master");
        unlockDjinn("siraj");
        // The rebuilt hall is the one the talk used, with the hero at 687, 480, which is 56 to the
        // right of where he stood.
        rebuildAt("rebellion-HQ", Fields::SceneKind::City, "1", kHallX + 56, kHallY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule CircusEnd{"Circus-End", true, nullptr, &makeEvent<CircusEndEvent>};

} // namespace Script::Game::Events
