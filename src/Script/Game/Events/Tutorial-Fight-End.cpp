// Jameel's short remark after the first fight, played inline where the hero stands.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class TutorialFightEndEvent final : public Event {
public:
    using Event::Event;
    void onEvent() override {
        setCurrentEvent("Tutorial-Fight");
        setBeat(1, "the yard is clear");
        wait(800);
        ally("jameel", "jameel2");
        wait(800);
        Event::onEvent();
    }
};

} // namespace

const EventModule TutorialFightEnd{"Tutorial-Fight-End", false, nullptr, &makeEvent<TutorialFightEndEvent>};

} // namespace Script::Game::Events
