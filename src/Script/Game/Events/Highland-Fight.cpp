// The arxa beaten and bound, Jameel turns on the hero for the djinn he lost and
// leaves with the veiled Goltas; Dunia finds the hero and runs after Jameel.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays the long quarrel after the arxa's defeat, from the djinn's capture to Dunia's departure,
// and then leaves for the world map. initializeEvent places everyone at once, with Jameel, Dunia
// and the veiled man waiting to the right until their beats. onEvent drives these shared handles
// through twelve beats, using white and black covers to change sprites, poses and places unseen.
// Each beat starts from the positions the one before it left, so moving one step shifts what
// follows. The arxa is unlocked through the callback given on leaving.
class HighlandFightEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle jameel, dunia, veiled, arxa;

    void initializeEvent() override {
        setCurrentEvent("Highland-Fight");
        stage.fadeOutMusic(2000);
        setBackground("DungeonArxa", Fields::SceneKind::Battle, "13");
        changeSprite(player(), "Battle");
        setPosition(player(), 3180, 4283);
        setHeading(player(), "right");
        // The avatar is optional, so it is shown and placed only when the stage has one.
        if (Creature* avatar = stage.avatar()) {
            stage.setAvatarVisible(true);
            setPosition(avatar, 3160, 4300);
            setHeading(avatar, "right");
        }
        stage.cameraSetPosition(3180, 4283);
        stage.cameraChase(nullptr);
        jameel = getNPC("jameel", cast("Jameel", "freeze", 3647, 4283, "left"));
        dunia = getNPC("dunia", cast("Dunia", "freeze", 3774, 4230, "left"));
        veiled = getNPC("veiled-man", cast("Goltas", "freeze", 3647, 4337, "left"));
        arxa = addEnemy("13", "arxa", 3330, 4283, 5, 5);
        setHeading(arxa, "left");
        wait(1000);
        Event::initializeEvent();
    }

    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    // Unlike loop, it plays the state without repeating; the last false is the same in both
    // helpers.
    void once(Creature* c, const std::string& state) { startAnimation(c, state, false, false); }
    // Angry is the default because it suits nearly all his lines; the two he speaks to the veiled
    // man under the black pass serious instead.
    void jameelSays(const std::string& key, const std::string& expression = "angry") {
        ally("jameel", key, expression, "right");
    }
    void ziv(const std::string& key, const std::string& expression = "serious") { djinn("ziv", key, expression); }
    // The djinn has no bust: its name alone speaks.
    void arxaSays(const std::string& key) { showDialog(nullptr, "/d[arxa]", line(key), "right"); }
    void veil(const std::string& key) { named("veil", key); }
    // The fade to white is waited for in every case, while waitIn decides whether the script also
    // waits for the white to lift. With flash(200, 800, false) the script goes on after the cover
    // is complete, and the next steps run while the view is clearing.
    void flash(double out, double in, bool waitIn = true) {
        stage.fadeOut("white", out, true);
        stage.fadeIn("white", in, waitIn);
    }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();

        setBeat(1, "the djinn speaks");
        armed("zared0_1", "serious");
        arxaSays("arxa1");
        armed("zared0_2", "serious");

        setBeat(2, "the artefact");
        captureDjinn("arxa", 3260, 4283);

        setBeat(3, "arxa joins");
        arxaSays("arxa2");
        ziv("ziv0_1", "default");
        arxaSays("arxa3");
        flash(100, 300);
        wait(300);
        flash(200, 800, false);
        wait(200);
        // The figure fades to nothing over 1000 and the script waits as long before moving it to
        // 50, 50. Moving it sooner would make a half-faded djinn vanish at a jump.
        fadeFigure(arxa, 0, 1000);
        wait(1000);
        stage.playMusic("emo_sultanate_theme", 2000);
        setPosition(arxa, 50, 50);
        loop(player(), "stand");

        setBeat(4, "Jameel");
        armed("zared0_3", "shock");
        setHeading(jameel, "left");
        loop(jameel, "walk");
        dragTo(jameel, 3247, 4283, 180);
        loop(jameel, "angry");
        setHeading(dunia, "left");
        setPosition(avatar, 3160, 4300);
        setHeading(avatar, "right");
        jameelSays("jameel1");
        setHeading(player(), "downright");
        sheatheWeapon(player());
        setHeading(player(), "right");
        armed("zared1", "shout");
        jameelSays("jameel2");
        ziv("ziv1");
        if (avatar) {
            // The hiding animation has to start before the avatar is made invisible, or none of it
            // could be seen.
            startAnimation(avatar, "hide-event");
            stage.setAvatarVisible(false);
        }
        jameelSays("jameel3");
        dragTo(player(), 3160, 4283, 100, false);
        armed("zared2", "serious");
        jameelSays("jameel4");
        armed("zared3", "shout");
        ziv("ziv2");
        jameelSays("jameel5");

        setBeat(5, "the first blow");
        once(jameel, "attack");
        // Jameel lunges 67 to the left, from 3247 to 3180, and the hero is then thrown from 3160
        // to 3120, which leaves 60 between them.
        dragTo(jameel, 3180, 4283, 100, false);
        wait(100);
        // Hits and falls are played on the Battle sprite and the laydown poses on the City one, so
        // each change of sprite must come before the animations that belong to it.
        changeSprite(player(), "Battle");
        once(player(), "hit");
        stage.fadeOut("white", 100, true);
        dragTo(player(), 3120, 4283, 100, false);
        stage.fadeIn("white", 500, true);
        loop(jameel, "angry");
        loop(player(), "stand");
        wait(1000);
        armed("zared4", "troubled");
        wait(1000);
        for (const char* k : {"jameel6", "jameel7", "jameel8", "jameel9"}) jameelSays(k);
        armed("zared5", "shout");
        jameelSays("jameel10");
        jameelSays("jameel11");
        armed("zared6", "serious");
        stage.cameraShake(200);
        jameelSays("jameel12");

        setBeat(6, "knocked down");
        once(jameel, "uppercut");
        // Jameel steps to 3120, the very spot the hero is knocked away from, while the hero goes
        // 90 further left and 20 down.
        dragTo(jameel, 3120, 4283, 100, false);
        dragTo(player(), 3030, 4303, 100, false);
        setFigureScale(jameel, 0.8);
        once(player(), "hit");
        stage.fadeOut("white", 100, true);
        setHeading(player(), "downright");
        once(player(), "die");
        wait(300);
        stage.fadeIn("white", 500, false);
        wait(500);
        startAnimation(jameel, "angry-transition");
        loop(jameel, "angry-saiyan");
        wait(500);
        // The fallen hero changes to the City sprite here and returns from the lower 4303 to the
        // row at 4283, ready for the laydown poses.
        changeSprite(player(), "City");
        setHeading(player(), "downright");
        setPosition(player(), 3030, 4283);
        // The single laydown leads into a looping hold, which keeps him on the ground until the
        // guard pose replaces it.
        startAnimation(player(), "laydown");
        loop(player(), "laydown-hold");
        wait(800);
        startAnimation(jameel, "angry-punch");
        loop(jameel, "angry-punchhold");
        loop(player(), "laydown-guard");
        wait(1000);
        setHeading(player(), "downright");
        setFigureScale(jameel, 0.8);
        startAnimation(jameel, "angry-punchback");
        loop(jameel, "angry-upset");

        setBeat(7, "Goltas");
        setHeading(veiled, "left");
        loop(veiled, "walk");
        dragTo(veiled, 3380, 4337, 80);
        loop(veiled, "idle");
        wait(1200);
        veil("veil1");
        setHeading(veiled, "left");
        startAnimation(player(), "laydown-passed");
        veil("veil2");
        setHeading(jameel, "right");
        // The script waits for full black, so the next lines are heard over a covered view and the
        // veiled man's turn is not seen.
        stage.fadeOut("black", 1000, true);
        jameelSays("jameel13");
        setHeading(veiled, "right");
        veil("veil3");
        jameelSays("jameel14", "serious");
        veil("veil4");
        jameelSays("jameel15", "serious");

        setBeat(8, "they leave");
        // The black lifts on the two walking off, the view going after the veiled man past
        // Dunia, and falls again once she runs to the hero: six seconds of black and the
        // wait for her would look like a hung game.
        stage.fadeIn("black", 1000, false);
        // The view pans to 3900, 4150, the same point the veiled man walks to, so both end at one
        // place.
        stage.cameraPan(3900, 4150, 40, false);
        loop(veiled, "walk");
        dragTo(veiled, 3900, 4150, 100, false);
        dragTo(jameel, 3400, 4200, 100, false);
        wait(400);
        dragTo(jameel, 2900, 4200, 100, false);
        wait(6000);
        stage.fadeOutMusic(2000);

        setBeat(9, "Dunia comes");
        loop(dunia, "battle-run");
        dragTo(dunia, 3620, 4180, 100);
        loop(dunia, "battle-stand");
        stage.fadeOut("black", 1000, false);
        wait(1000);
        // Under the black the view cuts back to the hero's side and Dunia is set down at 3140, 110
        // to the right of where he lies. Her run from 3620 to this spot is left out, so the cover
        // must be complete before these lines.
        stage.cameraSetPosition(3260, 4283);
        loop(dunia, "battle-run");
        setPosition(dunia, 3140, 4283);
        loop(dunia, "battle-stand");
        duniaSays("dunia1", "shock");
        duniaSays("dunia2", "troubled");

        setBeat(10, "he wakes");
        // The white takes over the black cover at once.
        stage.fadeOut("white", 100, true);
        // The sprite goes back to Battle under the white, since the half-die and half-life poses
        // that follow are played on it.
        changeSprite(player(), "Battle");
        startAnimation(player(), "half-die");
        loop(dunia, "battle-stand");
        stage.fadeIn("white", 2000, true);
        startAnimation(player(), "half-life");
        setPosition(player(), 3040, 4283);
        loop(player(), "stand");

        setBeat(11, "what Jameel felt");
        armed("zared7", "troubled");
        duniaSays("dunia3", "troubled");
        armed("zared8", "troubled");
        duniaSays("dunia4", "troubled");
        duniaSays("dunia5", "default");
        armed("zared9", "troubled");
        duniaSays("dunia6", "troubled");
        duniaSays("dunia7", "troubled");
        armed("zared10", "serious");
        setHeading(dunia, "right");
        duniaSays("dunia8", "serious");
        duniaSays("dunia9", "serious");
        armed("zared11", "serious");

        setBeat(12, "Dunia goes after him");
        loop(dunia, "battle-run");
        // Dunia runs from 3140 to 3220 and the hero follows to 3150, which leaves 70 between them
        // when she stops to answer.
        dragTo(dunia, 3220, 4283, 100, false);
        wait(500);
        runTo(player(), 3150, 4283);
        loop(dunia, "battle-stand");
        armed("zared12", "shout");
        duniaSays("dunia10", "serious");
        loop(dunia, "battle-run");
        // Her last run ends at 3800, far to the right of the hero at 3150, and the wait gives her
        // time to get away before he speaks alone.
        dragTo(dunia, 3800, 4283, 100, false);
        wait(2000);
        armed("zared13", "troubled");
        armed("zared14", "troubled");
        armed("zared15", "serious");
        Event::onEvent();
    }

    void finishEvent() override {
        // The unlocking is passed as a callback rather than done here, so its moment is chosen by
        // leaveForWorldMap. The lambda captures this event and must run while the event still
        // exists.
        leaveForWorldMap("DungeonArxa", [this] { unlockDjinn("arxa"); });
        Event::finishEvent();
    }
};

} // namespace

// The class lives in an unnamed namespace, so other files can reach it only through this module
// and its factory.
const EventModule HighlandFight{"Highland-Fight", true, nullptr, &makeEvent<HighlandFightEvent>};

} // namespace Script::Game::Events
