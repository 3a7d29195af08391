// The circus by night, seen from behind its tents: the master cracks his whip over
// a boy who dropped his rope, and out on the ground Ziv feels the djinn answer it.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/CircusScene.h"

namespace Script::Game::Events {

namespace {

// The master's wagon in the back yard; on the circus ground, where the hero comes to
// and where he walks off to.
constexpr double kWagonX = 2559, kWagonY = 247;
constexpr double kGroundX = 1007, kGroundY = 1340;
constexpr double kOffX = kGroundX + 224, kOffY = kGroundY - 115;

class CircusSecondEvent final : public CircusScene {
public:
    using CircusScene::CircusScene;

    // After the hall's talk, and only once the lanterns are lit.
    static bool check(EventClass& cls, Fields::World& world) { return startsAfter(cls, world, "Circus-Solution", "night"); }

    void initializeEvent() override {
        setCurrentEvent("Circus-Second", 2);
        stage.changePeriod("night", true);
        setBackground("carnival", Fields::SceneKind::City, "5");
        changeSprite(player(), "City");
        setHeading(player(), "down");
        setPosition(player(), kGroundX, kGroundY);
        stage.setAvatarVisible(false);
        stage.cameraChase(nullptr);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the whip");
        stage.fadeOut("black", 100, true);
        addMaster("5", kWagonX, kWagonY, "invisible");
        CreatureHandle boy = getNPC("circus-event", cast("NPC", "return", kWagonX - 79, kWagonY));
        setHeading(master, "left");
        stage.playMusic("emo_mysterious", 2000);
        masterSays("circus1");
        wait(1000);
        stage.fadeIn("black", 1000, true);
        named("circus-boy", "man1");
        startAnimation(master, "event-whip-2", false, false);
        startAnimation(boy, "scared", true, false);
        masterSays("circus2");
        startAnimation(master, "idle", true, false);
        masterSays("circus3"), masterSays("circus4");
        startAnimation(master, "event-whip-1", true, false);

        setBeat(2, "out on the ground");
        setCurrentEvent("Circus-Lady-Start", 2);
        stage.fadeOut("black", 1000, true);
        setBackground("carnival", Fields::SceneKind::City, "2", std::nullopt, "pintu1");
        wait(1000);
        setBackground("carnival", Fields::SceneKind::City, "1", std::nullopt, "pintu1");
        setPosition(player(), kGroundX, kGroundY);
        stage.setAvatarVisible(false);
        stage.cameraChase(nullptr);
        stage.fadeIn("black", 1000, true);
        wait(800);

        setBeat(3, "ziv feels it");
        setHeading(player(), "upright");
        armed("zared1", "shock");
        showSoul(kGroundX - 60, kGroundY - 18, "right");
        djinn("ziv", "ziv1", "serious");
        walkTo(player(), kOffX, kOffY, false);
        armed("zared2", "shock");
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("carnival", Fields::SceneKind::City, "1", kOffX, kOffY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule CircusSecond{"Circus-Second", true, &CircusSecondEvent::check, &makeEvent<CircusSecondEvent>};

} // namespace Script::Game::Events
