/*
 * Builds a word as four outline-coloured copies and one face inside a new group, the face added
 * last so that it draws over them.
 */
#include "Script/Tools/OutlinedText.h"

#include <algorithm>
#include <utility>

namespace Script::Tools {

OutlinedText newOutlinedText(platform::Group* parent, const std::string& text, const std::string& font, double size,
                             const platform::Color& fill, const platform::Color& outline, double anchorX) {
    OutlinedText out;
    out.group = platform::newGroup(parent);
    // Size 24 shifts the copies by 2; sizes up to 12 keep the minimum of 1.
    const double d = std::max(1.0, size / 12);
    for (auto [dx, dy] : {std::pair{d, 0.0}, {-d, 0.0}, {0.0, d}, {0.0, -d}}) {
        auto t = platform::newText(out.group.get(), text, dx, dy, font, size);
        t->fill = outline;
        t->anchorX = anchorX;
    }
    out.face = platform::newText(out.group.get(), text, 0, 0, font, size);
    out.face->fill = fill;
    out.face->anchorX = anchorX;
    return out;
}

} // namespace Script::Tools
