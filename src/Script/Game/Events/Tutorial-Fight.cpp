// Soldiers corner the hero and Jameel in the next section; Jameel joins the
// party and the lesson "attack" teaches the attack button.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/Tutorial.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Each override does its own work first and ends with the base class's version of the same hook.
// The handles filled in initializeEvent are the ones onEvent moves, so the scene has to be staged
// before it is played.
class TutorialFightEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle guards[4];
    CreatureHandle jameel;

    void initializeEvent() override {
        setCurrentEvent("Tutorial-Fight");
        setBackground("Tutorial", Fields::SceneKind::Battle, "2");
        changeSprite(player(), "City");
        setPosition(player(), 1721, 1490);
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        const double at[4][2] = {{2302, 1500}, {2342, 1540}, {1500, 1500}, {1500, 1540}};
        // Rows 0 and 1 stand ahead of the hero. Rows 2 and 3 start behind him at x 1500 and run up
        // in beat 2 to x 2032 and 2062, just short of his 2120, which closes the ring.
        for (int i = 0; i < 4; ++i) guards[i] = addEnemy("1", "swordman", at[i][0], at[i][1]);
        setHeading(guards[0], "left");
        setHeading(guards[1], "left");
        jameel = getNPC("jameel", {{"alias", "Jameel"}, {"heading", "left"}, {"flip", "freeze"}, {"x", 1818}, {"y", 1539}});
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "into the yard");
        scene.dispatchEvent("fadeOutBuilding", {{"target", "tutorial3-gedung4"}});
        stage.cameraChase(nullptr);
        runTo(player(), 2120, 1490, false);
        scene.dispatchEvent("fadeOutBuilding", {{"target", "tutorial3-kain-transparan"}});
        runTo(jameel, 2192, 1539);

        setBeat(2, "cornered");
        startAnimation(guards[0], "attack");
        startAnimation(guards[0], "idle", true);
        named("guard", "guard1");
        runTo(guards[2], 2032, 1490, false);
        runTo(guards[3], 2062, 1540, false);
        // He turns in small steps from the guards on his right to the two who came up on his left,
        // instead of flipping round at once.
        for (const char* h : {"downright", "down", "downleft", "left"}) {
            setHeading(player(), h);
            wait(10);
        }

        setBeat(3, "no way out");
        ally("jameel", "jameel1");
        hero("zared1");
        startAnimation(guards[2], "attack");
        startAnimation(guards[2], "idle", true);
        named("guard", "guard2");
        ally("jameel", "jameel2");
        ally("jameel", "jameel3");

        setBeat(4, "weapon drawn");
        drawWeapon(player());
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        addParty("jameel");
        // Names the same section, "2", that initializeEvent staged; change one and the other must
        // follow, or the fight opens in a different place.
        stage.rebuildField({"Tutorial", Fields::SceneKind::Battle, std::string("2"), "exclude-prior"});
        // The lesson teaches the first blow: the hero faces the two soldiers who come at him.
        setHeading(player(), "right");
        // The end point of his run in beat 1, written out again so that his place in the fight
        // does not depend on that run.
        setPosition(player(), 2120, 1490);
        Event::finishEvent();
    }

    void postEvent() override {
        startTutorial(world, "attack");
        Event::postEvent();
    }
};

} // namespace

const EventModule TutorialFight{"Tutorial-Fight", true, nullptr, &makeEvent<TutorialFightEvent>};

} // namespace Script::Game::Events
