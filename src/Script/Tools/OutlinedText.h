#pragma once
// A short word over the field in lettering ringed by a dark outline (four
// dark copies a pixel aside), so it reads over sand, grass and night alike.
#include <memory>
#include <string>

#include "platform/Display.h"

namespace Script::Tools {

struct OutlinedText {
    std::shared_ptr<platform::Group> group; // moves, scales and fades as one
    std::shared_ptr<platform::Text> face;   // the coloured letters on top
};

// The group is inserted in `parent`; every copy is anchored as `anchorX`.
OutlinedText newOutlinedText(platform::Group* parent, const std::string& text, const std::string& font, double size,
                             const platform::Color& fill, const platform::Color& outline, double anchorX = 0.5);

} // namespace Script::Tools
