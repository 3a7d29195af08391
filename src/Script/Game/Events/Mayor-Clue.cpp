// At night the hero follows the mayor across the square; Dunia faces him,
// a stranger with a ticking watch strikes the hero down, and he wakes in the
// shaman's house with Dunia gone.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/TariqScene.h"

namespace Script::Game::Events {

namespace {

// Plays one story over two places, the square and the shaman's house, as a straight run of beats.
// initializeEvent stages the square and fills the handles that onEvent moves about; the mayor's
// own handle is inherited from TariqScene. onEvent changes the background under a white screen and
// then the current event's name, and finishEvent swaps the house for the city field. Each override
// ends with the base class's own method, after this scene's part is done.
class MayorClueEvent final : public TariqScene {
public:
    using TariqScene::TariqScene;
    // Filled in initializeEvent, which must therefore run before the beats that move her and the
    // stranger.
    CreatureHandle dunia;
    CreatureHandle stranger;

    // Only at night: by day the mayor does not walk out alone.
    static bool check(EventClass& cls, Fields::World& world) {
        // Static, since it is asked through the table at the end, before there is an event object.
        return startsIn(cls, world, "Scorpion-Shaman", "night");
    }

    void initializeEvent() override {
        setCurrentEvent("Mayor-Clue");
        stageTheSquare();
        stage.changePeriod("night", true);
        stage.playMusic("emo_sultanate_theme", 2000);
        mayor = addEnemy("1", "mayor", 458, 709, 10, 10);
        // She waits far to the right of the scene: the mayor's walk ends at 831, 785, and beat 4
        // jumps her to 956, 756 for her entrance.
        dunia = getNPC("dunia", cast("Dunia", "return", 1442, 670));
        // He stands at his starting point from the outset, so beat 6 need only make him visible
        // and drag him from here to 754, 809.
        stranger = addEnemy("1", "mysteryman", 539, 825, 10, 10);
        // The stranger steps out of the dark later in the scene.
        setVisible(stranger, false);
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression = "serious") { djinn("ziv", key, expression, "left"); }
    // The true goes with states a figure rests in, such as stand or idle; passing gestures leave
    // it out, as the first call in once() does.
    void shows(Creature* c, const std::string& state) { startAnimation(c, state, true); }
    void once(Creature* c, const std::string& state, const std::string& then) {
        // The gesture comes first and the resting state second; the other way round the figure
        // would be left in its gesture.
        startAnimation(c, state);
        shows(c, then);
    }

