#pragma once
// What the tutorial's story events share: the lesson steps they start and
// end through the HUD.
#include <string>

#include "Script/Game/Fields/World.h"

namespace Script::Game::Events {

inline void startTutorial(Fields::World& world, const std::string& step) { world.hud().startTutorial(step); }
inline void endTutorial(Fields::World& world, const std::string& step) { world.hud().endTutorial(step); }


} // namespace Script::Game::Events
