/*
 * Turns an easing's name into a small id and the id into a function that reshapes progress. The
 * curves are plain functions listed in kNamed, whose row number is the id. Two tables are derived
 * from it: kEasingFns, indexed by id, and the hashed slots, searched by name. A lookup strips the
 * optional prefix, probes the slots and yields an id, and the by-name functions build on that,
 * falling back to linear where they must return something.
 */
#include "platform/Easing.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

double linear(double p) { return p; }
double inQuad(double p) { return p * p; }
double outQuad(double p) { return p * (2 - p); }
// Each half has its own formula and both give 0.5 at p = 0.5, so the curve has no jump there; the
// other in-out curves join the same way.
double inOutQuad(double p) { return p < 0.5 ? 2 * p * p : -1 + (4 - 2 * p) * p; }
double inCubic(double p) { return p * p * p; }
double outCubic(double p) { double q = p - 1; return q * q * q + 1; }
double inOutCubic(double p) { return p < 0.5 ? 4 * p * p * p : (p - 1) * (2 * p - 2) * (2 * p - 2) + 1; }
double inQuart(double p) { return p * p * p * p; }
double outQuart(double p) { double q = p - 1; return 1 - q * q * q * q; }
double inOutQuart(double p) { double q = p - 1; return p < 0.5 ? 8 * p * p * p * p : 1 - 8 * q * q * q * q; }
double inQuint(double p) { return p * p * p * p * p; }
double outQuint(double p) { double q = p - 1; return 1 + q * q * q * q * q; }
double inOutQuint(double p) { double q = p - 1; return p < 0.5 ? 16 * p * p * p * p * p : 1 + 16 * q * q * q * q * q; }
double inSine(double p) { return 1 - std::cos(p * kPi / 2); }
double outSine(double p) { return std::sin(p * kPi / 2); }
double inOutSine(double p) { return -(std::cos(kPi * p) - 1) / 2; }
// exp2, not pow: a battle eases hundreds of bars a frame with these.
double inExpo(double p) { return p <= 0 ? 0 : std::exp2(10 * (p - 1)); }
// Without the test the curve would end at 1 - 2^-10, about 0.999, and the eased value would stop
// just short of its target.
double outExpo(double p) { return p >= 1 ? 1 : 1 - std::exp2(-10 * p); }
double inOutExpo(double p) {
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    return p < 0.5 ? std::pow(2, 20 * p - 10) / 2 : (2 - std::pow(2, -20 * p + 10)) / 2;
}
// Past p = 1 the root's argument turns negative and the result is NaN, so progress must stay in
// range.
double inCirc(double p) { return 1 - std::sqrt(1 - p * p); }
double outCirc(double p) { double q = p - 1; return std::sqrt(1 - q * q); }
double inOutCirc(double p) {
    return p < 0.5 ? (1 - std::sqrt(1 - 4 * p * p)) / 2 : (std::sqrt(1 - std::pow(-2 * p + 2, 2)) + 1) / 2;
}
// Sets how far the back curves overshoot: inBack is negative until p reaches kBack / (kBack + 1),
// about 0.63, and outBack exceeds 1 in mirror image. Callers must accept results outside [0,1].
constexpr double kBack = 1.70158;
double inBack(double p) { return p * p * ((kBack + 1) * p - kBack); }
double outBack(double p) { double q = p - 1; return q * q * ((kBack + 1) * q + kBack) + 1; }
double inOutBack(double p) {
    const double c = kBack * 1.525;
    return p < 0.5 ? (std::pow(2 * p, 2) * ((c + 1) * 2 * p - c)) / 2
                   : (std::pow(2 * p - 2, 2) * ((c + 1) * (p * 2 - 2) + c) + 2) / 2;
}
// A sine wave shrinking by 2^(-10p) around the final value 1, so it passes 1 and swings back. The
// first line pins both ends: the formula alone gives about 1.0005 at p = 1.
double outElastic(double p) {
    if (p <= 0 || p >= 1) return p <= 0 ? 0 : 1;
    return std::pow(2, -10 * p) * std::sin((p * 10 - 0.75) * (2 * kPi / 3)) + 1;
}
double inElastic(double p) {
    if (p <= 0 || p >= 1) return p <= 0 ? 0 : 1;
    return -std::pow(2, 10 * p - 10) * std::sin((p * 10 - 10.75) * (2 * kPi / 3));
}
double inOutElastic(double p) {
    if (p <= 0 || p >= 1) return p <= 0 ? 0 : 1;
    const double c = 2 * kPi / 4.5;
    return p < 0.5 ? -(std::pow(2, 20 * p - 10) * std::sin((20 * p - 11.125) * c)) / 2
                   : (std::pow(2, -20 * p + 10) * std::sin((20 * p - 11.125) * c)) / 2 + 1;
}
// Four arcs of one parabola, each shifted to its own lowest point. The first reaches 1 at p =
// 1/2.75, and the later ones dip to 0.75, 0.9375 and 0.984375. For p = 0.5 the second applies: p
// becomes about -0.045, giving 0.015625 + 0.75 = 0.765625. The last arc ends at 1.
double outBounce(double p) {
    const double n = 7.5625, d = 2.75;
    if (p < 1 / d) return n * p * p;
    if (p < 2 / d) { p -= 1.5 / d; return n * p * p + 0.75; }
    if (p < 2.5 / d) { p -= 2.25 / d; return n * p * p + 0.9375; }
    p -= 2.625 / d;
    return n * p * p + 0.984375;
}
// The same bounce run backwards and upside down, so the small bounces come first.
double inBounce(double p) { return 1 - outBounce(1 - p); }
double inOutBounce(double p) { return p < 0.5 ? (1 - outBounce(1 - 2 * p)) / 2 : (1 + outBounce(2 * p - 1)) / 2; }
// The "out-in" family: the out half first, then the in half.
template <EasingFn In, EasingFn Out>
double outIn(double p) { return p < 0.5 ? Out(2 * p) / 2 : 0.5 + In(2 * p - 1) / 2; }
// Peaks at 1 halfway and returns to 0, so what it eases ends where it began.
double continuousLoop(double p) { return p < 0.5 ? 2 * p : 2 - 2 * p; }

