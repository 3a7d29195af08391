#pragma once
// Easing functions by name, as progress p in [0,1] -> eased progress.
#include <array>
#include <cstdint>
#include <string>

namespace platform {

using EasingFn = double (*)(double);

// An easing named once, kept in a byte: a transition's step eases by it.
using EasingId = std::uint8_t;
inline constexpr EasingId kLinearEasing = 0;
inline constexpr std::size_t kEasingCount = 42;
extern const std::array<EasingFn, kEasingCount> kEasingFns;
EasingId easingIdByName(const std::string& name); // unknown names give linear
// The linear one is the progress itself, without a call.
inline double ease(EasingId id, double p) { return id == kLinearEasing ? p : kEasingFns[id](p); }

// Accepts "inQuad", "easing.inQuad", "outExpo" ...; unknown names give linear.
EasingFn easingByName(const std::string& name);
bool isKnownEasing(const std::string& name);

} // namespace platform
