// Deep in the armadillo's den the hero arrives as the beast rolls in, strikes
// down the stranger Achmed and calls its four young; the section is then
// rebuilt for the fight.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Moves six creatures, made in initializeEvent and kept as members, through ten beats. Calls that
// are waited for set the pace, while those that end in false overlap with what follows, as in the
// blow and the rush of the young. The camera follows the beast first and achmed after the blow.
// finishEvent rebuilds the same section, so the places reached here are not the ones the fight
// starts from.
class ArmadilloMeetingEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle armadillo;
    CreatureHandle young[4];
    CreatureHandle achmed;

    void initializeEvent() override {
        setCurrentEvent("Armadillo-Meeting");
        stage.playMusic("emo_tense", 1000);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("DungeonDillo", Fields::SceneKind::Battle, "6");
        changeSprite(player(), "Battle");
        setPosition(player(), 1412, 3690);
        // The camera waits 430 to the right of the hero with no one to chase, so in beat 1 he runs
        // into the picture and stops at this very point.
        stage.cameraSetPosition(1842, 3690);
        stage.cameraChase(nullptr);
        armadillo = addEnemy("6", "armadillo", 2737, 3823, 5, 5);
        // Row i is the start of young[i]. The table in beat 7 keeps the same order: young[0] goes
        // from 2841, 3576 to 1952, 3603.
        const double at[4][2] = {{2841, 3576}, {2871, 3576}, {2875, 3846}, {2935, 3846}};
        for (int i = 0; i < 4; ++i) young[i] = addEnemy("6", "baby-dillo", at[i][0], at[i][1], 5, 5);
        achmed = getNPC("achmed", cast("pale-guy", "freeze", 2166, 3680)); // his name not yet told
        startAnimation(achmed, "afraid", true);
        setHeading(armadillo, "left");
        for (Creature* y : young) setHeading(y, "left");
        setHeading(achmed, "right");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "a cry");
        stage.fadeIn("black", 1000, true);
        runTo(player(), 1842, 3690);
        armed("zared1", "shout");

        setBeat(2, "the stranger");
        setHeading(achmed, "left");
        named("pale-guy", "stranger1");
        stage.cameraShake(500);
        wait(800);
        setHeading(achmed, "right");
        wait(100);

        setBeat(3, "the armadillo rolls in");
        startAnimation(armadillo, "rolling-hold", true);
        // The handle is dereferenced for its position, so it is tested first; if it is empty, the
        // pan is skipped and the scene goes on.
        if (armadillo) stage.cameraPan(armadillo->getX(), armadillo->getY(), 300, true);
        stage.cameraChase(armadillo);
        stage.playSound("roll");
        setHeading(achmed, "left");
        dragTo(armadillo, 1612, 3790, 1000);
        wait(50);
        setHeading(armadillo, "right");
        // The beast is set at the new height without a drag. Its first pass ran below achmed, who
        // stands at 3680, and the next runs above him at 3546; achmed is turned left and then
        // right to follow it.
        setPosition(armadillo, 1612, 3556);
        wait(250);
        stage.playSound("roll");
        setHeading(achmed, "right");
        dragTo(armadillo, 2737, 3546, 1000);
        wait(1000);
        setHeading(armadillo, "left");
        dragTo(armadillo, 2276, 3680, 1000);
        stage.playSound("roll");
        startAnimation(armadillo, "rolling-release");

        setBeat(4, "cornered");
        startAnimation(achmed, "shock", true);
        if (achmed) stage.cameraPan(achmed->getX(), achmed->getY(), 60, false);
        startAnimation(armadillo, "idle", true);
        // Achmed shrinks back in two jerks, from 2166 to 2146 and then to 2116, away from the
        // beast at 2276.
        dragTo(achmed, 2146, 3680, 100);
        wait(600);
        dragTo(achmed, 2116, 3680, 100);
        startAnimation(achmed, "afraid", true);
        named("pale-guy", "stranger2");

        setBeat(5, "the blow");
        stage.cameraShake(700);
        stage.playSound("roar");
        startAnimation(achmed, "shock", true);
        startAnimation(armadillo, "roar2");
        startAnimation(armadillo, "idle", true);
        startAnimation(achmed, "afraid", true);
        wait(300);
        // Not waited for, so that achmed's hit begins while the attack is still playing. The hit
        // is started the same way, and the white flash falls over both.
        startAnimation(armadillo, "attack-1", false, false);
        wait(300);
        startAnimation(achmed, "hit", false, false);
        stage.vibrateDevice();
        stage.fadeOut("white", 100, true);
        // The camera changes from the beast to achmed while the screen is white, which hides the
        // switch.
        stage.cameraChase(achmed);
        startAnimation(armadillo, "idle", true);
        stage.fadeIn("white", 500, false);
        wait(2000);
        startAnimation(achmed, "die", true);

        setBeat(6, "the hero steps in");
        named("pale-guy", "stranger3");
        setHeading(player(), "upright");
        armed("zared2", "shout");
        setHeading(player(), "right");
        stage.cameraPan(2127, 3646, 260, true);
        runTo(player(), 2007, 3690);
        armed("zared3", "serious");

        setBeat(7, "the young");
        stage.cameraShake(700);
        stage.playSound("roar");
        // The four places ring the hero, who stands at 2007, 3690: the first two lie above him,
        // the last two below.
        const double to[4][2] = {{1952, 3603}, {2075, 3647}, {1994, 3783}, {2080, 3724}};
        // The false lets all four set off at once; otherwise they would arrive one by one.
        for (int i = 0; i < 4; ++i) dragTo(young[i], to[i][0], to[i][1], 240, false);
        startAnimation(armadillo, "roar2");
        for (Creature* y : young) startAnimation(y, "rolling", true);
        startAnimation(armadillo, "idle", true);
        wait(1300);

        setBeat(8, "surrounded");
        // Each pair is a heading and a pause. The second call begins at up, next to the upright on
        // which this one ends, so his gaze passes on without a jump.
        lookAbout({{"downright", 100}, {"down", 500}, {"downright", 100}, {"right", 100}, {"upright", 0}});
        for (Creature* y : young) startAnimation(y, "idle", true);
        wait(100);
        lookAbout({{"up", 500}, {"upright", 100}, {"right", 0}});

        setBeat(9, "ziv laughs");
        armed("zared4", "troubled");
        djinn("ziv", "ziv1", "laugh");
        armed("zared5", "shout");
        djinn("ziv", "ziv2", "cocky");
        wait(1000);

        setBeat(10, "the roar");
        stage.cameraShake(600);
        stage.playSound("roar");
        startAnimation(armadillo, "roar2");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // The hero is put back at 1842, 3690, where his first run ended, and not at 2007, where
        // the scene leaves him among the young.
        rebuildAt("DungeonDillo", Fields::SceneKind::Battle, "6", 1842, 3690, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule ArmadilloMeeting{"Armadillo-Meeting", true, nullptr, &makeEvent<ArmadilloMeetingEvent>};

} // namespace Script::Game::Events
