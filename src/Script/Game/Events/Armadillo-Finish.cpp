// Yaqin and his daughter Yafah thank the hero for the armadillo, where he
// stands.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Runs a plain talk in two beats and sets no stage: initializeEvent only names the section before
// the base call, and background, positions and camera are left untouched. With no finishEvent of
// its own, it leaves the ending to the base.
class ArmadilloFinishEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Armadillo-Quest-End");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "Yaqin");
        named("yaqin", "yaqin1");
        armed("zared1", "light");
        named("yaqin", "yaqin2");
        named("yaqin", "yaqin3");
        armed("zared2", "light");
        djinn("ziv", "ziv1", "happy");
        armed("zared3", "light");
        named("yaqin", "yaqin4");

        setBeat(2, "Yafah");
        // Yafah's calls pass nullptr for the portrait merely to reach the side argument, which
        // puts her on the right.
        named("yafah", "yafah1", nullptr, "right");
        armed("zared4", "light");
        named("yafah", "yafah2", nullptr, "right");
        named("yafah", "yafah3", nullptr, "right");
        armed("zared5", "light");
        wait(100);
        Event::onEvent();
    }
};

} // namespace

const EventModule ArmadilloFinish{"Armadillo-Finish", false, nullptr, &makeEvent<ArmadilloFinishEvent>};

} // namespace Script::Game::Events
