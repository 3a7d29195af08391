#pragma once
// Blocks of one kind kept for the next ones instead of going back to the heap:
// a battle makes and ends hundreds of transitions and timers a second, and a
// quiet town frame should take nothing from the heap. Use with
// std::allocate_shared(PooledAllocator<T>()); each block type keeps a pool of
// its own, never destroyed, so handles released at exit still have somewhere to go.
#include <cstddef>
#include <new>
#include <vector>

namespace platform {

class BlockPool {
public:
    void* take(std::size_t bytes) {
        if (bytes == size_ && !free_.empty()) {
            void* p = free_.back();
            free_.pop_back();
            return p;
        }
        return ::operator new(bytes);
    }
    void give(void* p, std::size_t bytes) {
        if (!size_) size_ = bytes;
        if (bytes == size_ && free_.size() < kKept) {
            if (free_.empty()) free_.reserve(kKept);
            free_.push_back(p);
            return;
        }
        ::operator delete(p);
    }

private:
    static constexpr std::size_t kKept = 16384;
    std::size_t size_ = 0;
    std::vector<void*> free_;
};

template <class T> struct PooledAllocator {
    using value_type = T;
    PooledAllocator() = default;
    template <class U> PooledAllocator(const PooledAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(pool().take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { pool().give(p, n * sizeof(T)); }
    template <class U> bool operator==(const PooledAllocator<U>&) const { return true; }

private:
    static BlockPool& pool() {
        static auto* pool = new BlockPool;
        return *pool;
    }
};

} // namespace platform
