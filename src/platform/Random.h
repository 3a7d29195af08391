#pragma once
// The one random generator of the game. Seeded at start-up (or by --seed);
// tests can replace its output with a fixed sequence.
#include <cstdint>
#include <random>
#include <vector>

namespace platform {

class Random {
public:
    static Random& instance();

    void seed(uint64_t s);
    // Uniform in [0, 1).
    double random();
    // Uniform whole number in [1, m].
    long random(long m);
    // Uniform whole number in [m, n].
    long random(long m, long n);

    // Tests: the next draws of random() come from this list, then the generator.
    void setSequence(std::vector<double> values);
    void clearSequence() { sequence_.clear(); next_ = 0; }

private:
    std::mt19937_64 engine_{0};
    std::vector<double> sequence_;
    size_t next_ = 0;
};

inline Random& rng() { return Random::instance(); }

} // namespace platform
