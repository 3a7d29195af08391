// The rebel's wife reads his letter by the river and fears for him: his
// friend in the hall will know where he went. Played where she stands.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

class LetterQuestWifeEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Letter-Quest", 2);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the letter read");
        CreatureHandle wife = getNPC("Letter-Wife");
        for (const char* k : {"wife1", "wife2", "wife3"}) showDialog(nullptr, Text::D().name("young-woman"), line(k), "left", true);
        setHeading(wife, "right");
        setHeading(wife, "front");
        wait(100);
        Event::onEvent();
    }
};

} // namespace

const EventModule LetterQuestWife{"Letter-Quest-Wife", false, nullptr, &makeEvent<LetterQuestWifeEvent>};

} // namespace Script::Game::Events
