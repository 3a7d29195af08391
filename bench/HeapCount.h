#pragma once
// The benchmarks' own operator new and delete count every allocation and the
// bytes held, so a benchmark can say how many blocks a frame takes from the heap.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

struct HeapCount {
    std::uint64_t allocations = 0;
    long long liveBytes = 0, peakBytes = 0; // since the count started
    // The allocations counted when the game's frame clock had reached each
    // marked frame (see markFrames); the whole count for a mark not reached.
    std::uint64_t atMark[2] = {0, 0};
};

// Counting costs a little on every allocation: it starts only where asked (a game run).
void startHeapCount();
void stopHeapCount();
// Marks two frames of the game's clock, so one run tells the blocks taken
// between them: each mark is the count as the calling thread's first allocation
// at or past its frame is made (none made from there on: the count at the end).
// Other threads' blocks are counted but never set a mark.
void markFrames(std::int64_t from, std::int64_t to);
HeapCount heapCount();
// The blocks each frame from the first mark to the second took, a frame each.
std::vector<std::uint32_t> frameAllocations();

} // namespace bench
