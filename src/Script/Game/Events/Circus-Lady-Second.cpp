// Magdalene again, by day while the master sleeps: what feeds his djinn, and where
// the hero can starve it.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/CircusScene.h"

namespace Script::Game::Events {

namespace {

class CircusLadySecondEvent final : public CircusScene {
public:
    using CircusScene::CircusScene;

    // After the night visit, and only by day, when the master sleeps.
    static bool check(EventClass& cls, Fields::World& world) { return startsAfter(cls, world, "Circus-Lady-First", "noon"); }

    void initializeEvent() override {
        stageTheYard("Circus-Lady-Second", stage.noonOrNightPeriod());
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "by day");
        CreatureHandle lady = seatMagdalene();
        stage.playMusic("emo_mysterious", 2000);
        armed("zared1", "serious");
        startAnimation(lady, "talk", true, false);
        setPosition(player(), kSeatX - 5, kSeatY + 86);
        walkTo(player(), kSeatX + 53, kSeatY + 46);
        setHeading(player(), "upleft");
        ladySays("lady1"), ladySays("lady2");
        startAnimation(lady, "idle", true, false);
        ladySays("lady3");

        setBeat(2, "the nest");
        walkTo(player(), kSeatX + 5, kSeatY + 33);
        armed("zared2", "shock");
        wait(3000);
        startAnimation(lady, "talk", true, false);
        ladySays("lady4"), ladySays("lady5");
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("carnival", Fields::SceneKind::City, "2", kSeatX + 5, kSeatY + 33);
        Event::finishEvent();
    }
};

} // namespace

const EventModule CircusLadySecond{"Circus-Lady-Second", true, &CircusLadySecondEvent::check,
                                   &makeEvent<CircusLadySecondEvent>};

} // namespace Script::Game::Events
