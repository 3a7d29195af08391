#pragma once
// The developers' pages' controls: the on/off switch (the pictures
// "vibrate-on" and "vibrate-off" of the HUD atlas) and the labelled button
// ("menu", "menu-active" while pressed), each acting when a touch ends on it.
#include <memory>
#include <string>

#include "Script/Game/HUD/PauseMenus/Page.h"

namespace Script::Game::HUDParts { class UIAtlas; }

namespace Script::Game::HUDParts::PauseMenus {

struct SwitchButton {
    std::shared_ptr<PressButton> button;
    std::shared_ptr<platform::Image> on, off;
    bool current = false;

    // Centred at (x, y) of `parent`, showing `isOn`.
    static SwitchButton make(const UIAtlas& sheet, platform::Group& parent, const std::string& name, double x, double y, bool isOn);
    void show(bool isOn);
    nlohmann::json probe() const;
};

// A button of `parent` labelled `label` (light, dark while pressed), its picture scaled by (xScale, yScale).
std::shared_ptr<PressButton> makeLabelButton(const UIAtlas& sheet, platform::Group& parent, const std::string& name,
                                             const std::string& label, double fontSize, double xScale = 1, double yScale = 1);

// How wide an object is drawn, in content units.
double boundsWidth(const platform::DisplayObject& o);

} // namespace Script::Game::HUDParts::PauseMenus
