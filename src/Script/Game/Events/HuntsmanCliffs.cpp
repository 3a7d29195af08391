// The ground of the vulture cliffs trembles while Ziv scouts; the huntsman who
// shakes it turns his bow on the hero, is talked out of a fight whatever the
// hero answers him, and runs off north. The hall is rebuilt for its own pack.
#include "Script/Game/Events/HuntsmanCliffs.h"

#include "Script/Game/CreatureHandle.h"

namespace Script::Game::Events {

namespace {

// Runs one scene for two ways into the hall, with the differences held in a HuntsmanCliffsStart.
// The check ties the event to its side quest, and the factory builds the event with the start it
// is given. From there the script scouts, shakes the ground, and brings both approaches to the
// same meeting place, measured from the huntsman's position given here. The talk, the dash and the
// rebuilt hall are then shared, apart from one optional wait.
constexpr double kHunterX = 2600, kHunterY = 4260;

// The figures are placed relative to the hunter or the hero where possible, so the same script
// fits either entrance. The hunter exists from the beginning but stays invisible until the third
// beat.
class HuntsmanCliffsEvent final : public Event {
public:
    HuntsmanCliffsEvent(Fields::World& world, EventClass& cls, const HuntsmanCliffsStart& start) : Event(world, cls), start_(start) {}

    void initializeEvent() override {
        sideQuestScene("side-quest-38", "DungeonVulture", "12", start_.heroX, start_.heroY, start_.heroHeading);
        stage.cameraSetPosition(start_.heroX, start_.heroY);
        hunter = getNPC("hunter", cast("Hunter", "freeze", kHunterX, kHunterY));
        setVisible(hunter, false);
        wait(1000);
        Event::initializeEvent();
    }

    void hunterSays(const std::string& key) { named("huntsman", key); }
    // The soul is placed from the hero's position at the moment of the call and does not follow
    // him by itself here. With the hero at 2820, 4280 it appears at 2870, 4240. Call it again
    // after he has moved; without a hero it does nothing.
    void besideHero() {
        if (Creature* hero = player()) showSoul(hero->getX() + 50, hero->getY() - 40, "left");
    }

    void onEvent() override {
        setBeat(1, "Ziv scouts");
        wait(1500);
        besideHero();
        armed("zared3", "serious");
        // Each pass takes the soul away from its last place before showing it at the next scouting
        // point, first from beside the hero and then from the first point.
        for (int i = 0; i < 2; ++i) {
            hideSoul();
            showSoul(start_.scoutX[i], start_.scoutY[i], "left");
            wait(600);
            setHeading(stage.avatar(), "right");
            wait(600);
        }
        hideSoul();
        besideHero();
        djinn("ziv", "ziv1", "cocky", "right");

        setBeat(2, "the tremors");
        stage.cameraShake(100);
        walkTo(player(), start_.walkX, start_.walkY, false);
        wait(1200);
        stage.cameraShake(100);
        armed("zared4", "shock");
        armed("zared5", "troubled");
        wait(1000);
        stage.cameraShake(100);
        djinn("ziv", "ziv2", "serious", "right");
        armed("zared6", "default");
        hideSoul();

        setBeat(3, "the huntsman");
        stage.cameraPan(kHunterX + 100, kHunterY, 10, false);
        // The hero comes to 2820, 4280 and the view to 2700, 4260, which keeps him and the hunter
        // at 2600 on either side of its middle.
        walkTo(player(), kHunterX + 220, kHunterY + 20);
        stage.cameraShake(100);
        // The hunter appears with the shake, after the hero has been walked into place and before
        // his first line.
        setVisible(hunter, true);
        setHeading(player(), "left");
        hunterSays("hunter1");
        changeSprite(player(), "Battle");
        startAnimation(player(), "stand", true, false);
        startAnimation(hunter, "attack");
        armed("zared7", "shock");
        besideHero();
        startAnimation(hunter, "angry", true, false);
        hunterSays("hunter2");
        changeSprite(player(), "City");
        startAnimation(player(), "stand", true, false);
        armed("zared8", "troubled");
        startAnimation(hunter, "idle", true, false);
        hunterSays("hunter3");
        armed("zared9", "default");
        startAnimation(hunter, "angry", true, false);
        hunterSays("hunter4");
        armed("zared10", "serious");
        startAnimation(hunter, "idle", true, false);
        hunterSays("hunter5");
        for (const char* key : {"zared11", "zared11a", "zared11b", "zared11c", "zared11d"}) {
            stage.cameraShake(100);
            armed(key, "serious");
        }
        djinn("ziv", "ziv3", "serious", "right");
        hunterSays("hunter6");
        armed("zared12", "troubled");
        hunterSays("hunter7");

        setBeat(4, "the question");
        // The hero closes in to 2720, and the view moves to 2660, exactly halfway between him and
        // the hunter.
        stage.cameraPan(kHunterX + 60, kHunterY, 10, false);
        walkTo(player(), kHunterX + 120, kHunterY + 10);
        armed("zared13", "serious");
        wait(500);
        startAnimation(hunter, "attack");
        hunterSays("hunter8");
        // Whatever the hero says, the huntsman goes; nothing is kept of the answer.
        const int chosen = showChoices(portrait("zared", "troubled"), "/p", line("zared13a"),
                                       {line("zared13b"), line("zared13c"), line("zared13d")});
        // Answers count from one, so 2 is zared13c and 3 is zared13d. The first answer has no
        // branch and goes straight on to the line all of them share.
        if (chosen == 2) {
            armed("zared14a", "serious");
            hunterSays("hunter9a");
        } else if (chosen == 3) {
            armed("zared14b", "serious");
            hunterSays("hunter9b");
            armed("zared14c", "troubled");
            hunterSays("hunter9c");
            armed("zared14d", "troubled");
        }
        armed("zared14", "light");

        setBeat(5, "he runs");
        hunterSays("hunter9");
        armed("zared15", "default");
        hunterSays("hunter10");
        startAnimation(hunter, "run-fast", true, false);
        // The dash goes 290 right and 270 up from where he stood. He is hidden afterwards, and his
        // last line is spoken with no figure in view.
        dragTo(hunter, 2890, 3990, 200, false);
        armed("zared16", "troubled");
        if (start_.waitsAfterTheDash) wait(1000);
        setVisible(hunter, false);
        hunterSays("hunter11");
        armed("zared16a", "default");
        hideSoul();
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // The position is fixed rather than taken from start_, so the hero ends in one place
        // whichever way he came in.
        rebuildAt("DungeonVulture", Fields::SceneKind::Battle, "12", 2565, 4325, "exclude-prior");
        Event::finishEvent();
    }

private:
    // A copy is kept, so the caller's start may go out of scope once the event is made.
    HuntsmanCliffsStart start_;
    CreatureHandle hunter;
};

} // namespace

bool huntsmanCliffsCheck(EventClass& cls, Fields::World& world) {
    // The quest has to be set before baseCheck is called, so that the check runs with it in place.
    cls.onQuest = "side-quest-38";
    return cls.baseCheck(world);
}

std::unique_ptr<Event> makeHuntsmanCliffs(Fields::World& world, EventClass& cls, const HuntsmanCliffsStart& start) {
    return std::make_unique<HuntsmanCliffsEvent>(world, cls, start);
}

} // namespace Script::Game::Events
