// In the rocs' old nest, where the urn was sealed, Vashti has loosened the seal
// and takes the urn home to the oasis; no fight, straight out to the world map.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays a short meeting in the nest and then sends the hero out of the dungeon. check ties it to a
// step of side-quest-15, and initializeEvent sets up that quest's scene and keeps Vashti's handle,
// which onEvent needs to turn her. onEvent runs its beats in order and hands over to the base
// class last, as finishEvent does after asking for the world map.
class DungeonUstaEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle vashti;

    static bool check(EventClass& cls, Fields::World& world) {
        return cls.checkOnTask(world, "side-quest-15", "side-quest-15-2");
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-15", "DungeonEgg", "6", 2654, 2653, "upright");
        stage.cameraSetPosition(2654, 2653);
        vashti = getNPC("woman-rebel-2", cast("Vashti", "return", 2954, 2540));
        Event::initializeEvent();
    }

    // Passes the translated name and the line as text, with nullptr as the first argument. The
    // keys start with "woman", so vashtiSays("woman6") shows line("woman6") under the name
    // "vashti".
    void vashtiSays(const std::string& key) { showDialog(nullptr, Text::D().name("vashti"), line(key), "right", true); }

    void onEvent() override {
        wait(1000);
        stage.cameraChase(nullptr);
        setBeat(1, "the nest");
        walkTo(player(), 2848, 2538);
        setHeading(player(), "right");
        wait(800);
        // Vashti was cast at 2954, 2540, so he stops 54 units to her left and almost level with
        // her.
        walkTo(player(), 2900, 2538);
        setHeading(vashti, "left");
        vashtiSays("woman6");
        armed("zared7", "shock");
        vashtiSays("woman7");
        armed("zared8", "confuse");
        vashtiSays("woman8");
        armed("zared9", "default");
        vashtiSays("woman9");

        setBeat(2, "ziv");
        showSoul(2910, 2520, "right");
        djinn("ziv", "ziv2", "cocky");
        vashtiSays("woman10");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        leaveForWorldMap("DungeonEgg");
        Event::finishEvent();
    }
};

} // namespace

const EventModule DungeonUsta{"Dungeon-Usta", true, &DungeonUstaEvent::check, &makeEvent<DungeonUstaEvent>};

} // namespace Script::Game::Events
