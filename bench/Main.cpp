// The benchmarks' entry. "benchmarks --game COUNTS [--count FROM:TO] [mirage
// options]" plays the game as mirage does, on the benchmarks' counting heap, and
// writes to COUNTS what the heap saw: the allocations, the bytes held, their peak,
// and the allocations counted when the game reached frames FROM and TO, then those
// of each frame from FROM to TO, one a line. The
// game-run benchmarks count a frame's allocations in a process of its own this way.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HeapCount.h"
#include "Runner.h"

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--game") {
        const char* counts = argv[2];
        if (argc > 4 && std::string(argv[3]) == "--count") {
            char* to = nullptr;
            const long long from = std::strtoll(argv[4], &to, 10);
            if (*to != ':') {
                std::fprintf(stderr, "benchmarks: --count takes FROM:TO, not %s\n", argv[4]);
                return 2;
            }
            bench::markFrames(from, std::strtoll(to + 1, nullptr, 10));
            // The counts file stands in for the program's name, as below.
            argv[4] = argv[2];
            argc -= 2;
            argv += 2;
        }
        bench::startHeapCount();
        // runner::main takes its first argument for the program's name: here, the counts file.
        const int rc = runner::main(argc - 2, argv + 2);
        const auto c = bench::heapCount();
        if (FILE* f = std::fopen(counts, "w")) {
            std::fprintf(f, "%llu %lld %lld %llu %llu\n", static_cast<unsigned long long>(c.allocations), c.liveBytes, c.peakBytes,
                         static_cast<unsigned long long>(c.atMark[0]), static_cast<unsigned long long>(c.atMark[1]));
            // Then the blocks of each marked frame.
            for (std::uint32_t n : bench::frameAllocations()) std::fprintf(f, "%u\n", n);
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
