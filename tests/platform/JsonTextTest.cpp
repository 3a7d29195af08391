/*
 * Checks that jsonText writes the same bytes as nlohmann::json's own dump, which serves as the
 * expected text, so no output is stored here. Hand-picked values, malformed UTF-8 and an ordered
 * object go through expectSameText, which compares them at four indents. The last test builds
 * trees with randomValue and compares each at indent 1 and -1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/JsonText.h"

using namespace platform;

namespace {

// What the probe's text must equal, byte for byte.
template <class J>
std::string library(const J& v, int indent) {
    return v.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class J>
void expectSameText(const J& v, const std::string& what) {
    // -1 gives one compact line, while 0 still breaks lines but adds no leading spaces, so the two
    // differ for containers.
    for (int indent : {-1, 0, 1, 4}) EXPECT_EQ(jsonText(v, indent), library(v, indent)) << what << ", indent " << indent;
}

TEST(JsonText, WritesEachKindOfValueAsTheLibraryDoes) {
    using J = nlohmann::json;
    // The reals straddle the point where the library turns to an exponent: 999999999999999.0 keeps
    // its digits, 1e15 becomes 1e+15. Values that are not finite come out as null.
    const std::vector<std::pair<std::string, J>> cases{
        {"null", nullptr},
        {"booleans", J::array({true, false})},
        {"integers", J::array({0, -1, 7, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()})},
        {"unsigned", J::array({0u, std::numeric_limits<std::uint64_t>::max()})},
        {"reals", J::array({0.0, -0.0, 1.0, 100.0, -2.5, 0.1, 1.0 / 3, 1e300, -1e-300, 5e-324, 123456789012345678.0, 1e16, 1e15, 1e14,
                            999999999999999.0, -999999999999999.0, 4503599627370497.0, -240.0, 0.5e-6})},
        {"not finite", J::array({std::nan(""), INFINITY, -INFINITY})},
        {"empty containers", J{{"a", J::object()}, {"b", J::array()}, {"c", J::array({J::object(), J::array()})}}},
        {"nested", J{{"z", {{"y", {1, {2, {3}}}}}}, {"a", "first"}}},
        {"escapes", std::string("q\"b\\s/\b\f\n\r\t") + '\x01' + '\x1f' + '\x7f' + std::string(1, '\0') + "end"},
        {"escaped keys", J{{"a\"b", 1}, {"line\nbreak", 2}, {"", 3}}},
        {"multibyte", "Zuhal ズハル é ☀ 😀 \xc2\x80 \xef\xbf\xbf \xf4\x8f\xbf\xbf"},
    };
    for (auto& [what, v] : cases) expectSameText(v, what);
    // An ordered object keeps its members' order, as the save files do.
    expectSameText(nlohmann::ordered_json{{"zeta", 1}, {"alpha", {{"k", "v"}, {"b", nullptr}}}}, "ordered object");
}

TEST(JsonText, ReplacesBadUtf8AsTheLibraryDoes) {
    // A broken sequence must not swallow the byte that ends it: the "(" after \xc3, or the space
    // after the cut letter in the last entry, has to survive.
    const std::vector<std::string> bad{
        "\x80",                // a lone continuation byte
        "ab\xc3",              // cut off at the end
        "\xc3(",               // a lead byte followed by ASCII
        "\xc0\x80",            // overlong
        "\xe0\x80\x80",        // overlong, three bytes
        "\xed\xa0\x80",        // a surrogate
        "\xf4\x90\x80\x80",    // past U+10FFFF
        "\xf5\x80\x80\x80",    // no such lead byte
        "\xe3\x81",            // a cut Japanese letter
        "tab\there\xff then\n", // bad after and before escapes
        "ok \xe3\x81\x82 \xe3\x81 \xe3\x81\x84",
    };
    for (auto& s : bad) {
        // The label is dumped with ASCII escapes, so a failure message stays readable whatever
        // bytes s holds.
        expectSameText(nlohmann::json(s), "the string " + nlohmann::json(s).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
        // One inner pair starting with a string makes an object, so s is written as key and as
        // value.
        expectSameText(nlohmann::json{{s, s}}, "as a key");
    }
}

// Random trees of random bytes: whatever the library writes, this writes too.
nlohmann::json randomValue(std::mt19937& rng, int depth) {
    // Gives 0 to n - 1; n must be above zero, as it is the divisor.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto text = [&] {
        // The length 11 takes in the literal's closing NUL after its ten characters, so zero bytes
        // are drawn too. Bytes are picked singly, which breaks up most multibyte letters.
        static const std::string bytes = std::string("aZ \"\\/\n\t\x01\x7f", 11) + "\xc3\xa9\xe3\x81\x82\xf0\x9f\x98\x80\x80\xff\xe3";
        std::string s;
        for (int i = pick(12); i > 0; --i) s += bytes[static_cast<size_t>(pick(static_cast<int>(bytes.size())))];
        return s;
    };
    // Below depth 3 just the five leaf cases can come up, which ends the recursion: a container at
    // depth 3 holds leaves alone.
    switch (depth > 3 ? pick(5) : pick(7)) {
    case 0: return nullptr;
    case 1: return pick(2) == 1;
    case 2: return static_cast<std::int64_t>(rng()) - (1LL << 31);
    case 3: return std::ldexp(static_cast<double>(rng()) - 2e9, pick(200) - 100);
    case 4: return text();
    case 5: {
        nlohmann::json a = nlohmann::json::array();
        for (int i = pick(5); i > 0; --i) a.push_back(randomValue(rng, depth + 1));
        return a;
    }
    default: {
        nlohmann::json o = nlohmann::json::object();
        // A key drawn twice overwrites the earlier value, so the object may end up with fewer
        // members than were drawn.
        for (int i = pick(5); i > 0; --i) o[text()] = randomValue(rng, depth + 1);
        return o;
    }
    }
}

TEST(JsonText, RandomTreesComeOutAsTheLibraryWritesThem) {
    // A constant seed repeats the same trees in each run, so the tree number in a failure can be
    // found again.
    std::mt19937 rng(20261230);
    for (int i = 0; i < 3000; ++i) {
        const auto v = randomValue(rng, 0);
        ASSERT_EQ(jsonText(v, 1), library(v, 1)) << "tree " << i;
        ASSERT_EQ(jsonText(v, -1), library(v, -1)) << "tree " << i;
    }
}

} // namespace
