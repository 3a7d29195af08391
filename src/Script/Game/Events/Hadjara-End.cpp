// Hadjara's end. At the temple top the beaten cardinal kneels with Zima still
// at his side; the hero breaks the djinn's bond and the cardinal speaks his
// last. Down in the town the rebels stand among the fallen soldiers, and Lila
// runs to Behran, who has held the square to his end. At noon in the
// inventor's house the rebels meet with the prince; the way back through the
// frozen tunnel is open, and chapter 3 waits outside the door.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/InventorMeeting.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// The hall of the temple top: the hero at its head, the cardinal fallen before him,
// clear of the pillar behind.
constexpr double kHallX = 1700, kHallY = 1170;
constexpr double kCardinalX = 1570, kCardinalY = 1230;
// The camera rises up the hall towards the open sky, the hero and Lila sinking to the foot
// of the screen and gone only as it fades.
constexpr double kHallEndY = 900;
// The town's square, and Behran's last stand at its west end.
constexpr double kSquareX = 1190, kSquareY = 2063;
constexpr double kCameraX = 1050, kCameraY = 2257;
constexpr double kBehranX = 450, kBehranY = 2150;
constexpr double kBesideX = 530, kBesideY = 2160;

// The fallen soldiers around Behran and on the way to him: the pose each shows
// (its alias) and whether it lies facing left.
struct Fallen {
    const char* pose;
    double x, y;
    bool left;
};
constexpr Fallen kFallen[] = {{"corpse-3", 500, 2230, true},   {"corpse-2", 380, 2080, false},
                              {"corpse-5", 610, 2120, false},  {"corpse-6", 700, 2250, false},
                              {"corpse-3", 820, 2170, false},  {"corpse-7", 400, 2260, false},
                              {"corpse-8", 950, 2100, true},   {"corpse-4", 1010, 2230, false}};

class HadjaraEndEvent final : public InventorMeeting {
public:
    HadjaraEndEvent(Fields::World& world, EventClass& cls) : InventorMeeting(world, cls, true) {}
    CreatureHandle cardinal, behran;

    void initializeEvent() override {
        setCurrentEvent("Hadjara-Fight", 2);
        wait(100);
        setBackground("hadjara-top", Fields::SceneKind::City, "2");
        changeSprite(player(), "Battle");
        stage.setAvatarVisible(false);
        setPosition(player(), kHallX, kHallY);
        setHeading(player(), "left");
        stage.cameraChase(nullptr);
        stage.cameraSetPosition(kHallX - 50, kHallY);
        wait(1000);
        Event::initializeEvent();
    }

    void hoodedLila(const char* key, const char* expression) {
        showDialog(portrait("lila-hood", expression), "/a[lila]", line(key), "left", true);
    }
    void cardinalSays(const char* key) { named("cardinal", key); }
    void balirAt(const char* key) { named("balir", key, portrait("balir", "serious")); }
    void behranSays(const char* key) { named("behran", key, portrait("behran", "serious")); }
    void loops(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }

    void templeTop() {
        setBeat(1, "the cardinal's fall");
        cardinal = addEnemy("2", "kardinal", kCardinalX, kCardinalY, 5, 5);
        wait(100);
        loops(cardinal, "die-event");
        wait(100);
        lila = getNPC("lila", cast("Lila", "return", kHallX - 20, kHallY + 80, {"left", "front"}));
        loops(lila, "stand-uplefthoody");
        armed("zared2", "serious");

        setBeat(2, "zima set free");
        releaseDjinn("zima", "left");
        if (cardinal && cardinal->stats) cardinal->stats->setOther("zimaOnEvent", "disappear");
        wait(1300);

        setBeat(3, "his last words");
        stage.cameraPan(kCardinalX, kCardinalY, 30, false);
        wait(1000);
        cardinalSays("cardinal4");
        cardinalSays("cardinal5");
        cardinalSays("cardinal6");
        for (const auto& [speed, ms] : {std::pair{20.0, 3000.0}, {30.0, 2000.0}, {40.0, 3000.0}}) {
            stage.cameraPan(kCardinalX, kHallEndY, speed, false);
            wait(ms);
        }
        stage.fadeOut("black", 1000, true);
        hoodedLila("lila2", "serious");
    }

