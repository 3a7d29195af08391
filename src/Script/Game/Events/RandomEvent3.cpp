// A merchant on his way to Tariq asks the hero to see him safely there.
// Offered by the world map's road encounters, any number of times.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class RandomEvent3Scene final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("RandomEvent3");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "on the road");
        named("merchant", "merchant1");
        hero("zared1", "confuse", "left", {"dagger"});
        Event::onEvent();
    }
};

} // namespace

const EventModule RandomEvent3{"RandomEvent3", false, nullptr, &makeEvent<RandomEvent3Scene>};

} // namespace Script::Game::Events
