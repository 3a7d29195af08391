// The font lookup of the shared tools; the table and its rules live with the font table.
#include "Font/FontNames.h"
#include "Script/Tools/Utils.h"
#include "platform/Display.h"

namespace Script::Tools::Utils {

std::string getFontName(const std::string& name) { return Font::FontNames::instance().getFontName(name); }

void fitTextWidth(platform::Text& text, double limit, double size, double minSize) {
    text.xScale = text.yScale = 1;
    text.fontSize = size;
    while (text.width() > limit && text.fontSize - 1 >= minSize) text.fontSize -= 1;
    const double w = text.width();
    if (w > limit && limit > 0) text.xScale = text.yScale = limit / w;
}

} // namespace Script::Tools::Utils
