// The tribesman's thanks for the swarm, the lines the quest shows when it is
// handed in; started by name only, it changes nothing in the quest.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/InlineTalk.h"

namespace Script::Game::Events {

namespace {

class BossSwarmEndEvent final : public InlineTalk {
public:
    BossSwarmEndEvent(Fields::World& world, EventClass& cls) : InlineTalk(world, cls, "Mini-Boss") {}

    void onEvent() override {
        setBeat(1, "the thanks");
        wait(800);
        say({{"manA9", "tribal-man"}, {"manA10", "tribal-man"}, {"manA11", "tribal-man"}, {"manA12", "tribal-man"}});
        wait(800);
        Event::onEvent();
    }
};

} // namespace

const EventModule BossSwarmEnd{"BossSwarm-End", false, nullptr, &makeEvent<BossSwarmEndEvent>};

} // namespace Script::Game::Events
