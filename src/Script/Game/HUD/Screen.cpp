/*
 * Gives HUD parts their screen measures and two touch helpers. Sizes come from the renderer's
 * content area, and the origins differ from 0 only in immersive mode. One helper turns an untyped
 * JSON touch into a TouchEvent, the other tests a point against a display tree.
 */
#include "Script/Game/HUD/Screen.h"

#include <cmath>

#include "Script/Globals.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

namespace Script::Game::HUDParts {

double Screen::width() { return platform::renderer().contentWidth(); }
double Screen::height() { return platform::renderer().contentHeight(); }
// Capped at 0: a screen corner at content x -40 gives -40, one at 12 gives 0.
double Screen::originX() {
    if (!Script::immersiveMode) return 0;
    return std::min(0.0, platform::renderer().toContent(0, 0).x);
}
double Screen::originY() {
    if (!Script::immersiveMode) return 0;
    return std::min(0.0, platform::renderer().toContent(0, 0).y);
}

// Fields are written as they are checked, so after false the output may be half filled and must
// not be used.
bool touchFromEvent(const nlohmann::json& event, platform::TouchEvent& out) {
    auto bad = [](const std::string& why) {
        platform::log().once(platform::LogLevel::Warning, "hud-touch:" + why, "A touch handed to the HUD was dropped: " + why);
        return false;
    };
    if (!event.is_object() || !event.contains("data") || !event["data"].is_object()) return bad("no touch record");
    const auto& d = event["data"];
    if (!d.contains("phase") || !d["phase"].is_string()) return bad("no phase");
    out.phase = d["phase"].get<std::string>();
    if (out.phase != "began" && out.phase != "moved" && out.phase != "ended" && out.phase != "cancelled")
        return bad("unknown phase");
    if (!d.contains("id") || !d["id"].is_number_integer()) return bad("no touch id");
    out.id = d["id"].get<int>();
    // A missing key takes the fallback and passes; a present one must be a finite number. The NAN
    // fallback for x and y is how a missing position gets caught afterwards.
    auto num = [&](const char* k, double& v, double fallback) {
        if (!d.contains(k)) return v = fallback, true;
        if (!d[k].is_number()) return false;
        v = d[k].get<double>();
        return std::isfinite(v);
    };
    if (!num("x", out.x, NAN) || !num("y", out.y, NAN) || std::isnan(out.x) || std::isnan(out.y))
        return bad("no position");
    // Needs x and y read first, since a touch without a start point starts where it is.
    if (!num("xStart", out.xStart, out.x) || !num("yStart", out.yStart, out.y)) return bad("a bad start point");
    return true;
}

// A group has no hit area of its own: a point in the gap between its children misses.
bool hitsDrawnPart(const platform::DisplayObject& o, double x, double y) {
    if (!o.isVisible) return false;
    if (auto* g = dynamic_cast<const platform::Group*>(&o)) {
        for (auto& c : g->children())
            if (hitsDrawnPart(*c, x, y)) return true;
        return false;
    }
    // A fully transparent object still counts when it is marked hit-testable.
    if (o.alpha <= 0 && !o.isHitTestable) return false;
    return o.contentBounds().contains({x, y});
}

} // namespace Script::Game::HUDParts
