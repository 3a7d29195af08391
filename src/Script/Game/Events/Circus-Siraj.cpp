// The master comes up behind the hero on the circus ground. Words are traded, Ziv
// shows himself, and at the whip's crack the djinn Siraj burns into sight behind the
// master: the fight is on, on the circus ground itself.
#include "Script/Game/Events/CircusScene.h"

namespace Script::Game::Events {

namespace {

// The hero's way in from the gate and where he stops to face the master.
constexpr double kGateX = 1013, kGateY = 1313;
constexpr double kStopX = kGateX + 100, kStopY = kGateY - 100;

class CircusSirajEvent final : public CircusScene {
public:
    using CircusScene::CircusScene;

    // Once the vultures' nest is emptied.
    static bool check(EventClass& cls, Fields::World& world) { return startsAfter(cls, world, "Circus-Lady-Fight"); }

    void initializeEvent() override {
        setCurrentEvent("Circus-End", 2);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.fadeOutMusic(2000);
        setBackground("carnival", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setHeading(player(), "upright");
        setPosition(player(), kGateX, kGateY);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kGateX + 20, kGateY - 72);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the master behind him");
        addMaster("1", kStopX - 507, kStopY, "invisible");
        setHeading(master, "right");
        walkTo(player(), kStopX, kStopY);
        setHeading(player(), "up");
        startAnimation(master, "walk", true, false);
        dragTo(master, kStopX - 213, kStopY, 100, false);
        for (const char* h : {"upright", "right"}) {
            wait(500);
            setHeading(player(), h);
        }
        wait(500);
        stage.playMusic("emo_tense", 2000);
        masterSays("circus1");

        setBeat(2, "words");
        setHeading(player(), "left");
        startAnimation(master, "idle", true, false);
        drawWeapon(player());
        armed("zared1", "shout");
        masterSays("circus2");
        armed("zared1a", "shout");
        masterSays("circus3");
        armed("zared1b", "shock");
        masterSays("circus4");
        showSoul(kStopX - 53, kStopY, "left");
        djinn("ziv", "ziv1", "confuse");
        masterSays("circus5"), masterSays("circus6");
        armed("zared2", "shock");
        masterSays("circus7");

        setBeat(3, "siraj");
        startAnimation(master, "event-whip-2", false, false);
        siraj("appear");
        wait(1100);
        startAnimation(master, "idle", true, false);
        djinn("ziv", "ziv2", "serious");
        masterSays("circus8");
        armed("zared2a", "shock");
        masterSays("circus8a");
        armed("zared3", "shout");
        for (const char* k : {"circus9", "circus9a", "circus10", "circus10a"}) masterSays(k);
        armed("zared3a", "serious");
        masterSays("circus11");
        startAnimation(master, "event-whip-2", false, false);
        masterSays("circus12");
        wait(800);
        Event::onEvent();
    }

    // The fight on the circus ground: the hero armed where he stood, the master there.
    void finishEvent() override {
        rebuildAt("DungeonCarnival", Fields::SceneKind::Battle, "1", kStopX + 66, kStopY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule CircusSiraj{"Circus-Siraj", true, &CircusSirajEvent::check, &makeEvent<CircusSirajEvent>};

} // namespace Script::Game::Events
