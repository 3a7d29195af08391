#pragma once
// What the tutorial's story events share: the lesson steps they start and
// end through the HUD, and the hero's name rule.
#include <string>

#include "Script/Game/Fields/World.h"

namespace Script::Game::Events {

inline void startTutorial(Fields::World& world, const std::string& step) { world.hud().startTutorial(step); }
inline void endTutorial(Fields::World& world, const std::string& step) { world.hud().endTutorial(step); }

// Spaces at both ends trimmed.
std::string trimName(const std::string& name);
// 1 to 8 characters (a multi-byte character counts once) and no "/".
bool acceptableName(const std::string& name);

} // namespace Script::Game::Events
