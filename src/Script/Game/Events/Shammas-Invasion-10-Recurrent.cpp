// The throne room: by day Jafar finds the sultan a puppet and strikes at the
// veiled minister, whose djinn comes forth, takes the prince's life and turns
// the palace to night; it kills its own master, Ziv stands with the hero, and
// the final battle is fought in the throne room by night.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/SiegeScene.h"

namespace Script::Game::Events {

namespace {

// Plays the throne room scene across a chain of fields: the palace front, the room by day, the
// open gate, and the room by night. onEvent plays the way in, then calls theThroneByDay and
// theNight in that order, since the second begins with a figure the first put up. Handles are
// local to each part, so figures needed again are fetched anew after the field changes.
// finishEvent clears up and rebuilds the night room, with the hero at the start point held in
// these constants.
constexpr double kThroneStartX = 1600, kThroneStartY = 459.5; // the throne room's start

class ShammasInvasion10Event final : public SiegeScene {
public:
    using SiegeScene::SiegeScene;

    void initializeEvent() override {
        setCurrentEvent("The-Throne", 3);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("palace-front", Fields::SceneKind::City, "1");
        heroAt("Battle", "up", 400, 1560);
        stage.setAvatarVisible(false);
        stage.cameraChase(nullptr);
        Event::initializeEvent();
    }

    void jafar(const std::string& key, const std::string& expression = "serious") { ally("jafar", key, expression, "right"); }
    // The speaker's name is "prince-manasseh" but the portrait is built from "manasseh". The
    // accessories go straight to the portrait: the hat for his first line by day, the hair for his
    // last words by night, and none for the lines between.
    void prince(const std::string& key, const std::string& expression = "serious",
                const std::vector<std::string>& accessories = {}) {
        named("prince-manasseh", key, portrait("manasseh", expression, accessories));
    }
    void minister(const std::string& key) { named("minister", key); }
    // The body chooses the djinn's portrait: "boss1" up to the fall of night, "boss2" for each
    // line in the night room. His first line, "djinn1", goes around this helper and passes no
    // portrait.
    void boss(const std::string& key, const std::string& body, const std::string& expression = "default") {
        named("final-boss", key, portrait(body, expression));
    }

    void onEvent() override {
        setBeat(1, "the way in");
        // Lays ten fallen in two columns along the hero's way. The x offset repeats after three
        // steps while y keeps growing: for i = 0 the rebel lies at 300, 700 and the soldier at
        // 520, 620; for i = 3 they lie at 300, 1240 and 520, 1160. Rebel poses run from corpse-1
        // to corpse-5, soldier poses from corpse-2 to corpse-6.
        for (int i = 0; i < 5; ++i) {
            getNPC("rebel-army", cast("corpse-" + std::to_string(i + 1), "return", 300 + 40 * (i % 3), 700 + 180 * i));
            getNPC("soldier-corpse", cast("corpse-" + std::to_string(i + 2), "return", 520 - 40 * (i % 3), 620 + 180 * i));
        }
        runTo(player(), 400, 520);
        stage.fadeOutToBlack(1000, true);
        theThroneByDay();
        theNight();
        Event::onEvent();
    }

