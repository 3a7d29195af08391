// The frames' cost the probe reports: the late frames are counted against the
// step, the 99th percentile sees the slow tail, a long stall stays counted.
#include <gtest/gtest.h>

#include <vector>

#include "platform/FrameCost.h"

using platform::FrameCost;

namespace {

TEST(FrameCost, CountsTheSlowTailAgainstTheStep) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> frames; // how many frames of that many ms
        double mean, p99, worst;
        int over; // past 16.7 ms
    } cases[] = {
        {"no frame yet", {}, 0, 0, 0, 0},
        {"all in time", {{100, 5.0}}, 5.0, 5.1, 5.0, 0},
        {"two late of a hundred", {{98, 5.0}, {2, 30.0}}, 5.5, 30.1, 30.0, 2},
        {"one late of a hundred", {{99, 5.0}, {1, 30.0}}, 5.25, 5.1, 30.0, 1},
        {"a stall past the table", {{99, 2.0}, {1, 500.0}}, 6.98, 2.1, 500.0, 1},
    };
    for (auto& c : cases) {
        FrameCost cost;
        for (auto& [n, ms] : c.frames)
            for (int i = 0; i < n; ++i) cost.add(ms);
        auto j = cost.probe(1000.0 / 60);
        EXPECT_NEAR(j["meanMs"].get<double>(), c.mean, 1e-9) << c.what;
        EXPECT_NEAR(j["p99Ms"].get<double>(), c.p99, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(j["worstMs"].get<double>(), c.worst) << c.what;
        EXPECT_EQ(j["overBudget"], c.over) << c.what;
        EXPECT_GT(j["peakResidentMB"].get<double>(), 1) << c.what;
        // Resident now is read from the system, not left at nothing, and never above its peak.
        EXPECT_GT(j["residentMB"].get<double>(), 1) << c.what;
        EXPECT_LE(j["residentMB"].get<double>(), j["peakResidentMB"].get<double>() + 1) << c.what;
    }
}

// Which frames were slow, for finding what they did: the slowest eight, slowest first.
TEST(FrameCost, NamesTheSlowestFrames) {
    FrameCost cost;
    const double ms[] = {3, 40, 2, 2, 25, 3, 9, 3, 2, 30, 4, 5, 3, 2, 8, 2};
    for (int64_t f = 0; f < 16; ++f) cost.add(ms[f], f);
    auto slow = cost.probe(1000.0 / 60)["slowest"];
    ASSERT_EQ(slow.size(), 8u);
    const int64_t frames[] = {1, 9, 4, 6, 14, 11, 10, 0};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(slow[i]["frame"], frames[i]) << i;
    EXPECT_DOUBLE_EQ(slow[0]["ms"].get<double>(), 40);
    EXPECT_TRUE(FrameCost().probe(16.7)["slowest"].empty());
}

// A frame of a tenth of a millisecond falls in one bin of the table: the last
// frames' own costs give the crowd's min and median, and only the last ones.
TEST(FrameCost, TellsTheLastFramesExactly) {
    struct Case {
        const char* what;
        std::vector<double> frames;
        size_t counted;
        double min, median, mean, max;
    } cases[] = {
        {"no frame yet", {}, 0, 0, 0, 0, 0},
        {"odd", {0.31, 0.05, 0.06}, 3, 0.05, 0.06, 0.14, 0.31},
        {"even", {0.02, 0.08, 0.04, 0.06}, 4, 0.02, 0.05, 0.05, 0.08},
    };
    for (auto& c : cases) {
        FrameCost cost;
        for (double ms : c.frames) cost.add(ms);
        auto r = cost.probe(1000.0 / 60)["recent"];
        EXPECT_EQ(r["frames"], c.counted) << c.what;
        EXPECT_DOUBLE_EQ(r["minMs"].get<double>(), c.min) << c.what;
        EXPECT_DOUBLE_EQ(r["medianMs"].get<double>(), c.median) << c.what;
        EXPECT_NEAR(r["meanMs"].get<double>(), c.mean, 1e-12) << c.what;
        EXPECT_DOUBLE_EQ(r["maxMs"].get<double>(), c.max) << c.what;
    }
    // The slow start is past once the window has moved beyond it.
    FrameCost cost;
    for (size_t i = 0; i < 10; ++i) cost.add(50);
    for (size_t i = 0; i < FrameCost::kRecent; ++i) cost.add(i % 2 ? 0.1 : 0.3);
    auto r = cost.recent();
    EXPECT_EQ(r.frames, FrameCost::kRecent);
    EXPECT_DOUBLE_EQ(r.maxMs, 0.3);
    EXPECT_DOUBLE_EQ(r.medianMs, 0.2);
    EXPECT_NEAR(r.meanMs, 0.2, 1e-12);
}

// A frame's cost over runs of five in a row: work on one frame in five counts once in each
// run, whatever its phase, where the single frames' median passes it by; the runs follow the
// frames' order through the window's wrap.
TEST(FrameCost, TheRunsOfFiveCountWorkOnOneFrameInFiveOnceEach) {
    for (size_t lead : {size_t{0}, size_t{3}, FrameCost::kRecent + 2}) {
        SCOPED_TRACE(lead);
        FrameCost cost;
        for (size_t i = 0; i < lead; ++i) cost.add(40);
        // One heavy frame in five: 1 ms, then four of 0.1 ms.
        for (size_t i = 0; i < FrameCost::kRecent; ++i) cost.add(i % 5 == 2 ? 1.0 : 0.1);
        const auto r = cost.recent();
        EXPECT_DOUBLE_EQ(r.medianMs, 0.1);
        EXPECT_NEAR(r.fiveMedianMs, (1.0 + 4 * 0.1) / 5, 1e-12);
    }
    FrameCost few;
    for (double ms : {0.2, 0.2, 0.2, 0.2}) few.add(ms);
    EXPECT_EQ(few.recent().fiveMedianMs, 0) << "no run of five yet";
}

} // namespace
