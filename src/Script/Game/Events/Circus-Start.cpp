// The carnival at night: the hero looks over the circus ground, Dunia meets
// him, loses him in the crowd and finds him again, goes home tired, and Ziv
// feels a djinn humming somewhere under the music.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// The circus ground's entrance at the bottom, the spots of the scene above it,
// and the corners the camera looks over.
constexpr double kGateX = 1013, kGateY = 1313;
constexpr double kDuniaX = 930, kDuniaY = 1180;
// The spot where she gets lost shares its x with her first one, so she walks straight up, from y
// 1180 to 1090; the talk is held 74 below that.
constexpr double kLostX = 930, kLostY = 1090, kTalkY = 1164;
constexpr double kLeaveX = 1186;
constexpr double kLeftX = 452, kRightX = 1382, kTopY = 751, kBottomY = 1216;

// Three methods play the four beats in a fixed order: theCarnival casts Dunia and loses her,
// lostAndFound brings her back and sends her home, and ziv starts from where the talk left the
// hero.
class CircusStartEvent final : public Event {
public:
    using Event::Event;

    // After the briefing, and only when the carnival's lanterns are lit.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.dependencies = {"Hadjara-Clue"};
        // The period is asked for only when the base test has passed, and it is read afresh at
        // each check.
        return cls.baseCheck(world) && world.stage().noonOrNightPeriod() == "night";
    }

    void initializeEvent() override {
        setCurrentEvent("Circus-Start", 2);
        stage.changePeriod("night", true);
        setBackground("carnival", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setHeading(player(), "up");
        stage.playMusic("emo_light", 2000);
        setPosition(player(), kGateX, kGateY);
        stage.setAvatarVisible(false);
        // The view starts at the top left corner of the ground, not on the hero at the gate,
        // because the first pan sets out from there.
        stage.cameraSetPosition(kLeftX, kTopY);
        Event::initializeEvent();
    }

    void onEvent() override {
        theCarnival();
        lostAndFound();
        ziv();
        Event::onEvent();
    }

    void theCarnival() {
        setBeat(1, "the carnival");
        dunia = getNPC("dunia-city", cast("Dunia", "freeze", kDuniaX, kDuniaY));
        getNPC("performer-1", cast("NPC", "freeze", kDuniaX - 150, kDuniaY - 20));
        getNPC("performer-2", cast("NPC", "freeze", kGateX + 110, kDuniaY, nlohmann::json{"left", "front"}));
        getNPC("performer-3", cast("NPC", "freeze", 577, kDuniaY - 46));
        wait(1000);
        // Of the performers only this one is kept in a variable, since only he changes layer, and
        // only if he was really made.
        if (Creature* clown = getNPC("circus-3", cast("NPC", "freeze", kDuniaX + 40, kDuniaY - 46, nlohmann::json{"left", "front"})))
            stage.moveToLayer(*clown, "center");
        startAnimation(dunia, "idle-downright");
        // The tour runs from (452, 751) right to x 1382, down to y 1216 and then to the gate,
        // where the hero has been standing since the scene was set up.
        stage.cameraPan(kRightX, kTopY, 60, false);
        wait(3000);
        stage.cameraPan(kRightX, kBottomY, 60, false);
        wait(2500);
        stage.cameraPan(kGateX, kGateY, 60, false);
        wait(1000);

        setBeat(2, "Dunia");
        walkTo(player(), kGateX, kGateY - 60);
        setHeading(player(), "upright");
        wait(700);
        setHeading(player(), "upleft");
        stage.cameraPan(kDuniaX, kDuniaY, 100, false);
        duniaSays("dunia1", "happy");
        // He stops at (990, 1190), 60 to the right of Dunia and slightly below her.
        walkTo(player(), kDuniaX + 60, kDuniaY + 10);
        duniaSays("dunia2", "happy");
        armed("zared1", "shock");
        duniaSays("dunia3", "happy");
        startAnimation(dunia, "walk-up", true, false);
        dragTo(dunia, kLostX, kLostY, 80);
        wait(100);
        // Moves her 1000 down, to y 2090, because the hero now walks to the very spot she has just
        // reached; left there, she would be standing where he arrives and would not be lost.
        setPosition(dunia, kLostX, kLostY + 1000);
        setHeading(player(), "up");
        walkTo(player(), kLostX, kLostY);
    }

    void lostAndFound() {
        setBeat(3, "lost in the crowd");
        stage.fadeOut("black", 1000, true);
        wait(1000);
        setHeading(player(), "down");
        // Brings her back from y 2090 while the screen is black, 50 to the left of the hero, so
        // the fade-in finds them side by side.
        setPosition(dunia, kLostX - 50, kLostY);
        startAnimation(dunia, "walk-down", true, false);
        stage.fadeIn("black", 1000, false);
        wait(600);
        // Both come down from y 1090 to 1164, he at x 930 and she at 880, and so end level for the
        // talk.
        walkTo(player(), kLostX, kTalkY, false);
        dragTo(dunia, kLostX - 50, kTalkY, 40);
        startAnimation(dunia, "idle-downright", true, false);
        setHeading(dunia, "right");

        armed("zared2", "light");
        duniaSays("dunia4", "mad");
        setHeading(player(), "left");
        duniaSays("dunia5", "mad");
        armed("zared3", "light");
        setHeading(dunia, "left");
        duniaSays("dunia6", "shy");
        armed("zared4", "confuse");
        setHeading(dunia, "right");
        duniaSays("dunia7", "tired");
        setHeading(player(), "down");
        armed("zared5", "light");
        duniaSays("dunia8", "tired");
        setHeading(player(), "left");
        armed("zared6");
        duniaSays("dunia9");

        startAnimation(dunia, "walk-down", true, false);
        dragTo(dunia, kLostX - 50, kTalkY + 30, 80);
        startAnimation(dunia, "idle-upright");
        setHeading(player(), "downleft");
        duniaSays("dunia10"), duniaSays("dunia11");
        setHeading(dunia, "left");
        startAnimation(dunia, "walk-right", true, false);
        dragTo(dunia, kLostX - 150, kTalkY + 30, 80);
        wait(10);
        startAnimation(dunia, "walk-down", true, false);
        // Her last move takes her to y 1764, well below the entrance at 1313. She has no part in
        // the scene after this.
        dragTo(dunia, kLostX - 150, kTalkY + 600, 80, false);
    }

    void ziv() {
        setBeat(4, "the djinn under the music");
        // The soul's handle is kept because the djinn has to be moved and turned later in the
        // beat.
        CreatureHandle avatar = showSoul(kLostX - 60, kTalkY, "right");
        djinn("ziv", "ziv1", "confuse");
        setHeading(player(), "left");
        djinn("ziv", "ziv2", "confuse"), djinn("ziv", "ziv3", "confuse");
        armed("zared7", "light");
        djinn("ziv", "ziv4", "confuse");
        setHeading(player(), "upleft");
        startAnimation(player(), "idle");
        startAnimation(player(), "stand", true, false);
        setHeading(player(), "left");
        armed("zared8", "light"), armed("zared9", "light");
        setHeading(player(), "right");
        armed("zared10");

        // He walks off mid-sentence; the djinn has to follow him.
        walkTo(player(), kLeaveX, kTalkY);
        setHeading(player(), "up");
        // The djinn goes only from x 870 to 930, where the hero stood during the talk, while the
        // hero is already at 1186; a gap of 256 stays between them.
        dragTo(avatar, kLostX, kTalkY, 100);
        // The same line key as before the hero walked off, repeated with another mood: he is
        // saying it again, annoyed.
        djinn("ziv", "ziv4", "annoyed");
        djinn("ziv", "ziv5", "confuse");
        setHeading(avatar, "left");
        djinn("ziv", "ziv6", "annoyed");
        hideSoul();
        wait(1000);
    }

    void finishEvent() override {
        reset();
        // Matches the end of the hero's walk in ziv, (1186, 1164); if one changes without the
        // other, he jumps when the scene ends.
        rebuildAt("carnival", Fields::SceneKind::City, "1", kLeaveX, kTalkY);
        Event::finishEvent();
    }

    // Set at the start of theCarnival and used again in lostAndFound, so the order of the calls in
    // onEvent matters.
    CreatureHandle dunia;
};

} // namespace

// Circus-Solution's check depends on this name, which makes this scene the step before the talk in
// the hall.
const EventModule CircusStart{"Circus-Start", true, &CircusStartEvent::check, &makeEvent<CircusStartEvent>};

} // namespace Script::Game::Events
