#pragma once
// The HUD's panels as they show on the screen: what the camera keeps the hero clear of and
// what the probe reports for scenarios that check it.
#include <array>
#include <cstddef>

#include "Script/Game/Fields/Camera.h"

namespace Script::Game {
class HUD;
namespace HUDParts {

struct ShownPanel {
    const char* name = "";
    Fields::ScreenBox box;
};
// At most every panel there is, kept off the heap: the camera asks every frame.
struct ShownPanels {
    std::array<ShownPanel, 6> at{};
    std::size_t n = 0;
    const ShownPanel* begin() const { return at.data(); }
    const ShownPanel* end() const { return at.data() + n; }
};

// The panels that show now (the player's, the allies', the minimap, the task panel, the save
// button, the place's card on arrival), each by its name; none while the HUD is hidden.
ShownPanels shownPanels(const HUD& hud);

// The controls that show now (the stick, the attack, summon and pick-up buttons, the item
// ring and its roulette), each by its name; none while the HUD is hidden.
ShownPanels shownControls(const HUD& hud);

// The panel or control of the HUD that shows now over the box (content units): its name, or
// "" where none meets it.
const char* partOver(const HUD& hud, const Fields::ScreenBox& box);
// Whether the box lies under a panel or a control of the HUD that shows now.
inline bool underHUD(const HUD& hud, const Fields::ScreenBox& box) { return *partOver(hud, box) != 0; }

} // namespace HUDParts
} // namespace Script::Game
