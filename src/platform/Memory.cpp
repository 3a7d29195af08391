#include "platform/Memory.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define MIRAGE_HUGE_HEAP 1
#endif

namespace platform {

#ifdef MIRAGE_HUGE_HEAP
namespace {
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
uintptr_t advisedStart = 0, advisedEnd = 0; // the heap below advisedEnd is advised already
bool smallPages = false;

uintptr_t heapTop() { return reinterpret_cast<uintptr_t>(sbrk(0)); }
} // namespace

void prepareHeap() {
    if (advisedEnd) return;
    // Large steps, kept once grown: each growth is advised before most of it is touched.
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    advisedStart = advisedEnd = heapTop() & ~(kHugePage - 1);
    // Grow the heap now, while the game has built nothing, and advise it at once:
    // what the loading then builds lands on huge pages from its first touch.
    const uintptr_t before = heapTop();
    void* blocks[64] = {};
    int n = 0;
    while (n < 64 && heapTop() == before) blocks[n++] = malloc(64 << 10);
    for (int i = 0; i < n; ++i) free(blocks[i]);
    adviseHeap();
}

void adviseHeap() {
    if (smallPages) return;
    if (!advisedEnd) prepareHeap();
    const uintptr_t top = heapTop() & ~(kHugePage - 1);
    if (top < advisedEnd) advisedEnd = top; // trimmed: what grows back is new memory
    if (top <= advisedEnd) return;
    // A refusal (no huge pages on this system) leaves the heap as it was.
    madvise(reinterpret_cast<void*>(advisedEnd), top - advisedEnd, MADV_HUGEPAGE);
    advisedEnd = top;
}

void useSmallPages() {
    if (smallPages) return;
    smallPages = true;
    if (advisedEnd > advisedStart)
        madvise(reinterpret_cast<void*>(advisedStart), advisedEnd - advisedStart, MADV_NOHUGEPAGE);
}

void releaseFreedMemory() {
    if (smallPages) malloc_trim(0);
}
#else
void prepareHeap() {}
void adviseHeap() {}
void useSmallPages() {}
void releaseFreedMemory() {}
#endif

namespace {
constexpr std::size_t roundUp(std::size_t n) { return (n + Nest::kAlign - 1) & ~(Nest::kAlign - 1); }
constexpr std::size_t kHeader = roundUp(sizeof(Nest)); // the nest itself, before its blocks

// The lead cut last, until its constructor claims its nest.
thread_local struct {
    Nest* nest = nullptr;
    const char* from = nullptr;
    std::size_t bytes = 0;
} unclaimed;

// A lead is its nest's first block.
Nest* nestOfLead(void* lead) { return reinterpret_cast<Nest*>(static_cast<char*>(lead) - kHeader); }
} // namespace

Nest::Nest(std::size_t room) : next_(reinterpret_cast<char*>(this) + kHeader), end_(next_ + roundUp(room)) {}

Nest* Nest::make(std::size_t room) {
    void* at = ::operator new(kHeader + roundUp(room), std::align_val_t{kAlign});
    return new (at) Nest(room);
}

void* Nest::lead(std::size_t bytes, std::size_t room) {
    Nest* nest = make(roundUp(bytes) + room);
    void* block = nest->take(bytes);
    unclaimed = {nest, static_cast<const char*>(block), bytes};
    return block;
}

void Nest::freeLead(void* lead) {
    if (!lead) return;
    if (unclaimed.from == lead) unclaimed = {}; // its constructor threw
    nestOfLead(lead)->give(lead);
}

Nest* Nest::claim(const void* object) {
    const char* at = static_cast<const char*>(object);
    if (!unclaimed.nest || at < unclaimed.from || at >= unclaimed.from + unclaimed.bytes) return nullptr;
    Nest* nest = unclaimed.nest;
    unclaimed = {};
    return nest;
}

bool Nest::holds(const void* block) const {
    const char* at = static_cast<const char*>(block);
    return at >= reinterpret_cast<const char*>(this) && at < end_;
}

void* Nest::take(std::size_t bytes) {
    const std::size_t cut = roundUp(bytes);
    if (static_cast<std::size_t>(end_ - next_) < cut) return ::operator new(bytes);
    void* block = next_;
    next_ += cut;
    hold();
    return block;
}

void Nest::give(void* block) {
    if (!holds(block)) {
        ::operator delete(block);
        return;
    }
    release();
}

void Nest::release() {
    if (live_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    this->~Nest();
    ::operator delete(static_cast<void*>(this), std::align_val_t{kAlign});
}

} // namespace platform
