// A short exchange after the second fight, played where the hero stands.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class TutorialPotionEndEvent final : public Event {
public:
    using Event::Event;
    void onEvent() override {
        setCurrentEvent("Tutorial-Potion");
        setBeat(1, "catching breath");
        wait(800);
        hero("zared6");
        ally("jameel", "jameel8");
        wait(800);
        Event::onEvent();
    }
};

} // namespace

const EventModule TutorialPotionEnd{"Tutorial-Potion-End", false, nullptr, &makeEvent<TutorialPotionEndEvent>};

} // namespace Script::Game::Events
