/*
 * Maps property names to DisplayProperty values and those values to fields of a DisplayObject.
 * displayPropertyNamed searches kNames from the front, and the index it finds becomes the enum
 * value, which then indexes kNames and kRanks or picks a case in readProperty. So kNames must list
 * the names in the order of the enumerators.
 */
#include "platform/DisplayProperty.h"

#include <array>

#include "platform/Display.h"
#include "platform/DisplayPropertyWrite.h"

namespace platform {

namespace {
constexpr std::array<std::string_view, kDisplayPropertyCount> kNames{
    "x", "y", "xScale", "yScale", "rotation", "alpha", "width", "height", "anchorX", "anchorY", "strokeWidth",
    "filterAmount", "fillR", "fillG", "fillB"};
// Worked out at compile time by counting the names that sort before each one: "alpha" gets 0 and
// "x" gets 11. Distinct names give distinct ranks.
constexpr auto kRanks = [] {
    std::array<int, kDisplayPropertyCount> r{};
    for (size_t i = 0; i < kNames.size(); ++i)
        for (const auto& other : kNames) r[i] += other < kNames[i];
    return r;
}();
} // namespace

std::optional<DisplayProperty> displayPropertyNamed(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<DisplayProperty>(i);
    return std::nullopt;
}

std::string_view displayPropertyName(DisplayProperty p) { return kNames[static_cast<size_t>(p)]; }

int displayPropertyRank(DisplayProperty p) { return kRanks[static_cast<size_t>(p)]; }

double readProperty(const DisplayObject& o, DisplayProperty p) {
    switch (p) {
    case DisplayProperty::X: return o.x;
    case DisplayProperty::Y: return o.y;
    case DisplayProperty::XScale: return o.xScale;
    case DisplayProperty::YScale: return o.yScale;
    case DisplayProperty::Rotation: return o.rotation;
    case DisplayProperty::Alpha: return o.alpha;
    case DisplayProperty::Width: return o.width();
    case DisplayProperty::Height: return o.height();
    case DisplayProperty::AnchorX: return o.anchorX;
    case DisplayProperty::AnchorY: return o.anchorY;
    case DisplayProperty::StrokeWidth: return o.strokeWidth;
    case DisplayProperty::FilterAmount: return o.filterAmount;
    case DisplayProperty::FillR: return o.fill.r;
    case DisplayProperty::FillG: return o.fill.g;
    case DisplayProperty::FillB: return o.fill.b;
    }
    // Reached only by a value cast from outside the enumerators.
    return 0;
}

// Alpha is clamped on the way in, so writing 1.5 reads back as 1.
void writeProperty(DisplayObject& o, DisplayProperty p, double v) { writePropertyInline(o, p, v); }

} // namespace platform
