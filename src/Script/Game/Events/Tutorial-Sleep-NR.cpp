// A rebel in the hall tells the newcomer how the headquarters' bed lets him sleep
// the day away; the hall goes dark and the hero stands again by its west door.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class TutorialSleepNREvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Sleep-Tutorial", 2);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the rebel's word");
        named("rebel", "rebel1");
        stage.fadeOutToBlack(1000, true);
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        wait(1000);
        stage.rebuildField({"rebellion-HQ", Fields::SceneKind::City, std::string("2"), ""});
        setPosition(player(), 2353, 467);
        stage.fadeInFromBlack(1000, true);
        Event::finishEvent();
    }
};

} // namespace

const EventModule TutorialSleepNR{"Tutorial-Sleep-NR", false, nullptr, &makeEvent<TutorialSleepNREvent>};

} // namespace Script::Game::Events
