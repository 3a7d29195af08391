// The hero reaches Masha from the swarm nest hall's west way in.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/MashaSwarm.h"

namespace Script::Game::Events {

namespace {
std::unique_ptr<Event> make(Fields::World& world, EventClass& cls) { return makeMashaSwarm(world, cls, {1789, 1480, "right", "left"}); }
} // namespace

const EventModule SideQuest20_1{"Side-Quest-20-1", true, &mashaSwarmCheck, &make};

} // namespace Script::Game::Events
