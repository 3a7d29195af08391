#pragma once
// The pictures a loading screen shows of the place ahead: its sky, its land and its skyline.
#include <string>

#include "Canvas.h"

namespace artgen {

void paintLoadingPicture(Canvas& c, const std::string& place);

} // namespace artgen
