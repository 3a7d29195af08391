// The quarter's ghost at night, come upon from the north-east: the same scene
// as from the west, from the other side of the map.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/GhostNight.h"

namespace Script::Game::Events {

namespace {

const GhostNightStart kNorthEast{"Ghost-Start", 951, 125, "down", 814, 125, "downleft",
                                 "downleft",    828, 223, "down", 828, 304, false};

std::unique_ptr<Event> makeNorthEast(Fields::World& world, EventClass& cls) {
    return makeGhostNight(world, cls, kNorthEast);
}

} // namespace

const EventModule GhostStart2{"Ghost-Start-2", true, &ghostNightCheck, &makeNorthEast};

} // namespace Script::Game::Events
