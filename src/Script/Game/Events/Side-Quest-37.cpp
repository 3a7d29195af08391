// In the death valley's deep hall the hero finds Hethie tending the fallen;
// a mummy rises and strikes, six more close in from both sides, and the hall
// is rebuilt for its own fight.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Builds an ambush step by step around a quiet talk. The first mummy is created hidden in
// initializeEvent and shown in beat 2; the other six are made in beat 3, three on each side, and
// walk in together. Hethie is moved out of the way behind a white flash. finishEvent discards the
// staging and rebuilds the hall for battle.
constexpr double kHethieX = 1988, kHethieY = 3409;

class SideQuest37Event final : public Event {
public:
    using Event::Event;
    CreatureHandle hethie;
    CreatureHandle mummy;
    // Filled in beat 3: 0 to 2 come from the left and 3 to 5 from the right.
    CreatureHandle closing[6];

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-37";
        cls.onTask = "side-quest-37-3";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-37", "DungeonDeath", "11", 1993, 3900, "up");
        hethie = getNPC("woman-4", cast("Woman", "freeze", kHethieX, kHethieY, {"right", "back"}));
        mummy = addEnemy("11", "mummy-osiris", 1860, 3200, 5, 5);
        setVisible(mummy, false);
        wait(1000);
        Event::initializeEvent();
    }

    void hethieSays(const std::string& key) { showDialog(nullptr, Text::D().name("hethie"), line(key), "left", true); }

    void onEvent() override {
        setBeat(1, "Hethie");
        stage.fadeOut("black", 100, true);
        // Does not hold the script, so the hero is already walking as the picture comes up.
        stage.fadeIn("black", 1000, false);
        walkTo(player(), 1993, 3480);
        showSoul(2040, 3460, "up");
        setHeading(hethie, "front");
        hethieSays("woman7");
        armed("zared5", "confuse");
        setHeading(hethie, "back");
        hethieSays("woman8");

        setBeat(2, "the mummy rises");
        stage.cameraShake(1500);
        wait(500);
        setVisible(mummy, true);
        walkTo(mummy, 1940, 3360, false);
        setHeading(player(), "upleft");
        wait(1000);
        setHeading(player(), "upright");
        wait(800);
        hethieSays("woman9");
        startAnimation(mummy, "attack");
        stage.fadeOut("white", 200, true);
        // Moved while the screen is white, so she is not seen jumping from 1988, 3409; the white
        // lifts after woman9b.
        setPosition(hethie, 2080, 3560);
        hethieSays("woman9b");
        stage.fadeIn("white", 1000, false);

        setBeat(3, "six more");
        changeSprite(player(), "Battle");
        startAnimation(player(), "stand", true, false);
        armed("zared6", "serious");
        djinn("ziv", "ziv2", "cocky", "right");
        const char* kinds[6] = {"mummy-swordshield", "mummy-swordshield", "mummy-axeshield",
                                "mummy-swordshield", "mummy-swordshield", "mummy-axeshield"};
        // i % 3 gives the row and i < 3 the side: 0 stands at 1600, 3300, 2 at 1600, 3460 and 4 at
        // 2380, 3380.
        for (int i = 0; i < 6; ++i) closing[i] = addEnemy("11", kinds[i], i < 3 ? 1600 : 2380, 3300 + 80 * (i % 3), 5, 5);
        wait(500);
        // A loop of its own, so all six are in place before one moves. They keep their rows and
        // walk 220 inward, 1600 to 1820 or 2380 to 2160. Just the last call asks to wait; waiting
        // on each would bring them in one by one.
        for (int i = 0; i < 6; ++i)
            if (closing[i]) walkTo(closing[i], i < 3 ? 1820 : 2160, closing[i]->getY(), i == 5);
        armed("zared7", "serious");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // The hero starts the fight 171 below his spot in the scene, 3651 against 3480.
        rebuildAt("DungeonDeath", Fields::SceneKind::Battle, "11", 1993, 3651, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest37{"Side-Quest-37", true, &SideQuest37Event::check, &makeEvent<SideQuest37Event>};

} // namespace Script::Game::Events
