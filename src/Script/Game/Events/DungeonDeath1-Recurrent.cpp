// The valley of death's first vent: the steam throws the hero back into the hall
// before the vent room, where he bounces once. It plays on every turn of the valve.
#include "Script/Game/Events/DeathValves.h"

namespace Script::Game::Events {

namespace {
constexpr FallSpots kSpots{{{3586, 2096}, {3651, 2378}, "6", {2197, 1938}, ""}, {2207, 1900}, {2177, 1938}};
} // namespace

const EventModule DungeonDeath1Recurrent{"DungeonDeath1-Recurrent", true, nullptr, &makeEvent<DeathFallEvent<kSpots>>};

} // namespace Script::Game::Events
