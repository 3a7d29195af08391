// The font lookup of the shared tools; the table and its rules live with the font table.
#include "Font/FontNames.h"
#include "Script/Tools/Utils.h"

namespace Script::Tools::Utils {

std::string getFontName(const std::string& name) { return Font::FontNames::instance().getFontName(name); }

} // namespace Script::Tools::Utils
