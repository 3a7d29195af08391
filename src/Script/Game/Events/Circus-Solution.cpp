// Back from the carnival, the hero finds the rebels' hall full: Behran and Lila
// have learned what holds the circus together, and send him back for the one
// woman inside who might help.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/RebelsHall.h"

namespace Script::Game::Events {

namespace {

// The hall: its entrance at the top, where the hero comes in and stops.
constexpr double kDoorX = 687, kDoorY = 352, kInY = 480;
constexpr double kBehranX = 380, kBehranY = 640;

// Lila is a field because calmLila steers her as well as the beats; Behran's handle can stay local
// to onEvent, since after the casting he only speaks, through behranSays.
class CircusSolutionEvent final : public RebelsHallScene {
public:
    using RebelsHallScene::RebelsHallScene;

    // Adds no period test of its own to the base test, unlike the checks of Circus-Start and
    // Circus-Second.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.dependencies = {"Circus-Start"};
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        stageTheHall("Circus-Solution", kDoorX, kDoorX, kDoorY);
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the full hall");
        CreatureHandle behran = castBehran(kBehranX, kBehranY, "left");
        if (behran) stage.moveToLayer(*behran, "upper");
        // She stands 60 to Behran's right and level with him, at (440, 640); the pan in the second
        // beat counts on this spacing.
        lila = castLila(kBehranX + 60, kBehranY, "left");
        // The hall's listeners: nobody in the scene moves or speaks to them.
        const struct {
            // The first pair goes to getNPC and cast, and side and face travel together as a
            // two-element JSON array.
            const char *kind, *alias;
            double x, y;
            const char *side, *face;
            bool upper;
        } extras[] = {{"rebel-4", "NPC-NR29", 250, 1000, "right", "back", false},
                      {"rebel-5", "Rebel-Husband2", 780, 520, "right", "front", true},
                      {"woman-2", "Rebel-Wife", 820, 520, "left", "front", true},
                      {"man-2", "NPC-NR60", 860, 545, "left", "back", true},
                      {"rebel-8", "NPC-GSE19", 1000, 820, "left", "back", false},
                      {"rebel-1", "darkNR1", 1020, 600, "left", "front", true},
                      {"woman-rebel-3", "NPC-LetterEnd", 220, 780, "right", "back", true},
                      {"woman-10", "NPC-GSE20", 640, 1050, "right", "back", false}};
        for (const auto& e : extras) {
            // The handle lasts one turn of the loop, so the layer has to be set here; rows with
            // upper false, such as rebel-4, keep the layer they were made in.
            CreatureHandle c = getNPC(e.kind, cast(e.alias, "freeze", e.x, e.y, nlohmann::json{e.side, e.face}));
            if (c && e.upper) stage.moveToLayer(*c, "upper");
        }
        setHeading(lila, "left");
        startAnimation(lila, "stand-downleft", true, false);

        setPosition(player(), kDoorX, kDoorY);
        stage.cameraChase(nullptr);
        walkTo(player(), kDoorX, kInY);
        armed("zared1", "serious");
        // The soul appears at x 627, 60 left of the hero and looking right, so turning him left
        // makes the two face each other.
        showSoul(kDoorX - 60, kInY, "right");
        setHeading(player(), "left");
        djinn("ziv", "ziv1", "happy");
        lilaSays("lila1", "serious");

        setBeat(2, "what holds the circus");
        setHeading(player(), "downleft");
        // x 410 is the midpoint between Behran at 380 and Lila at 440, so the view is centred on
        // the pair.
        stage.cameraPan(kBehranX + 30, kBehranY, 100, false);
        wait(1000);
        stage.playMusic("emo_mysterious", 2000);
        behranSays("behran1");
        calmLila();
        lilaSays("lila2", "serious");
        for (const char* k : {"behran2", "behran3", "behran4", "behran5"}) behranSays(k);
        startAnimation(lila, "stand-downleft", true, false);
        // The comma operator finishes its left side first, so lila3 is called before lila4.
        lilaSays("lila3", "serious"), lilaSays("lila4", "serious");
        for (const char* k : {"behran6", "behran7", "behran8"}) behranSays(k);
        calmLila();

        setBeat(3, "the hero and his djinn");
        stage.cameraPan(kDoorX, kInY, 100, false);
        wait(2000);
        setHeading(player(), "left");
        armed("zared2", "shock");
        djinn("ziv", "ziv2", "serious");
        armed("zared3", "serious"), armed("zared4", "serious");
        djinn("ziv", "ziv3", "annoyed"), djinn("ziv", "ziv4", "annoyed");
        setHeading(player(), "down");
        armed("zared5", "shock");
        djinn("ziv", "ziv5", "shock");
        setHeading(player(), "left");
        armed("zared6", "serious");
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // The same point where his walk from the door ended, so he stays put when the scene gives
        // way to the hall.
        rebuildAt("rebellion-HQ", Fields::SceneKind::City, "1", kDoorX, kInY);
        Event::finishEvent();
    }

    // Ends Lila's stand-downleft pose: one idle first, then a second one with the flags the pose
    // itself was started with. Each time the pose is set, a call to this follows later.
    void calmLila() {
        startAnimation(lila, "idle-downleft1");
        startAnimation(lila, "idle-downleft2", true, false);
    }

    CreatureHandle lila;
};

} // namespace

// Circus-Second's check lists this name as its dependency, so the two strings have to change
// together.
const EventModule CircusSolution{"Circus-Solution", true, &CircusSolutionEvent::check, &makeEvent<CircusSolutionEvent>};

} // namespace Script::Game::Events
