// The heap asks for huge pages over what it grows (Linux with glibc only).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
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
