// Magdalene, the circus lady, alone in the performers' yard at night: she tells the
// hero where the master's power lies until his voice sends the hero running and his
// whip finds her. Out on the ground, half in a daze, the hero hears Fuj and Ziv out.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/CircusScene.h"

namespace Script::Game::Events {

namespace {

// On the circus ground where the hero comes to, and his bed in the rebels' hall.
constexpr double kGroundX = 1168, kGroundY = 1280;
constexpr double kBedX = 2738, kBedY = 1803;

class CircusLadyFirstEvent final : public CircusScene {
public:
    using CircusScene::CircusScene;

    // No hour of its own: it makes the night it plays in.
    static bool check(EventClass& cls, Fields::World& world) { return startsAfter(cls, world, "Circus-Second"); }

    void initializeEvent() override {
        stageTheYard("Circus-Lady-Start", "night");
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the lady");
        CreatureHandle lady = seatMagdalene();
        addMaster("2", kSeatX + 329, kSeatY - 212, "invisible");
        setHeading(master, "left");
        setPosition(player(), kSeatX + 2, kSeatY + 107);
        walkTo(player(), kSeatX + 60, kSeatY + 67);
        setHeading(player(), "upleft");
        stage.playMusic("emo_mysterious", 2000);
        ladySays("lady2");
        armed("zared3", "shock"), armed("zared4", "shock");
        startAnimation(lady, "talk", true, false);
        ladySays("lady3");
        startAnimation(lady, "shoo", true, false);
        ladySays("lady4");
        walkTo(player(), kSeatX + 12, kSeatY + 54);
        armed("zared5", "serious"), armed("zared6", "serious");
        ladySays("lady5"), ladySays("lady6");

        setBeat(2, "the master's voice");
        startAnimation(lady, "scared", false, false);
        stage.cameraShake(300);
        setHeading(player(), "upright");
        dragTo(player(), kSeatX + 42, kSeatY + 94, 100, false);
        wait(300);
        startAnimation(lady, "scared-loop", true, false);
        masterSays("circus1");
        for (const char* h : {"upleft", "upright", "upleft"}) {
            setHeading(player(), h);
            wait(500);
        }
        setHeading(player(), "downleft");
        runTo(player(), kSeatX + 2, kSeatY + 107);
        setPosition(player(), kYardX, kYardY);
        runTo(master, kSeatX + 112, kSeatY + 22);
        wait(1000);
        masterSays("circus2");
        ladySays("lady7");
        startAnimation(master, "event-whip-2", false, false);
        stage.cameraShake(300);
        masterSays("circus3");
        stage.fadeOut("black", 1000, true);
        wait(1500);

        setBeat(3, "fuj and ziv");
        setBackground("carnival", Fields::SceneKind::City, "1", std::nullopt, "pintu1");
        setPosition(player(), kGroundX, kGroundY);
        setHeading(player(), "downleft");
        fadeFigure(player(), 0.5, 0);
        stage.cameraSetPosition(kGroundX + 200, kGroundY);
        CreatureHandle ziv = stage.avatar();
        stage.setAvatarVisible(true);
        setPosition(ziv, kGroundX - 80, kGroundY);
        setHeading(ziv, "right");
        stage.cameraPan(kGroundX, kGroundY, 60, false);
        armed("zared7", "serious");
        stage.fadeIn("black", 1000, true);
        armed("zared7_2", "serious");
        named("fuj", "fuj1");
        setHeading(player(), "left");
        djinn("ziv", "ziv2", "shock");
        armed("zared8", "serious"), armed("zared9", "serious");
        setHeading(player(), "downleft");
        walkTo(player(), kGroundX - 161, kGroundY + 80, false);
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("rebellion-HQ", Fields::SceneKind::City, "4", kBedX, kBedY);
        fadeFigure(player(), 1, 0);
        Event::finishEvent();
    }
};

} // namespace

const EventModule CircusLadyFirst{"Circus-Lady-First", true, &CircusLadyFirstEvent::check,
                                  &makeEvent<CircusLadyFirstEvent>};

} // namespace Script::Game::Events
