/*
 * Checks the stateless helpers of Script::Tools::Utils: JSON table copies and ordering, number and
 * text formatting, route finding and Bezier points. Tests hand in literal values and compare the
 * results, so they share no state and can run in any order. The route tests build their maps with
 * graph() and road(), where a road costs as much as its array has points. The ordering tests pass
 * results through keysOf() to compare the order alone.
 */
#include <gtest/gtest.h>

#include "Script/Tools/Utils.h"

namespace Utils = Script::Tools::Utils;
using Utils::json;

namespace {

std::vector<std::string> keysOf(const std::vector<std::pair<std::string, json>>& pairs) {
    std::vector<std::string> keys;
    for (auto& [k, v] : pairs) keys.push_back(k);
    return keys;
}

TEST(Tables, CopyTableIsDeep) {
    json source = {{"items", json::array({1, 2})}, {"name", "scimitar"}};
    json copy = Utils::copyTable(source);
    // If the copy shared its nested array with the source, this push would make the source's list
    // three long as well.
    copy["items"].push_back(3);
    EXPECT_EQ(source["items"].size(), 2u);
    EXPECT_EQ(Utils::copyTable(json(5)), json(5));
    EXPECT_EQ(Utils::simpleCopyTable(source), source);
}

TEST(Tables, MergeTableAppendsTheSecondList) {
    EXPECT_EQ(Utils::mergeTable(json::array({1, 2}), json::array({"a"})), json::array({1, 2, "a"}));
    // A null first table counts as an empty list, so only the second one's items remain.
    EXPECT_EQ(Utils::mergeTable(json(), json::array({3})), json::array({3}));
}

TEST(Tables, OrderedPairs) {
    json stats = {{"def", 4}, {"atk", 9}, {"eva", 1}};
    EXPECT_EQ(keysOf(Utils::orderedPairs(stats, Utils::statRanking())),
              (std::vector<std::string>{"atk", "def", "eva"}));
    json named = {{"sty", 1}, {"cri", 2}, {"acc", 3}};
    EXPECT_EQ(keysOf(Utils::orderedPairs(named)), (std::vector<std::string>{"acc", "cri", "sty"}));
    // Here ranking and alphabet disagree: by name "sty" comes last, by rank it comes first.
    EXPECT_EQ(keysOf(Utils::orderedPairs(named, Utils::statRanking())),
              (std::vector<std::string>{"sty", "acc", "cri"}));
    // Keys that are numbers sort as numbers.
    json numbered = {{"10", "c"}, {"9", "b"}, {"1", "a"}};
    // Compared as text, "10" would come before "9".
    EXPECT_EQ(keysOf(Utils::orderedPairs(numbered)), (std::vector<std::string>{"1", "9", "10"}));
    EXPECT_EQ(Utils::orderedPairs(numbered).front().second, "a");
    // A key without a rank goes last rather than breaking the order.
    json extra = {{"zzz", 0}, {"cri", 0}, {"atk", 0}};
    EXPECT_EQ(keysOf(Utils::orderedPairs(extra, Utils::statRanking())),
              (std::vector<std::string>{"atk", "cri", "zzz"}));
}

struct CommaCase {
    std::string in;
    std::string out;
};

TEST(Strings, Comma) {
    // Groups of three are counted from the right of the whole part only; sign and fraction pass
    // through. "-1234567.25" keeps its "-", groups 1234567 as 1,234,567 and ends in ".25".
    const CommaCase numbers[] = {{"999", "999"}, {"1234", "1,234"}, {"1234567", "1,234,567"},
                                 {"-1234567.25", "-1,234,567.25"}, {"0", "0"}, {"-5", "-5"},
                                 {"100000", "100,000"}, {"12345.678", "12,345.678"}, {"+1000", "+1,000"}};
    for (auto& c : numbers) EXPECT_EQ(Utils::comma(c.in), c.out) << c.in;
    // The overload for doubles must print whole values without a fraction, and must not shorten
    // large ones to a few significant digits.
    EXPECT_EQ(Utils::comma(999.0), "999");
    EXPECT_EQ(Utils::comma(1234.0), "1,234");
    EXPECT_EQ(Utils::comma(1234567.0), "1,234,567");
    EXPECT_EQ(Utils::comma(-1234567.5), "-1,234,567.5");
}

TEST(Strings, Explode) {
    using V = std::vector<std::string>;
    // A text equal to the separator comes back as itself, not as two empty parts, although "a-"
    // and "-a" below do keep their empty part.
    EXPECT_EQ(Utils::explode("-", "-"), V{"-"});
    EXPECT_EQ(Utils::explode("a", "-"), V{"a"});
    EXPECT_EQ(Utils::explode("a--b", "-"), (V{"a", "", "b"}));
    EXPECT_EQ(Utils::explode("left-up", "-"), (V{"left", "up"}));
    EXPECT_EQ(Utils::explode("abc", "-"), V{"abc"});
    EXPECT_EQ(Utils::explode("a-", "-"), (V{"a", ""}));
    EXPECT_EQ(Utils::explode("-a", "-"), (V{"", "a"}));
    // The 2 does not limit the number of parts, since three come back.
    EXPECT_EQ(Utils::explode("a::b::c", "::", 2), (V{"a", "b", "c"}));
    // Empty text gives one empty part, so the result still has a first element.
    EXPECT_EQ(Utils::explode("", "-"), V{""});
}

TEST(Strings, Trim) {
    EXPECT_EQ(Utils::trim("  a b \t\n"), "a b");
    EXPECT_EQ(Utils::trim(" \t "), "");
    EXPECT_EQ(Utils::trim("x"), "x");
}

Utils::RoadGraph graph(const json& j) { return Utils::roadGraphFromJson(j); }
// The zeros are filler: road(3) is an array of three points and so costs 3.
json road(int points) { return json(std::vector<int>(static_cast<std::size_t>(points), 0)); }

TEST(Routes, FromAPlaceToItselfIsEmpty) {
    auto g = graph({{"S", {{"A", road(2)}}}, {"A", json::object()}});
    EXPECT_TRUE(Utils::dijkstra("S", "S", g).empty());
}

TEST(Routes, TiesGoToTheNeighbourThatSortsFirst) {
    // Both ways cost 3 + 2 = 5, so only the tie rule can choose. The route lists the places after
    // the start, not the start itself.
    auto g = graph({{"S", {{"B", road(3)}, {"A", road(3)}}},
                    {"A", {{"F", road(2)}}},
                    {"B", {{"F", road(2)}}},
                    {"F", json::object()}});
    EXPECT_EQ(Utils::dijkstra("S", "F", g), (std::vector<std::string>{"A", "F"}));
}

TEST(Routes, AnEqualLaterRouteNeverReplacesAKnownOne) {
    // A is first reached directly at 2; through B it is also 2.
    auto g = graph({{"S", {{"A", road(2)}, {"B", road(1)}}},
                    {"B", {{"A", road(1)}}},
                    {"A", json::object()}});
    EXPECT_EQ(Utils::dijkstra("S", "A", g), (std::vector<std::string>{"A"}));
}

TEST(Routes, TheShortestOfSeveralHops) {
    // Basra costs 10 directly but 2 + 3 = 5 through Cairo, so its first cost must be lowered. The
    // whole route is then 2 + 3 + 1 = 6, against 11 for either route with two hops.
    auto g = graph({{"Aden", {{"Basra", road(10)}, {"Cairo", road(2)}}},
                    {"Basra", {{"Damascus", road(1)}}},
                    {"Cairo", {{"Basra", road(3)}, {"Damascus", road(9)}}},
                    {"Damascus", json::object()}});
    EXPECT_EQ(Utils::dijkstra("Aden", "Damascus", g), (std::vector<std::string>{"Cairo", "Basra", "Damascus"}));
    // Roads run one way. An unreachable goal gives the same empty route as a goal equal to the
    // start, so a caller can't tell the two apart by the result.
    EXPECT_TRUE(Utils::dijkstra("Damascus", "Aden", g).empty()); // no way back
}

TEST(Curves, BezierSegmentLeavesOutTheEndPoint) {
    // A straight control polygon with equal spacing moves at constant speed.
    auto line = Utils::bezierSegment(4, {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {99, 99}});
    ASSERT_EQ(line.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // With t = i / 4 the curve is (3t, 6t): i = 1 gives (0.75, 1.5), and i = 3 stops at (2.25,
        // 4.5), short of (3, 6).
        EXPECT_DOUBLE_EQ(line[static_cast<std::size_t>(i)].x, 3 * i / 4.0);
        EXPECT_DOUBLE_EQ(line[static_cast<std::size_t>(i)].y, 6 * i / 4.0);
    }
    auto arc = Utils::bezierSegment(2, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    ASSERT_EQ(arc.size(), 2u);
    // At t = 1/2 the four weights are 1/8, 3/8, 3/8 and 1/8, so x = 3/8 + 1/8 and y = 3/8 + 3/8.
    EXPECT_DOUBLE_EQ(arc[1].x, 0.5);
    EXPECT_DOUBLE_EQ(arc[1].y, 0.75);
    // Two control points are too few for a segment and give no points at all.
    EXPECT_TRUE(Utils::bezierSegment(4, {{0, 0}, {1, 1}}).empty());
}

} // namespace
