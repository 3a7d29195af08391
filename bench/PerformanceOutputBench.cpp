// One frame of the developers' performance overlay: the 40-frame average, the
// lowest rate, the memory figures and the four labels' texts, then the same
// with the labels drawn by the headless renderer, as a frame of the game
// draws them. Its goal is under 0.05 ms a frame.
#include <benchmark/benchmark.h>

#include "Script/Tools/FPS.h"
#include "platform/Renderer.h"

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

// The renderer clears the whole target each frame whatever it draws: the run
// without the overlay is that share, and the overlay costs what the others
// take beyond it. Steady: a frame rate that holds, as a game running smoothly
// shows it. Changing: a rate that moves every frame, so the frame-rate label
// is laid out anew each time.
void BM_PerformanceOverlayDrawnFrame(benchmark::State& state) {
    const long mode = state.range(0);
    const bool changing = mode == 2;
    if (!platform::renderer().openHeadless(960, 640)) {
        state.SkipWithError("no headless renderer");
        return;
    }
    platform::renderer().setContent(480, 320);
    auto perf = Script::Tools::PerformanceOutput::create();
    perf->removeListener();
    platform::Group empty;
    double now = 0;
    long frame = 0;
    for (auto _ : state) {
        if (mode == 0) {
            platform::renderer().draw(empty);
            continue;
        }
        perf->refresh(now += changing ? 16.0 + static_cast<double>(++frame % 7) : 1000.0 / 60);
        platform::renderer().draw(*perf->group);
    }
    state.SetLabel(mode == 0 ? "no overlay (the clear alone)" : changing ? "a rate that moves every frame" : "a steady rate");
    perf.reset();
    platform::renderer().close();
}

} // namespace

BENCHMARK(BM_PerformanceOverlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerformanceOverlayDrawnFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
