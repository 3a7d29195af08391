#include "platform/FrameCost.h"

#include <algorithm>
#include <cmath>

#include <sys/resource.h>

namespace platform {

FrameCost& FrameCost::instance() {
    static FrameCost c;
    return c;
}

void FrameCost::add(double ms) {
    ms = std::max(0.0, ms);
    ++frames_;
    sumMs_ += ms;
    worstMs_ = std::max(worstMs_, ms);
    ++bins_[std::min(kBins - 1, static_cast<size_t>(ms / kBinMs))];
}

void FrameCost::reset() { *this = FrameCost(); }

nlohmann::json FrameCost::probe(double budgetMs) const {
    double p99 = 0;
    int64_t over = 0, seen = 0;
    const int64_t rank = static_cast<int64_t>(std::ceil(static_cast<double>(frames_) * 0.99));
    for (size_t i = 0; i < kBins; ++i) {
        if (seen < rank && seen + bins_[i] >= rank) p99 = static_cast<double>(i + 1) * kBinMs;
        seen += bins_[i];
        if (static_cast<double>(i) * kBinMs >= budgetMs) over += bins_[i];
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return {{"frames", frames_},
            {"meanMs", frames_ ? sumMs_ / static_cast<double>(frames_) : 0.0},
            {"p99Ms", p99},
            {"worstMs", worstMs_},
            {"overBudget", over},
            {"peakResidentMB", static_cast<double>(use.ru_maxrss) / 1024.0}};
}

} // namespace platform
