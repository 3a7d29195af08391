// The boy again, proud of the bucket he beat; the hero tells him what strength
// is for. Started by name only.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/InlineTalk.h"

namespace Script::Game::Events {

namespace {

class AnnoyingBoyEndEvent final : public InlineTalk {
public:
    AnnoyingBoyEndEvent(Fields::World& world, EventClass& cls) : InlineTalk(world, cls, "Annoying-Boy") {}

    void onEvent() override {
        setBeat(1, "the boy's practice");
        wait(800);
        say({{"boy8", "boy"}, {"boy9", "boy"}, {"zared9", "hero", "serious"}, {"boy10", "boy"},
             {"zared10", "hero", "serious"}, {"boy11", "boy"}, {"zared11", "hero", "tired"}});
        wait(800);
        Event::onEvent();
    }
};

} // namespace

const EventModule AnnoyingBoyEnd{"Annoying-Boy-End", false, nullptr, &makeEvent<AnnoyingBoyEndEvent>};

} // namespace Script::Game::Events