    void townSquare() {
        setBeat(4, "the square");
        setCurrentEvent("Hadjara-End", 2);
        setBackground("hadjara", Fields::SceneKind::City, "1");
        wait(1000);
        setPosition(player(), kSquareX, kSquareY);
        setHeading(player(), "downleft");
        lila = getNPC("lila", cast("Lila", "return", kSquareX - 40, kSquareY + 40, {"left", "front"}));
        behran = getNPC("lila-behran", cast("behran", "return", kBehranX, kBehranY, {"left", "front"}));
        balir = getNPC("balir", cast("balir", "return", kBehranX + 40, kBehranY - 45, {"left", "front"}));
        for (const auto& f : kFallen)
            getNPC("soldier-corpse", cast(f.pose, "return", f.x, f.y, f.left ? "left" : "right"));
        loops(balir, "idle-downleft");
        loops(behran, "idle-before");
        setHeading(lila, "left");
        stage.setAvatarVisible(false);
        named("guard-a", "guard1");
        named("guard-b", "guard2");
        named("guard-b", "guard3");
        stage.cameraSetPosition(kCameraX, kCameraY);
        stage.fadeIn("black", 1000, false);

        setBeat(5, "lila runs to him");
        loops(lila, "run-lefthoody");
        dragTo(lila, kBesideX + 60, kBesideY - 20, 160, false);
        wait(1000);
        runTo(player(), kCameraX, kCameraY);
        setHeading(player(), "left");
        wait(1000);
        setPosition(lila, kSquareX + 500, kSquareY);
        setHeading(lila, "right");
        stage.cameraChase(player());
        runTo(player(), kBesideX, kBesideY);
        wait(3000);

        setBeat(6, "behran");
        balirAt("balir1");
        wait(1000);
        balirAt("balir2");
        wait(2000);
        Event::lilaSays("lila1", "worried");
        behranSays("behran1");
        wait(1500);
        balirAt("balir3");
        wait(800);
        behranSays("behran2");
        wait(1200);
        behranSays("behran3");
        Event::lilaSays("lila2", "worried");
        Event::lilaSays("lila3", "worried");
        behranSays("behran4");
        behranSays("behran5");
        startAnimation(behran, "idle");
        loops(behran, "idle-after");
        wait(1000);

        setBeat(7, "the square falls quiet");
        stage.cameraChase(nullptr);
        stage.cameraPan(kBesideX, kBesideY - 400, 100, false);
        stage.fadeOut("black", 2000, false);
        Event::lilaSays("lila4", "worried");
        wait(2000);
    }

    void meeting() {
        setBeat(8, "the meeting");
        stageHouse();
        wait(3000);
        castCouncil();
        stage.fadeIn("black", 1000, false);
        council(9);
        scene.dispatchEvent("openPlace", {{"place", "frozen-tunnel"}});
        wait(100);
    }

    void onEvent() override {
        templeTop();
        townSquare();
        meeting();
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        for (const char* who : {"behran", "cardinal", "guru"}) unlockChar(who);
        unlockDjinn("zima");
        rebuildAt("hadjara-inventor", Fields::SceneKind::City, "1", kSpotX, kSpotY);
        Event::finishEvent();
    }

    void postEvent() override {
        scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "STY_6_CLEAR_HADJARA"}}}});
        Event::postEvent();
    }
};

} // namespace

const EventModule HadjaraEnd{"Hadjara-End", true, nullptr, &makeEvent<HadjaraEndEvent>};

} // namespace Script::Game::Events
