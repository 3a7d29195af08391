#pragma once
// The grounds a map is laid with: sand, rock, grass, snow, in tiles that meet without a seam.
#include <string>

#include "Canvas.h"

namespace artgen {

void paintGround(Canvas& c, const std::string& name);

} // namespace artgen
