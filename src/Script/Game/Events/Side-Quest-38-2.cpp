// The hero meets the huntsman coming into the vulture cliffs' last hall from the east.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/HuntsmanCliffs.h"

namespace Script::Game::Events {

namespace {
std::unique_ptr<Event> make(Fields::World& world, EventClass& cls) {
    return makeHuntsmanCliffs(world, cls, {3183, 4413, "left", {3100, 2960}, {4300, 4200}, 3000, 4330, false});
}
} // namespace

const EventModule SideQuest38_2{"Side-Quest-38-2", true, &huntsmanCliffsCheck, &make};

} // namespace Script::Game::Events
