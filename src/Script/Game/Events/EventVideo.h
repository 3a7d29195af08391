#pragma once
// A scene's film. This build ships no films, so it is told in the log and skipped.
#include <string>

#include "Script/Scene.h"

namespace Script::Game::Events {

inline void playVideoStandIn(const std::string& event, const std::string& file) {
    scene.log("Event video", event, "Video/" + file, "skipped");
}

} // namespace Script::Game::Events
