// Two guards know the hero by the large dagger he carries: he draws his
// weapon for a fight on the way out of town.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// The hero comes in from the right and both guards from the left, so the coordinates of the run,
// the guards' stops and tutorialSentinel depend on each other.
class TutorialWantedEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle guard1;
    CreatureHandle guard2;

    // Hides the base class's hero(), so each plain hero() call in this scene shows the dagger on
    // the portrait. A call with other arguments has to name Event::hero.
    void hero(const std::string& key) { Event::hero(key, "default", "left", {"dagger"}); }

    void initializeEvent() override {
        setCurrentEvent("Tutorial-Wanted");
        stage.fadeOutMusic(2000);
        setBackground("Tutorial-soul", Fields::SceneKind::Battle, "1");
        changeSprite(player(), "City");
        setPosition(player(), 751, 368);
        // The camera starts well ahead of the hero, at x 333 against his 751, near the guards he
        // is about to meet.
        stage.cameraSetPosition(333, 368);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_tense", 2000);
        guard1 = addEnemy("6", "swordman", 226, 344, 1, 1);
        guard2 = addEnemy("6", "swordman", 169, 384, 3, 3);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "leaving town");
        setHeading(player(), "left");
        wait(800);
        showAreaName();
        runTo(player(), 423, 368);
        wait(800);

        setBeat(2, "stopped");
        startAnimation(guard1, "attack");
        startAnimation(guard1, "idle", true);
        named("guard-a", "guard1");
        wait(400);
        runTo(guard1, 306, 344);
        named("guard-b", "otherGuard1");
        hero("zared1");
        named("guard-a", "guard2");

        setBeat(3, "weapon drawn");
        runTo(guard2, 269, 384);
        drawWeapon(player());
        hero("zared2");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        stage.rebuildField({"Tutorial-soul", Fields::SceneKind::Battle, std::string("1"), "exclude-prior"});
        tutorialSentinel();
        Event::finishEvent();
    }

    void tutorialSentinel() {
        setHeading(player(), "left");
        // The end of his run in beat 1, facing the guards, who have stopped at x 306 and 269.
        setPosition(player(), 423, 368);
        stage.cameraSetPosition(423, 368);
        stage.cameraChase(nullptr);
    }
};

// The dependency list is replaced before baseCheck runs, as the check is made on the class object
// that holds it; the result is passed on unchanged.
bool afterTheTongue(EventClass& cls, Fields::World& world) {
    cls.dependencies = {"Get-Tongue"};
    return cls.baseCheck(world);
}

} // namespace

// The third slot takes the check function; events with no condition of their own pass nullptr
// there.
const EventModule TutorialWanted{"Tutorial-Wanted", true, &afterTheTongue, &makeEvent<TutorialWantedEvent>};

} // namespace Script::Game::Events
