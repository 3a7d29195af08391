// The golem fallen, Dunia works over Jameel; at the oasis Behran has news for
// the hero, and at noon in the restaurant the dreaming Jameel makes his peace
// with him, until an informant brings word that Tariq has been laid waste.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/GolemScene.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Plays three places as one event: the cave, the oasis and the restaurant, with field and cast
// changed under a black screen between them. initializeEvent stages only the cave; onEvent does
// the later staging itself and renames the current event twice, since line keys such as zared1 and
// behran1 come back with other words. The small helpers speak or act through whichever figures are
// cast at that moment. finishEvent leaves for the world map, and postEvent reports the
// achievement.
class GolemEndEvent final : public GolemScene {
public:
    using GolemScene::GolemScene;
    // Members, because initializeEvent casts two of them and onEvent and dream go on using them.
    // After a change of field each has to be fetched anew before use: dunia is in turn the figure
    // in the cave, at the oasis and in the restaurant.
    CreatureHandle jameel, dunia, behran;

    void initializeEvent() override {
        setCurrentEvent("Golem-End");
        setBackground("DungeonOasis3", Fields::SceneKind::Battle, "1");
        changeSprite(player(), "Battle");
        setPosition(player(), 3500, 5987);
        setHeading(player(), "downright");
        stage.cameraSetPosition(3500, 5987);
        // With nobody to chase, the camera keeps its place when the hero walks off to 3400 in beat
        // 3.
        stage.cameraChase(nullptr);
        stage.setAvatarVisible(false);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.fadeOutMusic(2000);
        jameel = getNPC("jameel", cast("Jameel", "return", 3330, 5900, "right"));
        dunia = getNPC("dunia", cast("Dunia", "return", 3300, 5950, "right"));
        Event::initializeEvent();
    }

    void boss(const std::string& key) { named("behran", key); }
    void informant(const std::string& key) { named("informant", key); }
    // Picks the row by side, so "front" gives daydream-front. It loops until another animation is
    // set on Jameel, here the plain idle of beat 12.
    void dream(const char* side) { loop(jameel, std::string("daydream-") + side); }