    void theThroneByDay() {
        setBeat(2, "the throne by day");
        stage.changePeriod("noon", true);
        setBackground("Throne-Room", Fields::SceneKind::Battle, "2", std::nullopt, std::nullopt, "noon");
        stage.setAvatarVisible(false);
        heroAt("Battle", "right", 60, 500);
        CreatureHandle sultan = getNPC("sultan", cast("Sultan", "return", 750, 180));
        loop(sultan, "sit");
        CreatureHandle balirNpc = getNPC("balir-sword", cast("Balir", "return", 300, 600));
        loop(balirNpc, "sit-dying");
        // The prince, as the throne room's lines call him.
        CreatureHandle manasseh = getNPC("manasseh", cast("prince-manasseh", "return", 620, 330));
        loop(manasseh, "bent");
        CreatureHandle veiled = getNPC("minister", cast("Minister", "return", 880, 260));
        loop(veiled, "stand");
        CreatureHandle jafarFoe = addEnemy("1", "jafar", 700, 380, 5, 5);
        setHeading(jafarFoe, "left");
        const char* guardKinds[9] = {"rider", "rider", "swordman", "swordman", "swordman", "rider", "swordman", "swordman", "swordman"};
        CreatureHandle guards[9];
        // Five guards stand in the first row and four in the second: i = 4 gives 860, 450 and i =
        // 5 gives 500, 520. The index also fixes each one's part later on. Guards 0 to 2 turn
        // right and are hidden after the blow, 3 to 5 close in and are thrown back, and 6 to 8 run
        // off to the left edge. Reordering guardKinds changes which kind plays which part.
        for (int i = 0; i < 9; ++i) {
            guards[i] = addEnemy("1", guardKinds[i], 500 + 90 * (i % 5), 450 + 70 * (i / 5), 5, 5);
            if (i >= 3) setHeading(guards[i], "left");
        }
        stage.fadeInFromBlack(1000, false);
        runTo(player(), 180, 500);
        armed("zared0", "shout");
        stage.cameraPan(450, 480, 100, true);
        // A movement played with startAnimation is followed by a loop of the pose it ends in, here
        // and through the rest of the scene; without the loop nothing would set the pose to be
        // held during the next lines.
        startAnimation(balirNpc, "sit-wakeup");
        loop(balirNpc, "sit-hold");
        wait(3000);
        startAnimation(balirNpc, "sit-fall");
        loop(balirNpc, "sit-dying");
        balir("balir1");
        loop(manasseh, "peek");
        prince("prince1", "serious", {"manasseh-hat"});

        setBeat(3, "Jafar's demand");
        stage.cameraPan(700, 380, 100, true);
        stage.cameraShake(200);
        jafar("jafar1", "angry");
        jafar("jafar2", "angry");
        loop(manasseh, "hold");
        prince("prince2");
        jafar("jafar3");
        jafar("jafar4", "angry");
        startAnimation(manasseh, "slam");
        loop(manasseh, "sit");
        prince("prince3", "shout");
        stage.cameraPan(750, 200, 10, false);
        wait(5000);
        jafar("jafar5");
        setHeading(jafarFoe, "right");
        startAnimation(veiled, "point-start");
        loop(veiled, "point-loop");
        minister("veiled1");

        setBeat(4, "the guards turn");
        for (int i = 0; i < 3; ++i) setHeading(guards[i], "right");
        // Taking 3 from the index gives offsets 0, 1 and 2, so these guards gather at y 380, 400
        // and 420. The drag below uses the same offsets to spread them at x 950 over y 450, 490
        // and 530.
        for (int i = 3; i < 6; ++i) walkTo(guards[i], 760, 380 + 20 * (i - 3), false);
        jafar("jafar6", "angry");
        startAnimation(jafarFoe, "draw-weapon", false, false);
        stage.cameraShake(200);
        for (int i = 3; i < 6; ++i) dragTo(guards[i], 950, 450 + 40 * (i - 3), 100, false);
        jafar("jafar7", "angry");
        runTo(jafarFoe, 740, 240);
        jafar("jafar8", "shout");

        setBeat(5, "the sultan stirs");
        // Jafar the enemy is swapped for a plain figure that plays the shock poses. It is placed
        // at 740, 240, exactly where his run ended, and the enemy is shown again there afterwards;
        // the two places must agree or he would seem to jump.
        setVisible(jafarFoe, false);
        CreatureHandle jafarNpc = getNPC("jafar", cast("Jafar", "return", 740, 240));
        startAnimation(jafarNpc, "shock");
        loop(jafarNpc, "shock-hold");
        startAnimation(sultan, "move");
        loop(sultan, "idle");
        jafar("jafar9", "hurt");
        jafar("jafar10", "hurt");
        prince("prince4");
        minister("veiled2");
        startAnimation(jafarNpc, "shock-getup");
        setVisible(jafarNpc, false);
        setVisible(jafarFoe, true);
        jafar("jafar11", "angry");

        setBeat(6, "the blow");
        stage.cameraPan(700, 400, 50, false);
        loop(jafarFoe, "run");
        dragTo(jafarFoe, 860, 270, 160);
        startAnimation(jafarFoe, "attack-1", false, false);
        // The white screen stands between the swing and its result. Jafar is hit and thrown
        // towards 600, 650 before the fade back in is called, so the picture returns on a blow
        // already struck.
        stage.fadeOut("white", 60, true);
        armed("zared1", "shock");
        named("final-boss", "djinn1");
        startAnimation(jafarFoe, "hit", false, false);
        dragTo(jafarFoe, 600, 650, 300, false);
        stage.fadeIn("white", 1000, false);
        for (int i = 0; i < 3; ++i) setVisible(guards[i], false);
        startAnimation(jafarFoe, "die", false, false);

        setBeat(7, "the djinn");
        CreatureHandle djinnNpc = getNPC("final-boss", cast("final-boss", "return", 700, 400));
        // moveToLayer takes the creature itself, not the handle, so an empty handle must be ruled
        // out before it is dereferenced.
        if (djinnNpc) stage.moveToLayer(*djinnNpc, "upper");
        // Set to 0 with no duration first, so that the djinn starts unseen; he then comes forth in
        // steps to 0.2, 0.5 and 1, with lines and the guards' flight in between.
        fadeFigure(djinnNpc, 0, 0);
        fadeFigure(djinnNpc, 0.2, 1000);
        jafar("jafar12", "hurt");
        for (int i = 6; i < 9; ++i) runTo(guards[i], 0, 450 + 70 * (i - 6), false);
        fadeFigure(djinnNpc, 0.5, 1000);
        startAnimation(veiled, "bow-up");
        minister("veiled3");
        fadeFigure(djinnNpc, 1, 1000);
        setHeading(djinnNpc, "left");
        armed("zared2", "shock");
        startAnimation(veiled, "bow-down");
        walkTo(djinnNpc, 660, 340);
        startAnimation(djinnNpc, "squat");
        boss("djinn2", "boss1");
    }

