#pragma once
// The write behind writeProperty, inline for the transitions' step: a battle
// writes thousands of properties a frame, and a call each cost more than the write.
#include <algorithm>

#include "platform/Display.h"
#include "platform/DisplayProperty.h"

namespace platform {

inline void writePropertyInline(DisplayObject& o, DisplayProperty p, double v) {
    switch (p) {
    case DisplayProperty::X: o.x = v; break;
    case DisplayProperty::Y: o.y = v; break;
    case DisplayProperty::XScale: o.xScale = v; break;
    case DisplayProperty::YScale: o.yScale = v; break;
    case DisplayProperty::Rotation: o.rotation = v; break;
    case DisplayProperty::Alpha: o.alpha = std::clamp(v, 0.0, 1.0); break;
    case DisplayProperty::Width: o.setWidth(v); break;
    case DisplayProperty::Height: o.setHeight(v); break;
    case DisplayProperty::AnchorX: o.anchorX = v; break;
    case DisplayProperty::AnchorY: o.anchorY = v; break;
    case DisplayProperty::StrokeWidth: o.strokeWidth = v; break;
    case DisplayProperty::FilterAmount: o.filterAmount = v; break;
    case DisplayProperty::FillR: o.fill.r = v; break;
    case DisplayProperty::FillG: o.fill.g = v; break;
    case DisplayProperty::FillB: o.fill.b = v; break;
    }
}

} // namespace platform
