// The hero flees the tutorial map with the old man's dagger and reaches a
// house in Tariq's residential quarter at night, where the first main quest
// ends and the game saves itself to the automatic slot. The old man's lines,
// the guards and the reward lesson of the pause menu belong to the first
// town's chapter; this scene plays the flight, the arrival with the town's
// name, the quest's close and the save.
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

class GetDaggerEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Tutorial-Dagger");
        setBackground("Tutorial", Fields::SceneKind::Battle, "5", std::nullopt, std::nullopt, "night");
        changeSprite(player(), "City");
        setPosition(player(), 800, 1390);
        stage.cameraSetPosition(800, 1390);
        stage.changePeriod("night", true);
        setHeading(player(), "upleft");
        stage.fadeOutMusic(2000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the flight");
        setHeading(player(), "right");
        runTo(player(), 1100, 1310, false);
        wait(1000);
        stage.fadeOut("black", 1000, true);

        setBeat(2, "Tariq at night");
        setBackground("tariq", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "night");
        stage.playMusic("city_tariq_peaceful_desert", 2000);
        wait(3000);
        setPosition(player(), 1105, 1030);
        setHeading(player(), "upleft");
        stage.cameraSetPosition(222, 600);
        stage.fadeIn("black", 1000, true);
        showAreaName();
        wait(1800);
        stage.cameraPan(873, 800, 20, false);
        wait(4000);

        setBeat(3, "the house");
        runTo(player(), 920, 900);
        wait(10);
        walkTo(player(), 873, 849);
        walkTo(player(), 823, 800);
        walkTo(player(), 518, 683, false);
        wait(100);
        stage.fadeOut("black", 1000, true);
        setBackground("tariq-residential", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "night");
        wait(3000);
        stage.cameraSetPosition(442, 320);
        stage.cameraChase(nullptr);
        setPosition(player(), 442, 320);
        setHeading(player(), "left");
        stage.fadeIn("black", 1000, false);
        walkTo(player(), 364, 320);
        wait(10);
        setHeading(player(), "downleft");
        walkTo(player(), 245, 303);
        wait(10);
        setHeading(player(), "left");
        walkTo(player(), 158, 303);
        setHeading(player(), "upleft");

        // The scene hands in its own task, so the first main quest ends here and the next one is taken.
        setBeat(4, "the quest's end");
        scene.dispatchEvent("taskQuestTrigger", {{"category", "event"}, {"eventName", cls.name}});

        setBeat(5, "the room");
        stage.fadeOut("black", 1000, true);
        setBackground("tariq-residential", Fields::SceneKind::City, "2", std::nullopt, std::string("pintu1"),
                      "night");
        setPosition(player(), 1470, 345);
        wait(1000);
        stage.fadeIn("black", 1000, true);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        stage.unlockTown("tariq");
        for (const char* who : {"zared", "jameel", "raees"}) unlockChar(who);
        stage.rebuildField({"tariq-residential", Fields::SceneKind::City, std::string("2"), ""});
        setPosition(player(), 1470, 345);
        Event::finishEvent();
        // Saved at night in the house, with this scene recorded, before the closing fade-in.
        autoSave();
    }
};

} // namespace

const EventModule GetDagger{"Get-Dagger", true, nullptr, &makeEvent<GetDaggerEvent>};

} // namespace Script::Game::Events
