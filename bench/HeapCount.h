#pragma once
// The benchmarks' own operator new and delete count every allocation and the
// bytes held, so a benchmark can say how many blocks a frame takes from the heap.
#include <cstddef>
#include <cstdint>

namespace bench {

struct HeapCount {
    std::uint64_t allocations = 0;
    long long liveBytes = 0, peakBytes = 0; // since the count started
};

// Counting costs a little on every allocation: it starts only where asked (a game run).
void startHeapCount();
void stopHeapCount();
HeapCount heapCount();

} // namespace bench
