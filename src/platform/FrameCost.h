#pragma once
// What the frames cost: the wall time each frame's work takes (input, the
// game's step, drawing and presenting, not the wait that paces a window), and
// the process's peak resident memory, for the probe and the benchmarks.
#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace platform {

class FrameCost {
public:
    static FrameCost& instance();

    // frame: which frame it was, so the probe can name the slowest ones;
    // waitedMs: the part of `ms` the frame waited for the file worker.
    void add(double ms, int64_t frame = -1, double waitedMs = 0);
    // Time a frame waited for the file worker so that the run repeats frame
    // for frame; kept apart from the frame's work.
    void addFileWait(double ms);
    // A frame that asked for file work (a save): its cost apart too.
    void addFileFrame(double ms);
    void reset();
    // frames, meanMs, p99Ms, worstMs, overBudget (frames past one step at fps),
    // overBudgetWithoutWaits (the same, each less its wait for the worker), peakResidentMB, residentMB (now),
    // slowest (the slowest frames, slowest first, each {frame, ms}), fileWaitMs and
    // worstFileWaitMs (the waits for the file worker, in all and the longest; a frame's
    // cost includes its wait), fileFrames, fileFrameMeanMs and fileFrameWorstMs (the
    // frames that asked for file work), sinceStartMs (wall time from the program's start to the probe),
    // and recent (the last frames' min, median, mean and max, each frame's exact cost, and
    // fiveMedianMs, the median of their runs of five).
    nlohmann::json probe(double budgetMs) const;
    // The last kRecent frames (fewer before there were so many): the histogram's bins
    // are too coarse for a frame of a tenth of a millisecond.
    static constexpr size_t kRecent = 240;
    struct Recent {
        size_t frames = 0;
        double minMs = 0, medianMs = 0, meanMs = 0, maxMs = 0;
        // A frame's cost over runs of five frames in a row, the runs' median: work that falls
        // on one frame in five (a crowd's auras) is in each run once, whatever its phase.
        double fiveMedianMs = 0;
    };
    Recent recent() const;

private:
    static constexpr double kBinMs = 0.1;
    static constexpr size_t kBins = 1000; // the last bin holds every frame of 100 ms and more
    std::array<uint32_t, kBins> bins_{}, workBins_{}; // workBins_: less the waits
    struct Slow { int64_t frame = -1; double ms = -1; };
    static constexpr size_t kSlowest = 8;
    std::array<Slow, kSlowest> slowest_{};
    int64_t frames_ = 0;
    double sumMs_ = 0, worstMs_ = 0;
    double fileWaitMs_ = 0, worstFileWaitMs_ = 0;
    std::array<double, kRecent> recent_{};
    int64_t fileFrames_ = 0;
    double fileFrameSumMs_ = 0, fileFrameWorstMs_ = 0;
};

inline FrameCost& frameCost() { return FrameCost::instance(); }

} // namespace platform
