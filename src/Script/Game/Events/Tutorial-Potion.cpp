// More soldiers block the way: Jameel teaches the bars, the quick-slot
// roulette and the use of an item before the second fight.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/Tutorial.h"
#include "Script/Tools/Utils.h"

namespace Script::Game::Events {

namespace {

// The lessons run inside onEvent here, between two halves of the same scene, so the guards must be
// left far enough off in beat 2 and brought back in beat 4.
class TutorialPotionEvent final : public Event {
public:
    using Event::Event;
    // 0 and 1 stand close to the hero; 2 and 3 wait far to the right, at x 3311 and 3351, until
    // beat 4.
    CreatureHandle guards[4];
    CreatureHandle jameel;

    void initializeEvent() override {
        setCurrentEvent("Tutorial-Potion");
        setBackground("Tutorial", Fields::SceneKind::Battle, "3");
        changeSprite(player(), "City");
        setPosition(player(), 2402, 505);
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        jameel = getNPC("jameel", {{"alias", "Jameel"}, {"heading", "left"}, {"flip", "freeze"}, {"x", 2423}, {"y", 536}});
        const double at[4][2] = {{2570, 531}, {2540, 481}, {3311, 511}, {3351, 551}};
        for (int i = 0; i < 4; ++i) guards[i] = addEnemy("3", "swordman", at[i][0], at[i][1]);
        // Guard 1 is left out on purpose of the scene: onEvent turns him left to speak, and right
        // again after guard2.
        for (int i : {0, 2, 3}) setHeading(guards[i], "left");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "soldiers ahead");
        hero("zared1");
        setHeading(guards[1], "left");
        named("guard", "guard1");
        ally("jameel", "jameel3");
        named("guard", "guard2");
        setHeading(guards[1], "right");
        named("guard", "guard3");
        wait(500);

        setBeat(2, "a runner");
        // Guard 0 runs to where guards 2 and 3 wait; in beat 4 he returns to 2570, 531, his
        // starting point, with those two following.
        runTo(guards[0], 3311, 531, false);
        ally("jameel", "jameel6");

        setBeat(3, "the lesson");
        startTutorial(world, "stats");
        ally("jameel", "jameel7");
        endTutorial(world, "stats");
        startTutorial(world, "roulette");
        // The scene holds here until the drag is reported, so the item lesson does not start
        // before the player has done this one. The roulette lesson stays open through the item
        // step, which builds on it, and is ended only after the click.
        Tools::Utils::waitSignal("tutorialhand-drag-finished");
        wait(1000);
        startTutorial(world, "item");
        Tools::Utils::waitSignal("tutorialhand-click-finished");
        wait(1000);
        endTutorial(world, "roulette");

        setBeat(4, "they close in");
        setHeading(guards[1], "left");
        runTo(guards[0], 2570, 531, false);
        runTo(guards[2], 2611, 511, false);
        runTo(guards[3], 2651, 551);
        drawWeapon(player());
        hero("zared5");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        stage.rebuildField({"Tutorial", Fields::SceneKind::Battle, std::string("3"), "exclude-prior"});
        tutorialSentinel();
        Event::finishEvent();
    }

    // Jameel back at the hero's side where the scene left them.
    void tutorialSentinel() {
        // A fresh handle from addParty, not the jameel field, which holds the scene's NPC. The
        // local name hides the ally() dialogue call inside this method.
        CreatureHandle ally = addParty("jameel");
        // The hero is not moved in onEvent, so these are the same coordinates as in
        // initializeEvent; keep the two pairs in step.
        setPosition(player(), 2402, 505);
        setPosition(ally, 2423, 536);
        stage.cameraSetPosition(2402, 505);
        stage.cameraChase(nullptr);
    }
};

} // namespace

const EventModule TutorialPotion{"Tutorial-Potion", true, nullptr, &makeEvent<TutorialPotionEvent>};

} // namespace Script::Game::Events
