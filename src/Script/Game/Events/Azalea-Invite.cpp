// The shaman beaten, a horde of snakes closes in on the hero and the children
// until the old lady Ziba drives them off in a flash of light; next morning she
// receives the hero in the hidden encampment.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// One snake's entrance: where it is added, where it runs to, and how long the scene waits before
// the next one comes.
struct SnakeRun {
    double fromX, fromY, toX, toY, waitAfter;
};
// In the order they come; the first three, then the rest of the horde.
constexpr SnakeRun kHorde[15] = {
    {3034, 3671, 3601, 3665, 1000}, {3132, 3859, 3580, 3621, 500}, {3026, 3726, 3589, 3727, 500},
    {3031, 3766, 3526, 3766, 500},  {3026, 3829, 3486, 3629, 1000}, {3026, 3779, 3506, 3709, 100},
    {3026, 3829, 3426, 3666, 100},  {3026, 3879, 3446, 3779, 100},  {3026, 3929, 3566, 3769, 100},
    {3026, 3839, 3353, 3729, 100},  {3026, 3629, 3306, 3679, 100},  {3026, 3729, 3246, 3729, 100},
    {3026, 3679, 3226, 3803, 100},  {3026, 3666, 3189, 3666, 100},  {3026, 3859, 3245, 3808, 100}};

