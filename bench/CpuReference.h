#pragma once
// A fixed piece of work timed in the same run as a figure, before and after it: 10 million
// steps of an integer hash, which touch no memory, so the core's own speed at that hour (its
// clock, its share of a loaded machine) shows in it. A figure divided by it is what the notes
// compare across days and machines; the memory a crowd waits on is not in it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace bench {

inline double cpuReferenceMs() {
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < 10'000'000; ++i) {
        h ^= h >> 29;
        h *= 0xbf58476d1ce4e5b9ull;
        h += static_cast<std::uint64_t>(i);
    }
    benchmark::DoNotOptimize(h);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Times the reference when made and when reported; reports the two as refMs_before and
// refMs_after, and each figure given as `name`_perRef, the figure over their mean.
class CpuReference {
public:
    CpuReference() : before_(cpuReferenceMs()) {}
    void report(benchmark::State& state, std::initializer_list<std::pair<std::string, double>> figures) {
        if (after_ < 0) after_ = cpuReferenceMs();
        state.counters["refMs_before"] = before_;
        state.counters["refMs_after"] = after_;
        const double mean = (before_ + after_) / 2;
        for (const auto& [name, figure] : figures) state.counters[name + "_perRef"] = figure / mean;
    }

private:
    double before_, after_ = -1;
};

} // namespace bench
