// After the sandman the rebels meet in their hall: an informer brings Behran
// word of the circus, Behran sends the group on and leaves, Lila talks with
// the hero, and that night Dunia finds him in the back room.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/DuniaTalk.h"
#include "Script/Game/Events/RebelsHall.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// The hall: its entrance at the top, the group further down.
constexpr double kDoorX = 677, kDoorY = 420, kHallY = 800;
// From left to right at the height of the group: Dunia, Jameel (drawn 60 higher) and Behran. The
// door's x of 677 lies near Jameel.
constexpr double kDuniaX = 380, kJameelX = 650, kBehranX = 950;
// The room behind the hall and the back room where Dunia finds the hero.
constexpr double kRoomX = 2625, kRoomY = 500;
// The hero's place in the last scene, and also where finishEvent puts him for play, so both stay
// in step.
constexpr double kBackX = 650, kBackY = 1775;

// Three scenes in three sections of one building: the hall, the room behind it and the back room.
// Most of the cast is created once, in the hall, and carried along in the members, being moved by
// setPosition after each changeSection; the later methods thus rely on hall() having run. Behran
// alone is cast again for the second room. The last scene speaks its lines from a shared table,
// with the movements between them kept apart in after().
class HadjaraClueEvent final : public RebelsHallScene {
public:
    using RebelsHallScene::RebelsHallScene;