// Tells two stories in a row: the snakes in the shaman's cave up to Ziba's rescue, then the hero's
// welcome in the encampment the next morning. The horde is driven by the kHorde table through
// arrive, which fills the snakes array; the later beats strike, recoil and flee by way of that
// array, so every snake must have arrived before them. The two places are joined under a black
// screen in beats 16 to 19. finishEvent rebuilds the encampment for play.
class AzaleaInviteEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle misha;
    CreatureHandle kids[3];
    // Entry i belongs to row i of kHorde, so the two lengths have to stay equal.
    CreatureHandle snakes[15];
    CreatureHandle ziba;

    void initializeEvent() override {
        // The scene speaks under this name and, from beat 4, under Misha-Found. Azalea-Invite is
        // the name in the module record at the end and is not set as the current event here.
        setCurrentEvent("EvilShaman-End");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_light", 2000);
        setBackground("DungeonEvilShaman", Fields::SceneKind::Battle, "7");
        changeSprite(player(), "Battle");
        setPosition(player(), 3718, 3659);
        setHeading(player(), "downleft");
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, 3702, 3689);
        setHeading(avatar, "left");
        stage.cameraSetPosition(3718, 3659);
        wait(1000);
        stage.cameraChase(nullptr);
        kids[0] = getNPC("kid-7", cast("Cry-Kid", "freeze", 3776, 3664));
        kids[1] = getNPC("kid-6", cast("Cry-Kid", "freeze", 3760, 3622));
        kids[2] = getNPC("kid-5", cast("Cry-Kid", "freeze", 3773, 3585));
        misha = getNPC("misha", cast("Kid", "freeze", 3826, 3670));
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression, const std::string& side = "left") {
        djinn("ziv", key, expression, side);
    }
    void shows(Creature* c, const std::string& state) { startAnimation(c, state, true); }
    // Takes the rows from from up to but not including to: arrive(0, 3) brings snakes 0, 1 and 2,
    // and arrive(3, 15) the other twelve. The pauses set the pace: the first call waits 1000 + 500
    // + 500 and 3 times 10, 2030 in all; the second waits 2620 for four times as many snakes.
    void arrive(int from, int to) {
        for (int i = from; i < to; ++i) {
            const auto& r = kHorde[i];
            snakes[i] = addEnemy("7", "snake", r.fromX, r.fromY, 10, 10);
            wait(10);
            runTo(snakes[i], r.toX, r.toY, false);
            wait(r.waitAfter);
        }
    }
    // Counts the snakes from 1, unlike arrive: strikes(5, false) moves snakes[4]. The number must
    // lie between 1 and 15.
    void strikes(int i, bool wuc) { startAnimation(snakes[i - 1], "attack", false, wuc); }
    void oldLady(const std::string& key) { named("old-lady", key); }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "the children");
        setHeading(misha, "left");
        shows(misha, "cry");
        setHeading(kids[2], "left");
        shows(kids[1], "cry");
        shows(kids[0], "cry");
        wait(1000);

        setBeat(2, "the fight is over");
        sheatheWeapon(player());
        setHeading(player(), "right");
        setHeading(avatar, "right");

        setBeat(3, "ziv");
        ziv("ziv1", "cocky", "right");
        armed("zared1", "troubled", "right");
        ziv("ziv2", "cocky", "right");
        armed("zared2", "serious", "right");

        setBeat(4, "Misha");
        setCurrentEvent("Misha-Found");
        shows(misha, "sob");
        named("misha", "misha1_1");
        runTo(player(), 3746, 3659, false);
        armed("zared3_2", "serious", "right");

        setBeat(5, "snakes");
        arrive(0, 3);

        setBeat(6, "the hero draws");
        setHeading(avatar, "left");
        ziv("ziv2_1", "cocky");
        setHeading(player(), "left");
        armed("zared3_3", "light");
        drawWeapon(player());
        armed("zared3_4", "light");
        stage.fadeOutMusic(2000);

        setBeat(7, "the horde");
        arrive(3, 15);

        setBeat(8, "they strike");
        // The camera goes to x 3026, the side the horde came in from; twelve of the fifteen rows
        // start at exactly that x.
        stage.cameraPan(3026, 3659, 100, false);
        wait(3000);
        strikes(5, false);
        strikes(7, true);
        // The attack is not a held pose, so each snake that struck is put back to idle by the same
        // number, less one.
        for (int i : {5, 7}) shows(snakes[i - 1], "idle");
        wait(1000);
        strikes(12, false);
        wait(500);
        strikes(15, true);
        wait(1000);
        for (int i : {12, 15}) shows(snakes[i - 1], "idle");
        for (int i : {14, 12, 9}) {
            strikes(i, true);
            shows(snakes[i - 1], "idle");
            // Only the first of the three strikes is followed by a pause; 12 and 9 come straight
            // after one another.
            if (i == 14) wait(1000);
        }

        setBeat(9, "the flash");
        ziv("ziv2_2", "cocky");
        stage.fadeOut("white", 100, true);
        stage.playSound("light");
        // Cast while the screen is white, so she is there when it clears. The second white flash
        // hides her change to the summon pose in the same way.
        ziba = getNPC("ziba", cast("old-lady", "freeze", 3885, 3750)); // her name not yet told
        setHeading(ziba, "left");
        stage.fadeIn("white", 500, true);
        stage.vibrateDevice();
        stage.fadeOut("white", 200, true);
        wait(10);
        shows(ziba, "summon");
        stage.fadeIn("white", 2000, false);
        // Her position is read through the handle, so an empty one has to be skipped here.
        if (ziba) stage.cameraPan(ziba->getX(), ziba->getY(), 100, false);

        setBeat(10, "the snakes recoil");
        for (Creature* s : snakes) startAnimation(s, "hit", false, false);
        wait(1000);
        armed("zared4", "shock", "right");
        // A second pass ends the recoil and turns the whole horde left, the way it will flee.
        for (Creature* s : snakes) {
            shows(s, "idle");
            setHeading(s, "left");
        }
        wait(700);

        setBeat(11, "they flee");
        // The last one stays where it stopped.
        const struct { int from, to; double pause; } waves[] = {{0, 5, 700}, {5, 10, 700}, {10, 14, 1000}};
        for (const auto& w : waves) {
            // Ranges leave out their end, so the waves take snakes 0 to 4, 5 to 9 and 10 to 13.
            // All run for the same point far to the left, x 0, well past where they came in.
            for (int i = w.from; i < w.to; ++i) runTo(snakes[i], 0, 3700, false);
            wait(w.pause);
        }

        setBeat(12, "Ziba");
        shows(ziba, "idle-downright");
        wait(1000);
        // The camera is given Ziba to follow before she is moved, so it goes with her on the way
        // from (3885, 3750) to the hero.
        stage.cameraChase(ziba);
        shows(ziba, "walk-upright");
        dragTo(ziba, 3771, 3709, 80);
        shows(ziba, "idle-downright");

        setBeat(13, "who is she");
        setHeading(player(), "left");
        armed("zared5", "shock");
        wait(10);
        setHeading(avatar, "right");
        wait(500);
        // She has stopped 25 to the right of and 50 below him, since he ran to (3746, 3659) in
        // beat 4.
        setHeading(player(), "downright");

        setBeat(14, "the old lady");
        oldLady("ziba1");
        wait(500);
        oldLady("ziba2");
        shows(misha, "cry");
        named("misha", "misha2");
        wait(500);
        oldLady("ziba3");

        setBeat(15, "the hero thanks her");
        setHeading(player(), "downleft");
        sheatheWeapon(player());
        setHeading(player(), "downright");
        armed("zared6", "serious", "right");

        setBeat(16, "to the encampment");
        wait(1000);
        stage.fadeOut("black", 1000, true);
        // The period is changed and the field replaced after the fade to black, so neither is
        // seen. The field is given "noon" as well, to match.
        stage.changePeriod("noon", true);
        setBackground("encampment", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "noon");
        wait(2000);

        setBeat(17, "the next morning");
        // The old coordinates belong to the cave, so hero and avatar are placed anew. The avatar
        // is then hidden, but keeps this place for beat 21.
        setPosition(player(), 2363, 491);
        setHeading(player(), "upright");
        setPosition(avatar, 2400, 420);
        setHeading(avatar, "right");
        showTransitionText(Text::D().longText("TransitionText2"), 1000, 3000);
        stage.setAvatarVisible(false);
        wait(1000);

        setBeat(18, "voices in the dark");
        // These four lines are heard over the black screen; the picture returns only in beat 19.
        oldLady("ziba3_1");
        named("porrah", "porrah1");
        oldLady("ziba3_2");
        named("porrah", "porrah2");

        setBeat(19, "Ziba waits");
        stage.fadeIn("black", 1000, false);
        // A second figure for the old lady, cast for this field. The ziba member still holds the
        // one from the cave, so the beats below must use host.
        CreatureHandle host = getNPC("ziba", cast("old-lady", "freeze", 2475, 416));
        setHeading(host, "left");
        shows(host, "idle-downright");
        if (host) stage.cameraPan(host->getX(), host->getY(), 60, false);
        wait(1000);

        setBeat(20, "her welcome");
        walkTo(player(), 2437, 453);
        oldLady("ziba4");
        armed("zared7", "serious");
        oldLady("ziba5");
        armed("zared8", "light");
        // From this line on the speaker is named ziba; until now her lines went through oldLady.
        named("ziba", "ziba6");

        setBeat(21, "ziv is wary");
        // The avatar is made visible before its entrance plays. When it leaves in beat 22 the
        // order is turned round, so that its exit can still be seen.
        stage.setAvatarVisible(true);
        startAnimation(avatar, "show-event");
        shows(avatar, "idle");
        setHeading(player(), "upleft");
        ziv("ziv3", "serious");
        ziv("ziv4", "serious");
        armed("zared9", "annoyed", "right");
        ziv("ziv5", "serious");
        setHeading(player(), "upright");
        armed("zared10");
        armed("zared11");
        named("ziba", "ziba7");
        stage.playMusic("emo_mysterious", 500);
        named("ziba", "ziba8");

        setBeat(22, "the invitation");
        startAnimation(avatar, "hide-event");
        wait(10);
        stage.setAvatarVisible(false);
        // The hero is pulled back from (2437, 453) without being turned, so he still faces his
        // host. finishEvent uses this same spot.
        dragTo(player(), 2400, 483, 100, false);
        ziv("ziv6", "shock");
        armed("zared12", "shock");
        named("ziba", "ziba9");
        named("ziba", "ziba10");

        setBeat(23, "she walks off");
        wait(10);
        shows(host, "walk-down");
        // She leaves straight down, from y 416 to 702 at the same x, which fits the walk-down pose
        // set just before.
        dragTo(host, 2475, 702, 80, false);
        wait(400);
        setHeading(player(), "right");
        wait(200);
        setHeading(player(), "down");
        wait(1000);

        setBeat(24, "ziv warns him");
        stage.setAvatarVisible(true);
        setHeading(avatar, "left");
        // This time the avatar is put 40 to the right of and 30 above the hero, who stands lower
        // since he was pulled back.
        setPosition(avatar, 2440, 453);
        startAnimation(avatar, "show-event");
        shows(avatar, "idle");
        setHeading(player(), "right");
        ziv("ziv7", "serious");
        armed("zared13", "serious");
        ziv("ziv8", "serious");
        ziv("ziv9", "serious");
        armed("zared14", "serious");
        armed("zared15", "serious");

        setBeat(25, "the end");
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        // The reset comes before the unlock and the rebuild. Unlike the scenes that leave for the
        // world map, this one unlocks directly and not in a callback.
        reset();
        unlockChar("evil-shaman");
        // The hero resumes where beat 22 left him. No "exclude-prior" is passed here, as it is
        // when the camp raid and the lion's cave are handed back.
        rebuildAt("encampment", Fields::SceneKind::City, "1", 2400, 483);
        Event::finishEvent();
    }
};

} // namespace

const EventModule AzaleaInvite{"Azalea-Invite", true, nullptr, &makeEvent<AzaleaInviteEvent>};

} // namespace Script::Game::Events
