/*
 * Pins down the rules that turn a device's screen, store and system version into settings. Screen
 * shapes and Android versions run as tables, one test per row, so a new device needs only a new
 * row. The image suffix and the saved language are checked by direct calls, and no state passes
 * between tests.
 */
#include <gtest/gtest.h>

#include "Script/SplashScreen.h"
#include "config.h"

namespace {

struct AreaCase {
    int w, h, expectW, expectH;
};

class ContentArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(ContentArea, FollowsTheAspectRule) {
    auto c = GetParam();
    auto a = config::contentAreaFor(c.w, c.h);
    EXPECT_EQ(a.width, c.expectW) << c.w << "x" << c.h;
    EXPECT_EQ(a.height, c.expectH) << c.w << "x" << c.h;
    // Portrait pixel sizes give the same landscape area.
    auto p = config::contentAreaFor(c.h, c.w);
    EXPECT_EQ(p.width, c.expectW);
    EXPECT_EQ(p.height, c.expectH);
}

// From 1.5 up the height is 320 and the width is rounded up: 320 * 2400 / 1080 = 711.1 gives 712.
// Below 1.5 the width stays 480 and the height grows: 480 * 1536 / 2048 = 360.
INSTANTIATE_TEST_SUITE_P(Screens, ContentArea,
                         ::testing::Values(AreaCase{960, 640, 480, 320},   // 1.5
                                           AreaCase{1920, 1080, 569, 320}, // 16:9
                                           AreaCase{1136, 640, 568, 320},  // 1.775 exactly
                                           AreaCase{1280, 800, 512, 320},  // 1.6
                                           AreaCase{2048, 1536, 480, 360}, // 4:3
                                           AreaCase{2400, 1080, 712, 320}, // 20:9
                                           AreaCase{480, 320, 480, 320}));

// 720 / 480 is exactly 1.5 and 719 / 480 just under, so the pair fixes the threshold as inclusive.
TEST(ImageSuffix, DoubleDensityFromOneAndAHalf) {
    EXPECT_EQ(config::imageSuffixFor(960, 640, {480, 320}), "@2x");
    EXPECT_EQ(config::imageSuffixFor(720, 480, {480, 320}), "@2x");
    EXPECT_EQ(config::imageSuffixFor(719, 480, {480, 320}), "");
    EXPECT_EQ(config::imageSuffixFor(480, 320, {480, 320}), "");
}

// The second argument wins except on "apple"; when empty, it leaves the first in place.
TEST(SavedLanguage, IgnoredOnlyOnApplesStoreBuild) {
    EXPECT_EQ(config::languageAfterSave("1", "2", "apple"), "1");
    EXPECT_EQ(config::languageAfterSave("1", "2", "google"), "2");
    EXPECT_EQ(config::languageAfterSave("1", "2", "none"), "2");
    EXPECT_EQ(config::languageAfterSave("1", "", "google"), "1");
}

struct VersionCase {
    const char* version;
    const char* mode;
};

class AndroidVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(AndroidVersion, ImmersiveFromFourPointFour) {
    EXPECT_EQ(Script::androidSystemUiMode(GetParam().version), GetParam().mode) << GetParam().version;
}

// "10" catches a comparison of versions as text, which would sort it before "4.4"; text without a
// number expects lowProfile.
INSTANTIATE_TEST_SUITE_P(Versions, AndroidVersion,
                         ::testing::Values(VersionCase{"4.4.2", "immersiveSticky"}, VersionCase{"4.4", "immersiveSticky"},
                                           VersionCase{"4.3", "lowProfile"}, VersionCase{"4.1.1", "lowProfile"},
                                           VersionCase{"10", "immersiveSticky"}, VersionCase{"5.0.1", "immersiveSticky"},
                                           VersionCase{"", "lowProfile"}, VersionCase{"abc", "lowProfile"}));

} // namespace
