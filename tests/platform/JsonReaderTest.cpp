/*
 * Tests reading JSON that may be damaged or of an unexpected shape. parseJson and parseJsonAs turn
 * text into a tree or an error message instead of throwing, and the UTF-8 helpers replace broken
 * bytes. JsonReader then walks a tree, answering with a default for what is absent or of the wrong
 * kind and with the nearest bound for what is out of range. Its complaints go to the shared log,
 * so a test notes the number of lines first and counts only the warnings written after that mark.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

using namespace platform;
using ojson = nlohmann::ordered_json;

namespace {

// Log lines written since the mark that contain `text`.
size_t warningsSince(size_t mark, const std::string& text) {
    size_t n = 0;
    const auto& lines = log().lines();
    // The condition adds 0 or 1, so a line counts once however often it holds the text.
    for (size_t i = mark; i < lines.size(); ++i)
        n += lines[i].level == LogLevel::Warning && lines[i].message.find(text) != std::string::npos;
    return n;
}

// nested(3) gives [[[]]], so the number of levels is exactly the number of open brackets.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonParse, NestingIsLimitedWithoutRecursion) {
    std::string error;
    // The limit itself is still allowed, and one level more is refused.
    EXPECT_TRUE(parseJson(nested(JSON_MAX_DEPTH), error)) << error;
    EXPECT_FALSE(parseJson(nested(JSON_MAX_DEPTH + 1), error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    // The file that crashed every start: 100,000 nested lists, cut off early.
    error.clear();
    // A parser that called itself once for each level could run out of stack here. Only some
    // message is asked for, not a certain one.
    EXPECT_FALSE(parseJson(nested(100000), error));
    EXPECT_FALSE(error.empty());
    // Objects count as levels too.
    std::string objects;
    // The <= makes one object more than the limit. The braces are closed to match, so depth is the
    // only thing wrong with the text.
    for (int i = 0; i <= JSON_MAX_DEPTH; ++i) objects += "{\"a\":";
    objects += "1" + std::string(JSON_MAX_DEPTH + 1, '}');
    EXPECT_FALSE(parseJsonAs<nlohmann::json>(objects, error));
}

TEST(JsonParse, SyntaxErrorsAreReportedNotThrown) {
    // The last two texts break off inside a string or an escape: one lacks the closing quote, the
    // other has three hex digits instead of four. The mending of half characters must not make
    // them pass.
    for (const char* text : {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1}x", "\"\\ud800", "\"\\ud80\""}) {
        std::string error;
        EXPECT_FALSE(parseJson(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Half a character, and a key given twice, cost that character or that
// value, never the file, and each is told in one line.
TEST(JsonParse, LoneSurrogatesAndRepeatedKeysAreMendedAndTold) {
    struct Case {
        const char* text;
        nlohmann::ordered_json value;
        const char* repair; // the one line, or none
    } cases[] = {
        {R"({"name":"Al\ud800ix"})", {{"name", "Al\xEF\xBF\xBDix"}}, "1 escape of half a character is read as U+FFFD"},
        {R"(["\udc00", "\ud800\ud800\udc00", "\\ud800"])", nlohmann::ordered_json::array({"\xEF\xBF\xBD", "\xEF\xBF\xBD\xF0\x90\x80\x80", "\\ud800"}),
         "2 escapes of half a character are read as U+FFFD"},
        {R"({"ruby":10,"ruby":999999})", {{"ruby", 999999}}, "1 key is repeated in its record; the last value is taken (\"ruby\")"},
        {R"({"a":"\ud83d\ude00"})", {{"a", "\xF0\x9F\x98\x80"}}, nullptr}, // a whole pair
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        std::vector<std::string> repairs;
        auto v = parseJson(c.text, error, platform::JSON_MAX_DEPTH, &repairs);
        ASSERT_TRUE(v) << error;
        EXPECT_EQ(*v, c.value);
        // The whole list is compared, so a repair reported without need fails as well as one left
        // out.
        EXPECT_EQ(repairs, c.repair ? std::vector<std::string>{c.repair} : std::vector<std::string>{});
    }
}

TEST(JsonParse, InvalidUtf8IsReplacedNotRefused) {
    std::string error;
    auto v = parseJson("{\"name\":\"Tut\xff\xc0\x80\"}", error);
    ASSERT_TRUE(v) << error;
    // Each of the three bad bytes becomes its own U+FFFD.
    EXPECT_EQ((*v)["name"], "Tut\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // By default nlohmann's dump throws on invalid UTF-8, so this shows that the mended text can
    // be written out again.
    EXPECT_NO_THROW((void)v->dump());
}

// The tree is what nlohmann's own parse makes: the same values, the keys in
// the file's order, and a repeated key keeping its first place with its last
// value, in small objects and in those big enough to be indexed.
TEST(JsonParse, BuildsTheSameTreeAsTheLibrary) {
    std::string many = "{";
    // The keys run down from k39 with value 0 to k0 with value 39, so the file's order is not the
    // sorted one. The two repeats added next replace the 32 of k7 and the 0 of k39.
    for (int i = 0; i < 40; ++i) many += "\"k" + std::to_string(39 - i) + "\":" + std::to_string(i) + ",";
    many += "\"k7\":\"again\",\"k39\":[1,{\"x\":null}]}";
    // The list of numbers holds the largest unsigned and the smallest signed 64-bit values, which
    // would print differently had they been read as doubles.
    const std::vector<std::string> docs{
        "{\"b\":1,\"a\":2,\"c\":{\"z\":[true,false,null],\"y\":-3.5e2}}",
        "{\"a\":1,\"b\":2,\"a\":{\"deep\":[1]}}",
        many,
        "[18446744073709551615,-9223372036854775808,0.1,\"\\u00e9\",[],{}]",
        "\"top\"",
        "{\"outer\":{\"k\":1,\"k\":2},\"list\":[{\"k\":3,\"k\":4}]}",
    };
    for (const auto& doc : docs) {
        std::string error;
        auto ours = parseJson(doc, error);
        ASSERT_TRUE(ours) << doc << ": " << error;
        auto theirs = ojson::parse(doc);
        EXPECT_EQ(*ours, theirs) << doc;
        EXPECT_EQ(ours->dump(), theirs.dump()) << doc; // the same order
        // nlohmann::json sorts its keys, so here the values are compared and not an order.
        auto plain = parseJsonAs<nlohmann::json>(doc, error);
        ASSERT_TRUE(plain) << doc;
        EXPECT_EQ(*plain, nlohmann::json::parse(doc)) << doc;
    }
}

TEST(Utf8, BadSequencesBecomeReplacementCharacters) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "plain"},
        {"\xe3\x81\x82", "\xe3\x81\x82"},         // a Japanese letter passes
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"}, // and a four-byte one
        {"a\xff", "a\xEF\xBF\xBD"},
        {"\xc0\xaf", "\xEF\xBF\xBD\xEF\xBF\xBD"},             // overlong "/"
        {"\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
        {"\xe3\x81", "\xEF\xBF\xBD\xEF\xBF\xBD"},             // cut off at the end
        {"\xf4\x90\x80\x80", std::string(4 * 3, ' ')},        // past U+10FFFF
    };
    for (auto& c : cases) {
        std::string want = c.out;
        // An expected text of blanks only is a mark, not a result: it stands for one U+FFFD per
        // input byte, four for the last case.
        if (want.find_first_not_of(' ') == std::string::npos) {
            want.clear();
            for (size_t i = 0; i < c.in.size(); ++i) want += "\xEF\xBF\xBD";
        }
        EXPECT_EQ(validUtf8(c.in), want) << c.in;
        // Text is valid exactly when mending changes nothing, which ties the two functions
        // together.
        EXPECT_EQ(isValidUtf8(c.in), c.in == want) << c.in;
        EXPECT_TRUE(isValidUtf8(validUtf8(c.in)));
    }
}

TEST(JsonReader, WrongKindsFallBackWithOneWarningEach) {
    ojson v = {{"target", 5}, {"on", "yes"}, {"n", "7"}, {"name", "Ziv"}, {"list", ojson::array({1, "x"})}};
    JsonReader in(v, "changeMap event");
    size_t mark = log().lines().size();
    EXPECT_EQ(in["target"].text("Tutorial"), "Tutorial");
    EXPECT_FALSE(in["on"].flag(false));
    // The text \"7\" is not turned into a number, so both reads give their defaults and each one
    // warns.
    EXPECT_EQ(in["n"].integer(3), 3);
    EXPECT_EQ(in["n"].number(1.5), 1.5);
    EXPECT_EQ(in["name"].text(), "Ziv");
    EXPECT_EQ(in["list"][1].text(), "x");
    EXPECT_EQ(in["list"][0].optionalText(), std::nullopt);
    EXPECT_EQ(in["name"]["deeper"].text("d"), "d"); // a member of a text is absent
    EXPECT_EQ(warningsSince(mark, "changeMap event: target should be text"), 1u);
    EXPECT_EQ(warningsSince(mark, "list[0] should be text"), 1u);
    // Five in all: one each for target, on and list[0], and two for n, which is read twice. The
    // member asked of a text adds none.
    EXPECT_EQ(warningsSince(mark, "changeMap event:"), 5u);
}

TEST(JsonReader, AbsentAndNullAreQuietDefaults) {
    ojson v = {{"portal", nullptr}};
    JsonReader in(v, "slot");
    size_t mark = log().lines().size();
    EXPECT_EQ(in["portal"].optionalText(), std::nullopt);
    // Each step from something absent is absent again, so a long path can be read without checking
    // on the way.
    EXPECT_EQ(in["missing"]["deeper"][3].integer(9), 9);
    EXPECT_TRUE(in["x"].flag(true));
    EXPECT_FALSE(in["portal"].exists());
    EXPECT_EQ(warningsSince(mark, "slot:"), 0u);
}

TEST(JsonReader, NumbersAreRangeCheckedBeforeConversion) {
    std::string error;
    // Converting a double to an integer type that cannot hold it is undefined in C++, so the
    // bounds must be compared first. 9.3e18 lies just past 2^63, about 9.22e18, while edge is the
    // largest long long and must come through exactly.
    auto v = parseJson(R"({"huge": 1e300, "tiny": -1e300, "big": 18446744073709551615, "neg": -5,
                          "frac": 12.9, "edge": 9223372036854775807, "two63": 9.3e18})",
                       error);
    ASSERT_TRUE(v) << error;
    JsonReader in(*v, "appSave");
    struct Case {
        const char* key;
        long long lo, hi, want;
    } cases[] = {
        {"huge", 0, 999999999, 999999999},
        {"tiny", 0, 999999999, 0},
        {"big", 0, LLONG_MAX, LLONG_MAX},
        {"neg", 0, 100, 0},
        {"frac", 0, 100, 12},
        {"edge", LLONG_MIN, LLONG_MAX, LLONG_MAX},
        {"two63", LLONG_MIN, LLONG_MAX, LLONG_MAX},
    };
    // No case wants the default of -1, so getting it would show a number taken for unusable
    // instead of clamped.
    for (auto& c : cases) EXPECT_EQ(in[c.key].integer<long long>(-1, c.lo, c.hi), c.want) << c.key;
    // Without bounds given, the limits of the result type apply.
    EXPECT_EQ(in["huge"].integer(7), INT_MAX);
    ojson inf = {{"inf", std::numeric_limits<double>::infinity()}}; // only code can make one
    // Infinity counts as no usable number: the default 7 comes back, not INT_MAX.
    EXPECT_EQ(JsonReader(inf, "event")["inf"].integer(7), 7);
    EXPECT_FALSE(parseJson("1e400", error)); // a file cannot
    EXPECT_EQ(in["big"].integer<unsigned>(1), UINT_MAX);
    EXPECT_EQ(in["huge"].number(0, 0, 1e9), 1e9);
    // integerIn gives nothing for a number out of range, where the reader would clamp it.
    EXPECT_EQ(integerIn((*v)["huge"], LLONG_MIN, LLONG_MAX), std::nullopt);
    // The fraction is cut off before the bound is compared, so 12.9 passes an upper bound of 12.
    EXPECT_EQ(integerIn((*v)["frac"], 0, 12), 12);
}

TEST(JsonReader, ClampsAreLoggedWithTheValue) {
    ojson v = {{"ruby", 1e300}};
    size_t mark = log().lines().size();
    EXPECT_EQ(JsonReader(v, "appSave")["ruby"].integer<long long>(0, 0, 1000), 1000);
    EXPECT_EQ(warningsSince(mark, "appSave: ruby is out of range (1e+300); 1000 used"), 1u);
    // A clamped number reads as a player would write it: whole ones without a fraction.
    ojson n = {{"exp", 1e300}, {"speed", -4}, {"opacity", 7}};
    JsonReader in(n, "save");
    mark = log().lines().size();
    EXPECT_EQ(in["exp"].number(0, 0, 51718), 51718);
    EXPECT_EQ(in["speed"].number(0, 1, 3), 1);
    EXPECT_EQ(in["opacity"].number(0, 0, 0.5), 0.5);
    EXPECT_EQ(warningsSince(mark, "save: exp is out of range (1e+300); 51718 used"), 1u);
    EXPECT_EQ(warningsSince(mark, "save: speed is out of range (-4); 1 used"), 1u);
    EXPECT_EQ(warningsSince(mark, "save: opacity is out of range (7); 0.5 used"), 1u);
}

// A value's path is found in its source when a line needs it: through lists and
// objects, from a reader kept past the readers it came from and the text that
// named its source.
TEST(JsonReader, PathsLeadFromTheSourceToTheValue) {
    // nlohmann makes an object of a braced list only if every element is a pair starting with a
    // text. {0, \"deep\"} starts with a number, so \"list\" holds a list within a list.
    ojson v = {{"a", {1, {{"b", {{"c", "x"}}}}}}, {"list", {{0, "deep"}}}};
    ojson top = {{{"k", 1}}, {{"k", "two"}}};
    JsonReader in(v, "doc");
    JsonReader list(top, "top");
    struct Case {
        JsonReader<ojson> r;
        const char* path;
    } cases[] = {
        {in, ""},
        {in["a"][1]["b"]["c"], "a[1].b.c"},
        {in["list"][0][1], "list[0][1]"},
        {list[1]["k"], "[1].k"},
        {in["missing"]["x"], ""}, // absent: nothing to name, and nothing is logged
    };
    for (const auto& c : cases) EXPECT_EQ(c.r.path(), c.path) << c.path;
    // The name and the readers in between are gone once the lambda returns, so kept must itself
    // carry what the warning needs. The tree v lives on.
    const auto kept = [&] {
        const std::string where = "saveSlot" + std::to_string(2) + " of a long enough name";
        return JsonReader(v, where)["a"][1];
    }();
    size_t mark = log().lines().size();
    EXPECT_EQ(kept["b"]["c"].integer(4), 4);
    EXPECT_EQ(list[1]["k"].number(0), 0);
    EXPECT_EQ(warningsSince(mark, "saveSlot2 of a long enough name: a[1].b.c should be a number"), 1u);
    EXPECT_EQ(warningsSince(mark, "top: [1].k should be a number"), 1u);
}

TEST(JsonReader, WalksMembersAndItemsWithTheirPaths) {
    ojson v = {{"b", {1, 2}}, {"a", {{"x", true}}}};
    JsonReader in(v, "w");
    std::string seen;
    // Members come in the order of the file, b before a, because the tree is an ordered one.
    in.forEachMember([&](const std::string& key, const JsonReader<ojson>& r) { seen += key + "=" + r.path() + ";"; });
    in["b"].forEachItem([&](size_t i, const JsonReader<ojson>& r) { seen += std::to_string(i) + ":" + r.path() + ";"; });
    // An object has no items to walk, so a call here would leave \"never\" in the text compared
    // below.
    in["a"].forEachItem([&](size_t, const JsonReader<ojson>&) { seen += "never"; });
    EXPECT_EQ(seen, "b=b;a=a;0:b[0];1:b[1];");
    EXPECT_EQ(in["b"].size(), 2u);
    // The size of a value that holds nothing, such as true, is 0 and not an error.
    EXPECT_EQ(in["a"]["x"].size(), 0u);
}

} // namespace
