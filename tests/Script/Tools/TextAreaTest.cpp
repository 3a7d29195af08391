// The rich-text box: codes, lines, positions, alignment, Japanese breaking.
#include <algorithm>
#include <cmath>

#include "Script/Tools/TextAreaTestSupport.h"
#include "platform/Clock.h"
#include "platform/Timers.h"

namespace {

using namespace texttest;
using platform::Color;

// The inherited set-up selects language "1" and fresh name sources before each test, so a test
// that needs names installs its own first.
class TextAreaLayout : public TextBoxTest {};

struct LayoutCase {
    const char* name;
    const char* text;
    double width;
    // Entries are joined by "|", so the expected text also fixes where one entry ends: "ab|cd" is
    // two entries without a blank between them, while "abxy" is one.
    std::vector<std::string> lines; // lineTexts()
};

TEST_F(TextAreaLayout, CodesGiveTheLinesTheyName) {
    const double wide = 400;
    // Room for "aaaa", one blank and half of the second word. A blank is measured as the width of
    // "0" throughout these tests.
    const double tight = width("aaaa") + width("0") + width("bb"); // "aaaa bbbb" cannot share a line
    // Empty lines made by "/n[3]" get no element in lines(), so that case expects two lines only.
    // The gap shows in the y positions, which the next test checks. A blank at which a line wraps
    // stays on the upper line, hence "aaaa|_".
    std::vector<LayoutCase> cases = {
        {"plain words", "one two", wide, {"one|_|two"}},
        {"line break", "one/ntwo", wide, {"one", "two"}},
        {"break with two empty lines", "one/n[3]two", wide, {"one", "two"}},
        {"wrap at the box width", "aaaa bbbb", tight, {"aaaa|_", "bbbb"}},
        {"doubled slash is one slash", "a//b", wide, {"a/b"}},
        {"brackets", "/[x/]", wide, {"[x]"}},
        {"slash before no code letter joins the words", "ab/xy", wide, {"abxy"}},
        {"colour splits a word without a gap", "ab/c[1]cd", wide, {"ab|cd"}},
        {"colour code alone adds nothing", "/c[1]/c[0]ab", wide, {"ab"}},
        {"tab", "a/-b", wide, {"a|\t|b"}},
        {"symbol from the table", "/s[$]10", wide, {"<$>|10"}},
        {"symbol missing from the table draws nothing", "/s[nope]10", wide, {"10"}},
        {"page break keeps the first page only", "one/ztwo", wide, {"one"}},
        {"pauses draw nothing", "a/,b/.c", wide, {"abc"}},
        {"run shown at once", "/m[x]ab cd/m[e]ef", wide, {"ab|_|cdef"}},
        {"unclosed colour code shows as text", "a/c[1", wide, {"ac[1"}},
        {"unclosed run is shown to its end", "/m[x]ab", wide, {"ab"}},
        {"empty text", "", wide, {""}},
        {"trailing slash is dropped", "ab/", wide, {"ab"}},
    };
    for (auto& c : cases) {
        // A new box per case, because a colour set by one text would still be in force for the
        // next.
        auto box = TextArea::displayNewText(cfg(c.width));
        box->appendWords(c.text);
        EXPECT_EQ(lineTexts(*box), c.lines) << c.name;
    }
}

TEST_F(TextAreaLayout, WordsSitAtTheRunningWidthOnTheLineBottom) {
    auto box = TextArea::displayNewText(at(cfg(400), 5, 7));
    box->appendWords("one two/n[3]three");
    double h = box->_wordHeight;
    // With a height of zero the y checks below would hold for any line, so the test stops here.
    ASSERT_GT(h, 0);
    auto* one = findWord(*box, "one");
    auto* two = findWord(*box, "two");
    auto* three = findWord(*box, "three");
    ASSERT_TRUE(one && two && three);
    // Word positions are relative to the box: the first word is at 0 although the box itself
    // stands at 5, 7.
    EXPECT_DOUBLE_EQ(one->object->x, 0);
    EXPECT_DOUBLE_EQ(two->object->x, width("one") + width("0"));
    EXPECT_DOUBLE_EQ(one->object->y, h); // anchored at its bottom
    EXPECT_DOUBLE_EQ(one->object->anchorY, 1);
    // "/n[3]": the line ends and two empty lines follow.
    EXPECT_DOUBLE_EQ(three->object->y, 4 * h);
    EXPECT_EQ(box->_currentLine, 2);
    EXPECT_DOUBLE_EQ(box->x, 5);
    EXPECT_DOUBLE_EQ(box->y, 7);
    // A line ended by "/n" carries this mark; justified boxes leave such lines with plain blanks.
    EXPECT_TRUE(box->lines()[0].notJustified);
}

TEST_F(TextAreaLayout, TabsMoveToTheNextStop) {
    auto box = TextArea::displayNewText(cfg(400));
    double tab = box->_tabWidth;
    EXPECT_DOUBLE_EQ(tab, 4 * width("0"));
    // The argument is the running width and the result is the position of the next stop, not the
    // distance to it.
    EXPECT_DOUBLE_EQ(box->countTabWidth(0), tab);
    EXPECT_DOUBLE_EQ(box->countTabWidth(tab), 2 * tab); // exactly on a stop: the next one
    EXPECT_DOUBLE_EQ(box->countTabWidth(tab - 0.5), tab);
    // The first tab puts "a" at one stop. "a" is narrower than a tab, so the next tab goes to the
    // second stop and the one after it, starting exactly on a stop, to the third.
    box->appendWords("/-a/-/-b");
    EXPECT_DOUBLE_EQ(findWord(*box, "a")->object->x, tab);
    EXPECT_DOUBLE_EQ(findWord(*box, "b")->object->x, 3 * tab);
}

TEST_F(TextAreaLayout, ColourCodesColourTheWordsThatFollow) {
    auto box = TextArea::displayNewText(cfg(400, "left", Color{0.1, 0.2, 0.3, 1}));
    box->appendWords("a/c[1]b/c[6]c/c[0]d/c[42]e");
    // findWord matches a whole entry, so the words asked for here must be spelled as the colours
    // split them: "de" exists, "d" alone does not and would give a null pointer.
    auto fill = [&](const char* w) { return findWord(*box, w)->object->fill; };
    EXPECT_DOUBLE_EQ(fill("a").r, 0.1);
    EXPECT_DOUBLE_EQ(fill("b").r, 0.8);
    EXPECT_DOUBLE_EQ(fill("b").g, 0.15);
    EXPECT_DOUBLE_EQ(fill("c").r, 0.5373);
    EXPECT_DOUBLE_EQ(fill("de").r, 0.1); // "/c[0]": the box's own colour
    EXPECT_EQ(lineTexts(*box)[0], "a|b|c|de"); // an unknown colour is the default: "e" joins "d"
    // A colour change starts a new entry but takes no room, so "b" begins exactly where "a" ends.
    EXPECT_DOUBLE_EQ(findWord(*box, "b")->object->x, width("a"));
    // A box without a colour writes white.
    auto plain = TextArea::displayNewText(cfg(400));
    plain->appendWords("/c[3]x/c[0]y");
    EXPECT_DOUBLE_EQ(findWord(*plain, "y")->object->fill.r, 1);
    EXPECT_DOUBLE_EQ(findWord(*plain, "x")->object->fill.r, 0.52);
}

TEST_F(TextAreaLayout, SymbolsAreScaledAndRaised) {
    auto box = TextArea::displayNewText(cfg(400));
    box->appendWords("/s[@]");
    auto& e = box->lines()[0].entries[0];
    ASSERT_EQ(e.kind, TextArea::EntryKind::Symbol);
    EXPECT_DOUBLE_EQ(e.object->xScale, 0.8);
    // The entry keeps the scaled width, which is what the running width must grow by; the object's
    // own width() stays unscaled.
    EXPECT_DOUBLE_EQ(e.width, e.object->width() * 0.8);
    // Two units above the line's bottom, where words are anchored.
    EXPECT_DOUBLE_EQ(e.object->y, box->_currentLineHeight - 2);
    // The cast to a reference throws if the symbol isn't an image, which fails the test rather
    // than reading a wrong type.
    EXPECT_EQ(dynamic_cast<platform::Image&>(*e.object).label, "ruby");
}

struct AlignCase {
    const char* align;
    // For "right" this is the word's right edge, so it equals the box width. For "center" it is
    // the left edge: the free room halved.
    double expectedX; // of the word "ab", as the anchor reads it
};

TEST_F(TextAreaLayout, AlignmentIgnoresATrailingBlank) {
    const double w = 200, ab = width("ab");
    for (auto c : {AlignCase{"left", 0}, AlignCase{"right", w}, AlignCase{"center", (w - ab) / 2}}) {
        auto box = TextArea::displayNewText(cfg(w, c.align));
        // Were the blank counted, the centred word would start half a blank further left and the
        // right-aligned one would end short of the edge.
        box->appendWords("ab ");
        EXPECT_DOUBLE_EQ(findWord(*box, "ab")->object->x, c.expectedX) << c.align;
    }
    auto right = TextArea::displayNewText(cfg(w, "right"));
    right->appendWords("ab cd");
    EXPECT_DOUBLE_EQ(findWord(*right, "cd")->object->x, w);
    // In a right-aligned line x marks where a word ends, so "ab" ends one blank before "cd"
    // begins.
    EXPECT_DOUBLE_EQ(findWord(*right, "ab")->object->x, w - width("cd") - width("0"));
    EXPECT_DOUBLE_EQ(findWord(*right, "cd")->object->anchorX, 1);
}

TEST_F(TextAreaLayout, JustifyStretchesWrappedLinesOnly) {
    // Three words and two blanks fit with 4 units to spare, which is too little for another blank
    // and "dd". Those 4 units are what justifying has to spread over the blanks.
    const double w = width("aa") + width("bb") + width("cc") + 2 * width("0") + 4;
    auto box = TextArea::displayNewText(cfg(w, "justify"));
    box->appendWords("aa bb cc dd/nee ff/ngg hh");
    // Checked before the positions, since these mean nothing if the text wrapped elsewhere.
    ASSERT_EQ(lineWords(*box), (std::vector<std::string>{"aabbcc", "dd", "eeff", "gghh"}));
    // The wrapped first line reaches the right edge.
    auto* cc = findWord(*box, "cc");
    // Compared with a tolerance because the stretched blanks add up in floating point.
    EXPECT_NEAR(cc->object->x + cc->width, w, 1e-9);
    EXPECT_DOUBLE_EQ(findWord(*box, "aa")->object->x, 0);
    // Lines ended by "/n" and the last line keep plain blanks.
    EXPECT_DOUBLE_EQ(findWord(*box, "ff")->object->x, width("ee") + width("0"));
    EXPECT_DOUBLE_EQ(findWord(*box, "hh")->object->x, width("gg") + width("0"));
}

TEST_F(TextAreaLayout, WideWordsAndOneLineBoxes) {
    // A word wider than the box stays on an empty line rather than leaving a blank one.
    auto box = TextArea::displayNewText(cfg(10));
    box->appendWords("extraordinary");
    // lineWords drops empty lines only at the end, so a blank line left above the wide word would
    // show here as a leading empty string.
    EXPECT_EQ(lineWords(*box), (std::vector<std::string>{"extraordinary"}));
    EXPECT_DOUBLE_EQ(findWord(*box, "extraordinary")->object->y, box->_wordHeight);
    // Being alone on its line doesn't let the wide word keep the next one: "more" finds no room
    // and wraps as usual.
    box->appendWords(" more");
    EXPECT_EQ(lineWords(*box), (std::vector<std::string>{"extraordinary", "more"}));

    auto plate = TextArea::displayNewText(cfg(10));
    // Set before the text is added, because wrapping is decided while words are appended.
    plate->oneLine = true;
    plate->appendWords("never wraps at all");
    EXPECT_EQ(plate->lines().size(), 1u);
}

TEST_F(TextAreaLayout, ScanReportsWhatTheTypewriterNeeds) {
    auto box = TextArea::displayNewText(cfg(400));
    Script::Tools::textSources().heroName = [] { return std::string("Zared"); };
    // scan works off the codes at the front of the text. rest is what is still to be typed, and
    // result tells the caller what to do first. A name is put in front of the rest, so it gets
    // typed letter by letter like other text.
    auto o = box->scan("/pabc");
    EXPECT_EQ(o.rest, "Zaredabc");
    EXPECT_TRUE(o.result.isPlain()); // the name's first letter shows on this tick
    // The wait is a timer delay: 250 for "/," and 1000 for "/.". The code is gone from rest, so
    // the next scan doesn't wait again.
    o = box->scan("/,x");
    EXPECT_EQ(o.result.wait, 250);
    EXPECT_EQ(o.rest, "x");
    EXPECT_EQ(box->scan("/.x").result.wait, 1000);
    // separator holds the text after the page break. It is optional, so it must be tested before
    // it is read.
    o = box->scan("/zpage two");
    ASSERT_TRUE(o.result.separator);
    EXPECT_EQ(*o.result.separator, "page two");
    o = box->scan("/nabc");
    EXPECT_TRUE(o.result.isSkip);
    EXPECT_EQ(o.rest, "abc");
    // Colour codes in a row are used up in one call, which goes on to the first letter or to a
    // code that has a result, as "/c[1]/nx" shows below.
    o = box->scan("/c[1]/c[2]plain");
    EXPECT_TRUE(o.result.isPlain());
    EXPECT_EQ(o.rest, "plain");
    o = box->scan("/c[1]/nx");
    EXPECT_TRUE(o.result.isSkip); // a colour has no result of its own
    EXPECT_EQ(box->scan("plain").rest, "plain");
    // appendWords stops at the first page break and hands back the remainder with its later codes
    // untouched, ready to be given to the next page.
    auto r = box->appendWords("one/ztwo/zthree");
    ASSERT_TRUE(r.separator);
    EXPECT_EQ(*r.separator, "two/zthree");
}

TEST_F(TextAreaLayout, NameCodesInsertNames) {
    auto& src = Script::Tools::textSources();
    src.heroName = [] { return std::string("Zared"); };
    src.camelName = [] { return std::string("Humpy"); };
    // The first argument is the code's letter, the second the text in its brackets. Without a
    // value the box shows the bracket text itself, as "ghost" does below.
    src.displayName = [](char code, const std::string& id) -> std::optional<std::string> {
        if (code == 'i' && id == "potion") return "Red Potion";
        if (code == 'a' && id == "sanaz") return "Sanaz";
        return std::nullopt;
    };
    auto box = TextArea::displayNewText(cfg(400));
    // "/a[camel]" is answered by camelName; the displayName above has no entry for it.
    box->appendWords("/p, /a[camel] and /a[sanaz] took /c[1]/i[potion]/c[0]. /a[ghost]");
    // An inserted name is laid out like written text: "Red Potion" splits at its blank and the
    // comma joins "Zared". The full stop stands alone because "/c[0]" changes the colour before
    // it.
    EXPECT_EQ(lineTexts(*box)[0], "Zared,|_|Humpy|_|and|_|Sanaz|_|took|_|Red|_|Potion|.|_|ghost");
    EXPECT_DOUBLE_EQ(findWord(*box, "Potion")->object->fill.r, 0.8); // in the colour in force

    // parse works without a box and gives a plain label. In these cases a name code at the front
    // is replaced, while one that comes after other words stays as written.
    EXPECT_EQ(TextArea::parse("/a[sanaz] is here /p"), "Sanaz is here /p");
    EXPECT_EQ(TextArea::parse("/p//x"), "Zared/x");
    EXPECT_EQ(TextArea::parse("plain /i[potion]"), "plain /i[potion]");
    EXPECT_EQ(TextArea::parse("/i[potion]/n tail"), "Red Potion"); // another code ends the label
    EXPECT_EQ(TextArea::parse("/a[camel]"), "camel");                // no camel case in labels
}

TEST_F(TextAreaLayout, DefaultNamesComeFromTheDictionaryAndSelectors) {
    // No sources are set in this test, so the default ones answer: the item's name comes from this
    // data module and the hero's from the dictionary.
    platform::data().put("Text.EN.ItemList-Localized-en", {{"potion", {{"displayName", "Potion"}}}});
    auto box = TextArea::displayNewText(cfg(400));
    box->appendWords("/i[potion]");
    EXPECT_EQ(lineWords(*box)[0], "Potion");
    EXPECT_EQ(box->scan("/p").rest, Text::D().name("default-player"));
}

// The name input's refusal names the slash it refuses, in every language.
TEST_F(TextAreaLayout, TheNameRefusalShowsItsSlash) {
    for (const char* code : {"0", "1", "2"}) {
        useLanguage(code);
        // useLanguage doesn't touch the dictionary, so it is reset separately for each language,
        // and once more after the loop for the tests that follow.
        Text::Dictionary::reset();
        auto box = TextArea::displayNewText(cfg(2000));
        box->appendWords(Text::D().longText("NameInput3"));
        const std::string shown = box->plainText();
        // A single slash in the stored text would be read as the start of a code and not drawn,
        // giving a count of 0. Only a doubled one shows.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '/'), 1) << code << ": " << shown;
    }
    Text::Dictionary::reset();
}

TEST_F(TextAreaLayout, MultiByteBytes) {
    // 0xE3 and 0x81 are the first two bytes of "あ" in UTF-8: a lead byte, then a continuation
    // byte. The cast matters because a plain char may be signed, which would make these values
    // negative.
    auto k = TextArea::isMultiByte(static_cast<unsigned char>(0xE3));
    EXPECT_TRUE(k.isLead);
    EXPECT_FALSE(k.isContinuation);
    k = TextArea::isMultiByte(static_cast<unsigned char>(0x81));
    EXPECT_FALSE(k.isLead);
    EXPECT_TRUE(k.isContinuation);
    k = TextArea::isMultiByte(static_cast<unsigned char>('a'));
    EXPECT_FALSE(k.isLead || k.isContinuation);
    // An absent byte is neither kind, so it neither starts nor continues a character.
    k = TextArea::isMultiByte(std::nullopt);
    EXPECT_FALSE(k.isLead || k.isContinuation);
}

TEST_F(TextAreaLayout, ClearStartsAgainInTheDefaultColour) {
    auto box = TextArea::displayNewText(cfg(400, "left", Color{0, 0, 1, 1}));
    // Leaves the box in colour 1 and on its second line, so that clear has both to undo.
    box->appendWords("a/c[1]b/nc");
    box->clear();
    EXPECT_EQ(box->numChildren(), 0u);
    // One empty line stays after clearing, so text can be appended straight away.
    EXPECT_EQ(box->lines().size(), 1u);
    EXPECT_EQ(box->_currentLine, 1);
    box->appendWords("d");
    EXPECT_DOUBLE_EQ(findWord(*box, "d")->object->fill.b, 1);
    EXPECT_DOUBLE_EQ(findWord(*box, "d")->object->y, box->_wordHeight);
    // Changes the box's own colour, the one clear returns to, so "e" is green where "d" was blue.
    box->setColor(0, 1, 0);
    box->clear();
    box->appendWords("e");
    EXPECT_DOUBLE_EQ(findWord(*box, "e")->object->fill.g, 1);
    EXPECT_EQ(box->getHeight(), 100);
    box->setWidth(55);
    EXPECT_EQ(box->getWidth(), 55);
}

// A typewriter as the dialog box runs one: a timer tick per character, the
// scan results steering it. It must show what appendWords shows at once.
TEST_F(TextAreaLayout, TypingWithTimersMatchesTheWholeLayout) {
    // Holds a colour change inside a word, both pauses, a name, wrapping at 90 units and a
    // numbered break, so the two ways of writing meet each kind of step.
    const std::string text = "Hello /c[1]trav/c[0]eller,/, the /p waits./. Go/n[2]now";
    Script::Tools::textSources().heroName = [] { return std::string("Zared"); };
    auto whole = TextArea::displayNewText(cfg(90));
    whole->appendWords(text);

    auto typed = TextArea::displayNewText(cfg(90));
    std::string pending = text;
    double now = 0, step = 30;
    bool done = false;
    // One tick scans the codes at the front, then does one of three things: waits, lets a skip
    // pass, or appends one character. The scan must run on the box that is typed into, as it also
    // sets the colour for the letters that follow.
    std::function<void()> tick = [&] {
        auto o = typed->scan(pending);
        pending = o.rest;
        if (o.result.separator || pending.empty()) {
            done = true;
            return;
        }
        double delay = step;
        // A pause replaces the usual step of 30. Nothing is appended on that tick; the letter
        // after the pause comes with the next one.
        if (o.result.wait > 0) delay = o.result.wait;
        else if (!o.result.isSkip) {
            // Takes a whole UTF-8 character: a lead byte draws its continuation bytes along, so
            // append never gets half a letter.
            size_t len = 1;
            if (TextArea::isMultiByte(static_cast<unsigned char>(pending[0])).isLead)
                while (len < pending.size() &&
                       TextArea::isMultiByte(static_cast<unsigned char>(pending[len])).isContinuation)
                    ++len;
            typed->append(pending.substr(0, len));
            pending.erase(0, len);
            if (pending.empty()) {
                done = true;
                return;
            }
        }
        // The callback refers to this test's local variables, so no timer may outlive the test;
        // the cancelAll after the loop sees to that.
        platform::timers().performWithDelay(delay, [&](const platform::TimerEvent&) { tick(); });
    };
    // Timers and clock are shared by the whole process, so what earlier tests left is dropped
    // before time starts at 0.
    platform::timers().cancelAll();
    platform::frameClock().reset();
    tick();
    // The limit turns a typewriter that never finishes into a failed check on done instead of an
    // endless loop.
    while (!done && now < 60000) {
        now += 10;
        platform::frameClock().setNow(now, 0);
        platform::timers().update(now);
    }
    platform::timers().cancelAll();
    platform::frameClock().reset();
    EXPECT_TRUE(done);
    // 250 for "/," plus 1000 for "/.".
    EXPECT_GT(now, 1250); // both pauses were waited for
    EXPECT_EQ(lineWords(*typed), lineWords(*whole));
    EXPECT_DOUBLE_EQ(findWord(*typed, "Go")->object->y, findWord(*whole, "Go")->object->y);
    // Shows that the colour read by scan reached letters added one at a time by append.
    EXPECT_DOUBLE_EQ(findWord(*typed, "trav")->object->fill.r, 0.8);
}

// ---- Japanese --------------------------------------------------------------

class TextAreaJapanese : public TextBoxTest {
protected:
    // The base set-up isn't called, as it would only select another language. The base tear-down
    // still runs and goes back to "1".
    void SetUp() override { useLanguage("2"); }
    std::string font() { return Font::FontNames::instance().getFontName("Mplus-1p-Regular"); }
    // A white box (so plain runs are not "coloured") that fits `chars` characters of `sample`.
    std::shared_ptr<TextArea> boxFor(const std::string& sample, size_t chars) {
        // Counted in characters, not bytes, because a kana takes three bytes. `chars` must not
        // exceed the length of the sample.
        auto cps = platform::decodeUtf8(sample);
        std::string head;
        for (size_t i = 0; i < chars; ++i) head += platform::encodeUtf8(cps[i]);
        // The added 12 is the text size used for measuring. With 10 characters asked for, the box
        // is ten glyphs and 12 units wide, and the test below gets ten on the first line.
        double w = width(head, 12, font()) + 12; // the split falls before character `chars`
        return TextArea::displayNewText(cfg(w, "left", Color{1, 1, 1, 1}, font()));
    }
};

TEST_F(TextAreaJapanese, BreaksInsideRunsWithoutBlanks) {
    const std::string text = "あいうえおかきくけこさしすせそ";
    auto box = boxFor(text, 10);
    box->appendWords(text);
    // Fifteen characters in a box for ten: the run is cut after the tenth and the other five start
    // at the left edge of the second line.
    EXPECT_EQ(lineWords(*box), (std::vector<std::string>{"あいうえおかきくけこ", "さしすせそ"}));
    EXPECT_DOUBLE_EQ(findWord(*box, "さしすせそ")->object->x, 0);
    EXPECT_DOUBLE_EQ(findWord(*box, "さしすせそ")->object->y, 2 * box->_wordHeight);
}

struct KinsokuCase {
    const char* name;
    const char* text;
    // In "full stop" ten characters fit and the eleventh is "。". Splitting there would put it
    // first on the next line, so the split moves back one and "こ" goes down with it.
    size_t fits; // characters before the natural split
    std::vector<std::string> lines;
};

TEST_F(TextAreaJapanese, NeverBeginsALineWithAForbiddenCharacter) {
    std::vector<KinsokuCase> cases = {
        {"full stop", "あいうえおかきくけこ。さしす", 10, {"あいうえおかきくけ", "こ。さしす"}},
        {"comma", "あいうえおかきくけこ、さしす", 10, {"あいうえおかきくけ", "こ、さしす"}},
        {"two forbidden in a row", "あいうえおかきくけ」。さしす", 9, {"あいうえおかきく", "け」。さしす"}},
        {"small kana", "あいうえおかきくけっさしす", 9, {"あいうえおかきく", "けっさしす"}},
        {"long vowel mark", "あいうえおかきくケーキです", 9, {"あいうえおかきく", "ケーキです"}},
    };
    for (auto& c : cases) {
        useLanguage("2");
        auto box = boxFor(c.text, c.fits);
        box->appendWords(c.text);
        auto got = lineWords(*box);
        ASSERT_FALSE(got.empty()) << c.name;
        // Starts at 1 because the first line begins with the text itself, not at a break.
        for (size_t i = 1; i < got.size(); ++i)
            EXPECT_FALSE(TextArea::isLineStartForbidden(platform::decodeUtf8(got[i])[0]))
                << c.name << " line " << i << ": " << got[i];
        // Only the first line is compared by itself. The later ones are joined before comparing,
        // so they count as text and not as breaks.
        EXPECT_EQ(got[0], c.lines[0]) << c.name;
        std::string all, expect;
        for (auto& l : got) all += l;
        for (auto& l : c.lines) expect += l;
        EXPECT_EQ(all, expect) << c.name; // nothing lost or doubled
    }
}

TEST_F(TextAreaJapanese, TypedCharacterByCharacterBreaksTheSameWay) {
    const std::string text = "あいうえおかきくけこ。さしす";
    auto box = boxFor(text, 10);
    // Harder than the whole text at once: "こ" is already on the first line when "。" arrives, so it
    // has to be taken back from there.
    for (char32_t c : platform::decodeUtf8(text)) box->append(platform::encodeUtf8(c));
    auto got = lineWords(*box);
    ASSERT_EQ(got.size(), 2u);
    // Six bytes are two kana-sized characters of three bytes each.
    EXPECT_EQ(got[1].substr(0, 6), "こ。");
}

TEST_F(TextAreaJapanese, ColouredRunsMoveWhole) {
    auto box = TextArea::displayNewText(cfg(12 * 8, "left", Color{1, 1, 1, 1}, font()));
    // A plain run may be cut between characters, but the coloured "サナズ" isn't: the first line ends
    // at the colour change and the run starts the next one complete.
    box->appendWords("あいうえお/c[1]サナズ/c[0]です");
    auto got = lineWords(*box);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "あいうえお");
    EXPECT_EQ(got[1].substr(0, 9), "サナズ");
}