    // Must follow theThroneByDay: it asks for "final-boss" by name alone, with no cast, and so
    // relies on the figure placed there. The screen goes black at the start, and no fade-in is
    // called until the night room is filled.
    void theNight() {
        setBeat(8, "the nightmare");
        stage.fadeOutToBlack(60, true);
        loop(getNPC("final-boss"), "float");
        prince("prince5");
        prince("prince6", "shout");
        armed("zared3", "shout");
        boss("djinn3", "boss1");
        boss("djinn4", "boss1", "shout");
        wait(1500);
        setBackground("open-gate", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "night");
        wait(600);
        stage.changePeriod("night", true);

        setBeat(9, "the throne by night");
        setBackground("Throne-Room", Fields::SceneKind::Battle, "1", std::nullopt, std::nullopt, "night");
        stage.setAvatarVisible(false);
        // The night room is the same field under another number, with its own coordinates: the
        // prince lay at 620, 330 by day and lies at 2300, 300 here. Positions can't be carried
        // over from one part to the other.
        CreatureHandle manasseh = getNPC("manasseh", cast("prince-manasseh", "return", 2300, 300));
        loop(manasseh, "dead");
        // By day the djinn was a figure from getNPC; from here he is added as an enemy, and this
        // handle is the one that walks and strikes below.
        CreatureHandle foe = addEnemy("1", "final-boss", 2200, 420, 5, 5);
        setHeading(foe, "left");
        CreatureHandle veiled = getNPC("minister", cast("Minister", "return", 2450, 420));
        loop(veiled, "die-start");
        loop(getNPC("sultan", cast("Sultan", "return", 2150, 150)), "sit");
        heroAt("Battle", "right", 1950, 430);
        stage.fadeInFromBlack(4000, true);
        boss("djinn5", "boss2");
        armed("zared5", "shock");

        setBeat(10, "the prince's last words");
        stage.cameraPan(2300, 300, 100, true);
        wait(6000);
        loop(manasseh, "bent");
        wait(3000);
        loop(manasseh, "peek");
        prince("prince7", "serious", {"manasseh-hair"});
        prince("prince8", "serious", {"manasseh-hair"});
        loop(manasseh, "dead");
        stage.cameraPan(2100, 420, 100, true);
        armed("zared6", "shout");

        setBeat(11, "the minister's end");
        minister("veiled4");
        stage.cameraPan(2450, 420, 100, true);
        // His master keeps silent while he crawls to it; then he cries out to it.
        loop(veiled, "die-beg");
        wait(4000);
        // The keys don't follow their numbers here: "veiled7" is spoken before "veiled5" and
        // "veiled6". The order of the calls is what counts.
        minister("veiled7");
        minister("veiled5");
        walkTo(foe, 2400, 420);
        boss("djinn6", "boss2");
        startAnimation(foe, "attack", false, false);
        loop(veiled, "die-dead");
        minister("veiled6");

        setBeat(12, "Ziv");
        stage.cameraPan(2100, 420, 30, false);
        runTo(player(), 2080, 430);
        armed("zared7", "shout");
        boss("djinn7", "boss2");
        boss("djinn8", "boss2");
        boss("djinn9", "boss2");
        wait(2000);
        // There may be no avatar, so placing and showing it is skipped in that case. Ziv's line
        // stands outside the check and is spoken either way.
        if (Creature* ziv = stage.avatar()) {
            stage.setAvatarVisible(true);
            setPosition(ziv, 2040, 400);
            setHeading(ziv, "right");
            startAnimation(ziv, "show-event");
            loop(ziv, "idle");
        }
        djinn("ziv", "ziv1", "serious");
        armed("zared8", "serious");
        boss("djinn10", "boss2");
        boss("djinn11", "boss2");
        boss("djinn12", "boss2", "scream");
        startAnimation(foe, "pull-hand", false, false);
        // The shake is given 60000, against 200 by day, to go on under the last line; finishEvent
        // ends it with cameraShake(0).
        stage.cameraShake(60000);
        boss("djinn13", "boss2", "scream");
    }

    void finishEvent() override {
        reset();
        stage.cameraShake(0);
        wait(1000);
        // Room "1" is the night room, so play goes on where the talk left off and not in the
        // daytime room "2".
        rebuildAt("Throne-Room", Fields::SceneKind::Battle, "1", kThroneStartX, kThroneStartY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ShammasInvasion10Recurrent{"Shammas-Invasion-10-Recurrent", true, nullptr,
                                             &makeEvent<ShammasInvasion10Event>};

} // namespace Script::Game::Events
