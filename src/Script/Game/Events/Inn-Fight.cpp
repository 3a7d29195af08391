// Farzin limps out to the hero in the den; creeping past the sleeping pack they
// see Munnah run in after them, she falls, the wolves wake and the hero draws.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays a walk out of the den that ends with the hero drawing a weapon among the wolves.
// initializeEvent places everyone at once, including Munnah and the wolves, who stand far from the
// opening and come into view after the change of background in beat 4. onEvent then works on those
// same handles, taking the pack from "sleep" to "idle" once Munnah has fallen. finishEvent
// rebuilds the hollow with the player where the scene left off.
class InnFightEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle dunia, farzin, munnah;
    CreatureHandle wolves[5];

    void initializeEvent() override {
        // InnFoundEvent sets this same name. The keys do not clash, because that scene stops at
        // "farzin8" and "zared6" while this one goes on from "farzin8_1" and "zared6_1".
        setCurrentEvent("Inn-Fight");
        setBackground("DungeonWolf", Fields::SceneKind::Battle, "9");
        changeSprite(player(), "City");
        setPosition(player(), 1100, 2222);
        setHeading(player(), "left");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(1100, 2222);
        dunia = getNPC("dunia-city", cast("Dunia", "return", 1180, 2250));
        farzin = getNPC("farzin", cast("Farzin-wolf", "return", 734, 2244));
        // She waits here untouched until beat 7, where the camera pans to exactly this point.
        // Change the two together.
        munnah = getNPC("munnah", cast("Lady-wolf", "return", 5250, 3856));
        const double at[5][2] = {{4150, 3960}, {4600, 3950}, {4350, 3720}, {4400, 3720}, {4800, 3800}};
        // The order of the table matters, because wolf(n) picks out single wolves by their place
        // in it.
        for (int i = 0; i < 5; ++i) wolves[i] = addEnemy("7", "wolf", at[i][0], at[i][1], 5, 5);
        Event::initializeEvent();
    }

    // Counts from 1, so wolf(4) is wolves[3], the one at 4400, 3720. The index is not checked: n
    // must be 1 to 5.
    Creature* wolf(int n) const { return wolves[n - 1]; }
    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    void farzinSays(const std::string& key, bool female = false) {
        showDialog(nullptr, Text::D().name("farzin"), line(key), "left", female);
    }

    void onEvent() override {
        wait(500);
        stage.cameraChase(nullptr);

        setBeat(1, "Farzin waves");
        stage.playMusic("emo_light", 2000);
        setHeading(wolf(4), "left");
        // The heading is set apart from the state: "walk-right" serves both for the way left to
        // 850 here and for the way back to 1180 in beat 3.
        setHeading(dunia, "left");
        loop(dunia, "walk-right");
        dragTo(dunia, 850, 2250, 100, false);
        loop(farzin, "wave");
        walkTo(player(), 800, 2222);
        loop(dunia, "idle-upright");
        loop(farzin, "idle-right");
        setHeading(player(), "downleft");

        setBeat(2, "the way out");
        farzinSays("farzin8_1");
        armed("zared6_1", "serious");
        wait(800);

        setBeat(3, "back the way they came");
        setHeading(player(), "right");
        walkTo(player(), 1100, 2222, false);
        wait(500);
        setHeading(dunia, "right");
        loop(dunia, "walk-right");
        dragTo(dunia, 1180, 2250, 100, false);
        loop(farzin, "run");
        dragTo(farzin, 1180, 2244, 100, false);

        setBeat(4, "the sleeping hollow");
        stage.fadeOutToBlack(1000, true);
        // The same map: the cast and the sleeping pack stay; the hollow is lit at noon.
        setBackground("DungeonWolf", Fields::SceneKind::Battle, "7", std::nullopt, "pintu1", "noon");
        // All three jump from around x 1100 to around x 4000 while the screen is black, and the
        // pack is put to sleep before the light returns.
        setPosition(player(), 4040, 3850);
        setPosition(dunia, 3960, 3820);
        setPosition(farzin, 3890, 3880);
        stage.setAvatarVisible(false);
        loop(farzin, "run");
        for (Creature* w : wolves) loop(w, "sleep");
        stage.cameraSetPosition(4040, 3850);
        stage.fadeInFromBlack(1000, true);

        setBeat(5, "creeping past");
        // The three keep to y 3820 to 3880, a lane between the wolves at 3720 and 3800 on one side
        // and those at 3950 and 3960 on the other.
        dragTo(farzin, 4217, 3880, 100, false);
        dragTo(dunia, 4200, 3820, 100, false);
        walkTo(player(), 4260, 3850);
        loop(dunia, "idle-upright");
        armed("zared7", "serious");
        armed("zared8", "serious");
        armed("zared9", "default");

        setBeat(6, "someone at the far end");
        loop(dunia, "walk-right");
        dragTo(dunia, 4400, 3800, 100, false);
        walkTo(player(), 4444, 3850);
        loop(dunia, "idle-upright");
        loop(farzin, "wave");
        farzinSays("farzin9", true);

        setBeat(7, "Munnah");
        stage.cameraPan(5250, 3856, 100, false);
        setHeading(munnah, "left");
        setHeading(player(), "left");
        stage.fadeOutMusic(2000);
        armed("zared10", "shock");

        setBeat(8, "the pack wakes");
        // The camera goes with her as she runs from 5250 to 4777, towards the group.
        stage.cameraChase(munnah);
        setHeading(player(), "right");
        loop(farzin, "idle-right");
        loop(munnah, "run");
        dragTo(munnah, 4777, 3856, 120);
        startAnimation(munnah, "fall");
        stage.cameraShake(300);
        wait(300);
        // The pack leaves its "sleep" loop after the fall and the shake, so that her fall is seen
        // to wake it.
        for (Creature* w : wolves) loop(w, "idle");
        wait(300);
        // Munnah lies at x 4777, between wolf 5 at 4800 and wolf 4 at 4400, so left and right turn
        // both of them towards her.
        setHeading(wolf(5), "left");
        setHeading(wolf(4), "right");
        duniaSays("dunia3", "shock");
        loop(munnah, "cry");

        setBeat(9, "Farzin runs to her");
        stage.cameraPan(4444, 3850, 100, false);
        loop(farzin, "run");
        const double legs[4] = {4345, 4445, 4545, 4700};
        const char* turns[3] = {"upleft", "downleft", "downright"};
        // The run is cut into legs so that the player's heading can change along the way: "upleft"
        // after 4345, "downleft" after 4445, "downright" after 4545. The last leg to 4700 has no
        // turn, and the test on i keeps the loop inside the shorter array.
        for (int i = 0; i < 4; ++i) {
            dragTo(farzin, legs[i], 3880, 100);
            if (i < 3) setHeading(player(), turns[i]);
        }
        loop(farzin, "idle-up");
        startAnimation(wolf(1), "attack");
        // The attack is played once; this loop gives the wolf a resting pose again.
        loop(wolf(1), "idle");

        setBeat(10, "the blade");
        armed("zared11", "shout");
        drawWeapon(player());
        armed("zared12", "serious");
        Event::onEvent();
    }

    void finishEvent() override {
        // The same spot the player reached in beat 6 and has kept since, so the rebuilt scene does
        // not shift the player.
        rebuildAt("DungeonWolf", Fields::SceneKind::Battle, "7", 4444, 3850, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule InnFight{"Inn-Fight", true, nullptr, &makeEvent<InnFightEvent>};

} // namespace Script::Game::Events
