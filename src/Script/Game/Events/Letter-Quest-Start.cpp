// A rebel of the hall asks the hero to carry his letter home to his wife:
// he goes out alone tonight. Played where he stands; the letter quest follows.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class LetterQuestStartEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Letter-Quest", 2);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the letter");
        // A scene started away from him has no one to turn: his lines still play.
        CreatureHandle husband = getNPC("Rebel-Husband");
        setHeading(husband, "right");
        named("rebel", "husband1");
        armed("zared1");
        for (const char* k : {"husband2", "husband3", "husband4"}) named("rebel", k);
        setHeading(husband, "left");
        wait(100);
        Event::onEvent();
    }
};

} // namespace

const EventModule LetterQuestStart{"Letter-Quest-Start", false, nullptr, &makeEvent<LetterQuestStartEvent>};

} // namespace Script::Game::Events
