// Deep in the quake cave the stranger with the watch looks at the time and walks
// off; the hero runs after him into the next hall and finds nobody. Back in Tariq
// he and ziv talk it over and settle on asking Jameel.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays one scene across three places: section 7 of the cave, section 8, and the town. The changes
// of place happen inside onEvent while the screen is black, and positions, camera and period are
// set again before the fade in. Halfway through, the current event goes from "Quake-Meet" to
// "Quake-End", which lets line keys such as "ziv1" be used a second time. The stranger is made in
// initializeEvent and used by beat 3, so the two must run in that order.
class QuakeMeetEndEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle stranger;

    void initializeEvent() override {
        // This name selects the lines for beats 1 to 4. It differs from the name the module is
        // registered under, and beat 5 replaces it.
        setCurrentEvent("Quake-Meet");
        const std::string period = stage.noonOrNightPeriod();
        stage.changePeriod(period, true);
        setBackground("DungeonQuake", Fields::SceneKind::Battle, "7");
        changeSprite(player(), "City");
        setPosition(player(), 550, 4538);
        setHeading(player(), "up");
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, 500, 4632);
        setHeading(avatar, "right");
        stage.cameraSetPosition(550, 4538);
        stage.cameraChase(player());
        stage.playMusic("emo_mysterious", 2000);
        // The "7" matches the section given to setBackground above, so the stranger belongs to the
        // hall the scene opens in.
        stranger = addEnemy("7", "mysteryman", 1181, 4085, 10, 10);
        setHeading(stranger, "left");
        Event::initializeEvent();
    }

    // Unlike the plain djinn call, this passes on a side. Beat 6 gives "right" for both speakers,
    // while the other beats leave ziv on the default "left".
    void ziv(const std::string& key, const std::string& expression = "default", const std::string& side = "left") {
        djinn("ziv", key, expression, side);
    }
    // The avatar shown where it now stands.
    void appear(double x, double y) {
        // Position first, then show-event, so the avatar comes up at the new spot. Hiding it
        // beforehand is left to the caller: beat 1 plays hide-event and waits 1000, beat 4 calls
        // this alone.
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, x, y);
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true, false);
    }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "into the cave");
        wait(1000);
        ziv("ziv1", "serious");
        stage.cameraPan(550, 4231, 100, false);
        startAnimation(avatar, "hide-event");
        wait(1000);
        appear(424, 4262);
        walkTo(player(), 550, 4322);

        setBeat(2, "the cracks");
        armed("zared1", "confuse");
        armed("zared2", "shout");
        ziv("ziv2", "annoyed");
        armed("zared3", "troubled");
        ziv("ziv3", "annoyed");
        armed("zared4", "serious");
        ziv("ziv4", "serious");
        armed("zared5", "confuse");
        ziv("ziv5", "serious");
        ziv("ziv6", "serious");
        setHeading(player(), "right");
        armed("zared6", "shock");

        setBeat(3, "the stranger walks off");
        // The handle is dereferenced here for the stranger's place, so it is tested first; an
        // empty one skips the pan.
        if (stranger) stage.cameraPan(stranger->getX(), stranger->getY(), 100, false);
        wait(1000);
        startAnimation(stranger, "pocket-watch");
        startAnimation(stranger, "idle-event", true, false);
        wait(1000);
        setHeading(stranger, "right");
        // He goes from 1181 to 1580, 399 to the right, without the scene waiting. The hero's shout
        // and run therefore begin while he is still leaving.
        walkTo(stranger, 1580, 4085, false);
        wait(800);
        setHeading(player(), "upright");
        armed("zared7", "shout");
        // The camera was sent to the stranger, so the chase is set again before the hero runs, or
        // it would not follow him.
        stage.cameraChase(player());
        // This is 21 left of and 24 below where the stranger stood at 1181, 4085. The next run, to
        // 1440, is not waited for and goes on into the fade.
        runTo(player(), 1160, 4109);
        setHeading(player(), "left");
        armed("zared8", "shock");
        setHeading(player(), "right");
        runTo(player(), 1440, 4109, false);

        setBeat(4, "the empty hall");
        stage.fadeOut("black", 1000, true);
        wait(100);
        // From here to the fade in the screen is black, so the change of section and the jumps in
        // position are not seen. Moving one of these steps after the fade in would show it.
        changeSection("8", "pintu1");
        stage.changePeriod("noon", true);
        stage.cameraChase(nullptr);
        // The camera is set where the run will end, 310 to the right of the hero's start at 3145,
        // and chases nobody, so he runs into view of a still camera.
        stage.cameraSetPosition(3455, 4375);
        setPosition(player(), 3145, 4375);
        setPosition(avatar, 3100, 4345);
        wait(1000);
        stage.fadeIn("black", 1000, true);
        runTo(player(), 3455, 4375);
        // Three looks of 400 each, so the search takes 1200 before he speaks.
        for (const char* look : {"up", "downright", "left"}) {
            setHeading(player(), look);
            wait(400);
        }
        armed("zared9", "confuse");
        appear(3400, 4345);
        ziv("ziv7", "serious");
        setHeading(player(), "upleft");
        armed("zared10", "serious");

        setBeat(5, "back in Tariq");
        // From here on the keys are looked up under "Quake-End": "ziv1" in beat 6 is a different
        // line from "ziv1" in beat 1.
        setCurrentEvent("Quake-End");
        stage.fadeOut("black", 1000, true);
        // The two nullopt arguments leave optional values unset so that the last one, the period,
        // can be given.
        setBackground("tariq", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "noon");
        castInTown();
        stage.changePeriod("noon", true);
        wait(1500);
        // Shown before the fade in, so the text stands on the black screen.
        showTransitionText(Text::D().longText("TransitionText5"), 1000, 3000);
        stage.playMusic("city_tariq_peaceful_desert", 2000);
        // The avatar is asked for again after the new background, and the later steps use this
        // handle instead of the one fetched in the cave.
        avatar = stage.avatar();
        setPosition(player(), 1430, 1166);
        setHeading(player(), "upleft");
        setPosition(avatar, 1487, 1107);
        setHeading(avatar, "upleft");
        stage.cameraChase(nullptr);
        // The view opens near the guards at 560, 696 and 420, 770, then pans slowly across the
        // square towards the hero.
        stage.cameraSetPosition(470, 713);
        stage.fadeIn("black", 1000, true);
        showAreaName();
        stage.cameraPan(1284, 1086, 20, false);
        wait(1500);
        // Both end on the row 1018, the avatar at 1200 and the hero at 1091, so he can face it
        // with a plain "right". The later drag to 1150 closes the gap from 109 to 59.
        dragTo(avatar, 1200, 1018, 100, false);
        wait(800);
        walkTo(player(), 1091, 1018);

        setBeat(6, "talking it over");
        ziv("ziv1", "annoyed", "right");
        setHeading(player(), "right");
        armed("zared1", "troubled", "right");
        dragTo(avatar, 1150, 1018, 100, false);
        wait(500);
        ziv("ziv2", "confuse", "right");
        ziv("ziv3", "serious", "right");
        armed("zared2", "serious", "right");
        ziv("ziv4", "annoyed", "right");
        armed("zared3", "confuse", "right");
        ziv("ziv5", "cocky", "right");
        armed("zared4", "troubled", "right");
        ziv("ziv6", "laugh", "right");

        setBeat(7, "hungry");
        setHeading(player(), "downright");
        startAnimation(player(), "idle-event");
        setHeading(player(), "right");
        // A looped pose follows the one-off animation, so the hero goes back to standing while the
        // talk goes on. The avatar gets the same treatment with idle after its burp.
        startAnimation(player(), "stand", true, false);
        armed("zared5", "tired");
        startAnimation(avatar, "burping-event");
        startAnimation(avatar, "idle", true, false);
        ziv("ziv7", "laugh");
        armed("zared6", "annoyed");
        ziv("ziv8", "cocky");
        ziv("ziv9", "serious");
        setHeading(player(), "upleft");
        startAnimation(player(), "idle");
        startAnimation(player(), "stand", true, false);
        armed("zared7", "serious");
        ziv("ziv10", "laugh");
        setHeading(player(), "right");
        armed("zared8", "shout");
        ziv("ziv11", "cocky");
        armed("zared9", "serious");
        ziv("ziv12", "annoyed");
        armed("zared10", "light");
        armed("zared11", "serious");
        ziv("ziv13", "cocky");
        armed("zared12", "light");
        ziv("ziv14", "laugh");
        setHeading(player(), "upleft");
        armed("zared13", "annoyed");
        setHeading(avatar, "right");
        ziv("ziv15", "laugh");
        wait(100);
        Event::onEvent();
    }

    // The square at noon: the guards, the caravan's camels and the two merchants.
    void castInTown() {
        // No handles are kept, because the beats do not touch these figures again. Where a figure
        // must face left, the result of getNPC goes straight into setHeading. The repeated names
        // "Guard" and "Camel" do no harm here, as nothing in the scene looks them up by name.
        getNPC("swordman", cast("Guard", "return", 560, 696));
        getNPC("swordman", cast("Guard", "return", 420, 770));
        setHeading(getNPC("swordman", cast("Guard", "return", 974, 915)), "left");
        getNPC("camel-2", cast("Camel", "freeze", 814, 996, "up"));
        setHeading(getNPC("camel-1", cast("Camel", "freeze", 719, 1050, "up")), "left");
        setHeading(getNPC("camel-1", cast("Camel", "freeze", 576, 1088, "up")), "left");
        setHeading(getNPC("camel-2", cast("Camel", "freeze", 617, 1012, "up")), "left");
        getNPC("camel-1", cast("Camel", "freeze", 549, 996, "up"));
        getNPC("merchant-2", cast("Yaqin", "freeze", 597, 906, {"left", "front"}));
        getNPC("merchant-1", cast("Yafah", "freeze", 546, 933, {"right", "back"}));
    }

    void finishEvent() override {
        // The hero is put down at 1047, 974, which is 44 left of and 44 above where he stood for
        // the talk.
        rebuildAt("tariq", Fields::SceneKind::City, "1", 1047, 974);
        Event::finishEvent();
    }
};

} // namespace

// No check function is given, unlike Quake-Clue, which passes its own.
const EventModule QuakeMeetEnd{"Quake-Meet-End", true, nullptr, &makeEvent<QuakeMeetEndEvent>};

} // namespace Script::Game::Events
