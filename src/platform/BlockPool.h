#pragma once
// Blocks of one kind kept for the next ones instead of going back to the heap:
// a battle makes and ends hundreds of transitions and timers a second, and a
// quiet town frame should take nothing from the heap. Use with
// std::allocate_shared(PooledAllocator<T>()); each block type keeps a pool of
// its own, never destroyed, so handles released at exit still have somewhere to go.
// Blocks are cut from slabs, each as big as all made before it: a scene that
// needs a few more blocks than ever takes one slab, not a block at a time.
#include <cstddef>
#include <new>
#include <vector>

namespace platform {

class BlockPool {
public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool() {
        for (void* s : slabs_) ::operator delete(s);
    }

    void* take(std::size_t bytes) {
        if (!size_) size_ = bytes;
        if (bytes != size_) return ::operator new(bytes);
        if (free_.empty()) addSlab();
        void* p = free_.back();
        free_.pop_back();
        return p;
    }
    void give(void* p, std::size_t bytes) {
        if (bytes != size_) {
            ::operator delete(p);
            return;
        }
        free_.push_back(p); // room for every block made is reserved: this takes nothing
    }
    std::size_t made() const { return made_; }

private:
    void addSlab() {
        const std::size_t count = made_ ? made_ : kFirstSlab;
        auto* slab = static_cast<char*>(::operator new(count * size_));
        slabs_.push_back(slab);
        free_.reserve(made_ + count);
        for (std::size_t i = count; i-- > 0;) free_.push_back(slab + i * size_);
        made_ += count;
    }

    static constexpr std::size_t kFirstSlab = 256;
    std::size_t size_ = 0, made_ = 0;
    std::vector<void*> free_, slabs_;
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
