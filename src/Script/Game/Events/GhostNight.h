#pragma once
// The ghost's night scene, which the quarter's ghost map starts from either of
// two places: the girl among the snakes, and the hero running to her. Each
// start marks the other as played, so the scene plays once.
#include <memory>

#include "Script/Game/Event.h"

namespace Script::Game::Events {

// Where one start differs from the other.
struct GhostNightStart {
    const char* other; // the twin's name, recorded at the scene's end
    double heroX, heroY;
    const char* heroHeading;
    double avatarX, avatarY;
    const char* turnAfterGirl;
    const char* firstRunHeading;
    double firstRunX, firstRunY;
    const char* secondRunHeading;
    double endX, endY; // the second run's end, where the rebuilt map leaves him
    bool avatarFollows;
};

// At night only, with the ghost quest on its task.
bool ghostNightCheck(EventClass& cls, Fields::World& world);
std::unique_ptr<Event> makeGhostNight(Fields::World& world, EventClass& cls, const GhostNightStart& start);

} // namespace Script::Game::Events