    // Each move starts where the last one ended, so a beat moved or dropped changes the distances
    // in those after it.
    void onEvent() override {
        setBeat(1, "the mayor out at night");
        shows(mayor, "stand");
        stage.cameraChase(nullptr);
        runTo(player(), 466, 817);
        setHeading(player(), "up");
        fuj("invisible");
        // The pan reads the mayor's coordinates through the handle, so an empty one must skip it;
        // the other steps pass the handle on as it is.
        if (mayor) stage.cameraPan(mayor->getX(), mayor->getY(), 100, false);
        wait(700);

        setBeat(2, "followed");
        setHeading(player(), "left");
        runTo(player(), 349, 817);
        setHeading(player(), "downright");
        setHeading(mayor, "left");
        wait(1000);
        shows(mayor, "stand");
        setHeading(mayor, "right");
        wait(600);
        stage.cameraChase(mayor);
        walkTo(mayor, 831, 785);
        shows(mayor, "stand");
        wait(800);
        setHeading(mayor, "left");

        setBeat(3, "watching");
        armed("zared1", "serious");
        setHeading(mayor, "right");
        ziv("ziv1");

        setBeat(4, "Dunia");
        setPosition(dunia, 956, 756);
        setHeading(dunia, "left");
        duniaSays("dunia1", "mad");
        // A dragged figure gets its state by hand, battle-run before the move and idle after it.
        // The stranger's entrance in beat 6 is built the same way.
        shows(dunia, "battle-run");
        dragTo(dunia, 880, 785, 100);
        shows(dunia, "idle");
        // He stands at 831 facing right, so these 11 to the left are a step backwards, away from
        // Dunia.
        dragTo(mayor, 820, 785, 100, false);
        shows(mayor, "idle");

        setBeat(5, "the mayor laughs");
        duniaSays("dunia2", "mad");
        duniaSays("dunia3", "mad");
        armed("zared2", "shock");
        shows(mayor, "stand");
        mayorSays("mayor1");
        once(mayor, "laugh", "stand");
        mayorSays("mayor2");
        mayorSays("mayor3");
        duniaSays("dunia4", "mad");
        duniaSays("dunia5", "mad");
        mayorSays("mayor4");
        once(mayor, "laugh", "stand");
        mayorSays("mayor5");
        armed("zared3", "mad");
        armed("zared4", "serious");
        armed("zared5", "serious");
        ziv("ziv2");
        armed("zared6", "serious");

        setBeat(6, "the stranger");
        setVisible(stranger, true);
        shows(stranger, "walk");
        dragTo(stranger, 754, 809, 60);
        shows(stranger, "idle-event");
        shows(mayor, "idle");
        setHeading(mayor, "left");
        // This state is set besides the heading, so turning him back to Dunia takes both a heading
        // of right and a plain stand, as beats 7 and 8 do.
        shows(mayor, "stand-downleft");

        setBeat(7, "his man");
        named("???", "cyrus1");
        mayorSays("mayor6");
        setHeading(mayor, "right");
        shows(mayor, "stand");
        mayorSays("mayor7");
        armed("zared7", "shock");
        ziv("ziv3");
        armed("zared8", "serious");

        setBeat(8, "the watch");
        once(stranger, "seathe-weapon", "stand");
        named("???", "cyrus2");
        setHeading(mayor, "left");
        shows(mayor, "stand-downleft");
        mayorSays("mayor8");
        named("???", "cyrus3");
        armed("zared9", "mad");
        setHeading(mayor, "right");
        shows(mayor, "stand");
        mayorSays("mayor9");
        duniaSays("dunia6", "shock");

        setBeat(9, "Dunia taken");
        // Dunia was left at 880, 785, so he stops 30 short of her on the same row.
        walkTo(mayor, 850, 785);
        setHeading(stranger, "left");
        named("???", "cyrus4");
        duniaSays("dunia7", "shock");
        mayorSays("mayor10");
        armed("zared10", "mad");
        mayorSays("mayor11");

        setBeat(10, "he comes");
        shows(stranger, "city-walk");
        // 817 is the row the hero has stood on since beat 2, at 349, so the stranger now faces him
        // along a level line.
        dragTo(stranger, 600, 817, 80, false);
        duniaSays("dunia8", "shock");

        setBeat(11, "the hero stands");
        changeSprite(player(), "Battle");
        shows(player(), "stand");
        startAnimation(mayor, "attack2", false, false);
        shows(stranger, "stand-2");
        if (player()) stage.cameraPan(player()->getX(), player()->getY(), 100, false);
        wait(1000);
        setHeading(player(), "right");
        armed("zared11", "mad");

        setBeat(12, "the warning");
        stage.cameraChase(nullptr);
        shows(mayor, "idle");
        setHeading(mayor, "left");
        // From 349 to 550: he halts 50 short of the stranger at 600.
        runTo(player(), 550, 817);
        setHeading(player(), "right");
        startAnimation(stranger, "warn");
        mayorSays("mayor12");
        named("???", "cyrus5");
        wait(1000);
        mayorSays("mayor13");

        setBeat(13, "struck down");
        // Blow and hit are both started without waiting, so they run together while the screen
        // goes white.
        startAnimation(stranger, "bang", false, false);
        startAnimation(player(), "hit", false, false);
        stage.fadeOut("white", 800, true);

        setBeat(14, "the shaman's house");
        // The place changes while the screen is white. Whatever must be in position when the
        // picture returns has to be set before the fadeIn that ends this beat.
        setBackground("DungeonShaman", Fields::SceneKind::Battle, "2", std::nullopt, std::nullopt, "night");
        setPosition(player(), 1931, 841);
        CreatureHandle avatar = stage.avatar();
        stage.setAvatarVisible(true);
        setPosition(avatar, 1860, 830);
        setHeading(avatar, "right");
        changeSprite(player(), "Battle");
        startAnimation(player(), "half-die");
        setHeading(player(), "left");
        wait(2000);
        // Spoken ahead of the fadeIn, so the line comes over a white screen.
        named("???", "cyrus6");
        wait(1000);
        stage.fadeIn("white", 2000, true);

        setBeat(15, "awake");
        // The keys start again at zared1, which beat 3 has already used for another line, so the
        // name has to change before the hero speaks here.
        setCurrentEvent("Mayor-Rescue");
        wait(1500);
        startAnimation(player(), "half-life");
        setPosition(player(), 1911, 841);
        shows(player(), "stand");
        armed("zared1", "troubled");
        armed("zared2", "shock");
        armed("zared3", "mad");
        armed("zared4", "serious");
        armed("zared5", "serious");

        setBeat(16, "to the mansion");
        setHeading(player(), "down");
        runTo(player(), 1888, 1123, false);
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        unlockChar("exo-merchant");
        stage.rebuildField({"tariq", Fields::SceneKind::City, std::string("1"), ""});
        // Comes after the rebuild, because the position belongs to the city field and not to the
        // shaman's house.
        setPosition(player(), 947, 790);
        Event::finishEvent();
    }
};

} // namespace

// Ties the name to the static check and to the function that makes the event.
const EventModule MayorClue{"Mayor-Clue", true, &MayorClueEvent::check, &makeEvent<MayorClueEvent>};

} // namespace Script::Game::Events
