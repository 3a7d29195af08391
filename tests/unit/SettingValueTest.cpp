/*
 * Checks that setting text becomes a typed JSON value when it parses and otherwise stays as it
 * was.
 */
#include <gtest/gtest.h>

#include "Text/NewGameState.h"

namespace {

TEST(SettingValue, ReadsJsonWhenItParsesElsePlainText) {
    using ::Text::parseSettingValue;
    EXPECT_EQ(parseSettingValue("true"), true);
    EXPECT_EQ(parseSettingValue("12"), 12);
    EXPECT_EQ(parseSettingValue("night"), "night");
    EXPECT_EQ(parseSettingValue("\"night\""), "night"); // quoted text loses its quotes
    // Empty text is not valid JSON, so it takes the plain text path.
    EXPECT_EQ(parseSettingValue(""), "");
    EXPECT_EQ(parseSettingValue("{\"a\":1}")["a"], 1);
    EXPECT_EQ(parseSettingValue("{broken"), "{broken");
}

} // namespace