    // The sandman's fall alone: the storm run and the camel may still lie ahead.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.dependencies = {"GreatSandman-End"};
        return cls.baseCheck(world);
    }

    // Passing nullptr leaves the camera with no one to follow; from here on it is moved by the
    // pans and positions in the scenes.
    void initializeEvent() override {
        stageTheHall("Hadjara-Clue", kDoorX, kDuniaX, kHallY);
        stage.cameraChase(nullptr);
        Event::initializeEvent();
    }

    // The order matters: the second scene moves creatures cast in the first, and the third uses
    // the same Dunia.
    void onEvent() override {
        hall();
        backRoomOfTheHall();
        duniasTalk();
        Event::onEvent();
    }

    void hall() {
        setBeat(1, "the hall");
        dunia = getNPC("dunia-city", cast("Dunia", "freeze", kDuniaX, kHallY));
        // Behran is kept in a local, because the next scene casts its own.
        CreatureHandle behran = castBehran(kBehranX, kHallY, "left");
        jameel = getNPC("jameel", cast("Jameel", "freeze", kJameelX, kHallY - 60));
        // Lila is cast at y 1500, 700 below the group, and waits there until the hero enters. She
        // and the hero are put at the door together once the camera has been sent there.
        lila = castLila(kDoorX - 40, 1500);
        startAnimation(jameel, "down", true, false);
        startAnimation(dunia, "idle-upright", true, false);
        setHeading(dunia, "left");
        setHeading(lila, "left");
        wait(2000);
        stage.cameraPan(kDoorX, kDoorY, 30, false);
        wait(3000);

        setPosition(player(), kDoorX, kDoorY);
        setPosition(lila, kDoorX - 40, kDoorY);
        startAnimation(lila, "stand-downleft", true, false);
        startAnimation(jameel, "city-idle-up", true, false);
        setHeading(dunia, "right");
        startAnimation(behran, "idle-up", true, false);
        wait(800);
        startAnimation(lila, "walk-downleft", true, false);
        // Lila's way in is made of legs, each with its own walk: 637, 420 to 577, 480, down to
        // 577, 580, then right to 677, 680, and at last to 1050, 800 beyond Behran's first place.
        // The third leg passes false, so Behran starts walking to 740, 740 while she is still
        // under way.
        dragTo(lila, kDoorX - 100, kDoorY + 60, 80);
        wait(10);
        startAnimation(lila, "walk-down", true, false);
        dragTo(lila, kDoorX - 100, kDoorY + 160, 80);
        wait(10);
        setHeading(lila, "right");
        dragTo(lila, kDoorX, kDoorY + 260, 80, false);
        setHeading(behran, "left");
        startAnimation(behran, "walk", true, false);
        dragTo(behran, kJameelX + 90, kHallY - 60, 60);
        startAnimation(behran, "idle-up", true, false);
        wait(10);
        dragTo(lila, kBehranX + 100, kHallY, 80, false);
        behranSays("behran1"), behranSays("behran2");

        setBeat(2, "the group");
        walkTo(player(), kDoorX, kDoorY + 80);
        armed("zared1", "confuse");
        startAnimation(dunia, "walk-right", true, false);
        dragTo(dunia, kDoorX - 150, kDoorY + 200, 80);
        startAnimation(dunia, "idle-upright", true, false);
        duniaSays("dunia1", "happy"), duniaSays("dunia2", "happy");
        setHeading(player(), "downleft");
        // Dunia has stopped at 527, 620, so the hero ends 60 to her right at the same height.
        walkTo(player(), kDoorX - 90, kDoorY + 200);
        armed("zared2");
        duniaSays("dunia3", "serious");
        setHeading(player(), "upright");

        setBeat(3, "the informer");
        // The rebel and the informer are cast at this point, 60 to either side of the door. The
        // next scene moves both, so they are kept in members.
        rebel = getNPC("rebel-3", cast("Rebel", "freeze", kDoorX + 60, kDoorY));
        informer = getNPC("rebel-10", cast("informer", "freeze", kDoorX - 60, kDoorY));
        setHeading(rebel, "left");
        stage.playMusic("emo_sultanate_theme", 2000);
        stage.cameraShake(100);
        named("rebel", "man1"), named("rebel", "man2");
        dragTo(behran, kDoorX + 40, kDoorY + 120, 100);
        // Behran and the informer take turns. The digit gives both keys: "3" makes behran3 and, by
        // '3' - '2', scout1; "5" makes behran5 and scout3. The sum works on one character, so it
        // holds for single digits.
        for (const char* pair : {"3", "4", "5"}) {
            behranSays(std::string("behran") + pair);
            named("informer", std::string("scout") + std::to_string(pair[0] - '2'));
        }
        stage.fadeOut("black", 1000, true);
        wait(1000);
        showTransitionText(Text::D().longText("TransitionText12"), 1000, 3000);
    }

    void backRoomOfTheHall() {
        setBeat(4, "behind the hall");
        // The section changes behind black, and everyone is placed again around the room's point
        // before the fade in.
        changeSection("2", "pintu1");
        setPosition(rebel, kRoomX - 250, kRoomY - 40);
        setHeading(rebel, "right");
        // moveToLayer takes a reference, so an empty handle skips the call. The rebel goes to
        // "upper" and the informer, 70 lower in the room, to "top".
        if (rebel) stage.moveToLayer(*rebel, "upper");
        setPosition(informer, kRoomX - 250, kRoomY + 30);
        if (informer) stage.moveToLayer(*informer, "top");
        startAnimation(lila, "idle-downleft2", true, false);
        CreatureHandle behran = castBehran(kRoomX, kRoomY, "left");
        startAnimation(behran, "idle-up", true, false);
        setHeading(behran, "left");
        setPosition(player(), kRoomX + 100, kRoomY);
        setPosition(lila, kRoomX + 60, kRoomY - 60);
        setPosition(jameel, kRoomX + 280, kRoomY - 30);
        setPosition(dunia, kRoomX + 300, kRoomY + 50);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kRoomX, kRoomY);
        startAnimation(jameel, "idle-downleft", true, false);
        setHeading(jameel, "left");
        setHeading(dunia, "left");
        setHeading(player(), "left");
        setHeading(lila, "right");
        stage.fadeIn("black", 1000, true);
        wait(2000);

        // Three of them at once, none believing it.
        armed("zared2_1", "confuse", "right");
        wait(1000);
        // All three speakers pass the same key, zared2_1, through their own functions, a second
        // apart. It is not a line of the hero's alone.
        duniaSays("zared2_1", "worried", "right");
        wait(1000);
        lilaSays("zared2_1", "worried", "right");
        wait(2000);

        setHeading(informer, "back");
        setHeading(player(), "downleft");
        behranSays("behran6", "serious", "right");
        setHeading(lila, "left");
        startAnimation(behran, "walk", true, false);
        if (behran) stage.moveToLayer(*behran, "upper");
        dragTo(behran, kRoomX - 200, kRoomY, 60);
        // Behran walks left and is then set 1000 lower, out of the view; the rebel and the
        // informer follow half a second later. They are moved away, not removed.
        setPosition(behran, kRoomX - 200, kRoomY + 1000);
        setHeading(rebel, "left");
        setHeading(informer, "left");
        wait(500);
        setPosition(rebel, kRoomX - 250, kRoomY + 1000);
        setPosition(informer, kRoomX - 250, kRoomY + 1000);

        setBeat(5, "Lila");
        setHeading(player(), "upleft");
        setHeading(lila, "right");
        armed("zared3", "serious", "right");
        startAnimation(lila, "stand-downleft", true, false);
        lilaSays("lila1", "serious", "right");
        armed("zared4", "shock", "right");
        lilaSays("lila2", "serious", "right"), lilaSays("lila3", "serious", "right");
        armed("zared5", "confuse", "right");
        setHeading(lila, "left");
        // The first animation leads into the second, which loops under her next three lines.
        startAnimation(lila, "idle-downleft1");
        startAnimation(lila, "idle-downleft2", true, false);
        for (const char* k : {"lila4", "lila5", "lila6"}) lilaSays(k, "worried", "right");
        wait(500);
    }

    void duniasTalk() {
        setBeat(6, "Dunia's talk");
        // The talk belongs to another event's text, so the current event is switched before the
        // first line; dunia1, for one, was already spoken in the hall under this event's name.
        setCurrentEvent("Circus-Clue", 2);
        stage.fadeOut("black", 1000, true);
        wait(1000);
        changeSection("3", "pintu1");
        setPosition(player(), kBackX, kBackY);
        stage.cameraSetPosition(kBackX, kBackY);
        // Dunia enters from x 120 and stops 60 to the left of the hero. She leaves to the same x
        // after dunia16.
        setPosition(dunia, 120, kBackY);
        startAnimation(dunia, "walk-right", true, false);
        setHeading(player(), "downright");
        setHeading(dunia, "right");
        stage.fadeIn("black", 1000, true);
        stage.fadeOutMusic(2000);
        dragTo(dunia, kBackX - 60, kBackY, 80);
        startAnimation(dunia, "idle-downright", true, false);

        // Each entry gives speaker, key and expression for this room; a speaker who is neither
        // Dunia nor Ziv is taken as the hero. after() runs once the line is done, so its movements
        // fall between that line and the next.
        for (const auto& l : kDuniaTalk) {
            const std::string who = l.who, key = l.key;
            if (who == "dunia") duniaSays(key, l.inRoom, "right");
            else if (who == "ziv") djinn("ziv", key, l.inRoom, "right");
            else armed(key, l.inRoom, "right");
            after(key);
        }
    }

    // The staging between the lines of Dunia's talk.
    void after(const std::string& key) {
        // Matches on the key just spoken, and a key without a branch changes nothing. If a line in
        // the table is renamed, its movement here is lost without an error.
        if (key == "dunia1" || key == "zared7") setHeading(player(), "upleft");
        else if (key == "dunia2" || key == "zared6") {
            startAnimation(player(), "idle");
            startAnimation(player(), "stand", true, false);
        } else if (key == "zared4") setHeading(dunia, "left"), wait(800);
        else if (key == "dunia10") setHeading(dunia, "right");
        else if (key == "zared5") setHeading(player(), "upright");
        else if (key == "dunia16") {
            // Dunia leaves while the talk goes on: the drag passes false, and after 1500 ms the
            // next line may start even if she is still walking.
            setHeading(dunia, "left");
            startAnimation(dunia, "walk-right", true, false);
            dragTo(dunia, 120, kBackY, 80, false);
            wait(1500);
        } else if (key == "zared12") {
            showSoul(kBackX + 70, kBackY - 20, "right");
        }
    }

    void finishEvent() override {
        // reset() comes before the rebuild. The hero then stands in section "3" at the point where
        // the talk left him.
        reset();
        rebuildAt("rebellion-HQ", Fields::SceneKind::City, "3", kBackX, kBackY);
        Event::finishEvent();
    }


    // The group, kept from the hall through the rooms behind it.
    CreatureHandle dunia;
    CreatureHandle jameel;
    CreatureHandle lila;
    // Set in beat 3, when the two come in at the door; nothing earlier in hall() may use them.
    CreatureHandle rebel;
    CreatureHandle informer;
};

} // namespace

const EventModule HadjaraClue{"Hadjara-Clue", true, &HadjaraClueEvent::check, &makeEvent<HadjaraClueEvent>};

} // namespace Script::Game::Events
