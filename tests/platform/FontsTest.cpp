// Faces at many sizes: only the last used stay open, and one closed and
// opened again measures exactly as before. Measures are kept by font, size,
// wrap width and text: none of them answers for another.
#include <gtest/gtest.h>

#include <string>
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
    // The first sizes were closed on the way; opened again they give the same widths
    // (a name mapped forgets the kept measures, so the faces are asked again).
    fonts().map("test-alias", "DejaVu Sans");
    for (int px = 10; px < 10 + sizes; ++px) EXPECT_EQ(platform::textWidth("", px, text), first[px - 10]) << px << " px";
    EXPECT_GT(first.back(), first.front());
}

TEST_F(FontsTest, AKeptMeasureAnswersOnlyForItsFontSizeWrapAndText) {
    const std::string text = "Zared walks the dunes at night";
    if (fonts().fileFor("", text).empty()) GTEST_SKIP() << "no Latin font on this machine";
    fonts().map("card", "DejaVu Sans");
    const double plain = platform::textWidth("card", 14, text);
    EXPECT_EQ(platform::textWidth("card", 14, text), plain);
    EXPECT_GT(platform::textWidth("card", 14, text + "!"), plain);
    EXPECT_GT(platform::textWidth("card", 15, text), plain);
    // The name drawn by a bold face from now on: its texts measure anew.
    fonts().map("card", "DejaVu Sans:bold");
    EXPECT_GT(platform::textWidth("card", 14, text), plain);
    // One text at several wrap widths: each keeps its own lines.
    struct Case { double wrap; size_t lines; };
    for (const Case& c : {Case{0, 1}, Case{150, 2}, Case{80, 5}, Case{0, 1}, Case{150, 2}}) {
        const auto& m = platform::measureText("card", 14, text, c.wrap);
        EXPECT_EQ(m.lines.size(), c.lines) << "wrapped at " << c.wrap;
    }
}

// The renderer holds the file it was handed while it draws a text's lines: more
// fonts found meanwhile (a Japanese line, another face) must not move it.
TEST_F(FontsTest, AFileHandedOutStaysWhileMoreFontsAreFound) {
    const std::string& latin = fonts().fileFor("", "Zared");
    if (latin.empty()) GTEST_SKIP() << "no Latin font on this machine";
    const std::string was = latin;
    for (int i = 0; i < 40; ++i) fonts().fileFor("Sans-" + std::to_string(i), "A");
    const std::string& japanese = fonts().fileFor("", "砂の国");
    EXPECT_EQ(latin, was);
    EXPECT_EQ(fonts().fileFor("", "Zared"), was);
    EXPECT_FALSE(japanese.empty());
}

} // namespace
