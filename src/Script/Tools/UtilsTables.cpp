// Utils: table copies and ordering, the route search, Bezier points, strings.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "Script/Tools/Utils.h"
#include "platform/Log.h"

namespace Script::Tools::Utils {

// A JSON value is a tree that owns its children, so a deep and a one-level
// copy are the same copy; instances of classes copy through their own
// copy constructors.
json copyTable(const json& value) { return value; }

json simpleCopyTable(const json& value) { return copyTable(value); }

// An argument that is not a list adds nothing, so the result is a list even for two nulls.
// Duplicates are kept: [1, 2] and [2] give [1, 2, 2].
json mergeTable(const json& a, const json& b) {
    json out = json::array();
    for (const json* list : {&a, &b})
        if (list->is_array())
            for (const auto& v : *list) out.push_back(v);
    return out;
}

namespace {

// Keys that all read as numbers sort as numbers (tables keyed by number
// keep that order once they have been through JSON).
bool allNumeric(const std::vector<std::string>& keys, std::vector<double>& values) {
    // Fills values in step with keys, and the contents are usable only when the result is true,
    // since a failure midway leaves a partial list.
    values.clear();
    for (const auto& k : keys) {
        // strtod reads nothing from an empty key and leaves end on the terminator, which would
        // pass the test below as the number 0.
        if (k.empty()) return false;
        char* end = nullptr;
        double v = std::strtod(k.c_str(), &end);
        // The whole key must be used up: "10" and "1.5" pass, while "7a" stops at the "a" and
        // sends the whole table to name order.
        if (*end != '\0') return false;
        values.push_back(v);
    }
    return true;
}

} // namespace

// Returns copies, so the caller may change the table while iterating. A list keeps its own order
// with keys "1", "2" and so on, and ignores the ranking; a value that is neither list nor object
// gives no pairs.
std::vector<std::pair<std::string, json>> orderedPairs(const json& table, const std::map<std::string, double>& ranking) {
    std::vector<std::pair<std::string, json>> pairs;
    if (table.is_object()) {
        for (auto& [key, value] : table.items()) pairs.emplace_back(key, value);
    } else if (table.is_array()) {
        for (std::size_t i = 0; i < table.size(); ++i) pairs.emplace_back(std::to_string(i + 1), table[i]);
        return pairs;
    } else {
        return pairs;
    }
    if (!ranking.empty()) {
        // A key without a rank goes after the ranked ones, by name.
        auto rank = [&](const std::string& k) {
            // Keys without a rank share an infinite one, so they tie with each other and fall
            // through to the name comparison. With atk 1 and def 2, the keys zed, def, abc, atk
            // come out as atk, def, abc, zed.
            auto it = ranking.find(k);
            return it == ranking.end() ? HUGE_VAL : it->second;
        };
        std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& x, const auto& y) {
            double rx = rank(x.first), ry = rank(y.first);
            return rx != ry ? rx < ry : x.first < y.first;
        });
        return pairs;
    }
    std::vector<std::string> keys;
    for (auto& p : pairs) keys.push_back(p.first);
    std::vector<double> numbers;
    // Number order puts "9" before "10". One key that is not a number switches the whole table to
    // text order, where "10" comes before "9".
    if (allNumeric(keys, numbers)) {
        // Positions are sorted instead of the pairs, because numbers is matched to pairs by index
        // and moving the pairs during the sort would break that match.
        std::vector<std::size_t> order(pairs.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](auto i, auto j) { return numbers[i] < numbers[j]; });
        std::vector<std::pair<std::string, json>> sorted;
        for (auto i : order) sorted.push_back(std::move(pairs[i]));
        return sorted;
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return pairs;
}

const std::map<std::string, double>& statRanking() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::map<std::string, double> ranking{{"atk", 1}, {"def", 2}, {"sty", 3},
                                                       {"acc", 4}, {"eva", 5}, {"cri", 6}};
    return ranking;
}

RoadGraph roadGraphFromJson(const json& roads) {
    RoadGraph graph;
    if (!roads.is_object()) return graph;
    for (auto& [place, neighbours] : roads.items()) {
        // The row is made before the neighbours are checked, so a place without usable neighbours
        // still exists in the graph as a dead end.
        auto& row = graph[place];
        if (!neighbours.is_object()) continue;
        for (auto& [next, road] : neighbours.items()) row[next] = road;
    }
    return graph;
}

