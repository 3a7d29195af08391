// The morning after the flight: in the dark the hero hears his grandfather
// Kareem scold him awake, then looks at the dagger the old man left him.
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays a scene in tariq-residential that starts on black and ends with the hero up and walking.
// initializeEvent sets the hour, the map and the hero, then darkens the screen. The voices and the
// caption of the first four beats run under that black, and beat 5 lifts it for the dagger and the
// walk. finishEvent rebuilds the same section where the walk ends.
class ZaredWakeupEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Zared-Wakeup");
        stage.changePeriod("noon", true);
        setBackground("tariq-residential", Fields::SceneKind::City, "2", std::nullopt, std::nullopt, "noon");
        changeSprite(player(), "City");
        setPosition(player(), 800, 1390);
        stage.cameraSetPosition(800, 1390);
        // Stays down through beats 1 to 4; the fadeIn in beat 5 is what lifts it.
        stage.fadeOut("black", 50, true);
        Event::initializeEvent();
    }


    void onEvent() override {
        setBeat(1, "asleep");
        showDialog(nullptr, "/p", line("zared5_1"));
        wait(2000);

        setBeat(2, "a little later");
        showTransitionText(Text::D().longText("TransitionText1"), 1000, 3000);

        setBeat(3, "in bed");
        // A jump from 800, 1390 to the bed, made while the screen is still black. After the
        // fade-in it would be seen.
        setPosition(player(), 1286, 200);
        setHeading(player(), "downright");

        setBeat(4, "Kareem in the dark");
        ally("kareem", "kareem1", "cool", "left");
        armed("zared5", "confuse");
        ally("kareem", "kareem2", "angry", "left");
        ally("kareem", "kareem3", "cool", "left");
        ally("kareem", "kareem4", "angry", "left");
        armed("zared6", "troubled");
        ally("kareem", "kareem5", "cool", "left");

        setBeat(5, "awake");
        stage.fadeIn("black", 1000, true);
        setHeading(player(), "downright");
        startAnimation(player(), "idle-event");
        // The second call passes true, as ZivScene's loop does, so the hero is left in a lasting
        // state. The two dagger pairs below follow the same order.
        startAnimation(player(), "stand", true);

        setBeat(6, "not a dream");
        armed("zared7", "confuse");
        armed("zared8", "troubled");
        armed("zared9", "confuse");
        armed("zared10", "shock");
        armed("zared11", "shock");
        armed("zared12", "confuse");

        setBeat(7, "the dagger");
        startAnimation(player(), "show-dagger");
        startAnimation(player(), "hold-dagger", true);
        armed("zared13", "troubled");
        armed("zared14", "serious");
        armed("zared15", "serious");

        setBeat(8, "out to find Jameel");
        startAnimation(player(), "put-dagger");
        startAnimation(player(), "stand", true);
        // Ends on the point finishEvent rebuilds at. If one moves and the other does not, the hero
        // jumps when the scene closes.
        walkTo(player(), 1400, 220, false);
        wait(100);
        armed("zared16", "serious");
        armed("zared17", "default");
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("tariq-residential", Fields::SceneKind::City, "2", 1400, 220);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ZaredWakeup{"Zared-Wakeup", true, nullptr, &makeEvent<ZaredWakeupEvent>};

} // namespace Script::Game::Events
