// The mayor beaten: the hero breaks the artefact that bound Fuj and takes the
// djinn in, the mayor dies confessing, and days later Dunia wakes in her
// father's house. The road to Zuhal opens.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/TariqScene.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays the mayor's death on the top floor and then, under a black screen, passes to the city for
// Dunia's waking. initializeEvent sets up the first place only; the second is built in the middle
// of onEvent, where the event's name, the period and the background change together. finishEvent
// hands out the unlocks, saves and rebuilds the city with the hero where the scene left him, and
// postEvent reports the achievement.
class MayorEndEvent final : public TariqScene {
public:
    using TariqScene::TariqScene;

    void initializeEvent() override {
        stageTheTopFloor(2236, 284, "right");
        setPosition(stage.avatar(), 2281, 250);
        // Hidden until beat 4, which shows the avatar and brings it down to 2281, 288.
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(2281, 284);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        // Mayor-Fight passes invisible here and has Fuj appear later; this scene opens with
        // visible, and beat 3 sends Fuj off with disappear.
        castTheTopFloor("6", 2348, 288, "visible");
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression = "serious") { djinn("ziv", key, expression); }
    // Speaks a line, whereas in Mayor-Clue the name dunia is a creature handle. Beat 13 uses this
    // and heroRight, which both put the speaker on the right; beat 12 calls duniaSays without a
    // side.
    void dunia(const std::string& key, const std::string& expression = "default") { duniaSays(key, expression, "right"); }
    void heroRight(const std::string& key, const std::string& expression = "default") { armed(key, expression, "right"); }

