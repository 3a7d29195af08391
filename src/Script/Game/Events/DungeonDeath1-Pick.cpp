// The valley of death: the first valve handle, lying in the vent room itself.
#include "Script/Game/Events/DeathValves.h"

namespace Script::Game::Events {

namespace {
constexpr PickSpots kSpots{"7", {3714, 2159}, "downleft", "deathdun-sec7-valvelay1", "top", {3659, 2173}, "7", {3764, 2159}, ""};
} // namespace

const EventModule DungeonDeath1Pick{"DungeonDeath1-Pick", true, nullptr, &makeEvent<DeathPickEvent<kSpots>>};

} // namespace Script::Game::Events
