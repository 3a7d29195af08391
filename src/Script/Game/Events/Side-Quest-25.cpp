// In the toad cave's last hall a crowd of toads waits with a young armadillo
// that waddles up to the hero, until a puff of smoke turns it into one more
// toad: the trickster ziba spoke of is here. The hall is rebuilt for the fight.
#include <iterator>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Stages a transformation by exchanging two figures that both exist from beat 1. onEvent fills the
// hall with toads, walks the armadillo up to the hero, then sends it far off and puts a spare toad
// on its spot under a puff of smoke. The knock-back moves the hero to the place where finishEvent
// rebuilds the hall for battle, so the two positions belong together.
class SideQuest25Event final : public Event {
public:
    using Event::Event;
    CreatureHandle dillo;
    // The spare toad, parked at x 3520 until beat 3 needs it on the armadillo's spot.
    CreatureHandle swapToad;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-25";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-25", "DungeonToad", "4", 2339, 393, "downright");
        // Aimed at the place the hero walks to in beat 1, not at his start at 2339, 393.
        stage.cameraSetPosition(2482, 526);
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the toads' hall");
        const double toads[][2] = {{2320, 536}, {2542, 447}, {2536, 568}, {2586, 568},
                                   {2421, 640}, {2714, 425}, {2690, 535}, {2580, 671}};
        // The count comes from the table, so rows can be added freely, but the facing goes by row
        // number: row 0 at 2320, 536 looks right and row 1 at 2542, 447 looks left. A row inserted
        // in the middle shifts which toads face left.
        for (size_t i = 0; i < std::size(toads); ++i) {
            CreatureHandle toad = addEnemy("4", "toad", toads[i][0], toads[i][1], 5, 5);
            setHeading(toad, i == 1 || i == 3 || i == 4 || i == 6 ? "left" : "right");
        }
        dillo = addEnemy("4", "baby-dillo", 2935, 526, 5, 5);
        setHeading(dillo, "left");
        swapToad = addEnemy("4", "toad", 3520, 526, 5, 5);
        setHeading(swapToad, "left");
        walkTo(player(), 2482, 526);
        showSoul(2440, 500, "left");
        armed("zared11", "confuse");
        djinn("ziv", "ziv1", "cocky");
        armed("zared12", "light");
        djinn("ziv", "ziv2", "happy");

        setBeat(2, "the young armadillo");
        startAnimation(dillo, "walk", true, false);
        // From 2935 to 2520, stopping 38 to the right of the hero at 2482.
        walkTo(dillo, 2520, 526, false);
        wait(2000);
        startAnimation(dillo, "idle", true, false);
        setHeading(player(), "right");
        wait(2000);
        armed("zared13", "default");

        setBeat(3, "the smoke");
        // The two moves follow each other without a wait, so they read as one change. The toad
        // must land on exactly 2520, 526, where the armadillo stopped, or the trick shows.
        setPosition(dillo, 3500, 526);
        setPosition(swapToad, 2520, 526);
        // displayEffect is called through the handle, so an empty one has to be ruled out first.
        if (swapToad) {
            Creatures::Component::EffectConfig smoke;
            smoke.y = -13;
            smoke.relativeY = 20;
            swapToad->displayEffect("shiqq-smoke", smoke);
        }
        changeSprite(player(), "Battle");
        startAnimation(player(), "hit", false, false);
        // Thrown 62 to the left, from 2482 to 2420, away from the new toad.
        dragTo(player(), 2420, 526, 100);
        startAnimation(player(), "stand", true, false);

        setBeat(4, "a trick");
        armed("zared14", "shock");
        djinn("ziv", "ziv3", "serious");
        armed("zared15", "serious");
        djinn("ziv", "ziv4", "cocky");
        setHeading(player(), "right");
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        rebuildAt("DungeonToad", Fields::SceneKind::Battle, "4", 2420, 526, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest25{"Side-Quest-25", true, &SideQuest25Event::check, &makeEvent<SideQuest25Event>};

} // namespace Script::Game::Events
