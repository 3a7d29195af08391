// The dictionary: markers for every gap, case rules, argument order per
// language, and the formatting of values.
#include <gtest/gtest.h>

#include "Script/Globals.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using Text::D;

// The language code and the dictionary outlive a single test, so both SetUp and TearDown put them
// back to "1" and no test inherits the language the one before it chose.
class TextDictionary : public ::testing::Test {
protected:
    void SetUp() override { use("1"); }
    void TearDown() override { use("1"); }
    // The order matters: the dictionary copies the code when it is made, so the new code must be
    // in place before the reset leads to a new one.
    static void use(const std::string& code) {
        Script::lang = code;
        Text::resetTextSelectors();
    }
    // Compares whole messages, not parts of them. The fixture never empties the log, so lines from
    // earlier tests may be counted too; callers should check for a minimum, not an exact number.
    static size_t logCount(const std::string& line) {
        size_t n = 0;
        for (auto& l : platform::log().lines()) n += l.message == line;
        return n;
    }
};

// `got` is filled in when the row is built, so a table of these holds the texts of the language
// that was current at that moment.
struct MarkerCase {
    const char* what;
    std::string got, expected;
};

TEST_F(TextDictionary, GapsShowTheirMarkers) {
    for (const char* lang : {"0", "1", "2"}) {
        use(lang);
        // Built anew in each pass, since these lookups run right here. Words and names lower-case
        // the key before the marker shows it, while sentences keep it, which is why
        // "alertmessage5" does not find AlertMessage5.
        std::vector<MarkerCase> cases = {
            {"empty word key", D().words(""), "#WORDS:$EMPTYSTRING$"},
            {"missing word, lower-cased", D().words("NoSuch-Word"), "#WORDS:nosuch-word"},
            {"empty name key", D().name(""), "#NAME:$EMPTYSTRING$"},
            {"missing name", D().name("Nobody-At-All"), "#NAME:nobody-at-all"},
            {"missing sentence", D().longText("NoSuchSentence"), "#LONG:NoSuchSentence"},
            {"sentence keys keep their case", D().longText("alertmessage5", {"x"}), "#LONG:alertmessage5"},
        };
        for (auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what << " in " << lang;
    }
    // One miss in each of the three languages gives at least 3 lines.
    EXPECT_GE(logCount("Dictionary nil account, key:, NoSuchSentence"), 3u);
    EXPECT_GE(logCount("Dictionary nil account, key:, alertmessage5"), 3u);
    // A sentence group starts with its format and its values follow; a missing sentence still
    // gives a group, with the marker as its only element.
    EXPECT_EQ(D().getSentence("NoSuchSentence"), std::vector<std::string>{"#LONG:NoSuchSentence"});
}

// The four sentences the Indonesian column once left empty (its player read
// their markers) speak Indonesian like the others.
TEST_F(TextDictionary, TheSentencesOnceEmptyInIndonesianSpeakIt) {
    for (const char* key : {"GetDjinn", "Ending", "ErrorInfo", "ErrorInfoTitle"})
        for (const char* lang : {"0", "1", "2"}) {
            use(lang);
            // rfind from position 0 looks only at the start of the text, so npos means it does not
            // begin with the marker. What becomes of "Fuj" in a sentence that has no gap for it
            // plays no part here.
            EXPECT_EQ(D().longText(key, {"Fuj"}).rfind("#LONG:", 0), std::string::npos) << key << " in " << lang;
        }
    use("0");
    EXPECT_EQ(D().longText("GetDjinn", {"Fuj"}), "Fuj bergabung dengan kelompokmu!");
    use("1");
    EXPECT_EQ(D().longText("GetDjinn", {"Fuj"}), "Fuj joins your party!");
    EXPECT_EQ(D().longText("ErrorInfoTitle"), "System Error");
}

TEST_F(TextDictionary, EmptyCellsShowTheMarkerInThatLanguageOnly) {
    // Cells stand in the order of the language codes: "0" Indonesian, "1" English, "2" Japanese.
    // The module is replaced before use(), so that the dictionary made next reads these rows.
    platform::data().put("Text.Dictionary", {{"words", {{"half", {"", "Half", "半分"}}}},
                                             {"names", {{"solo", {"Solo", "", "ソロ"}}}},
                                             {"sentences", Text::Json::object()}});
    use("0");
    EXPECT_EQ(D().words("half"), "#WORDS:half");
    EXPECT_EQ(D().name("solo"), "Solo");
    use("1");
    EXPECT_EQ(D().words("half"), "Half");
    EXPECT_EQ(D().name("solo"), "#NAME:solo");
    // Drops the replaced module before TearDown resets the dictionary; otherwise later tests would
    // read these two rows instead of the real texts.
    platform::data().clearCache();
}

TEST_F(TextDictionary, KeysAndSharedRows) {
    // Different spellings may lead to one row, and the text shown need not resemble its key:
    // "charisma" shows "Mastery".
    EXPECT_EQ(D().words("Vibration"), D().words("vibration"));
    EXPECT_EQ(D().words("vibration"), "Vibration");
    EXPECT_EQ(D().words("itemshop"), D().words("item-shop"));
    EXPECT_EQ(D().words("SpecialShop"), D().words("special-shop"));
    EXPECT_EQ(D().name("Rebel"), D().name("rebel"));
    EXPECT_EQ(D().name("???"), "???");
    EXPECT_EQ(D().words("charisma"), "Mastery");
    EXPECT_EQ(D().words("black-m"), "Auction");
    EXPECT_EQ(D().words("choose-prize"), "OPEN YOUR PRIZE");
    EXPECT_EQ(D().words("accuracy"), "ACC");
    use("2");
    EXPECT_EQ(D().words("itemshop"), "道具屋");
    EXPECT_EQ(D().lang, "2");
}

TEST_F(TextDictionary, EachLanguageTakesItsValuesInItsOwnOrder) {
    // Callers pass values in one fixed order and the row rearranges them: {3, "Potion"} fills the
    // English text as 3, Potion, but the Japanese one item first, then count. The /c[6] and /n are
    // plain characters in the result, not escapes.
    EXPECT_EQ(D().longText("IndicatorHandler1", {3, "Potion"}), "You found 3 Potion!");
    EXPECT_EQ(D().longText("ItemList16", {50, "HP"}), "Heals /c[6]50/c[0] HP.");
    EXPECT_EQ(D().longText("ItemList15", {"first", "second"}), "Increases SP regeneration by second/nfirst.");
    // longOf takes its values as plain arguments instead of a braced list. Three values fill four
    // gaps, because the row uses the first one twice.
    EXPECT_EQ(D().longOf("Auction5", "Jameel", "Scarf", 300),
              "No further bidding../z/c[4]Jameel/c[0] obtains /c[1]Scarf/c[0] at the price of /c[1]300/c[0]!"
              "/zCongratulations /c[4]Jameel/c[0]!");
    use("2");
    EXPECT_EQ(D().longText("IndicatorHandler1", {3, "ポーション"}), "ポーションを3個見つけた！");
    EXPECT_EQ(D().longText("ItemList16", {50, "HP"}), "HPを/c[6]50/c[0]回復する。");
    EXPECT_EQ(D().longText("ItemList15", {"first", "second"}), "SP回復量がsecond上がる/nfirst。");
    use("0");
    EXPECT_EQ(D().longText("ItemList16", {50, "HP"}), "Memulihkan /c[6]50/c[0] HP.");
    EXPECT_EQ(D().longText("ItemList4", {"Leather", 5}), "Leather"); // Indonesian leaves the defence out
    use("1");
    EXPECT_EQ(D().longText("ItemList4", {"Leather", 5}), "Leather/nDEF 5");
}

TEST_F(TextDictionary, RowsEmbedWordsOfTheCurrentLanguage) {
    EXPECT_EQ(D().longText("ItemList23", {30}), "Increases ATK by /c[6]30/c[0]%,/nlasts for /c[6]60/c[0]s.");
    use("2");
    EXPECT_EQ(D().longText("ItemList24", {0.4}), "防御が/c[6]0.4/c[0]%上がる。/n効果は/c[6]60/c[0]秒。");
    // Two elements mean the format and the one value passed: the 60 seconds and the embedded words
    // are already part of the format, not values of their own.
    auto group = D().getSentence("ItemList23", {2.2});
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[1], "2.2");
}

