// Long values in log lines: cut on a character boundary, with their length.
#include <gtest/gtest.h>

#include "platform/Log.h"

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

} // namespace
