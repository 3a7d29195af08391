// An old man on the road asks the young to clear the Rocky Hills, and will not say why.
// Offered by the world map's road encounters, any number of times.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class RandomEvent4Scene final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("RandomEvent4");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "on the road");
        named("old-man", "oldman1");
        hero("zared1", "confuse", "left", {"dagger"});
        named("old-man", "oldman2");
        Event::onEvent();
    }
};

} // namespace

const EventModule RandomEvent4{"RandomEvent4", false, nullptr, &makeEvent<RandomEvent4Scene>};

} // namespace Script::Game::Events
