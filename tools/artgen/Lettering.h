#pragma once
// Words painted into a picture (a language's own name on its switch), in the
// fonts the game prints with: DejaVu Sans Bold for Latin, VL Gothic for Japanese.
#include <string>

#include "Canvas.h"

namespace artgen {

// Centres the words in the box at the largest size that fits it, ringed by `outline` pixels of the
// outline's colour when it is above 0 (inside the box too). False (and nothing painted) when no font
// can be found.
bool letter(Canvas& c, double x, double y, double w, double h, const std::string& utf8, const Rgba& ink, double outline = 0,
            const Rgba& outlineInk = Rgba{0, 0, 0, 1});

} // namespace artgen