TEST_F(TextDictionary, FormattingNeverTrustsTheFormat) {
    using Text::formatSentence;
    // The first element is the format and the rest fill its %s gaps from left to right. A gap
    // without a value and a value without a gap both show up in the text instead of failing.
    EXPECT_EQ(formatSentence({"%s and %s", "a", "b"}), "a and b");
    EXPECT_EQ(formatSentence({"100%%"}), "100%");
    EXPECT_EQ(formatSentence({"%s and %s", "a"}), "a and %!s(MISSING)");
    EXPECT_EQ(formatSentence({"just text", "a", "b"}), "just text %!(EXTRA a, b)");
    EXPECT_EQ(formatSentence({"%d %n %x %", "a"}), "%d %n %x % %!(EXTRA a)"); // only %s takes values
    EXPECT_EQ(formatSentence({}), "");
    struct Number {
        double value;
        const char* shown;
    };
    // Whole amounts in digits at every size a wallet reaches: no "1e+05".
    for (auto n : {Number{30, "30"}, Number{0.4, "0.4"}, Number{2.2, "2.2"}, Number{-0.0, "0"}, Number{100000, "100000"},
                   Number{1e8, "100000000"}, Number{-2500000, "-2500000"}, Number{123456.5, "123456.5"},
                   Number{1e20, "100000000000000000000"}})
        EXPECT_EQ(Text::shortestNumber(n.value), n.shown) << n.value;
    // The second argument is the number of digits allowed: 99999999 still fits in 8, 100000000
    // needs nine and shows the largest that fits with a plus. Fractions are cut, not rounded, so
    // 7.9 gives 7. 1e300 is beyond every built-in integer type, so the limit has to be applied
    // before any conversion to one.
    for (auto n : {Number{99999999, "99999999"}, Number{100000000, "99999999+"}, Number{100000, "100000"},
                   Number{7.9, "7"}, Number{1e300, "99999999+"}})
        EXPECT_EQ(Text::cappedNumber(n.value, 8), n.shown) << n.value;
    // A caller that passes too few values sees where they are missing.
    EXPECT_EQ(D().longText("AlertMessage5"), "Quest %!s(MISSING) accomplished!");
}

