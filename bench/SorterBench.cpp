// The depth sort of the field's sorted layer, over layers of 10, 100 and 1,000
// pieces: each frame a third of the crowd steps up or down a little (so some
// pass others), a pop-up number was added (the field's frame then rebuilds the
// sort list and refreshes every value: removeUnused, prepareRelativeY), and the
// layer is sorted. min and median are of the frames' own times; allocsPerFrame
// counts the heap blocks of a frame; perPiece_ns shows how it grows.
// Left out: the rest of the field's frame (see GameFrameBench.cpp).
// 1 Jan 2027, taskset -c 5 and 9, us a frame (min / median), before (a lookup
// of the whole list for each child, then a re-insert of every piece) under a
// load of 19.5, after under a load of 10-31:
//   10:       1.66 /    1.71  ->    0.79 /   0.86
//   100:     90.3  /   98.3   ->    7.7  /   8.1
//   1,000: 8601   / 8717      ->  104.5  / 109.1
// a piece: 171 / 983 / 8,717 ns -> 86 / 81 / 109 ns; no block from the heap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Script/Game/Fields/Sorter.h"
#include "FrameFigures.h"
#include "HeapCount.h"

namespace {

using Piece = Script::Game::Fields::FieldDisplay<platform::Rect>;

void BM_DepthSort(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    platform::Group layer;
    layer.reserveChildren(static_cast<size_t>(n) + 4);
    Script::Game::Fields::Sorter sorter;
    sorter.setSortedLayer(&layer);
    std::uint64_t seed = 7;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    std::vector<std::shared_ptr<Piece>> pieces;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_shared<Piece>();
        p->type = i % 10 ? "enemy" : "building";
        p->y = next() * 1700;
        p->relativeY = i % 10 ? 0.0 : 120.0;
        layer.insert(p);
        pieces.push_back(p);
    }
    sorter.firstTimeSorting();
    std::vector<double> frames;
    frames.reserve(size_t{1} << 21);
    auto frame = [&] {
        for (size_t i = 0; i < pieces.size(); i += 3) pieces[i]->y += (next() - 0.5) * 8;
        const auto start = std::chrono::steady_clock::now();
        sorter.removeUnused();
        sorter.prepareRelativeY();
        sorter.sort();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (int i = 0; i < 50; ++i) frame(); // the lists at their size
    bench::startHeapCount();
    const auto blocksBefore = bench::heapCount().allocations;
    for (auto _ : state) {
        const double s = frame();
        frames.push_back(s);
        state.SetIterationTime(s);
    }
    const auto blocks = bench::heapCount().allocations - blocksBefore;
    bench::stopHeapCount();
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["min_us"] = frames.front() * 1e6;
        state.counters["median_us"] = frames[frames.size() / 2] * 1e6;
        state.counters["perPiece_ns"] = frames[frames.size() / 2] * 1e9 / n;
        state.counters["allocsPerFrame"] = static_cast<double>(blocks) / static_cast<double>(frames.size());
    }
    state.counters["load1"] = bench::machineLoad();
}

} // namespace

BENCHMARK(BM_DepthSort)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
