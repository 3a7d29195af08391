// The hero's first night in the temple: he wakes at noon in the sleeping
// room, goes to thank the teacher and is scolded and shooed off.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"

namespace Script::Game::Events {

namespace {

// The sleeping room's bed, where a night in the temple leaves the hero.
constexpr double kBedX = 5514, kBedY = 504;
// The two men and the hero's place in the scolding are measured from the teacher, so moving him
// moves the group.
constexpr double kTeacherX = 5330, kTeacherY = 360;
// The flight and the way out are measured from here too: he runs on to 5560, 470 and then walks to
// 5740, 470.
constexpr double kTurnX = 5440, kTurnY = 470; // where he stops to look for the teacher
// Where the scene leaves him, inside the temple's gate.
constexpr double kGateX = 1300, kGateY = 1300;

class HadjaraFirstSleepEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;
    // Filled at the start of onEvent and kept because the teacher's pose and heading change
    // through the scolding. The two men beside him are placed once and not addressed again, so
    // their handles are dropped.
    CreatureHandle teacher;

    void initializeEvent() override {
        useSection("Hadjara-Teacher");
        stage.changePeriod("noon", true);
        // The period is given here as well as to changePeriod above; a change of hour has to be
        // made in both calls.
        setBackground("hadjara-temple", Fields::SceneKind::City, "3", std::nullopt, std::nullopt, "noon");
        changeSprite(player(), "City");
        setPosition(player(), kBedX, kBedY);
        setHeading(player(), "downright");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kBedX, kBedY);
        wait(1000);
        stage.cameraChase(player());
        // Naming the class makes this a direct call to the base. A bare initializeEvent() would
        // come back to this override and never end.
        Event::initializeEvent();
    }

    void teacherSays(const std::string& key) { named("teacher", key); }

    void onEvent() override {
        setBeat(1, "the teacher's room");
        teacher = getNPC("guru", cast("teacher", "freeze", kTeacherX, kTeacherY, nlohmann::json{"left", "front"}));
        getNPC("man-2", cast("NPC-HDJ12", "return", kTeacherX, kTeacherY + 110, nlohmann::json{"left", "front"}));
        getNPC("man-4", cast("NPC-HdjStart22", "return", kTeacherX + 100, kTeacherY + 60, nlohmann::json{"left", "front"}));

        setBeat(2, "awake at noon");
        startAnimation(player(), "idle-event");
        loops(player(), "stand");
        wait(2000);
        // Three looks of 1000 each, the last to the left, the side of the room where the teacher
        // stands.
        for (const char* way : {"up", "right", "left"}) {
            setHeading(player(), way);
            wait(1000);
        }

        setBeat(3, "to the teacher");
        walkTo(player(), kTurnX, kTurnY);
        setHeading(player(), "upleft");
        wait(1000);
        // He stops at 5330, 410, with the teacher 50 above him and the first of the two men 60
        // below, which is why he then faces up.
        walkTo(player(), kTeacherX, kTeacherY + 50);
        setHeading(player(), "up");

        setBeat(4, "scolded");
        armed("zared7");
        teacherSays("guru2");
        armed("zared8");
        loops(teacher, "mad-hold");
        teacherSays("guru3");
        armed("zared9", "confuse");
        armed("zared10", "shock");
        setHeading(teacher, "right");
        teacherSays("guru4");
        loops(teacher, "mad-shooing");
        teacherSays("guru5");
        armed("zared11", "shock");

        setBeat(5, "shooed off");
        stage.cameraShake(200);
        loops(teacher, "mad-angry");
        teacherSays("guru6");
        setHeading(player(), "downright");
        // He flees to the same spot where he stopped on the way in, down and to the right of the
        // teacher, so he is turned that way first.
        runTo(player(), kTurnX, kTurnY);
        wait(10);
        setHeading(player(), "right");
        runTo(player(), kTurnX + 120, kTurnY);
        setHeading(player(), "downright");
        armed("zared12", "annoyed", "right");
        armed("zared13", "annoyed", "right");

        setBeat(6, "out of the room");
        setHeading(player(), "right");
        walkTo(player(), kTurnX + 300, kTurnY, false);
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // The walk out ends still inside the sleeping room's section "3". It is this rebuild, with
        // section "1" and the gate's coordinates, that puts him at the gate.
        rebuildAt("hadjara-temple", Fields::SceneKind::City, "1", kGateX, kGateY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule HadjaraFirstSleep{"Hadjara-First-Sleep", true, nullptr, &makeEvent<HadjaraFirstSleepEvent>};

} // namespace Script::Game::Events
