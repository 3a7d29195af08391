#pragma once
// The HUD's panels as they show on the screen: what the camera keeps the hero clear of and
// what the probe reports for scenarios that check it.
#include <string>
#include <utility>
#include <vector>

#include "Script/Game/Fields/Camera.h"

namespace Script::Game {
class HUD;
namespace HUDParts {

// The panels that show now (the player's, the allies', the minimap, the task panel, the save
// button, the place's card on arrival), each by its name; none while the HUD is hidden.
std::vector<std::pair<std::string, Fields::ScreenBox>> shownPanels(const HUD& hud);

// Whether the box (content units) lies under a panel or a control of the HUD that shows now.
bool underHUD(const HUD& hud, const Fields::ScreenBox& box);

} // namespace HUDParts
} // namespace Script::Game
