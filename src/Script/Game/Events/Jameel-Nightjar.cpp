// In the streets of Tariq the hero finds Jameel near three town guards,
// shows him the dagger and hears what his friend knows of the night.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/Tutorial.h"

namespace Script::Game::Events {

namespace {

// Plays a street talk in which the hero walks up to Jameel, shows a dagger and puts it away.
// initializeEvent places Jameel and three guards and keeps Jameel's handle, which onEvent needs
// for the look around in beat 7. The player's poses are set by hand, so each held pose has to be
// replaced before the next part. finishEvent rebuilds the street with the player close to where
// the talk ended.
class JameelNightjarEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle jameel;

    void initializeEvent() override {
        setCurrentEvent("Jameel-Nightjar");
        setBackground("tariq", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 654, 770);
        stage.cameraSetPosition(654, 770);
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        jameel = getNPC("jameel", cast("Jameel", "return", 843, 765));
        const double at[3][2] = {{560, 696}, {420, 770}, {974, 920}};
        // Local, because the guards are not touched after this method. The third, at 974, 920,
        // stands to the right of Jameel and is turned left; the other two keep the heading they
        // were cast with.
        CreatureHandle guards[3];
        for (int i = 0; i < 3; ++i) guards[i] = getNPC("swordman", cast("Guard", "return", at[i][0], at[i][1]));
        setHeading(guards[2], "left");
        setHeading(jameel, "left");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "Jameel");
        // Stops 43 units short of Jameel, who stands at x 843 facing left, so the two face each
        // other.
        walkTo(player(), 800, 770);
        armed("zared1", "light", "right");
        armed("zared2", "default", "right");

        setBeat(2, "his friend");
        ally("jameel", "jameel1", "light", "left");
        ally("jameel", "jameel2", "default", "left");

        setBeat(3, "a look around");
        setHeading(player(), "upright");
        startAnimation(player(), "idle");
        setHeading(player(), "right");
        startAnimation(player(), "stand", true);
        armed("zared3", "default");

        setBeat(4, "the dagger shown");
        setHeading(player(), "downright");
        startAnimation(player(), "show-dagger");
        // "show-dagger" plays once and this pose takes over. It is held through "zared4",
        // "zared5", the wait and Jameel's "jameel3", until "put-dagger" in the next beat.
        startAnimation(player(), "hold-dagger", true);
        armed("zared4", "default");
        armed("zared5", "default");
        wait(2000);

        setBeat(5, "put away");
        ally("jameel", "jameel3", "default", "left");
        startAnimation(player(), "put-dagger");
        setHeading(player(), "right");
        // Without this the player would have no standing pose set for the rest of the talk.
        startAnimation(player(), "stand", true);

        setBeat(6, "what Jameel knows");
        armed("zared6", "confuse");
        ally("jameel", "jameel4", "light", "left");
        armed("zared7", "confuse");
        ally("jameel", "jameel5", "light", "left");
        armed("zared8", "troubled");
        ally("jameel", "jameel6", "default", "left");

        setBeat(7, "watching the guards");
        wait(500);
        // He looks right, the side of the guard at x 974, for 1000 and 500 together, then turns
        // back to the hero.
        setHeading(jameel, "right");
        wait(1000);
        wait(500);
        setHeading(jameel, "left");
        wait(500);

        setBeat(8, "the plan");
        ally("jameel", "jameel7", "default", "left");
        ally("jameel", "jameel8", "default", "left");
        armed("zared9", "default");
        ally("jameel", "jameel9", "light", "left");
        armed("zared10", "light");
        ally("jameel", "jameel10", "light", "left");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // Sets the player 15 units left of and 13 above the 800, 770 of the talk.
        rebuildAt("tariq", Fields::SceneKind::City, "1", 785, 757);
        Event::finishEvent();
    }

};

} // namespace

const EventModule JameelNightjar{"Jameel-Nightjar", true, nullptr, &makeEvent<JameelNightjarEvent>};

} // namespace Script::Game::Events
