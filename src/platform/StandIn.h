#pragma once
// The stand-in painter's rules: what colour and label a missing image gets,
// so a screenshot shows where everything is and what it is.
#include <string>

#include "platform/Display.h"

namespace platform {

struct StandInStyle {
    Color fill;
    Color outline;
    bool outlineOnly = false; // its label then runs along the top edge, clear of what shows through
};

StandInStyle standInStyle(const std::string& kind);
// A short label: the given label, else the file name without folder and extension.
std::string standInLabel(const Image& image);

} // namespace platform
