/*
 * Checks how an agreement page is parsed into a version and its language sections. splitEula cuts
 * the page at each mark, isEulaVersion judges the digits, and readEulaPage returns one result
 * holding the version, the accepted sections and the refused ones. The input is literal text, so
 * the tests share no state and can run in any order.
 */
#include "Script/Downloader/EulaPage.h"

#include <gtest/gtest.h>

namespace {

using namespace Script::Downloader;

TEST(EulaPage, SplitKeepsTheFollowingMarkAtTheEndOfEveryPieceButTheLast) {
    auto pieces = splitEula("head eulalang=en A eulalang=ja B\n", "eulalang");
    // Two marks give three pieces. The mark's text stays with the piece before it, so the next one
    // starts at the equals sign that comes before its code.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], "head eulalang");
    EXPECT_EQ(pieces[1], "=en A eulalang");
    EXPECT_EQ(pieces[2], "=ja B\n");
    EXPECT_EQ(splitEula("no marks", "eulalang"), std::vector<std::string>{"no marks"});
}

TEST(EulaPage, AVersionIsEightDigitsWithoutALeadingZero) {
    struct Case {
        const char* bytes;
        bool ok;
    } cases[] = {{"20260101", true}, {"10000000", true}, {"01234567", false}, {"2026010", false},
                 {"2026-101", false}, {"2026010a", false}, {"", false}, {"20260101 ", false}};
    for (auto& c : cases) EXPECT_EQ(isEulaVersion(c.bytes), c.ok) << '"' << c.bytes << '"';
}

TEST(EulaPage, SectionsTakeTheirCodeAndTextAsTheFileWillHoldThem) {
    auto r = readEulaPage("<p>eulaver=20260315</p> eulalang=en\nEnglish text eulalang=ja\nJapanese text\n");
    EXPECT_TRUE(r.hasVersionMark);
    EXPECT_TRUE(r.versionValid);
    EXPECT_EQ(r.version, "20260315");
    ASSERT_EQ(r.sections.size(), 2u);
    EXPECT_EQ(r.sections[0].code, "en");
    EXPECT_EQ(r.sections[0].text, "English text eulalang") << "every section but the last ends with the next mark";
    EXPECT_EQ(r.sections[1].code, "ja");
    EXPECT_EQ(r.sections[1].text, "Japanese text\n");
    EXPECT_TRUE(r.refused.empty());
}

TEST(EulaPage, ACodeThatIsNotTwoLettersNeverBecomesASection) {
    // Codes that would leave the documents folder or name another file.
    for (const char* page : {"eulaver=20260101 eulalang=/.x text\n", "eulaver=20260101 eulalang=..x text\n",
                             "eulaver=20260101 eulalang=e1 text\n", "eulaver=20260101 eulalang=\xe3\x81 text\n",
                             "eulaver=20260101 eulalang no code\n", "eulaver=20260101 eulalang=e"}) {
        auto r = readEulaPage(page);
        EXPECT_TRUE(r.sections.empty()) << page;
        // A refused code must still leave one entry, also where the code is missing or the page
        // ends after its first letter.
        EXPECT_EQ(r.refused.size(), 1u) << page;
    }
    // One bad code does not end the reading: the section marked ".." is dropped and the "en"
    // section after it is kept.
    auto mixed = readEulaPage("eulaver=20260101 eulalang=..bad eulalang=en good\n");
    ASSERT_EQ(mixed.sections.size(), 1u);
    EXPECT_EQ(mixed.sections[0].code, "en");
}

TEST(EulaPage, VersionMarkCases) {
    EXPECT_FALSE(readEulaPage("eulalang=en text\n").hasVersionMark);
    // Four digits: the mark is found but its version is not valid, so the two flags differ.
    auto shortVersion = readEulaPage("eulaver=2026\n");
    EXPECT_TRUE(shortVersion.hasVersionMark);
    EXPECT_FALSE(shortVersion.versionValid);
    // The first mark counts.
    EXPECT_EQ(readEulaPage("eulaver=20260101 eulaver=20270101\n").version, "20260101");
}

} // namespace
