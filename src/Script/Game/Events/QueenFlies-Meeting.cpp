// Deep in the caves the huntsman flees past the hero, and the queen of the flies
// comes out of the dark after him.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays two appearances before a waiting hero: the huntsman running past, then the queen coming
// into view. Both creatures are made in initializeEvent and kept as members, since onEvent moves
// them later. The camera is handed between panning to a spot and chasing a creature, so the order
// of those calls decides what is seen. finishEvent rebuilds the section with the hero at 229,
// 4180, where beat 1 left him.
class QueenFliesMeetingEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle hunter, queen;

    void initializeEvent() override {
        setCurrentEvent("QueenFlies-Meeting");
        setBackground("DungeonFlies", Fields::SceneKind::Battle, "12");
        changeSprite(player(), "City");
        setPosition(player(), 36, 4180);
        setHeading(player(), "right");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(36, 4180);
        stage.cameraChase(nullptr);
        hunter = getNPC("hunter", cast("Huntsman", "freeze", 1236, 3852, "left"));
        setHeading(hunter, "left");
        // The run loop is started here and nothing replaces it, so when beat 1 drags him he is
        // already running.
        loop(hunter, "run");
        // Made now so her sprites are ready, but kept out of sight until she comes.
        queen = addEnemy("12", "queen-flies", 710, 4034, 5, 5);
        setHeading(queen, "left");
        setVisible(queen, false);
        Event::initializeEvent();
    }

    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    void expert(const std::string& key) { named("huntsman", key); }

    void onEvent() override {
        setBeat(1, "the huntsman flees");
        walkTo(player(), 229, 4180);
        expert("expert1");
        stage.cameraPan(770, 4034, 100, false);
        wait(1500);
        // He is moved to where the camera has just panned and only then chased, so the chase
        // starts on him without a jump. The drag is not waited for, and his lines come while he
        // runs on to the left.
        setPosition(hunter, 770, 4034);
        stage.cameraChase(hunter);
        dragTo(hunter, 10, 4084, 260, false);
        wait(600);
        expert("expert2");
        expert("expert3");

        setBeat(2, "what scared him");
        setHeading(player(), "upleft");
        stage.cameraPan(229, 4180, 100, false);
        wait(1000);
        armed("zared1", "troubled");
        armed("zared2", "serious");

        setBeat(3, "the queen");
        setHeading(player(), "right");
        stage.cameraPan(770, 4084, 100, false);
        wait(2000);
        // She is shown only after the pan and the wait of 2000.
        setVisible(queen, true);
        stage.cameraChase(queen);
        setHeading(queen, "left");
        wait(1000);
        // Each walk ends before the next begins, which gives a zigzag: 689, 479, 494, 597 and last
        // 516. She stops 287 to the right of the hero at 229.
        walkTo(queen, 689, 4180);
        wait(10);
        walkTo(queen, 479, 4015);
        wait(100);
        setHeading(queen, "right");
        walkTo(queen, 494, 4164);
        wait(10);
        walkTo(queen, 597, 4077);
        wait(10);
        setHeading(queen, "left");
        walkTo(queen, 516, 4077);
        djinn("ziv", "ziv1", "serious");
        armed("zared3", "shout");
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("DungeonFlies", Fields::SceneKind::Battle, "12", 229, 4180, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule QueenFliesMeeting{"QueenFlies-Meeting", true, nullptr, &makeEvent<QueenFliesMeetingEvent>};

} // namespace Script::Game::Events