TEST_F(TextAreaJapanese, GlyphsWiderThanTheFontSizeStillEnd) {
    // At 12 units "Ǆ" is about 17 wide: one fits with room, two pass the edge
    // by more than the allowance, the case that used to step back for ever.
    double g = width("Ǆ");
    // Makes sure the font really has the wide glyph this test is built on.
    ASSERT_GT(g, 12 * 1.1);
    // Two glyphs need 1.5 units more than the box has.
    auto box = TextArea::displayNewText(cfg(2 * g - 1.5, "left", Color{1, 1, 1, 1}));
    box->appendWords("ǄǄǄǄǄ");
    auto got = lineWords(*box);
    std::string all;
    for (auto& l : got) all += l;
    EXPECT_EQ(all, "ǄǄǄǄǄ");
    // Five glyphs with at most two on a line need three lines.
    EXPECT_GE(got.size(), 3u);
    // A box narrower than one glyph takes one per line.
    auto narrow = TextArea::displayNewText(cfg(3, "left", Color{1, 1, 1, 1}));
    narrow->appendWords("あいう");
    EXPECT_EQ(lineWords(*narrow), (std::vector<std::string>{"あ", "い", "う"}));
}

TEST_F(TextAreaJapanese, SkillNamesAndMixedTexts) {
    auto box = TextArea::displayNewText(cfg(120, "left", Color{1, 1, 1, 1}, font()));
    // Each colour change splits the sentence into separate runs, so breaks can fall at run edges
    // as well as inside runs. The rule on line starts must hold for both.
    box->appendWords("攻撃力が/c[6]30/c[0]%上がる。効果は/c[6]60/c[0]秒続く。");
    auto got = lineWords(*box);
    for (size_t i = 1; i < got.size(); ++i)
        EXPECT_FALSE(TextArea::isLineStartForbidden(platform::decodeUtf8(got[i])[0])) << got[i];
    std::string all;
    for (auto& l : got) all += l;
    // The codes are gone and the runs join without blanks or lost characters.
    EXPECT_EQ(all, "攻撃力が30%上がる。効果は60秒続く。");
}

} // namespace
