/*
 * Keeps what frames cost in a fixed amount of memory. Each add() puts one frame into two
 * histograms, a short list of the slowest, a ring of recent costs and running totals, while file
 * waits and file frames go to totals of their own. probe() derives its percentile and budget
 * counts from the histograms, takes exact recent figures from recent(), and reads the process's
 * memory at the moment it is asked. The counters live in one shared instance and no lock is taken
 * around them.
 */
#include "platform/FrameCost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {
// Taken while the program starts, before main: what "since the start" counts from.
const auto kStarted = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
// The C heap as the C library keeps it: what is in use (the GL driver's, the
// libraries', the decoded pictures' and our own) and what it holds freed.
double mallocInUseMB() { return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd) / (1 << 20); }
double mallocFreeMB() { return static_cast<double>(mallinfo2().fordblks) / (1 << 20); }
#else
double mallocInUseMB() { return 0; }
double mallocFreeMB() { return 0; }
#endif
// Resident now, not at its peak: the peak only climbs, so a place that gives back shows here.
double residentMB() {
    // Both counts are in pages, total size first and resident second. A file that can't be opened
    // or parsed gives 0 MB, not an error.
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}
} // namespace

FrameCost& FrameCost::instance() {
    static FrameCost c;
    return c;
}

void FrameCost::add(double ms, int64_t frame, double waitedMs) {
    ms = std::max(0.0, ms);
    // A 20 ms frame that waited 12 lands in bin 200 of bins_ but in bin 80 here, so a budget of 16
    // counts it only in the first. The inner max keeps a wait longer than the frame from giving a
    // negative index; the min puts long frames in the last bin.
    ++workBins_[std::min(kBins - 1, static_cast<size_t>(std::max(0.0, ms - waitedMs) / kBinMs))];
    if (ms > slowest_.back().ms) {
        // The list runs from slowest to fastest, so having beaten the last entry a slot is sure to
        // be found, and the shift drops that last one. Unused entries hold -1, which lets even a 0
        // ms frame in.
        auto at = std::find_if(slowest_.begin(), slowest_.end(), [&](const Slow& s) { return ms > s.ms; });
        std::move_backward(at, slowest_.end() - 1, slowest_.end());
        *at = {frame, ms};
    }
    // Must come before the count goes up: frames_ is still this frame's index from 0, which picks
    // its slot.
    recent_[static_cast<size_t>(frames_) % kRecent] = ms;
    ++frames_;
    sumMs_ += ms;
    worstMs_ = std::max(worstMs_, ms);
    ++bins_[std::min(kBins - 1, static_cast<size_t>(ms / kBinMs))];
}

void FrameCost::addFileWait(double ms) {
    fileWaitMs_ += ms;
    worstFileWaitMs_ = std::max(worstFileWaitMs_, ms);
}

void FrameCost::addFileFrame(double ms) {
    ++fileFrames_;
    fileFrameSumMs_ += ms;
    fileFrameWorstMs_ = std::max(fileFrameWorstMs_, ms);
}

void FrameCost::reset() { *this = FrameCost(); }

FrameCost::Recent FrameCost::recent() const {
    Recent r;
    r.frames = static_cast<size_t>(std::min<int64_t>(frames_, static_cast<int64_t>(kRecent)));
    if (r.frames == 0) return r;
    // A copy to sort, as the ring must keep its arrival order. Until the ring is full, the used
    // slots are the first r.frames.
    std::array<double, kRecent> v = recent_;
    auto end = v.begin() + static_cast<std::ptrdiff_t>(r.frames);
    // The runs of five in the order the frames came: the ring's oldest first.
    const size_t oldest = frames_ > static_cast<int64_t>(kRecent) ? static_cast<size_t>(frames_) % kRecent : 0;
    std::array<double, kRecent / 5> runs{};
    // Newest frames that don't fill a run are left out: 12 frames make two runs, and fewer than
    // five leave fiveMedianMs at 0.
    const size_t nRuns = r.frames / 5;
    for (size_t k = 0; k < nRuns; ++k)
        for (size_t j = 0; j < 5; ++j) runs[k] += recent_[(oldest + 5 * k + j) % kRecent] / 5;
    if (nRuns) {
        std::sort(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(nRuns));
        r.fiveMedianMs = nRuns % 2 ? runs[nRuns / 2] : (runs[nRuns / 2 - 1] + runs[nRuns / 2]) / 2;
    }
    for (auto it = v.begin(); it != end; ++it) r.meanMs += *it / static_cast<double>(r.frames);
    std::sort(v.begin(), end);
    r.minMs = v.front();
    r.maxMs = *(end - 1);
    r.medianMs = r.frames % 2 ? v[r.frames / 2] : (v[r.frames / 2 - 1] + v[r.frames / 2]) / 2;
    return r;
}

nlohmann::json FrameCost::probe(double budgetMs) const {
    double p99 = 0;
    int64_t over = 0, overWithoutWaits = 0, seen = 0;
    // For 250 frames the rank is 248. The bin where the running count reaches it gives its upper
    // edge, so p99 is rounded up to a tenth and never exceeds 100 ms. With no frames it stays 0.
    const int64_t rank = static_cast<int64_t>(std::ceil(static_cast<double>(frames_) * 0.99));
    for (size_t i = 0; i < kBins; ++i) {
        if (seen < rank && seen + bins_[i] >= rank) p99 = static_cast<double>(i + 1) * kBinMs;
        seen += bins_[i];
        // Only bins that start at or past the budget count: at 16.67 ms, bin 166 (from 16.6) is
        // left out.
        if (static_cast<double>(i) * kBinMs >= budgetMs) {
            over += bins_[i];
            overWithoutWaits += workBins_[i];
        }
    }
    auto slow = nlohmann::json::array();
    for (const Slow& s : slowest_)
        if (s.ms >= 0) slow.push_back({{"frame", s.frame}, {"ms", s.ms}});
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return {{"frames", frames_},
            {"meanMs", frames_ ? sumMs_ / static_cast<double>(frames_) : 0.0},
            {"p99Ms", p99},
            {"worstMs", worstMs_},
            {"overBudget", over},
            {"overBudgetWithoutWaits", overWithoutWaits},
            {"peakResidentMB", static_cast<double>(use.ru_maxrss) / 1024.0},
            {"residentMB", residentMB()},
            {"slowest", slow},
            {"fileWaitMs", fileWaitMs_},
            {"worstFileWaitMs", worstFileWaitMs_},
            {"recent", [&] {
                 const Recent r = recent();
                 return nlohmann::json{{"frames", r.frames}, {"minMs", r.minMs}, {"medianMs", r.medianMs}, {"meanMs", r.meanMs}, {"maxMs", r.maxMs},
                                       {"fiveMedianMs", r.fiveMedianMs}};
             }()},
            {"mallocInUseMB", mallocInUseMB()},
            {"mallocFreeMB", mallocFreeMB()},
            {"sinceStartMs", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStarted).count()},
            {"fileFrames", fileFrames_},
            {"fileFrameMeanMs", fileFrames_ ? fileFrameSumMs_ / static_cast<double>(fileFrames_) : 0.0},
            {"fileFrameWorstMs", fileFrameWorstMs_}};
}

} // namespace platform
