// The font table: the Japanese override, the phone spellings, the desktop
// faces behind every logical name, and one warning for a font it lacks.
#include <gtest/gtest.h>

#include "Font/FontNames.h"
#include "Script/Globals.h"
#include "Script/Tools/Utils.h"
#include "platform/Device.h"
#include "platform/Fonts.h"
#include "platform/Log.h"

namespace {

// Script::lang and the device's platform name are program-wide, so the fixture saves the platform
// before a test and leaves both settled after it. Tests switch them through use() and read the
// table through lookup().
class FontNamesTest : public ::testing::Test {
protected:
    void SetUp() override { platformWas = platform::device().info.platform; }
    // The language goes back to "1" whatever the test chose, and the table is reset so that no
    // later test meets one made for another platform.
    void TearDown() override {
        platform::device().info.platform = platformWas;
        use("1", platformWas);
    }
    // The reset comes after both globals are set: the next instance() must see the new pair, not
    // the one before.
    static void use(const std::string& lang, const std::string& platformName) {
        Script::lang = lang;
        platform::device().info.platform = platformName;
        Font::FontNames::reset();
    }
    static std::string lookup(const std::string& name) { return Font::FontNames::instance().getFontName(name); }
    std::string platformWas;
};

struct FontCase {
    const char* lang;
    const char* platform;
    const char* name;
    const char* expected;
};

TEST_F(FontNamesTest, LanguageAndPlatformPickTheFont) {
    // Language "2" swaps the face for Mplus-1p and android puts "Font/" in front. So
    // Humanist521BT-LightItalic becomes Font/Mplus-1p-Light there, keeping the weight but losing
    // the italic, while ios gives the bare name.
    const FontCase cases[] = {
        {"2", "android", "Humanist521BT-LightItalic", "Font/Mplus-1p-Light"},
        {"1", "android", "Humanist521BT-LightItalic", "Font/Humanist521BT-LightItalic"},
        {"1", "ios", "Humanist521BT-LightItalic", "Humanist521BT-LightItalic"},
        {"2", "android", "HermeneusOne-Bold", "Font/Mplus-1p-Bold"}, // not in the table, but bold in Japanese
        {"2", "ios", "Sakkal-Majalla-Bold", "Mplus-1p-Bold"},
        {"2", "linux", "HermeneusOne-Regular", "Mplus-1p-Regular"},
        {"1", "windows", "Humanist521BT-Light", "Humanst521 Lt BT"},
        {"1", "linux", "Humanist521BT-Roman", "Humanist521BT-Roman"},
    };
    for (auto& c : cases) {
        use(c.lang, c.platform);
        EXPECT_EQ(lookup(c.name), c.expected) << c.name << " in " << c.lang << " on " << c.platform;
    }
    // The script helper has to answer from the same current table as lookup().
    use("2", "android");
    EXPECT_EQ(Script::Tools::Utils::getFontName("Humanist521BT-Bold"), "Font/Mplus-1p-Bold");
}

TEST_F(FontNamesTest, EveryNameDrawsWithADesktopFace) {
    use("1", "linux");
    Font::FontNames::instance();
    // This asks the platform directly, past the table's own lookup. The checks match part of the
    // file name only, as folders differ between machines.
    auto file = [](const std::string& name, const std::string& text) { return platform::fonts().fileFor(name, text); };
    EXPECT_NE(file("Humanist521BT-Bold", "A").find("DejaVuSans-Bold"), std::string::npos);
    EXPECT_NE(file("HermeneusOne-Regular", "A").find("DejaVuSerif"), std::string::npos);
    // A Japanese letter is the sample here, so the chosen file must be one for that script; either
    // of two name parts is accepted.
    std::string jp = file("Mplus-1p-Regular", "あ");
    EXPECT_TRUE(jp.find("VL") != std::string::npos || jp.find("japanese") != std::string::npos) << jp;
    // The phone spellings are known too, should one reach the desktop.
    EXPECT_NE(file("Font/Humanist521BT-Bold", "A").find("DejaVuSans-Bold"), std::string::npos);
}

TEST_F(FontNamesTest, AFontOutsideTheTableFallsBackAndIsLoggedOnce) {
    use("1", "linux");
    // Each matching line adds one, counted over the whole log. Another test looking up
    // Papyrus-Wide would upset the exact count below.
    auto count = [] {
        size_t n = 0;
        for (auto& l : platform::log().lines()) n += l.message.find("has no font Papyrus-Wide") != std::string::npos;
        return n;
    };
    EXPECT_EQ(lookup("Papyrus-Wide"), "Papyrus-Wide");
    EXPECT_EQ(lookup("Papyrus-Wide"), "Papyrus-Wide");
    EXPECT_EQ(count(), 1u);
    EXPECT_NE(platform::fonts().fileFor("Papyrus-Wide", "A").find("DejaVuSans"), std::string::npos);
    EXPECT_EQ(lookup(""), ""); // the system font needs no table row
}

} // namespace
