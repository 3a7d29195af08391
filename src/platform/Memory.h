#pragma once
// The heap under a crowd. A frame of a thousand creatures reads a few lines in
// each of thousands of small pages, and every page the address cache has lost
// costs a table walk. Where the system lends transparent huge pages on request
// (Linux with glibc), the heap grows in large steps and asks for huge pages over
// what it grew. Elsewhere both calls do nothing.
#include <atomic>
#include <cstddef>
#include <new>

namespace platform {

// Once, before the game builds anything.
void prepareHeap();
// Asks for huge pages over the heap grown since the last call. Reads one pointer
// when the heap has not grown: called every frame.
void adviseHeap();
// A window's memory counts more than a crowd's address cache: a huge page is
// resident whole however little of it is used, so from here on the heap asks
// for none and what was asked is taken back.
void useSmallPages();
// Gives back to the system what the heap holds freed, where it takes small pages (a huge-page
// heap keeps what it grew): after a batch of work that built and dropped much, such as
// pictures decoded and uploaded, so the next growth does not stack on top of it.
void releaseFreedMemory();

// One object's blocks cut from one allocation. On a heap full of a former crowd's
// freed holes, each block of a new creature lands in a different hole (the best fit
// of its size), megabytes from the others, and a frame that reads them all pays for
// the spread; blocks cut from one nest lie together whatever the heap held before.
// The nest goes back to the heap with the last of its blocks.
class Nest {
public:
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

    // The lead block of a new nest, with `room` bytes after it for its parts. The
    // lead's constructor takes the nest with `claim`.
    static void* lead(std::size_t bytes, std::size_t room);
    static void freeLead(void* lead);
    // The nest whose lead was cut last and holds `object`, taken once; none for an
    // object made elsewhere (on the stack, in a shared block).
    static Nest* claim(const void* object);
    // A nest without a lead, for an object made elsewhere.
    static Nest* make(std::size_t room);

    // From the room, or from the heap once the room is used up.
    void* take(std::size_t bytes);
    void give(void* block);
    // An owner that is no block of the nest keeps it alive between hold and release.
    void hold() { live_.fetch_add(1, std::memory_order_relaxed); }
    void release();

    static constexpr std::size_t kAlign = 64; // a block starts a line: the lead is an agent on a line of its own

private:
    explicit Nest(std::size_t room);
    bool holds(const void* block) const;

    std::atomic<std::size_t> live_{0};
    char* next_;
    char* end_;
};

// Parts made with std::allocate_shared in a nest.
template <class T> struct NestAllocator {
    using value_type = T;
    explicit NestAllocator(Nest& nest) : nest(&nest) {}
    template <class U> NestAllocator(const NestAllocator<U>& other) : nest(other.nest) {}
    T* allocate(std::size_t n) { return static_cast<T*>(nest->take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) { nest->give(p); }
    template <class U> bool operator==(const NestAllocator<U>& other) const { return nest == other.nest; }
    Nest* nest;
};

} // namespace platform