// Linear first: its id is kLinearEasing.
struct Named {
    std::string_view name;
    EasingFn fn;
};
// A row's position is its EasingId, so moving a row changes the ids after it.
constexpr Named kNamed[] = {
    {"linear", linear},
    {"inQuad", inQuad}, {"outQuad", outQuad}, {"inOutQuad", inOutQuad}, {"outInQuad", outIn<inQuad, outQuad>},
    {"inCubic", inCubic}, {"outCubic", outCubic}, {"inOutCubic", inOutCubic}, {"outInCubic", outIn<inCubic, outCubic>},
    {"inQuart", inQuart}, {"outQuart", outQuart}, {"inOutQuart", inOutQuart}, {"outInQuart", outIn<inQuart, outQuart>},
    {"inQuint", inQuint}, {"outQuint", outQuint}, {"inOutQuint", inOutQuint}, {"outInQuint", outIn<inQuint, outQuint>},
    {"inSine", inSine}, {"outSine", outSine}, {"inOutSine", inOutSine}, {"outInSine", outIn<inSine, outSine>},
    {"inExpo", inExpo}, {"outExpo", outExpo}, {"inOutExpo", inOutExpo}, {"outInExpo", outIn<inExpo, outExpo>},
    {"inCirc", inCirc}, {"outCirc", outCirc}, {"inOutCirc", inOutCirc}, {"outInCirc", outIn<inCirc, outCirc>},
    {"inBack", inBack}, {"outBack", outBack}, {"inOutBack", inOutBack}, {"outInBack", outIn<inBack, outBack>},
    {"inElastic", inElastic}, {"outElastic", outElastic}, {"inOutElastic", inOutElastic}, {"outInElastic", outIn<inElastic, outElastic>},
    {"inBounce", inBounce}, {"outBounce", outBounce}, {"inOutBounce", inOutBounce}, {"outInBounce", outIn<inBounce, outBounce>},
    {"continuousLoop", continuousLoop},
};
// With fewer rows than kEasingCount the tail of kEasingFns would hold null pointers.
static_assert(std::size(kNamed) == kEasingCount);

// A view: transitions ask for their easing by name many times a frame.
std::string_view stripPrefix(std::string_view name) {
    // Only one leading prefix is dropped. The result points into the caller's string and must not
    // outlive it.
    constexpr std::string_view prefix = "easing.";
    return name.starts_with(prefix) ? name.substr(prefix.size()) : name;
}

// The same table in open slots found by a short hash of the name: a battle's
// pop-ups make a thousand transitions a frame, each asking its easing by name,
// and the library's string hash cost more than the rest of making one.
constexpr size_t kSlots = 128; // a power of two, well above the table's size
struct Slot {
    std::string_view name; // empty: a free slot
    EasingId id = kLinearEasing;
};
// Unsigned arithmetic wraps, so long names overflow harmlessly, and the cast gives the same hash
// whether char is signed or not. The mask acts as a remainder because kSlots is a power of two.
size_t slotOf(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h & (kSlots - 1);
}
const std::array<Slot, kSlots>& slots() {
    // Built on the first call. A name whose slot is taken moves to the next free one, wrapping
    // from 127 to 0. With 42 names in 128 slots a free one is always left, which is what ends both
    // this search and the one in knownEasingId.
    static const std::array<Slot, kSlots> s = [] {
        std::array<Slot, kSlots> a{};
        for (size_t id = 0; id < std::size(kNamed); ++id) {
            const std::string_view name = kNamed[id].name;
            size_t i = slotOf(name);
            while (!a[i].name.empty()) i = (i + 1) & (kSlots - 1);
            a[i] = {name, static_cast<EasingId>(id)};
        }
        return a;
    }();
    return s;
}

} // namespace

// Filled at compile time, so static objects in other files can ease during start-up whatever the
// initialization order.
constinit const std::array<EasingFn, kEasingCount> kEasingFns = [] {
    std::array<EasingFn, kEasingCount> a{};
    for (size_t id = 0; id < std::size(kNamed); ++id) a[id] = kNamed[id].fn;
    return a;
}();

// Follows the same path as the insertion and gives up at the first free slot, where the name would
// have been put. The match is case-sensitive.
std::optional<EasingId> knownEasingId(const std::string& name) {
    const std::string_view key = stripPrefix(name);
    const auto& s = slots();
    for (size_t i = slotOf(key); !s[i].name.empty(); i = (i + 1) & (kSlots - 1))
        if (s[i].name == key) return s[i].id;
    return std::nullopt;
}

EasingId easingIdByName(const std::string& name) { return knownEasingId(name).value_or(kLinearEasing); }

EasingFn easingByName(const std::string& name) { return kEasingFns[easingIdByName(name)]; }

// Tells a real "linear" from an unknown name, which easingIdByName cannot.
bool isKnownEasing(const std::string& name) { return knownEasingId(name).has_value(); }

} // namespace platform
