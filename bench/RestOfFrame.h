#pragma once
// What the rest of a game frame leaves in the caches. Between two steps of a
// crowd the game draws its display tree, steps the physics world and runs the
// HUD and the other managers: by the next step the crowd's blocks have left
// the core's own caches, however few creatures there are. A sweep over a buffer
// larger than those caches stands in for it, outside the timed part.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace bench {

class RestOfFrame {
public:
    explicit RestOfFrame(size_t bytes = size_t{4} << 20) : buffer_(bytes / sizeof(long), 1) {}
    void run() {
        long sum = 0;
        for (auto& x : buffer_) sum += ++x;
        benchmark::DoNotOptimize(sum);
    }

private:
    std::vector<long> buffer_;
};

} // namespace bench
