/*
 * Whole-number draws are scaled from random(), so a list given to setSequence steers them too.
 */
#include "platform/Random.h"

#include <cmath>

namespace platform {

Random& Random::instance() {
    static Random r;
    return r;
}

void Random::seed(uint64_t s) { engine_.seed(s); }

double Random::random() {
    if (next_ < sequence_.size()) return sequence_[next_++];
    return std::generate_canonical<double, 53>(engine_);
}

long Random::random(long m) { return random(1, m); }

long Random::random(long m, long n) {
    if (n < m) std::swap(m, n);
    double r = random();
    // For 1 to 6, a draw of 0.5 gives 1 + floor(3.0) = 4; a listed 1.0 gives 7, cut to 6 below.
    long v = m + static_cast<long>(std::floor(r * static_cast<double>(n - m + 1)));
    return v > n ? n : v;
}

void Random::setSequence(std::vector<double> values) {
    sequence_ = std::move(values);
    next_ = 0;
}

} // namespace platform