TEST_F(TextDictionary, CountedTextsTakeTheSingularWhereTheLanguageHasOne) {
    struct Case {
        const char* lang;
        double count;
        std::string shown;
    };
    // Only a count of exactly 1 takes the English singular; 0 reads "0 rubies". The Indonesian and
    // Japanese rows check that a count of 1 still finds a text there.
    for (const Case& c : {Case{"1", 1, "You got 1 ruby! You now have 6."}, Case{"1", 2, "You got 2 rubies! You now have 6."},
                          Case{"1", 0, "You got 0 rubies! You now have 6."},
                          Case{"0", 1, "Kamu mendapat 1 rubi! Kini kamu punya 6 rubi."},
                          Case{"2", 1, "ルビーを1個手に入れた！所持数は6個。"}}) {
        use(c.lang);
        // The count goes in twice: first to choose the form, then in the list as the value shown.
        EXPECT_EQ(D().countedText("RubyDispenser1", c.count, {c.count, 6}), c.shown) << c.lang << " " << c.count;
    }
    use("1");
    EXPECT_EQ(D().countedText("AlertMessage5", 1, {"Q"}), D().longText("AlertMessage5", {"Q"})) << "no singular row";
}

TEST_F(TextDictionary, ALanguageChangeShowsAfterAReload) {
    EXPECT_EQ(D().words("yes"), "Yes");
    // Set directly, not through use(), which would also reset the dictionary and hide the stale
    // text this test expects.
    Script::lang = "2";
    EXPECT_EQ(D().words("yes"), "Yes"); // the code was copied when the dictionary was made
    Text::Dictionary::reset();
    EXPECT_EQ(D().words("yes"), "はい");
}

TEST_F(TextDictionary, AMissingOrBrokenModuleShowsMarkers) {
    // An array where an object is expected: lookups must fall back to markers, not throw.
    platform::data().put("Text.Dictionary", Text::Json::array({1, 2}));
    use("1");
    EXPECT_EQ(D().words("yes"), "#WORDS:yes");
    EXPECT_EQ(D().longText("Equip1"), "#LONG:Equip1");
    // Here the module has its proper shape and only the row is odd: two bare strings. The marker
    // must appear rather than either of them.
    platform::data().put("Text.Dictionary", {{"words", Text::Json::object()}, {"names", Text::Json::object()},
                                             {"sentences", {{"Odd", {"a", "b"}}}}});
    use("1");
    EXPECT_EQ(D().longText("Odd"), "#LONG:Odd");
    platform::data().clearCache();
}

} // namespace
