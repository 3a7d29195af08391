#pragma once
// The ending's pictures (the folder "credit" of the map pictures): the cast painted for the
// great hall, each sitter a picture of his own so that the scene can fade him out, with the
// chairs and the hall behind them; and the night over the city from a roof, where the hero and
// Lila sit, with the city's lights that blink over it.
#include <functional>
#include <string>

#include "Bust.h"
#include "Canvas.h"
#include "Figure.h"

namespace artgen {

// A sitter's colours and the cut of his hair, as his dialog portrait has them.
struct Sitter {
    Look look;
    BustStyle style;
};
using SitterOf = std::function<Sitter(const std::string& who)>;

// Paints the picture `name` ("colored-lila", "post-credit-bg") into the cell; false for a name
// that is none of the ending's pictures.
bool paintEndingPicture(Canvas& c, double x, double y, double w, double h, const std::string& name, const SitterOf& sitterOf);

} // namespace artgen
