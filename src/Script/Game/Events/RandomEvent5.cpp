// Jameel on the road, with a quest in mind.
// Offered by the world map's road encounters, any number of times.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class RandomEvent5Scene final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("RandomEvent5");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "on the road");
        ally("jameel", "jameel1", "default", "left");
        Event::onEvent();
    }
};

} // namespace

const EventModule RandomEvent5{"RandomEvent5", false, nullptr, &makeEvent<RandomEvent5Scene>};

} // namespace Script::Game::Events
