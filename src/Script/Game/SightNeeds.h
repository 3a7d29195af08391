#pragma once
// What the player needs to see beside the hero, for the field's shift to keep clear of the
// HUD: the arrows of the doors he stands by and the foes that fight him, as drawn now.
#include <utility>
#include <vector>

#include "Script/Game/Fields/Camera.h"
#include "platform/Display.h"

namespace Script::Game {

class Field;

// How near the hero an arrow (its picture) or a foe (its feet) must be for him to need it in
// sight (field units).
constexpr double DOOR_SIGHT_REACH = 160;
constexpr double FOE_SIGHT_REACH = 200;

// A foe's body within its sprite's frame: the middle half each way (a frame holds its widest
// pose, a swing or wings, around him).
platform::Bounds foeBody(platform::Bounds frame);

// The room the boxes are sorted in, kept by the caller from frame to frame.
using SightNeedsRoom = std::vector<std::pair<double, Fields::ScreenBox>>;

// Writes into `out` (emptied first) the boxes on the screen of the arrows within reach of the
// hero, then of the bodies of the living foes within reach, each nearest first.
void sightNeeds(const Field& field, std::vector<Fields::ScreenBox>& out, SightNeedsRoom& room);

} // namespace Script::Game
