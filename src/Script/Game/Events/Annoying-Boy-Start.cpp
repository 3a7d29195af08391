// A boy who wants to be a rebel pesters the hero to see his dagger; Ziv has
// had enough. Started by name only.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/InlineTalk.h"

namespace Script::Game::Events {

namespace {

class AnnoyingBoyStartEvent final : public InlineTalk {
public:
    AnnoyingBoyStartEvent(Fields::World& world, EventClass& cls) : InlineTalk(world, cls, "Annoying-Boy") {}

    void onEvent() override {
        setBeat(1, "the boy");
        wait(800);
        say({{"boy1", "boy"},           {"zared1", "hero", "confuse"}, {"boy2", "boy"},
             {"boy3", "boy"},           {"zared2", "hero"},            {"boy4", "boy"},
             {"zared3", "hero", "annoyed"}, {"zared4", "hero", "annoyed"}, {"boy5", "boy"},
             {"zared5", "hero", "tired"}, {"ziv1", "/d[ziv]", "annoyed"}, {"zared6", "hero", "serious"},
             {"zared7", "hero"},         {"boy6", "boy"},               {"boy7", "boy"},
             {"zared8", "hero", "tired"}});
        wait(800);
        Event::onEvent();
    }
};

} // namespace

const EventModule AnnoyingBoyStart{"Annoying-Boy-Start", false, nullptr, &makeEvent<AnnoyingBoyStartEvent>};

} // namespace Script::Game::Events
