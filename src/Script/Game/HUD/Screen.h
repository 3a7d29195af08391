#pragma once
// The visible screen the HUD places its controls in: the content area, or in
// immersive mode the whole screen (its origin offsets applied).
#include <nlohmann/json.hpp>

#include "platform/Display.h"

namespace Script::Game::HUDParts {

struct Screen {
    static double width();   // content width
    static double height();  // content height
    static double originX(); // 0, or the screen's left edge in content units in immersive mode (0 or less)
    static double originY();
};

// A raw touch handed over in a scene event ({data = {phase, id, x, y, xStart,
// yStart}}); false (and one log line) for one that is not a touch.
bool touchFromEvent(const nlohmann::json& event, platform::TouchEvent& out);

// Whether a screen point lies on a visible drawn part of the object.
bool hitsDrawnPart(const platform::DisplayObject& o, double x, double y);

} // namespace Script::Game::HUDParts
