#pragma once
// The numeric display properties a transition moves, named once when the
// transition is made so that its frames read and write fields directly.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

class DisplayObject;

enum class DisplayProperty : std::uint8_t {
    X, Y, XScale, YScale, Rotation, Alpha, Width, Height, AnchorX, AnchorY, StrokeWidth, FilterAmount,
    FillR, FillG, FillB,
};
inline constexpr int kDisplayPropertyCount = 15;

std::optional<DisplayProperty> displayPropertyNamed(std::string_view name);
std::string_view displayPropertyName(DisplayProperty p);
// The property's place among the others in the order of their names.
int displayPropertyRank(DisplayProperty p);
double readProperty(const DisplayObject& o, DisplayProperty p);
void writeProperty(DisplayObject& o, DisplayProperty p, double v);

} // namespace platform
