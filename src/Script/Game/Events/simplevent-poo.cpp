// The hero steps into dung and says so.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// No background, position or cast is set here: the hero plays the scene wherever he stands when it
// starts, on the map already in view.
class SimpleventPooEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("simplevent-poo");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the dung");
        // He is turned before the animations start, and the closing line is spoken after both have
        // been started.
        setHeading(player(), "up");
        startAnimation(player(), "event-dirty");
        startAnimation(player(), "stand", true);
        hero("zared1", "troubled", "left", {"dagger"});
        Event::onEvent();
    }
};

} // namespace

const EventModule SimpleventPoo{"simplevent-poo", false, nullptr, &makeEvent<SimpleventPooEvent>};

} // namespace Script::Game::Events
