#pragma once
// What every frame benchmark reports beside Google Benchmark's mean: the min and
// the median of its frames' own times, and the machine's one-minute load when it
// ends (other work on the machine moves every figure), and the CPU reference timed when
// the figures were made and when reported, with the median over it (CpuReference.h).
#include <benchmark/benchmark.h>

#include "CpuReference.h"

#include <algorithm>
#include <fstream>
#include <string>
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
    // `run`: frames summed into one figure. Where work falls on every k-th frame
    // (the auras step on every fifth), a run of k frames holds each piece of it
    // once, and a preempted frame moves its median less than it moves the mean.
    explicit FrameFigures(int run = 1) : run_(run) { seconds_.reserve(size_t{1} << 16); }
    void add(double seconds) {
        sum_ += seconds;
        if (++inRun_ < run_) return;
        seconds_.push_back(sum_);
        sum_ = 0;
        inRun_ = 0;
    }
    // The min and median as `prefix`min_us and `prefix`median_us, each divided by `per`.
    void report(benchmark::State& state, const std::string& prefix = "", double per = 1) {
        state.counters["load1"] = machineLoad();
        if (seconds_.empty()) return;
        state.counters[prefix + "median_us"] = median() * 1e6 / per;
        state.counters[prefix + "min_us"] = seconds_.front() * 1e6 / per;
        reference_.report(state, {{prefix + "median_us", median() * 1e6 / per}});
    }
    // Of the runs added so far; 0 before any.
    double median() {
        if (seconds_.empty()) return 0;
        std::sort(seconds_.begin(), seconds_.end());
        return seconds_[seconds_.size() / 2];
    }

private:
    CpuReference reference_;
    int run_;
    int inRun_ = 0;
    double sum_ = 0;
    std::vector<double> seconds_;
};

} // namespace bench
