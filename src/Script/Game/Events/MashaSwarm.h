#pragma once
// Masha's stand against the swarm in its nest's middle hall, which the hall
// starts from either of its two ways in: the hero reaches her from the west
// or from the east. The two starts are separate scenes, each played once.
#include <memory>

#include "Script/Game/Event.h"

namespace Script::Game::Events {

// Where the hero comes in, stands through the scene and is left for the fight.
struct MashaSwarmStart {
    double heroX, heroY;
    const char* heroHeading;
    const char* lastLineSide; // the side of his last line, away from the swarm
};

// While side quest 20 is taken.
bool mashaSwarmCheck(EventClass& cls, Fields::World& world);
std::unique_ptr<Event> makeMashaSwarm(Fields::World& world, EventClass& cls, const MashaSwarmStart& start);

} // namespace Script::Game::Events
