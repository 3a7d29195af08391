#pragma once
// What every frame benchmark reports beside Google Benchmark's mean: the min and
// the median of its frames' own times, and the machine's one-minute load when it
// ends (other work on the machine moves every figure).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace bench {

inline double machineLoad() {
    std::ifstream in("/proc/loadavg");
    double load = -1;
    in >> load;
    return load;
}

class FrameFigures {
public:
    FrameFigures() { seconds_.reserve(size_t{1} << 16); }
    void add(double seconds) { seconds_.push_back(seconds); }
    void report(benchmark::State& state) {
        state.counters["load1"] = machineLoad();
        if (seconds_.empty()) return;
        std::sort(seconds_.begin(), seconds_.end());
        state.counters["min_us"] = seconds_.front() * 1e6;
        state.counters["median_us"] = seconds_[seconds_.size() / 2] * 1e6;
    }

private:
    std::vector<double> seconds_;
};

} // namespace bench
