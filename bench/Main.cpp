// The benchmarks' entry. "benchmarks --game COUNTS [mirage options]" plays the
// game as mirage does, on the benchmarks' counting heap, and writes to COUNTS
// what the heap saw: the game-run benchmarks count a frame's allocations in a
// process of its own this way.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "HeapCount.h"
#include "Runner.h"

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--game") {
        bench::startHeapCount();
        // runner::main takes its first argument for the program's name: here, the counts file.
        const int rc = runner::main(argc - 2, argv + 2);
        const auto c = bench::heapCount();
        if (FILE* f = std::fopen(argv[2], "w")) {
            std::fprintf(f, "%llu %lld %lld\n", static_cast<unsigned long long>(c.allocations), c.liveBytes, c.peakBytes);
            std::fclose(f);
        }
        return rc;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