    void onEvent() override {
        setBeat(1, "beaten");
        stage.lowerMusic();
        armed("zared0", "serious");

        setBeat(2, "the artefact");
        // The point is reckoned from the hero, so it needs him present. Staged at 2236, 284, he
        // gives 2316, 284, a little short of the 2348 used in casting the top floor.
        if (Creature* p = player()) captureDjinn("fuj", p->getX() + 80, p->getY());

        setBeat(3, "the mayor's last words");
        fuj("disappear");
        startAnimation(player(), "stand", true);
        mayorSays("mayor11");
        mayorSays("mayor12");
        // Only the animation: the mayor speaks on to the end of beat 4, so his creature has to
        // last until the kill in beat 5.
        startAnimation(mayor, "die");
        mayorSays("mayor13");
        armed("zared5", "shock");
        mayorSays("mayor14");
        mayorSays("mayor15");

        setBeat(4, "Ziv and the mayor");
        CreatureHandle avatar = stage.avatar();
        stage.setAvatarVisible(true);
        setHeading(avatar, "right");
        setPosition(avatar, 2281, 288);
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        mayorSays("mayor16");
        mayorSays("mayor17");
        mayorSays("mayor18");
        ziv("ziv3");
        armed("zared6", "troubled");
        mayorSays("mayor19");
        mayorSays("mayor20");
        setHeading(avatar, "left");
        mayorSays("mayor21");
        setHeading(avatar, "right");
        ziv("ziv4");
        mayorSays("mayor22");
        mayorSays("mayor23");

        setBeat(5, "the mayor's end");
        // kill takes the creature itself, so the handle is tested before it is dereferenced. No
        // later beat uses the mayor.
        if (mayor) stage.kill(*mayor);

        setBeat(6, "Dunia");
        setHeading(player(), "downright");
        startAnimation(player(), "idle");
        // The sprite is changed before stand is started, so that the resting state is shown by the
        // City figure.
        changeSprite(player(), "City");
        startAnimation(player(), "stand", true);
        setHeading(player(), "right");
        if (player()) stage.cameraPan(player()->getX(), player()->getY(), 60, true);
        wait(800);
        setHeading(avatar, "left");
        ziv("ziv5");
        setHeading(player(), "downleft");
        armed("zared7", "troubled");

        setBeat(7, "to her");
        stage.cameraChase(nullptr);
        // The run is not waited for: Ziv speaks over it, and the pause after his line gives the
        // hero time to arrive before he answers.
        runTo(player(), 2162, 342, false);
        ziv("ziv6");
        wait(1200);
        armed("zared8", "serious");

        setBeat(8, "days later");
        // From here the keys begin afresh: ziv3 was spoken in beat 4 and comes again in beat 11 as
        // another line. The new name must be set before the first of them.
        setCurrentEvent("Mayor-End");
        stage.fadeOutToBlack(1000, true);
        stage.changePeriod("noon", true);
        setBackground("tariq", Fields::SceneKind::City, "2", std::nullopt, std::nullopt, "noon");

        setBeat(9, "the shaman's house");
        // Cast only now, since she belongs to the background just set. The handle is local because
        // nothing outside onEvent needs it.
        CreatureHandle sleeper = getNPC("dunia-city", cast("Dunia-sleep", "return", 2123, 742));
        setHeading(sleeper, "left");
        wait(3000);
        // The screen has been black since beat 8 and clears only at the end of beat 10, so the
        // text stands alone on it.
        showTransitionText(Text::D().longText("TransitionText6"), 1000, 3000);

        setBeat(10, "waiting");
        setPosition(player(), 1915, 775);
        setHeading(player(), "downleft");
        // Taken anew, as the background has changed since the handle was first filled in beat 4.
        avatar = stage.avatar();
        setPosition(avatar, 1880, 795);
        setHeading(avatar, "right");
        armed("zared1", "tired");
        stage.fadeInFromBlack(1000, true);

        setBeat(11, "Ziv");
        ziv("ziv1", "default");
        ziv("ziv2", "default");
        ziv("ziv3", "tease");
        armed("zared2", "troubled");
        ziv("ziv4", "default");
        armed("zared3", "serious");
        ziv("ziv5", "serious");
        armed("zared4", "troubled");
        armed("zared5", "serious");
        armed("zared6", "light");

        setBeat(12, "Dunia wakes");
        startAnimation(sleeper, "wakeup");
        startAnimation(sleeper, "awake", true);
        duniaSays("dunia1", "troubled");
        setHeading(player(), "upright");
        armed("zared7", "shock");
        walkTo(player(), 2048, 725);
        // The avatar follows the hero: it is sent to 2017 while he stands at 2048, and he then
        // goes on to 2083 without waiting for it.
        dragTo(avatar, 2017, 726, 100, false);
        setHeading(player(), "right");
        walkTo(player(), 2083, 725);
        setHeading(player(), "downright");

        setBeat(13, "her father");
        heroRight("zared8", "light");
        dunia("dunia2", "troubled");
        heroRight("zared9", "default");
        dunia("dunia3", "troubled");
        dunia("dunia4", "worried");
        heroRight("zared10", "serious");
        heroRight("zared11", "troubled");
        // This state is held through her three angry lines and the hero's answer, until awake is
        // set again before dunia8.
        startAnimation(sleeper, "scold", true);
        dunia("dunia5", "mad");
        dunia("dunia6", "mad");
        dunia("dunia7", "mad");
        heroRight("zared12", "confuse");
        startAnimation(sleeper, "awake", true);
        dunia("dunia8", "troubled");
        dunia("dunia9", "default");
        heroRight("zared13", "serious");
        heroRight("zared14", "serious");
        dunia("dunia10", "happy");
        heroRight("zared15", "light");
        heroRight("zared16", "light");

        setBeat(14, "the road to Zuhal");
        scene.dispatchEvent("openPlace", {{"place", "zuhal"}});
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        unlockChar("mayor");
        unlockChar("sanaz");
        unlockDjinn("fuj");
        // The save object may be absent; then both calls are skipped and the rest of the ending
        // goes on. save() comes last so that it follows the change made just before it.
        if (scene.IndependentSave) {
            scene.IndependentSave->activateAdsExplosion();
            scene.IndependentSave->save();
        }
        stage.rebuildField({"tariq", Fields::SceneKind::City, std::string("2"), ""});
        // The same point where the hero's last walk in beat 12 ended, so he does not jump when the
        // field is rebuilt.
        setPosition(player(), 2083, 725);
        Event::finishEvent();
    }

    void postEvent() override {
        // The achievement's name sits one level down, inside params, while openPlace in beat 14
        // carries its place at the top level.
        scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "STY_3_CLEAR_TARIQ"}}}});
        Event::postEvent();
    }
};

} // namespace

// The nullptr stands where Mayor-Clue gives its check: this event brings no condition of its own.
const EventModule MayorEnd{"Mayor-End", true, nullptr, &makeEvent<MayorEndEvent>};

} // namespace Script::Game::Events
