// The hint modules: ten sections in each language with the line counts the
// pause menu's hint bar and the help page expect, one line about holding the
// bar in its place, and every word or place they name present.
#include <functional>

#include <gtest/gtest.h>

#include "Script/Globals.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "Text/TownList.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using Text::Json;

struct Language {
    const char* code;
    const char* module;
    const char* holdLine; // the one line about holding the bar
};
const Language kLanguages[] = {
    {"1", "Text.EN.HintList-Localized-en", "Hold the hint bar to make the tips scroll faster."},
    {"0", "Text.ID.HintList-Localized-id", "Tahan bilah petunjuk agar tulisannya bergulir lebih cepat."},
    {"2", "Text.JP.HintList-Localized-jp", "ヒントバーを長押しすると、ヒントが速く流れます。"},
};

struct Section {
    const char* name;
    size_t lines[3];         // English, Indonesian, Japanese
    bool holdLastButOne[3];  // where the hold line is not the last
};
const Section kSections[] = {
    {"Status", {6, 6, 6}, {false, false, false}},   {"Item", {7, 6, 7}, {true, false, true}},
    {"Equip", {7, 7, 7}, {true, false, true}},      {"Skill", {6, 6, 6}, {false, false, false}},
    {"Djinn", {11, 7, 11}, {true, false, true}},    {"Quest", {6, 7, 6}, {false, false, false}},
    {"Book", {4, 4, 4}, {false, false, false}},     {"System", {5, 4, 5}, {false, false, false}},
    {"ItemShop", {4, 5, 4}, {false, false, false}}, {"SpecialShop", {5, 5, 5}, {false, false, false}},
};

class HintData : public ::testing::Test {
protected:
    void SetUp() override { platform::data().clearCache(); }
    void TearDown() override { use("1"); }
    static void use(const std::string& code) {
        Script::lang = code;
        Text::resetTextSelectors();
    }
};

TEST_F(HintData, TenSectionsWithTheirLineCountsAndTheHoldLineInPlace) {
    for (size_t li = 0; li < 3; ++li) {
        const Language& lang = kLanguages[li];
        use(lang.code);
        platform::log().clear();
        const auto& list = Text::HintList::instance();
        ASSERT_EQ(list.sections.size(), std::size(kSections)) << lang.module;
        for (const Section& s : kSections) {
            const auto& lines = list.get(s.name);
            ASSERT_EQ(lines.size(), s.lines[li]) << lang.module << " " << s.name;
            size_t holdAt = lines.size() - (s.holdLastButOne[li] ? 2 : 1);
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_EQ(lines[i] == lang.holdLine, i == holdAt) << lang.module << " " << s.name << " line " << i + 1;
                EXPECT_FALSE(lines[i].empty()) << lang.module << " " << s.name << " line " << i + 1;
                for (const char* marker : {"#WORDS:", "$HINTLIST$"})
                    EXPECT_EQ(lines[i].find(marker), std::string::npos) << lang.module << " " << s.name << ": " << lines[i];
            }
        }
        for (auto& l : platform::log().lines())
            EXPECT_EQ(l.message.find("hint localized nil"), std::string::npos) << l.message;
    }
}

// Each word piece is a word of the dictionary, each place piece a row of the place table.
TEST_F(HintData, EveryWordAndPlaceTheLinesNameExists) {
    size_t words = 0, places = 0;
    std::function<void(const Json&, const std::string&)> check = [&](const Json& piece, const std::string& where) {
        if (piece.is_array())
            for (auto& p : piece) check(p, where);
        if (!piece.is_object()) return;
        if (piece.contains("word")) {
            ++words;
            EXPECT_TRUE(Text::D().hasWord(piece["word"].get<std::string>())) << where << ": " << piece.dump();
        } else if (piece.contains("place")) {
            ++places;
            EXPECT_TRUE(Text::TownList::instance().row(piece["place"].get<std::string>())) << where << ": " << piece.dump();
        } else {
            ADD_FAILURE() << where << ": a piece that is neither a word nor a place: " << piece.dump();
        }
    };
    for (const Language& lang : kLanguages) {
        auto module = platform::data().get(lang.module);
        ASSERT_TRUE(module && module->is_object()) << lang.module;
        EXPECT_EQ(module->size(), std::size(kSections)) << lang.module;
        for (auto& [section, lines] : module->items()) check(lines, std::string(lang.module) + " " + section);
    }
    EXPECT_GT(words, 0u);
    EXPECT_GT(places, 0u); // the Indonesian book names the world map
}

} // namespace
