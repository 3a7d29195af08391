// The bar's talk of the swarm as a tribesman and a young man tell it, with no
// staging; nothing in the game starts it but its name.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/InlineTalk.h"

namespace Script::Game::Events {

namespace {

class BossSwarmStartEvent final : public InlineTalk {
public:
    BossSwarmStartEvent(Fields::World& world, EventClass& cls) : InlineTalk(world, cls, "Mini-Boss") {}

    void onEvent() override {
        setBeat(1, "the swarm's tale");
        wait(800);
        say({{"manA1", "tribal-man"}, {"manB1", "young-man"}, {"manB2", "young-man"}, {"manA2", "tribal-man"},
             {"manA3", "tribal-man"}, {"manB3", "young-man"}, {"manB4", "young-man"}, {"zared1", "hero", "light"},
             {"manA4", "tribal-man"}, {"manA5", "tribal-man"}, {"manA6", "tribal-man"}, {"manA7", "tribal-man"},
             {"manA8", "tribal-man"}});
        wait(800);
        Event::onEvent();
    }
};

} // namespace

const EventModule BossSwarmStart{"BossSwarm-Start", false, nullptr, &makeEvent<BossSwarmStartEvent>};

} // namespace Script::Game::Events
