#include "HeapCount.h"

#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

namespace bench {

namespace {
// Relaxed: SDL's threads allocate too, and only the totals matter.
std::atomic<std::uint64_t> allocations{0};
// Signed: a block taken before the count started may come back during it.
std::atomic<long long> live{0}, peak{0};
bool counting = false;
// MIRAGE_BENCH_TRACE_FROM=N: the stack of every counted allocation past the
// Nth goes to standard error, to find who takes what a steady frame should not.
std::uint64_t traceFrom = UINT64_MAX;
thread_local bool tracing = false;
// The marks: the frames, whether each is set, and the thread whose clock reads set them.
std::int64_t markFrame[2] = {INT64_MAX, INT64_MAX};
bool markSet[2] = {false, false};
std::uint64_t markCount[2] = {0, 0};
thread_local bool marking = false;
// The blocks of each frame between the marks (as many frames as fit).
constexpr std::int64_t kFramesCounted = 4096;
std::uint32_t perFrame[kFramesCounted] = {};

void trace(std::uint64_t index, std::size_t n) {
    if (tracing) return; // backtrace's own first call allocates
    tracing = true;
    void* frames[24];
    const int depth = backtrace(frames, 24);
    std::fprintf(stderr, "allocation %llu of %zu bytes at frame %lld:\n", static_cast<unsigned long long>(index), n,
                 static_cast<long long>(platform::frameClock().frame()));
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    tracing = false;
}

void* counted(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    if (!counting) return p;
    const auto index = allocations.fetch_add(1, std::memory_order_relaxed);
    if (marking && !markSet[1]) {
        const std::int64_t frame = platform::frameClock().frame();
        for (int i = 0; i < 2; ++i)
            if (!markSet[i] && frame >= markFrame[i]) {
                markSet[i] = true;
                markCount[i] = index; // the blocks before this one
            }
        if (markSet[0] && !markSet[1] && frame - markFrame[0] < kFramesCounted) ++perFrame[frame - markFrame[0]];
    }
    if (index >= traceFrom) trace(index, n);
    const auto size = static_cast<long long>(malloc_usable_size(p));
    const long long now = live.fetch_add(size, std::memory_order_relaxed) + size;
    long long top = peak.load(std::memory_order_relaxed);
    while (now > top && !peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {}
    return p;
}

void released(void* p) {
    if (!p) return;
    if (counting) live.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
} // namespace

void startHeapCount() {
    if (const char* from = std::getenv("MIRAGE_BENCH_TRACE_FROM")) traceFrom = std::strtoull(from, nullptr, 10);
    counting = true;
}
void stopHeapCount() { counting = false; }

void markFrames(std::int64_t from, std::int64_t to) {
    markFrame[0] = from;
    markFrame[1] = to;
    markSet[0] = markSet[1] = false;
    std::fill(std::begin(perFrame), std::end(perFrame), 0u);
    marking = true;
}

std::vector<std::uint32_t> frameAllocations() {
    const std::int64_t n = std::clamp<std::int64_t>(markFrame[1] - markFrame[0], 0, kFramesCounted);
    return std::vector<std::uint32_t>(perFrame, perFrame + n);
}

HeapCount heapCount() {
    HeapCount c{allocations.load(std::memory_order_relaxed), live.load(std::memory_order_relaxed),
                peak.load(std::memory_order_relaxed)};
    for (int i = 0; i < 2; ++i) c.atMark[i] = markSet[i] ? markCount[i] : c.allocations;
    return c;
}

} // namespace bench

void* operator new(std::size_t n) { return bench::counted(n); }
void* operator new[](std::size_t n) { return bench::counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return bench::counted(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { bench::released(p); }
void operator delete[](void* p) noexcept { bench::released(p); }
void operator delete(void* p, std::size_t) noexcept { bench::released(p); }
void operator delete[](void* p, std::size_t) noexcept { bench::released(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { bench::released(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { bench::released(p); }
