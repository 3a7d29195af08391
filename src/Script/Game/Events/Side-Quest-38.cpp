// The hero meets the huntsman coming into the vulture cliffs' last hall from the north.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/HuntsmanCliffs.h"

namespace Script::Game::Events {

namespace {
std::unique_ptr<Event> make(Fields::World& world, EventClass& cls) {
    return makeHuntsmanCliffs(world, cls, {2910, 4039, "down", {2780, 3040}, {4180, 4150}, 2860, 4180, true});
}
} // namespace

const EventModule SideQuest38{"Side-Quest-38", true, &huntsmanCliffsCheck, &make};

} // namespace Script::Game::Events
