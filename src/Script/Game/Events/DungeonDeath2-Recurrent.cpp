// The valley of death's second vent: the steam throws the hero back into the long
// hall below the entrance, where he slides to a stop. It plays on every turn of the valve.
#include "Script/Game/Events/DeathValves.h"

namespace Script::Game::Events {

namespace {
constexpr FallSpots kSpots{{{3508, 2077}, {3549, 2335}, "5", {423, 2192}, ""}, {413, 2192}, {393, 2192}};
} // namespace

const EventModule DungeonDeath2Recurrent{"DungeonDeath2-Recurrent", true, nullptr, &makeEvent<DeathFallEvent<kSpots>>};

} // namespace Script::Game::Events
