// The valley of death: the third valve handle, in the long hall below the entrance.
#include "Script/Game/Events/DeathValves.h"

namespace Script::Game::Events {

namespace {
constexpr PickSpots kSpots{"5", {1324, 1856}, "upright", "deathdun-sec7-valvelay3", "center", {1332, 1816}, "6", {2143, 1936}, "left"};
} // namespace

const EventModule DungeonDeath3Pick{"DungeonDeath3-Pick", true, nullptr, &makeEvent<DeathPickEvent<kSpots>>};

} // namespace Script::Game::Events
