// A stick in the middle of the road: good wood for an arghul, the pipe the hero's grandfather plays.
// Offered by the world map's road encounters, any number of times.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class RandomEvent1Scene final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("RandomEvent1");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "on the road");
        hero("zared1", "light", "left", {"dagger"});
        hero("zared2", "light", "left", {"dagger"});
        Event::onEvent();
    }
};

} // namespace

const EventModule RandomEvent1{"RandomEvent1", false, nullptr, &makeEvent<RandomEvent1Scene>};

} // namespace Script::Game::Events
