// The vultures' nest emptied: from the peak's edge the hero and Ziv look down on the
// circus far below and see it for the cage it is.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Where the nest's fight leaves the hero, by the drop.
constexpr double kNestX = 2602, kNestY = 4345;
// The edge comes out at 2462, 4406. The later places of the scene are measured from it, so a shift
// of the nest carries the walks, Ziv and the camera along.
constexpr double kEdgeX = kNestX - 140, kEdgeY = kNestY + 61;

// The camera follows nobody here: initializeEvent takes it off the hero and onEvent moves it by
// pans, so a change to a walk usually needs the matching pan changed too. finishEvent leaves the
// dungeon for another map.
class CircusLadyFightEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Circus-Lady-Fight", 2);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_mysterious", 2000);
        setBackground("DungeonVulture", Fields::SceneKind::Battle, "12");
        changeSprite(player(), "Battle");
        setHeading(player(), "downright");
        setPosition(player(), kNestX, kNestY);
        stage.setAvatarVisible(false);
        stage.cameraChase(nullptr);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the empty nest");
        sheatheWeapon(player());
        wait(1000);
        setHeading(player(), "downleft");
        wait(1000);
        walkTo(player(), kEdgeX, kEdgeY);
        stage.cameraPan(kEdgeX, kEdgeY + 44, 80, false);
        setHeading(player(), "left");
        armed("zared0", "troubled");
        showSoul(kEdgeX - 158, kEdgeY + 94, "right");
        djinn("ziv", "ziv0", "serious");
        setHeading(player(), "downleft");
        armed("zared0_1", "shock");

        setBeat(2, "the view below");
        setHeading(player(), "down");
        walkTo(player(), kEdgeX, kEdgeY + 75);
        // The looking animation is played on this sprite, so the change comes first. He keeps it
        // to the end of the talk.
        changeSprite(player(), "Event-NewRabab");
        startAnimation(player(), "looking", false, false);
        wait(600);
        // The camera drops 469 below the hero, to y 4950, while he stays at 4481. Beat 3 pans back
        // to him by the same sum without the 469.
        stage.cameraPan(kEdgeX, kEdgeY + 75 + 469, 50, false);
        wait(6000);
        armed("zared1", "troubled"), armed("zared2", "troubled");
        djinn("ziv", "ziv1", "serious");

        setBeat(3, "back to the circus");
        stage.cameraPan(kEdgeX, kEdgeY + 75, 50, false);
        armed("zared3", "shock"), armed("zared3a", "shock"), armed("zared3b", "serious");
        djinn("ziv", "ziv1a", "serious");
        djinn("ziv", "ziv1b", "cocky"), djinn("ziv", "ziv1c", "cocky");
        armed("zared4", "shock"), armed("zared5", "shock");
        djinn("ziv", "ziv2", "serious"), djinn("ziv", "ziv3", "serious");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // The scene moves on to another map and does not rebuild the nest, and lastScene names the
        // dungeon that initializeEvent drew.
        stage.changeMap({{"target", "Dulshara"}, {"type", "Places"}, {"lastScene", "DungeonVulture"}});
        Event::finishEvent();
    }
};

} // namespace

const EventModule CircusLadyFight{"Circus-Lady-Fight", true, nullptr, &makeEvent<CircusLadyFightEvent>};

} // namespace Script::Game::Events
