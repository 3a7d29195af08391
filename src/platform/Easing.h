#pragma once
// Easing functions by name, as progress p in [0,1] -> eased progress.
#include <functional>
#include <string>

namespace platform {

using EasingFn = double (*)(double);

// Accepts "inQuad", "easing.inQuad", "outExpo" ...; unknown names give linear.
EasingFn easingByName(const std::string& name);
bool isKnownEasing(const std::string& name);

} // namespace platform
