// Faces at many sizes: only the last used stay open, and one closed and
// opened again measures exactly as before.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Fonts.h"

namespace {

using platform::fonts;

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override { fonts().shutdown(); }
    void TearDown() override { fonts().shutdown(); }
};

TEST_F(FontsTest, TryingSizeAfterSizeKeepsOnlyTheLastFacesAndMeasuresAlike) {
    const std::string text = "Zared walks the dunes";
    if (fonts().fileFor("", text).empty()) GTEST_SKIP() << "no Latin font on this machine";
    std::vector<double> first;
    const int sizes = static_cast<int>(platform::Fonts::kFacesKept) * 3;
    for (int px = 10; px < 10 + sizes; ++px) {
        first.push_back(platform::textWidth("", px, text));
        EXPECT_LE(fonts().facesOpen(), platform::Fonts::kFacesKept);
    }
    EXPECT_EQ(fonts().facesOpen(), platform::Fonts::kFacesKept);
    // The first sizes were closed on the way; opened again they give the same widths.
    for (int px = 10; px < 10 + sizes; ++px) EXPECT_EQ(platform::textWidth("", px, text), first[px - 10]) << px << " px";
    EXPECT_GT(first.back(), first.front());
}

} // namespace
