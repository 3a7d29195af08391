// The co-op dungeon cleared, Jameel and the hero part over a black screen and
// the hero is back on the world map.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class CoopEndEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Coop-Quest");
        stage.fadeOut("black", 60, true);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "parting");
        ally("jameel", "jameel14", "light", "left");
        armed("zared14", "light");
        ally("jameel", "jameel15", "light", "left");
        Event::onEvent();
    }

    void finishEvent() override {
        leaveForWorldMap("DungeonCoop", [this] { stage.fadeIn("black", 500, true); });
        Event::finishEvent();
    }
};

} // namespace

const EventModule CoopEnd{"Coop-End", true, nullptr, &makeEvent<CoopEndEvent>};

} // namespace Script::Game::Events
