#include "platform/Memory.h"

#include <cstdint>
#include <cstdlib>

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

} // namespace platform
