// Veiled guards bar the oasis inn; inside, its keeper weeps: her husband led
// Jameel into the wolves' den and has not come back.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays a scene in two halves, one in front of the inn on background "1" and one inside it on
// background "2". initializeEvent places the cast and keeps the handles that onEvent then moves
// and loops, so it has to run first. The halves are joined in beat 5, where name, background,
// positions and camera are changed behind a black screen. finishEvent rebuilds the street, because
// the scene ends with the player at indoor coordinates. Each override does its own work before it
// calls the base method.
class InnClueEvent final : public Event {
public:
    using Event::Event;
    // Filled in initializeEvent and used through the whole of onEvent. The guards' handles are not
    // kept, since nothing moves them later.
    CreatureHandle lady, dunia;

    void initializeEvent() override {
        setCurrentEvent("Inn-Out");
        setBackground("zuhal-oasis", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 1240, 620);
        setHeading(player(), "right");
        stage.cameraSetPosition(1240, 620);
        stage.cameraChase(nullptr);
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, 1200, 615);
        setHeading(avatar, "right");
        stage.playMusic("emo_mysterious", 2000);
        getNPC("veil-man-3", cast("guard-hotel", "freeze", 1392, 555, {"left", "front"}));
        getNPC("veil-man-2", cast("guard-hotel", "freeze", 1341, 578, {"right", "back"}));
        getNPC("veil-man-1", cast("guard-hotel", "freeze", 1406, 590, {"left", "back"}));
        // The keeper is cast here with the street figures, though she first speaks in beat 6. The
        // change to background "2" casts nobody, so the indoor half relies on this handle and on
        // her place at 1111, 1565.
        lady = getNPC("munnah", cast("inn-keeper", "freeze", 1111, 1565, {"right", "back"}));
        dunia = getNPC("dunia-city", cast("Dunia", "freeze", 1250, 645, "left"));
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression); }
    // Fixes the two closing flags for poses that are to be held. Moves played once, such as
    // "hide-event", call startAnimation directly without them.
    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    // The inn-keeper's line, her looping state changed first when one is named.
    void ladySays(const std::string& key, const char* state = nullptr) {
        // With no state her last loop simply runs on: "lady3" is still spoken in the "cry" set for
        // "lady2", and "lady5" in the "idle" set for "lady4".
        if (state) loop(lady, state);
        showDialog(nullptr, Text::D().name("inn-keeper"), line(key), "left", true);
    }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "the guarded door");
        loop(dunia, "idle-upright");
        loop(lady, "cry");
        stage.cameraPan(1395, 580, 100, false);
        wait(800);
        setPosition(avatar, 1200, 615);

        setBeat(2, "the guards talk");
        // The talk goes by speaker names alone and is not tied to the guard figures by the door.
        named("plain-man", "man1");
        setHeading(player(), "upright");
        named("bulky-guy", "male1");
        named("young-man", "merc1");
        named("plain-man", "man2");
        named("bulky-guy", "male2");

        setBeat(3, "another way in");
        // The player has not moved since being placed at 1240, 620, so this pan brings the camera
        // back to the player.
        stage.cameraPan(1240, 620, 100, false);
        setHeading(player(), "left");
        ziv("ziv1", "cocky");
        armed("zared1", "confuse");
        setHeading(player(), "down");
        duniaSays("dunia1", "troubled");
        // dragTo is given no pose, so the walk loop is started before it. Dunia keeps this loop
        // until beat 5 sets "idle-upright".
        loop(dunia, "walk-right");
        dragTo(dunia, 1579, 569, 100, false);
        setHeading(player(), "left");
        ziv("ziv2", "cocky");
        armed("zared2", "serious");

        setBeat(4, "ziv goes ahead");
        wait(800);
        // The hiding move is started before the jump to 2192, 600; in the other order it would
        // start at the far point.
        startAnimation(avatar, "hide-event");
        setPosition(avatar, 2192, 600);
        wait(300);
        setHeading(player(), "right");
        armed("zared3", "serious");
        walkTo(player(), 1579, 610, false);

        setBeat(5, "inside the inn");
        // The keys "zared1" to "zared3", "dunia1", "ziv1" and "ziv2" are all used a second time
        // after this change of name.
        setCurrentEvent("Inn-Clue");
        stage.fadeOut("black", 1000, true);
        // The new background, the player's and Dunia's places and the camera are all set between
        // fadeOut and fadeIn, so that no jump is seen.
        setBackground("zuhal-oasis", Fields::SceneKind::City, "2", std::nullopt, "pintu1", "noon");
        wait(800);
        setPosition(player(), 1389, 1680);
        stage.cameraSetPosition(1389, 1680);
        setHeading(player(), "upleft");
        stage.setAvatarVisible(false);
        // Dunia was last sent to 1579, 569 in the street and needs an indoor place, just below the
        // keeper at 1111, 1565.
        setPosition(dunia, 1111, 1600);
        loop(dunia, "idle-upright");
        stage.fadeIn("black", 1000, true);
        stage.cameraChase(nullptr);
        walkTo(player(), 1158, 1600, false);
        wait(1000);

        setBeat(6, "the keeper's grief");
        ladySays("lady1", "idle");
        armed("zared1", "confuse");
        ladySays("lady2", "cry");
        duniaSays("dunia1", "troubled");
        ladySays("lady3");
        armed("zared2", "serious");
        ladySays("lady4", "idle");
        ladySays("lady5");
        ladySays("lady6", "cry");
        armed("zared3", "troubled");
        ladySays("lady7", "shout");
        loop(lady, "angry");
        duniaSays("dunia2", "shock");
        // Started ahead of the shake so that she is already shouting when it comes; "lady8" and
        // "lady9" then need no state of their own.
        loop(lady, "shout");
        stage.cameraShake(300);
        ladySays("lady8");
        ladySays("lady9");
        loop(lady, "angry");
        armed("zared4", "shout");
        ladySays("lady10", "shout");
        loop(lady, "angry");

        setBeat(7, "a promise");
        setHeading(player(), "downright");
        walkTo(player(), 1176, 1609);
        armed("zared5", "serious");
        ladySays("lady11");
        duniaSays("dunia3", "default");
        loop(lady, "cry");

        setBeat(8, "outside her door");
        loop(dunia, "walk-right");
        dragTo(dunia, 1285, 1658, 100, false);
        walkTo(player(), 1355, 1648);
        stage.fadeOutMusic(2000);
        loop(dunia, "idle-upright");
        duniaSays("dunia4", "troubled");
        setHeading(player(), "left");
        armed("zared6", "serious");
        setHeading(player(), "downright");
        armed("zared7", "serious");

        setBeat(9, "ziv's news");
        stage.cameraPan(1355, 1648, 100, true);
        stage.setAvatarVisible(true);
        // The avatar was left at 2192, 600 in beat 4, so it needs a new place and heading before
        // "show-event" plays beside the player.
        setPosition(avatar, 1400, 1648);
        setHeading(avatar, "left");
        startAnimation(avatar, "show-event");
        loop(avatar, "idle");
        wait(500);
        ziv("ziv1", "serious");

        setBeat(10, "out of the inn");
        walkTo(player(), 1397, 1691);
        // The player leaves by a jump from 1397, 1691 to 2118, 1682, not by a long walk. Dunia
        // does the same below, ending 18 units lower at 2118, 1700.
        setPosition(player(), 2118, 1682);
        duniaSays("dunia5", "serious");
        loop(dunia, "walk-right");
        dragTo(dunia, 1370, 1709, 100);
        setPosition(dunia, 2118, 1700);
        ziv("ziv2", "cocky");

        setBeat(11, "to the wolves");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // onEvent ends at 2118, 1682 on background "2". Those numbers do not fit the street, so a
        // street position is given outright.
        rebuildAt("zuhal-oasis", Fields::SceneKind::City, "1", 1530, 632);
        Event::finishEvent();
    }
};

} // namespace

// The class is local to this file; the pointer to makeEvent is what lets outside code create it.
const EventModule InnClue{"Inn-Clue", true, nullptr, &makeEvent<InnClueEvent>};

} // namespace Script::Game::Events