    void onEvent() override {
        setBeat(1, "the fallen");
        // Jameel's fall is played under the black, so the picture opens on him already lying
        // there.
        stage.fadeOut("black", 100, true);
        startAnimation(jameel, "die");
        stage.fadeIn("black", 1000, true);

        setBeat(2, "dunia's healing");
        // The last false starts her spell without waiting for it, so the hero puts his weapon away
        // and turns while she casts.
        startAnimation(dunia, "magic-cast", false, false);
        sheatheWeapon(player());
        setHeading(player(), "downright");
        startAnimation(dunia, "magic-support");
        loop(dunia, "battle-stand");
        wait(800);

        setBeat(3, "the cave shakes");
        setHeading(player(), "left");
        walkTo(player(), 3400, 5987);
        wait(500);
        setHeading(player(), "downleft");
        stage.cameraShake(1000);
        // The first shake gets its full 1000 ms; the second gets only 500 before the black starts
        // to fall.
        wait(1000);
        setHeading(player(), "upleft");
        armed("zared0", "shock");
        stage.cameraShake(1000);
        wait(500);
        stage.fadeOut("black", 1000, true);
        wait(1000);
        stage.fadeOutMusic(2000);
        showTransitionText(Text::D().longText("TransitionText10"), 1000, 3000);
        wait(1000);

        setBeat(4, "the oasis");
        // The screen has been black since the end of beat 3, which hides the change of field, the
        // new cast and the jump of the camera.
        setBackground("zuhal-oasis", Fields::SceneKind::City, "2");
        setPosition(player(), 1066, 1758);
        setHeading(player(), "upright");
        dunia = getNPC("dunia-city", cast("Dunia", "return", 995, 1752, "right"));
        loop(dunia, "idle-upright");
        behran = getNPC("behran", cast("Behran", "return", 1154, 1712, "left"));
        setHeading(behran, "left");
        CreatureHandle munnah = getNPC("munnah", cast("Munnah", "return", 1149, 1501, "left"));
        setHeading(munnah, "left");
        stage.cameraSetPosition(1066, 1758);

        setBeat(5, "behran's news");
        // Behran's first line and the hero's answer are heard over the black; the oasis appears
        // only after them.
        boss("behran1");
        armed("zared1", "troubled");
        stage.fadeIn("black", 1000, true);
        armed("zared2", "serious");
        setHeading(behran, "right");
        boss("behran2");
        armed("zared3", "serious");
        setHeading(behran, "left");
        boss("behran3");
        armed("zared4", "serious");
        for (const char* key : {"behran4", "behran5", "behran6", "behran7"}) boss(key);
        armed("zared5", "troubled");
        setHeading(behran, "right");
        boss("behran8");

        setBeat(6, "behran goes");
        // dragTo only shifts a figure, so the walking row is looped first; otherwise he would
        // glide. The drag is not waited for, and the talk with Dunia starts while he leaves.
        loop(behran, "walk");
        dragTo(behran, 1499, 1489, 60, false);
        wait(800);
        setHeading(player(), "left");
        duniaSays("dunia1", "troubled");
        setHeading(player(), "upright");
        armed("zared6", "serious");
        setHeading(player(), "left");
        armed("zared7", "light");

        setBeat(7, "a little later");
        // From here the keys are those of the restaurant talk: zared1 to zared7 and dunia1 were
        // already used at the oasis and now stand for other lines.
        setCurrentEvent("Jameel-Reconcile");
        stage.fadeOut("black", 1000, true);
        stage.changePeriod("noon", true);
        setBackground("restaurant", Fields::SceneKind::City, "2", std::nullopt, std::nullopt, "noon");
        stage.playMusic("emo_light", 2000);
        showTransitionText(Text::D().longText("TransitionText1"), 1000, 3000);
        wait(1000);

        setBeat(8, "the restaurant");
        setPosition(player(), 3365, 350);
        setHeading(player(), "upright");
        CreatureHandle alzirr = getNPC("avatar", cast("Alzirr", "return", 3355, 580, "left"));
        behran = getNPC("behran", cast("Behran-sit", "return", 3405, 335, "left"));
        const struct {
            const char* alias;
            double x, y;
        } band[] = {{"vocalist", 3112, 277}, {"gendangist", 3238, 280}, {"sulingist", 3204, 275},
                    {"rebabist", 3158, 277}, {"guitarist", 3038, 277}, {"rebanist", 3065, 280}};
        // The six players share one key and differ by alias and place. Their handles are dropped,
        // as nothing moves them later.
        for (const auto& b : band) getNPC("band", cast(b.alias, "freeze", b.x, b.y, {"right", "front"}));
        jameel = getNPC("jameel", cast("Jameel", "return", 3370, 635, "left"));
        setHeading(alzirr, "left");
        // Cast and hidden now, so that beat 11 has only to show him and play his entrance.
        setVisible(alzirr, false);
        dunia = getNPC("dunia-city", cast("Dunia", "return", 3040, 490, "left"));
        // Dunia has two figures here, one that walks and one that sits. The seated one waits 5000
        // below its place, at y 5490 instead of 490, far out of the picture.
        CreatureHandle seated = getNPC("dunia", cast("Dunia", "return", 3040, 5490, "left"));
        stage.cameraSetPosition(3365, 350);
        setHeading(jameel, "right");
        lift(jameel);
        dream("front");

        setBeat(9, "jameel asleep");
        stage.fadeIn("black", 1000, true);
        setHeading(player(), "down");
        wait(1000);
        // The pan ends on 3370, 635, the spot where Jameel was cast, and the hero comes after it
        // on foot.
        stage.cameraPan(3370, 635, 80, false);
        wait(3000);
        walkTo(player(), 3330, 500);
        wait(1000);
        setHeading(player(), "left");
        wait(800);
        setHeading(player(), "right");
        wait(800);
        setHeading(player(), "down");
        walkTo(player(), 3330, 620);
        wait(2000);
        setHeading(player(), "downright");

        setBeat(10, "the dream talk");
        armed("zared1", "troubled");
        dream("side");
        jameelSays("jameel1", "hurt");
        armed("zared2", "troubled");
        jameelSays("jameel2", "troubled");
        dream("front");
        wait(1200);
        jameelSays("jameel3", "troubled");
        wait(1000);
        jameelSays("jameel4", "troubled");
        jameelSays("jameel5", "serious");
        setHeading(player(), "down");
        walkTo(player(), 3330, 640);
        armed("zared3", "serious");
        dream("side");
        wait(2000);
        jameelSays("jameel6", "troubled");
        dream("front");
        wait(1000);
        jameelSays("jameel7", "serious");
        setHeading(player(), "right");
        armed("zared4", "light");
        jameelSays("jameel8", "light");
        setHeading(player(), "down");
        armed("zared5", "light");
        dream("side");
        jameelSays("jameel9", "light");

        setBeat(11, "the djinn within");
        setVisible(alzirr, true);
        startAnimation(alzirr, "alzirr-show");
        loop(alzirr, "alzirr-idle");
        setHeading(player(), "upright");
        wait(800);
        armed("zared6", "shock");
        // This figure is the stage's own avatar and not one of the cast, so it is shown through
        // the stage, which has kept it hidden since initializeEvent.
        CreatureHandle soul = stage.avatar();
        stage.setAvatarVisible(true);
        setPosition(soul, 3300, 580);
        setHeading(soul, "right");
        wait(500);
        ziv("ziv1", "serious");
        ziv("ziv2", "cocky");
        showDialog(nullptr, "/d[ifrit]", line("ifrit1"));
        dream("front");
        setHeading(player(), "right");
        jameelSays("jameel10", "light");
        setHeading(player(), "down");
        armed("zared7", "light");

        setBeat(12, "dunia");
        // The informant is set down a beat early, close to Behran, so that he is already standing
        // there when the camera pans to them in beat 13.
        CreatureHandle rebel = getNPC("rebel-2", cast("informant", "freeze", 3375, 363, {"right", "back"}));
        lift(rebel);
        loop(dunia, "walk-right");
        dragTo(dunia, 3294, 490, 100);
        // The walk has brought the standing Dunia to 3294, 490. She now goes down to 5490 and the
        // seated figure takes the very same spot, so only one is in view.
        setPosition(dunia, 3294, 5490);
        setPosition(seated, 3294, 490);
        duniaSays("dunia1", "happy");
        setHeading(jameel, "left");
        loop(jameel, "idle");
        lift(jameel, "sorted");
        setHeading(player(), "upleft");
        jameelSays("jameel11", "light");
        duniaSays("dunia2", "happy");
        jameelSays("jameel12", "light");
        // One row leads into the pose, the loop holds it through three lines, and post-idle leads
        // out again before the plain idle.
        startAnimation(seated, "pre-idle");
        loop(seated, "loop-idle");
        duniaSays("dunia3", "shy");
        jameelSays("jameel13", "light");
        duniaSays("dunia4", "shy");
        duniaSays("dunia5", "happy");
        startAnimation(seated, "post-idle");
        loop(seated, "idle");
        duniaSays("dunia6", "happy");
        showDialog(nullptr, "/d[aslan]", line("aslan1"));
        jameelSays("jameel14", "light");
        wait(1000);

        setBeat(13, "the report");
        // The keys change meaning once more: behran1 and zared1 below belong to the report.
        setCurrentEvent("Tariq-Destroy");
        setHeading(player(), "up");
        informant("info1");
        stage.playMusic("emo_sultanate_theme", 2000);
        stage.cameraPan(3368, 359, 100, false);
        wait(1000);
        startAnimation(dunia, "idle-upright");
        // The exchange of beat 12 is undone after the camera has had a second to move off: the
        // figure that can walk is back at y 490, ready for beat 14.
        setPosition(seated, 3294, 6490);
        setPosition(dunia, 3294, 490);

        setBeat(14, "tariq");
        boss("behran1");
        informant("info2");
        boss("behran2");
        informant("info3");
        informant("info3a");
        boss("behran3");
        boss("behran4");
        walkTo(player(), 3330, 500);
        // This second leg is not waited for; Dunia and Jameel start 600 ms later, while the hero
        // may still be walking.
        walkTo(player(), 3350, 420, false);
        wait(600);
        loop(dunia, "walk-up");
        loop(jameel, "city-walk-up");
        dragTo(dunia, 3300, 440, 100, false);
        dragTo(jameel, 3375, 445, 100, false);
        lift(dunia);
        lift(jameel);
        boss("behran5");
        // Neither drag was waited for, and Behran's line covers them. Dunia has about 50 to go and
        // Jameel 190, from 635 to 445, so the idle rows come only after the line.
        loop(jameel, "city-idle-up");
        loop(dunia, "idle-upright");
        informant("info4");
        boss("behran6");
        informant("info5");
        armed("zared1", "shock");
        Event::onEvent();
    }

    void finishEvent() override {
        leaveForWorldMap("zuhal");
        Event::finishEvent();
    }

    void postEvent() override {
        scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "STY_4_CLEAR_ZUHAL"}}}});
        Event::postEvent();
    }
};

} // namespace

// No start check of its own is given here, unlike Golem-Djinn.
const EventModule GolemEnd{"Golem-End", true, nullptr, &makeEvent<GolemEndEvent>};

} // namespace Script::Game::Events
