// The title's sheets carry every frame the title asks for, the particle
// sequence stays within its frames, every place row has its name in each
// language, and the preset EULA page reads as a page of the current version.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Script/Downloader/EulaPage.h"
#include "Script/Game/TitleSheet.h"
#include "platform/DataModules.h"

namespace {

TEST(TitleData, EverySheetHasTheFramesTheTitleUses) {
    // These names are written out by hand, so a frame the title newly asks for must be added here
    // to be covered.
    const std::pair<const char*, std::vector<std::string>> sheets[] = {
        {"Title.title", {"Zaferun-logo", "bg1", "bg2", "eula-icon", "fb-icon", "hand-hud", "rate-icon"}},
        {"Title.title1", {"glow1", "hand-glow", "icon-selected", "panel-continue", "panel-credit", "panel-help",
                          "panel-new", "panel-selected", "z. panel-back"}},
        {"Title.HUD", {"panel-save", "panel-save-selected", "gold", "time", "title-separator", "quick-slot"}},
    };
    for (auto& [module, frames] : sheets) {
        // Only the frame data matters to these checks; the image name is just a filler.
        Script::Game::TitleSheet sheet(module, "unused.png");
        for (auto& f : frames) {
            EXPECT_TRUE(sheet.isFrameAvailable(f)) << module << " " << f;
            EXPECT_GT(sheet.frame(f).width, 0) << module << " " << f;
        }
    }
    Script::Game::TitleSheet particle("Title.title2", "unused.png");
    auto seqs = particle.getSequenceData();
    // Stops before seqs[0] would be read from an empty list.
    ASSERT_EQ(seqs.size(), 1u);
    EXPECT_EQ(seqs[0].name, "particle");
    // Sequence frames are counted from 1: with 4 frames on the sheet, 1 to 4 are valid, while 0
    // and 5 fail.
    for (int i : seqs[0].frames) {
        EXPECT_GE(i, 1);
        EXPECT_LE(i, static_cast<int>(particle.frames().size()));
    }
    Script::Game::TitleSheet djinn("Title.djinn", "unused.png");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // name begins with "ava-".
    for (auto& n : djinn.frameNames()) EXPECT_EQ(n.rfind("ava-", 0), 0u) << n;
}

TEST(TitleData, EveryPlaceRowHasItsNameInEachLanguage) {
    auto rows = platform::data().get("Text.TownList");
    ASSERT_TRUE(rows && rows->is_object());
    for (const char* module : {"Text.ID.TownList-Localized-id", "Text.EN.TownList-Localized-en", "Text.JP.TownList-Localized-jp"}) {
        auto names = platform::data().get(module);
        ASSERT_TRUE(names && names->is_object()) << module;
        for (auto& [place, row] : rows->items()) {
            // The test stops at a missing place, so the lookup below is made only for a name that
            // exists.
            ASSERT_TRUE(names->contains(place)) << module << " " << place;
            EXPECT_TRUE((*names)[place]["displayName"].is_string()) << module << " " << place;
        }
        // The other direction: a translation left behind after its place row was removed or
        // renamed is caught too.
        for (auto& [place, row] : names->items()) EXPECT_TRUE(rows->contains(place)) << module << " names no place " << place;
    }
}

TEST(TitleData, ThePresetEulaIsAPageWithAnEnglishAndAJapaneseSection) {
    // Binary mode keeps line ends as they are on disk, so the size checked below is the file's
    // real one.
    std::ifstream in(std::string(MIRAGE_ASSETS_DIR) + "/Setting/presetEula.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // The added line end closes the last line even if the file does not; it is not part of the
    // size compared below.
    auto page = Script::Downloader::readEulaPage(ss.str() + "\n");
    EXPECT_TRUE(page.versionValid) << page.version;
    EXPECT_TRUE(page.refused.empty());
    std::vector<std::string> codes;
    for (auto& s : page.sections) codes.push_back(s.code);
    // The order counts as well: English has to come before Japanese, and no third section may
    // appear.
    EXPECT_EQ(codes, (std::vector<std::string>{"en", "ja"}));
    EXPECT_LT(ss.str().size(), Script::Downloader::kMaxEulaPageBytes);
}

} // namespace