// Settles places in order of distance until the queue is empty, then follows previous back from
// finish. With roads A-B of 3 points, A-C of 1 and C-B of 1, B is first reached at 3, then
// improved to 2 through C, and the route from A to B is C, B.
std::vector<std::string> dijkstra(const std::string& start, const std::string& finish, const RoadGraph& roads) {
    if (start == finish) return {};
    std::map<std::string, double> distance;
    std::map<std::string, std::string> previous;
    std::set<std::string> done;
    std::vector<std::string> queue{start};
    distance[start] = 0;
    while (!queue.empty()) {
        // Strictly smallest distance; the earliest queued among equals.
        std::size_t best = 0;
        for (std::size_t i = 1; i < queue.size(); ++i)
            if (distance[queue[i]] < distance[queue[best]]) best = i;
        std::string place = queue[best];
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(best));
        // A place can be queued several times; the first time it is taken its distance is final,
        // and later copies are dropped here. This also ends the search when roads form a loop.
        if (!done.insert(place).second) continue;
        auto row = roads.find(place);
        if (row == roads.end()) continue;
        // std::map walks the neighbours in ascending order of name.
        for (const auto& [next, road] : row->second) {
            if (done.count(next)) continue;
            // A road that is not a list counts as length 0, so it is passable at no cost.
            double candidate = distance[place] + static_cast<double>(road.is_array() ? road.size() : 0);
            auto known = distance.find(next);
            // Only a shorter way replaces the known one, so among equal routes the predecessor
            // found first stays.
            if (known == distance.end() || candidate < known->second) {
                distance[next] = candidate;
                previous[next] = place;
            }
            queue.push_back(next);
        }
    }
    std::vector<std::string> route;
    for (std::string at = finish; at != start;) {
        auto it = previous.find(at);
        // A finish that was not reached has no predecessor and ends here. The size test bounds the
        // walk, since a chain without repeats cannot hold more places than previous does.
        if (it == previous.end() || route.size() > previous.size()) {
            platform::log().warning("No route from " + start + " to " + finish);
            return {};
        }
        route.push_back(at);
        at = it->second;
    }
    std::reverse(route.begin(), route.end());
    return route;
}

// Fewer than four points or a granularity below 1 gives an empty list, and points after the fourth
// are ignored. The end point p3 is not part of the result, so a caller that needs it must add it.
std::vector<Point> bezierSegment(int granularity, const std::vector<Point>& points) {
    std::vector<Point> out;
    if (granularity <= 0 || points.size() < 4) return out;
    const Point &p0 = points[0], &p1 = points[1], &p2 = points[2], &p3 = points[3];
    out.reserve(static_cast<std::size_t>(granularity));
    for (int i = 0; i < granularity; ++i) {
        double t = static_cast<double>(i) / granularity;
        double u = 1 - t;
        // The four weights add up to 1. With granularity 2 the second point has t = 0.5 and
        // weights 0.125, 0.375, 0.375 and 0.125.
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return out;
}

std::vector<std::string> explode(const std::string& text, const std::string& delimiter, std::size_t delimiterLength) {
    // One-character text comes back whole even when it is the delimiter itself, so "," split at
    // "," gives one piece, ",".
    if (text.size() == 1 || delimiter.empty()) return {text};
    // The scan advances by the length passed in, not by the delimiter's own size, so a longer
    // delimiter needs its length given. The minimum of 1 keeps a length of 0 from finding the same
    // match forever.
    const std::size_t step = std::max<std::size_t>(delimiterLength, 1);
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    for (std::size_t at; pos <= text.size() && (at = text.find(delimiter, pos)) != std::string::npos;) {
        pieces.push_back(text.substr(pos, at - pos));
        pos = at + step;
    }
    // A trailing delimiter yields a final empty piece: "a,b," gives "a", "b" and "". A step that
    // went past the end of the text lands here too, where substr would otherwise throw.
    pieces.push_back(pos < text.size() ? text.substr(pos) : std::string());
    return pieces;
}

std::string trim(const std::string& text) {
    const char* space = " \t\n\r\f\v";
    auto first = text.find_first_not_of(space);
    // For blank text there is no first character to keep, and substr from npos would throw.
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// Groups only the digits that follow an optional sign and copies the rest unchanged: "-1234567.89"
// becomes "-1,234,567.89", and text without leading digits stays as it was.
std::string comma(const std::string& numericText) {
    std::size_t i = 0;
    if (i < numericText.size() && (numericText[i] == '-' || numericText[i] == '+')) ++i;
    std::size_t digitsEnd = i;
    while (digitsEnd < numericText.size() && numericText[digitsEnd] >= '0' && numericText[digitsEnd] <= '9')
        ++digitsEnd;
    std::string out = numericText.substr(0, i);
    const std::size_t count = digitsEnd - i;
    for (std::size_t k = 0; k < count; ++k) {
        // A comma goes where the digits still to come are a multiple of three. For 1234567 that is
        // at k = 1 and k = 4; the k > 0 test prevents a leading comma on 123456.
        if (k > 0 && (count - k) % 3 == 0) out += ',';
        out += numericText[i + k];
    }
    out += numericText.substr(digitsEnd);
    return out;
}

std::string comma(double value) {
    // Whole numbers print without a fraction, like the game's other numbers.
    char buf[64];
    // At 14 significant digits 1500.0 prints as "1500" and becomes "1,500". From 1e14 upward the
    // format changes to an exponent, and "1e+14" passes through without commas.
    std::snprintf(buf, sizeof buf, "%.14g", value);
    return comma(std::string(buf));
}

} // namespace Script::Tools::Utils
