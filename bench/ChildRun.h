#pragma once
// What the benchmarks that run the game as a process of its own share: a
// word for the shell, and the CPU time the finished children took.
#include <string>

#include <sys/resource.h>

namespace bench {

inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// CPU seconds (user and system) of the children waited for so far.
inline double childCpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_CHILDREN, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

} // namespace bench
