// Dunia's talk of the night after the sandman, played again where the hero
// stands, without the back room's staging.
#include "Script/Game/Events/DuniaTalk.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class CircusClueEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Circus-Clue", 2);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "Dunia's talk");
        wait(800);
        for (const auto& l : kDuniaTalk) {
            const std::string who = l.who;
            if (who == "dunia") duniaSays(l.key, l.asked);
            else if (who == "ziv") djinn("ziv", l.key, l.asked);
            else armed(l.key, l.asked);
        }
        wait(800);
        Event::onEvent();
    }
};

} // namespace

const EventModule CircusClue{"Circus-Clue", false, nullptr, &makeEvent<CircusClueEvent>};

} // namespace Script::Game::Events
