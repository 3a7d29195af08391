#pragma once
// The spots of the current map whose scene would start if the hero stepped on
// them now: a scene still to come (a recurring one never counts) whose start
// test passes. Asking changes nothing: the minimap marks them.
#include <vector>

namespace Script::Game::Fields {

class EventManager;
class TriggerArea;
class World;

std::vector<const TriggerArea*> openTriggers(const EventManager& events, World& world);

} // namespace Script::Game::Fields
