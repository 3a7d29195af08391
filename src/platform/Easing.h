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
// An easing as a transition's parameters hold it: named where they are written,
// so making the transition looks nothing up (a kept one is named once for all).
struct Easing {
    EasingId id = kLinearEasing;
    Easing() = default;
    Easing(const char* name) : id(easingIdByName(name)) {}
    Easing(const std::string& name) : id(easingIdByName(name)) {}
};
// The linear one is the progress itself, without a call.
inline double ease(EasingId id, double p) { return id == kLinearEasing ? p : kEasingFns[id](p); }

// Accepts "inQuad", "easing.inQuad", "outExpo" ...; unknown names give linear.
EasingFn easingByName(const std::string& name);
bool isKnownEasing(const std::string& name);

} // namespace platform
