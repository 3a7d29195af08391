// With the burrows cleared vabette shows herself once more to say goodbye to
// the hero, and he leaves the den for the world map.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Lets a transparent figure fade in, say goodbye and fade out again before the hero walks off.
// initializeEvent places vabette and makes her invisible, so onEvent needs no more than fades to
// bring her and take her away. finishEvent leaves for the world map, so the den is not rebuilt.
class SideQuest52Event final : public Event {
public:
    using Event::Event;
    CreatureHandle vabette;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-5";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-5", "DungeonDillo", "6", 2094, 3680, "right");
        // About midway between the hero at 2094 and vabette at 2210, so both are in the picture.
        stage.cameraSetPosition(2150, 3680);
        // Where she waited in the encounter.
        vabette = getNPC("vabette", cast("Vabette", "freeze", 2210, 3600, {"left", "front"}));
        // Transparent from the outset; beat 1 raises her to 1 over a second.
        fadeFigure(vabette, 0, 0);
        Event::initializeEvent();
    }

    void vabetteSays(const std::string& key) { showDialog(nullptr, Text::D().name("vabette"), line(key), "right", true); }

    void onEvent() override {
        wait(1000);
        setBeat(1, "goodbye");
        fadeFigure(vabette, 1, 1000);
        wait(1000);
        showSoul(2050, 3630, "right");
        armed("zared10", "light");
        vabetteSays("vabette4");
        startAnimation(player(), "idle-event");
        armed("zared11", "light");
        startAnimation(vabette, "attack-loop");
        startAnimation(vabette, "attack-end", true, false);
        vabetteSays("vabette5");
        fadeFigure(vabette, 0, 1000);
        hideSoul();
        armed("zared12", "default");
        // The false lets the scene end while he may still be on his way: the script waits 800 and
        // goes on, whether or not he has reached 2500.
        walkTo(player(), 2500, 3680, false);
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        leaveForWorldMap("DungeonDillo");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest5_2{"Side-Quest-5-2", true, &SideQuest52Event::check, &makeEvent<SideQuest52Event>};

} // namespace Script::Game::Events
