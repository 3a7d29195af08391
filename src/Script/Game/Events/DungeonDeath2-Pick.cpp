// The valley of death: the second valve handle, in the far hall beyond the first pack.
#include "Script/Game/Events/DeathValves.h"

namespace Script::Game::Events {

namespace {
constexpr PickSpots kSpots{"4", {5194, 653}, "upright", "deathdun-sec7-valvelay2", "center", {5204, 626}, "3", {3477, 853}, "left"};
} // namespace

const EventModule DungeonDeath2Pick{"DungeonDeath2-Pick", true, nullptr, &makeEvent<DeathPickEvent<kSpots>>};

} // namespace Script::Game::Events
