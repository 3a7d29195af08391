#pragma once
// The huntsman in the vulture cliffs' last hall, met from either of its two
// ways in: the northern passage or the eastern one. The two are separate
// scenes, each played once, alike but for where the hero comes in.
#include <memory>

#include "Script/Game/Event.h"

namespace Script::Game::Events {

// Where the hero comes in and where Ziv looks about on the way.
struct HuntsmanCliffsStart {
    double heroX, heroY;
    const char* heroHeading;
    double scoutX[2], scoutY[2];
    double walkX, walkY; // the hero's way on while the ground shakes
    bool waitsAfterTheDash;
};

// While side quest 38 is taken.
bool huntsmanCliffsCheck(EventClass& cls, Fields::World& world);
std::unique_ptr<Event> makeHuntsmanCliffs(Fields::World& world, EventClass& cls, const HuntsmanCliffsStart& start);

} // namespace Script::Game::Events
