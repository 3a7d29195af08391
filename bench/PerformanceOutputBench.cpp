// One refresh of the developers' performance overlay: the 40-frame average,
// the lowest rate, the memory figures and the four labels' texts. Its goal is
// under 0.05 ms a frame.
#include <benchmark/benchmark.h>

#include "Script/Tools/FPS.h"

namespace {

void BM_PerformanceOverlayFrame(benchmark::State& state) {
    auto perf = Script::Tools::PerformanceOutput::create();
    perf->removeListener(); // refreshed here, not by the frame loop
    double now = 0;
    for (auto _ : state) {
        perf->refresh(now += 16.0 + static_cast<double>(static_cast<long>(now) % 3));
        benchmark::DoNotOptimize(perf->framerate->text.data());
    }
}

} // namespace

BENCHMARK(BM_PerformanceOverlayFrame)->Unit(benchmark::kMicrosecond);
