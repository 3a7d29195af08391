// The hero reaches Masha from the swarm nest hall's east side.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/MashaSwarm.h"

namespace Script::Game::Events {

namespace {
std::unique_ptr<Event> make(Fields::World& world, EventClass& cls) { return makeMashaSwarm(world, cls, {2776, 1285, "left", "right"}); }
} // namespace

const EventModule SideQuest20_2{"Side-Quest-20-2", true, &mashaSwarmCheck, &make};

} // namespace Script::Game::Events
