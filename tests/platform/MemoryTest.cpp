// The heap asks for huge pages over what it grows (Linux with glibc only).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Memory.h"

namespace {

struct Mapping {
    std::string name, flags;
};

// The kernel's own account of the mapping that holds `address`.
Mapping mappingOf(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::string line;
    Mapping found;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long from = 0, to = 0;
        char perms[8] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %7s", &from, &to, perms) == 3) {
            inside = at >= from && at < to;
            if (inside) found.name = line.substr(line.find_last_of(' ') + 1);
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            found.flags = line + " ";
            return found;
        }
    }
    return found;
}

TEST(Heap, WhatTheHeapHoldsAndGrowsIsAdvisedForHugePages) {
#if defined(__linux__) && defined(__GLIBC__)
    std::ifstream thp("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(thp, modes);
    if (modes.empty() || modes.find("[never]") != std::string::npos) GTEST_SKIP() << "this system lends no huge pages";
    platform::prepareHeap();
    auto first = std::make_unique<char[]>(4096);
    if (mappingOf(first.get()).name != "[heap]") GTEST_SKIP() << "the allocator keeps its blocks off the heap (sanitizer)";
    EXPECT_NE(mappingOf(first.get()).flags.find(" hg "), std::string::npos) << mappingOf(first.get()).flags;

    // Grow the heap past its prepared room, then advise as a frame does.
    const auto top = reinterpret_cast<uintptr_t>(sbrk(0));
    std::vector<std::unique_ptr<char[]>> blocks;
    while (reinterpret_cast<uintptr_t>(sbrk(0)) == top && blocks.size() < 200000) blocks.push_back(std::make_unique<char[]>(4096));
    ASSERT_GT(reinterpret_cast<uintptr_t>(sbrk(0)), top) << "the heap never grew";
    platform::adviseHeap();
    platform::adviseHeap(); // nothing new since: harmless
    const Mapping late = mappingOf(blocks.back().get());
    EXPECT_EQ(late.name, "[heap]");
    EXPECT_NE(late.flags.find(" hg "), std::string::npos) << late.flags;
#else
    GTEST_SKIP() << "no huge pages to ask for here";
#endif
}

} // namespace

namespace {
struct alignas(64) Lead {
    static constexpr std::size_t kRoom = 256;
    static void* operator new(std::size_t bytes, std::align_val_t) { return lastMade = platform::Nest::lead(bytes, kRoom); }
    static void operator delete(void* block, std::align_val_t) noexcept { platform::Nest::freeLead(block); }
    // One that fails does so before it claims its nest.
    explicit Lead(bool fail = false) {
        if (fail) throw std::runtime_error("lead not made");
        nest = platform::Nest::claim(this);
    }
    static inline void* lastMade = nullptr;
    platform::Nest* nest = nullptr;
    char state[100] = {};
};

bool inside(const void* block, const void* from, std::size_t bytes) {
    const auto at = reinterpret_cast<uintptr_t>(block), lo = reinterpret_cast<uintptr_t>(from);
    return at >= lo && at < lo + bytes;
}
} // namespace

TEST(Nest, PartsLieBesideTheirLeadAndOutliveIt) {
    auto lead = std::make_unique<Lead>();
    ASSERT_NE(lead->nest, nullptr) << "the lead's constructor found no nest";
    platform::NestAllocator<long> alloc(*lead->nest);
    auto near = std::allocate_shared<long>(alloc, 1);
    EXPECT_TRUE(inside(near.get(), lead.get(), sizeof(Lead) + Lead::kRoom));
    // Past the room the parts come from the heap, and go back there.
    std::vector<std::shared_ptr<std::array<char, 100>>> spill;
    for (int i = 0; i < 4; ++i) spill.push_back(std::allocate_shared<std::array<char, 100>>(alloc));
    EXPECT_FALSE(inside(spill.back().get(), lead.get(), sizeof(Lead) + Lead::kRoom));
    lead.reset();
    spill.clear();
    *near = 2; // the nest stays until its last block goes (the sanitizer build reads this)
    EXPECT_EQ(*near, 2);
}

TEST(Nest, OnlyTheLeadJustMadeClaimsItsNest) {
    Lead onStack; // made elsewhere: no nest of its own
    EXPECT_EQ(onStack.nest, nullptr);
    EXPECT_THROW(std::make_unique<Lead>(true), std::runtime_error);
    // Its nest went back to the heap: an object made there next must not take it.
    EXPECT_EQ(platform::Nest::claim(Lead::lastMade), nullptr);
    auto made = std::make_unique<Lead>();
    EXPECT_NE(made->nest, nullptr);
    EXPECT_EQ(platform::Nest::claim(made.get()), nullptr) << "a nest is claimed once";
}

// Every block cut from a nest starts a line of its own, whatever size the block before it asked.
TEST(Nest, EachBlockStartsAlignedAfterOddSizedOnes) {
    platform::Nest* nest = platform::Nest::make(1024);
    nest->hold();
    std::vector<void*> blocks;
    for (std::size_t bytes : {1u, 3u, 63u, 64u, 65u, 7u}) {
        void* b = nest->take(bytes);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % platform::Nest::kAlign, 0u) << "after " << blocks.size() << " blocks";
        // Within the room the blocks follow one another without overlap.
        if (!blocks.empty()) {
            EXPECT_GT(b, blocks.back());
        }
        blocks.push_back(b);
    }
    for (void* b : blocks) nest->give(b);
    nest->release();
}
