#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/BlockPool.h"

using platform::BlockPool;

namespace {

struct alignas(16) Block {
    char bytes[48];
};

TEST(BlockPool, BlocksComeFromSlabsAndGoBackForTheNextOnes) {
    BlockPool pool;
    std::vector<void*> taken;
    for (int i = 0; i < 256; ++i) taken.push_back(pool.take(sizeof(Block)));
    EXPECT_EQ(pool.made(), 256u) << "the first slab holds the first 256";
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
    for (void* p : taken) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(Block), 0u);
    // One more than ever: a slab as big as all made before.
    taken.push_back(pool.take(sizeof(Block)));
    EXPECT_EQ(pool.made(), 512u);
    // Given back, they are what the next takes get: nothing more is made.
    for (void* p : taken) pool.give(p, sizeof(Block));
    std::set<void*> again;
    for (size_t i = 0; i < taken.size(); ++i) again.insert(pool.take(sizeof(Block)));
    EXPECT_EQ(pool.made(), 512u);
    EXPECT_EQ(again, std::set<void*>(taken.begin(), taken.end()));
    for (void* p : again) pool.give(p, sizeof(Block));
    // A block of another size is the heap's, taken and given back as it is.
    void* odd = pool.take(sizeof(Block) + 8);
    pool.give(odd, sizeof(Block) + 8);
    EXPECT_EQ(pool.made(), 512u);
}

} // namespace
