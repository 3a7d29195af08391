// A toad tackles the hero on the road, and he swears revenge on the toads of the Toad's Crag.
// Offered by the world map's road encounters, any number of times.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class RandomEvent2Scene final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("RandomEvent2");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "on the road");
        stage.fadeOut("white", 100, true);
        stage.fadeIn("white", 400, true);
        hero("zared1", "annoyed", "left", {"dagger"});
        Event::onEvent();
    }
};

} // namespace

const EventModule RandomEvent2{"RandomEvent2", false, nullptr, &makeEvent<RandomEvent2Scene>};

} // namespace Script::Game::Events
