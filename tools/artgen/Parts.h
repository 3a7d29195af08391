#pragma once
// Townsfolk put together from parts: each cell of a part atlas holds one piece of
// one body (a head, the torso, the arms, the legs), drawn where that piece sits
// when the game stacks the cells at their places, so the stack reads as a person.
#include <string>
#include <vector>

#include "Canvas.h"
#include "Figure.h"

namespace artgen {

struct PartCell {
    std::string name;         // the part's frame name: head-side, torso-front, arm-back, legs ...
    double x, y, w, h;        // its cell in the atlas
    double placeX, placeY;    // where the game puts the cell's centre, in the figure's units
};

// The game draws part cells at two thirds of their size.
constexpr double kPartScale = 0.67;

void paintParts(Canvas& c, const std::vector<PartCell>& cells, const Look& look);

} // namespace artgen
