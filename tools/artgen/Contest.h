#pragma once
// The eating contest's pictures: the restaurant, the table and its dishes, the two eaters and their
// onlookers, the score signs, the clock's panel and the words of the countdown and the result.
#include <string>

#include "Canvas.h"
#include "Figure.h"

namespace artgen {

void paintContestFrame(Canvas& c, double x, double y, double w, double h, const std::string& name, const Look& hero,
                       const Look& champion, const Look& jameel);

} // namespace artgen
