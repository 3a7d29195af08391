// Long values in log lines: cut on a character boundary, with their length.
// The lines kept in memory: the latest, a bounded number.
#include <gtest/gtest.h>

#include <malloc.h>

#include "platform/Log.h"
#include "platform/Probe.h"

namespace {

TEST(LogClipping, LongValuesKeepTheirStartAndSayTheirLength) {
    struct Case {
        std::string value;
        size_t keep;
        std::string shown;
    } cases[] = {
        {"short", 120, "short"},
        {std::string(120, 'a'), 120, std::string(120, 'a')}, // exactly the limit stays whole
        {std::string(121, 'a'), 120, std::string(120, 'a') + "\u2026 (121 characters)"},
        // Japanese is counted in characters and never cut inside one.
        {"読み込み中です", 3, "読み込\u2026 (7 characters)"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::clipped(c.value, c.keep), c.shown) << c.value.size();
}

TEST(LogClipping, AHugeLineIsKeptShort) {
    platform::log().clear();
    platform::log().debug("value: " + std::string(100000, 'x'));
    const auto& line = platform::log().lines().back().message;
    EXPECT_LT(line.size(), platform::kLogLineMax + 40);
    EXPECT_NE(line.find("(100007 characters)"), std::string::npos);
    platform::log().debug("a line of ordinary length");
    EXPECT_EQ(platform::log().lines().back().message, "a line of ordinary length");
    platform::log().clear();
}

// A long run logs without end: memory holds the latest lines, the sinks (the
// game's log file) get every one, and the probe shows the latest.
TEST(LogRing, MemoryKeepsTheLatestLinesAndTheSinksGetEveryOne) {
    auto& log = platform::log();
    log.clear();
    size_t sunk = 0;
    const int sink = log.addSink([&](const platform::LogLine&) { ++sunk; });
    const std::string pad(80, '.');
    auto fill = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) log.info("Pause menu opened " + std::to_string(i) + pad);
    };
    const size_t kept = platform::kLogLinesKept;
    fill(0, kept);
    const size_t heapFull = mallinfo2().uordblks;
    fill(kept, 6 * kept);
    const size_t heapAfter = mallinfo2().uordblks;
    log.removeSink(sink);
    EXPECT_EQ(sunk, 6 * kept);
    EXPECT_EQ(log.written(), 6 * kept);
    ASSERT_EQ(log.lines().size(), kept);
    EXPECT_EQ(log.lines().front().message, "Pause menu opened " + std::to_string(5 * kept) + pad);
    EXPECT_EQ(log.lines().back().message, "Pause menu opened " + std::to_string(6 * kept - 1) + pad);
    // Where the heap can be read (not under the address sanitizer), five rings more took nothing lasting.
    if (heapFull > 0) {
        EXPECT_LT(heapAfter, heapFull + (1u << 20)) << "the log's memory grew with its lines";
    }
    const auto probe = platform::probeLog();
    ASSERT_EQ(probe.size(), kept);
    EXPECT_EQ(probe.back()["message"], "Pause menu opened " + std::to_string(6 * kept - 1) + pad);
    log.clear();
}

} // namespace
