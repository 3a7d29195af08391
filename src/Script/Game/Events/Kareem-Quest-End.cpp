// The hero brings Kareem the toad's tongue; ziv cannot keep quiet, and the
// old man hears a djinn speak for the first time in years.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class KareemQuestEndEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Kareem-Quest-End");
        Event::initializeEvent();
    }

    void kareemSays(const std::string& key, const std::string& expression) { ally("kareem", key, expression, "left"); }

    void onEvent() override {
        setBeat(1, "the tongue handed over");
        wait(800);
        armed("zared1", "annoyed");
        kareemSays("kareem1", "cool");
        kareemSays("kareem2", "cool");
        kareemSays("kareem3", "cool");
        armed("zared2", "confuse");
        armed("zared3", "light");

        setBeat(2, "ziv speaks");
        djinn("ziv", "ziv1", "annoyed");
        armed("zared4");
        kareemSays("kareem4", "angry");
        armed("zared5", "confuse");
        kareemSays("kareem5", "cool");
        kareemSays("kareem6", "angry");
        armed("zared6", "light");
        wait(800);
        Event::onEvent();
    }
};

} // namespace

const EventModule KareemQuestEnd{"Kareem-Quest-End", false, nullptr, &makeEvent<KareemQuestEndEvent>};

} // namespace Script::Game::Events
