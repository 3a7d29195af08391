// The hero tries the words that opened the hideout's cupboard on another door: the two
// lines he spoke behind it, said where he stands.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class OpenSesameEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Ziv-Found");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the words");
        wait(800);
        setHeading(player(), "left");
        hero("zared1", "serious");
        hero("zared2", "troubled");
        wait(800);
        Event::onEvent();
    }
};

} // namespace

const EventModule OpenSesame{"Open-Sesame", false, nullptr, &makeEvent<OpenSesameEvent>};

} // namespace Script::Game::Events
