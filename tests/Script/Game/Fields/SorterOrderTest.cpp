// The order the depth sort leaves on layers that try it: ties, pieces that take
// no part, pieces marked for removal, pieces gone from the layer or gone for
// good while the list still names them, one piece appended twice, pieces put
// first by hand, a layer rebuilt and refreshed as the field's frame does. The
// orders are fixed by the sorter as it first was (a re-insert of every piece in
// turn); a faster sorter must leave the same order after every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Script/Game/Fields/Sorter.h"

using namespace Script::Game::Fields;

namespace {

using Piece = FieldDisplay<platform::Rect>;
using Names = std::vector<std::string>;

Names order(const platform::Group& g) {
    Names out;
    for (auto& c : g.children()) out.push_back(c->name);
    return out;
}

struct Layer {
    platform::Group sorted, elsewhere;
    Sorter sorter;
    std::vector<std::shared_ptr<platform::DisplayObject>> kept; // what the test holds
    int made = 0;

    Layer() { sorter.setSortedLayer(&sorted); }
    std::shared_ptr<Piece> piece(double y, std::optional<double> relativeY, const std::string& type = "enemy") {
        auto p = std::make_shared<Piece>();
        p->name = "p" + std::to_string(made++);
        p->y = y;
        p->relativeY = relativeY;
        p->type = type;
        kept.push_back(p);
        return p;
    }
    // As the field adds to its sorted layer.
    void added(const std::shared_ptr<platform::DisplayObject>& o) {
        sorted.insert(o);
        sorter.append(*o);
        sorter.sort();
    }
    // As the field's frame does after something was added.
    void prepared() {
        sorter.removeUnused();
        sorter.prepareRelativeY();
    }
};

std::uint64_t hashOf(const Names& names, std::uint64_t h) {
    for (const auto& n : names) {
        for (char c : n) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        h = (h ^ 0xff) * 1099511628211ull;
    }
    return (h ^ 0xfe) * 1099511628211ull;
}

TEST(SorterOrder, TrickyLayersEndInTheOrderTheyAlwaysHad) {
    struct Case {
        const char* what;
        std::function<void(Layer&)> steps;
        Names expected;
    } cases[] = {
        {"ties keep the list's order, those that take no part stay first",
         [](Layer& l) {
             for (double y : {5.0, 5.0, 3.0, 5.0}) l.sorted.insert(l.piece(y, std::nullopt));
             auto bare = std::make_shared<platform::Rect>();
             bare->name = "bare";
             l.sorted.insert(bare);
             l.sorter.firstTimeSorting();
             l.sorter.sort();
         },
         {"bare", "p2", "p0", "p1", "p3"}},
        {"one appended twice stands where its later entry puts it",
         [](Layer& l) {
             auto a = l.piece(10, 0), b = l.piece(10, 0), c = l.piece(20, 0);
             for (auto& p : {a, b, c}) l.added(p);
             l.sorter.append(*a);
             l.sorter.sort();
             b->y = 30;
             l.sorter.sort();
         },
         {"p0", "p2", "p1"}},
        {"one taken off the layer but still listed is passed by, and sorts again once back",
         [](Layer& l) {
             auto a = l.piece(10, 0), b = l.piece(20, 0), c = l.piece(30, 0);
             for (auto& p : {a, b, c}) l.added(p);
             l.elsewhere.insert(b);
             a->y = 40;
             l.sorter.sort();
             l.sorted.insert(0, b);
             l.sorter.sort();
         },
         {"p1", "p2", "p0"}},
        {"one put first by hand goes back, one gone for good leaves the list",
         [](Layer& l) {
             auto a = l.piece(10, 0), b = l.piece(20, 5), c = l.piece(25, 0);
             for (auto& p : {a, b, c}) l.added(p);
             l.sorted.insert(0, c);
             c->removeSelf();
             l.kept.pop_back();
             c.reset();
             l.sorter.sort();
             a->y = 30;
             l.prepared();
             l.sorter.sort();
         },
         {"p1", "p0"}},
        {"a marked piece keeps its place, unmarked it sorts again",
         [](Layer& l) {
             auto a = l.piece(10, 0), b = l.piece(20, 0);
             for (auto& p : {a, b}) l.added(p);
             a->willRemoved = true;
             a->y = 50;
             l.prepared();
             l.sorter.sort();
             a->willRemoved = false;
             l.prepared();
             l.sorter.sort();
         },
         {"p1", "p0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Layer l;
        c.steps(l);
        EXPECT_EQ(order(l.sorted), c.expected);
    }
}

// Pieces at one depth keep the order they were listed in, frame after frame: the sort of one
// frame starts from the order the last one left, so a tie broken the other way would swap
// them on every frame, a flicker. Others walk through them and the list is rebuilt meanwhile.
TEST(SorterOrder, PiecesAtEqualDepthKeepTheirOrderFrameAfterFrame) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> tied; // y and relative y of each, at one depth
        bool walker;                                 // one walks down through them
        bool firstSorting;                           // put on the layer at once, not added one by one
    } cases[] = {
        {"three standing at one y", {{10, 0}, {10, 0}, {10, 0}}, false, false},
        {"three whose offsets bring them to one depth", {{10, 5}, {15, 0}, {12, 3}}, false, false},
        {"four at one y with one walking through them", {{10, 0}, {10, 0}, {10, 0}, {10, 0}}, true, false},
        {"three put on the layer at once, one walking past", {{20, 0}, {15, 5}, {20, 0}}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Layer l;
        Names tied;
        std::shared_ptr<Piece> walker;
        if (c.walker) {
            walker = l.piece(0, 0);
            walker->name = "walker";
        }
        for (const auto& [y, rel] : c.tied) {
            auto p = l.piece(y, rel);
            tied.push_back(p->name);
            if (c.firstSorting) l.sorted.insert(p);
            else l.added(p);
        }
        if (walker) {
            if (c.firstSorting) l.sorted.insert(walker);
            else l.added(walker);
        }
        if (c.firstSorting) l.sorter.firstTimeSorting();
        auto tiedOrder = [&] {
            Names out;
            for (const auto& n : order(l.sorted))
                if (n != "walker") out.push_back(n);
            return out;
        };
        std::string swapped;
        for (int frame = 0; frame < 60; ++frame) {
            if (walker) walker->y = frame % 30;
            if (frame % 15 == 14) l.prepared();
            l.sorter.sort();
            if (tiedOrder() != tied) swapped += " " + std::to_string(frame);
        }
        EXPECT_TRUE(swapped.empty()) << "the tied pieces left the order they were listed in on frames" << swapped;
    }
}

// Many layers of many steps, random but fixed: every order after every step
// folds into one number, the one the first sorter left.
TEST(SorterOrder, RandomLayersStepByStepEndAsTheyAlwaysDid) {
    std::mt19937 rng(20270101);
    auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    std::uint64_t h = 1469598103934665603ull;
    size_t steps = 0;
    for (int layer = 0; layer < 60; ++layer) {
        Layer l;
        const int start = 1 + static_cast<int>(pick(40));
        for (int i = 0; i < start; ++i) {
            const std::uint32_t k = pick(10);
            std::optional<double> rel = k < 3 ? std::nullopt : std::optional<double>(k < 6 ? 0.0 : 5.0);
            if (k == 9) {
                auto bare = std::make_shared<platform::Rect>();
                bare->name = "bare" + std::to_string(i);
                bare->y = pick(20);
                l.kept.push_back(bare);
                l.sorted.insert(bare);
            } else {
                l.sorted.insert(l.piece(pick(20), rel));
            }
        }
        l.sorter.firstTimeSorting();
        for (int s = 0; s < 80; ++s, ++steps) {
            auto any = [&]() -> platform::DisplayObject* {
                return l.kept.empty() ? nullptr : l.kept[pick(static_cast<std::uint32_t>(l.kept.size()))].get();
            };
            switch (pick(12)) {
            case 0:
            case 1:
            case 2:
                for (int m = 0, n = 1 + static_cast<int>(pick(6)); m < n; ++m)
                    if (auto* o = any()) o->y = pick(20);
                l.sorter.sort();
                break;
            case 3: {
                // Drawn one after the other: within one call's arguments the compilers pick in other orders.
                const bool onTheFloor = pick(2);
                const double y = pick(20);
                l.added(l.piece(y, onTheFloor ? std::optional<double>(0.0) : std::nullopt));
                break;
            }
            case 4: l.prepared(); break;
            case 5:
                if (auto* o = any(); o && o->parent() == &l.sorted) l.sorted.insert(0, o->shared_from_this());
                l.sorter.sort();
                break;
            case 6:
                if (auto* o = any(); o && o->parent() == &l.sorted) l.elsewhere.insert(o->shared_from_this());
                l.sorter.sort();
                break;
            case 7:
                if (auto* o = any(); o && o->parent() == &l.elsewhere) l.sorted.insert(o->shared_from_this());
                l.sorter.sort();
                break;
            case 8:
                if (auto* o = any())
                    if (auto* t = dynamic_cast<FieldTraits*>(o)) t->willRemoved = !t->willRemoved;
                break;
            case 9:
                if (!l.kept.empty()) {
                    const size_t at = pick(static_cast<std::uint32_t>(l.kept.size()));
                    l.kept[at]->removeSelf();
                    l.kept.erase(l.kept.begin() + static_cast<std::ptrdiff_t>(at));
                }
                l.sorter.sort();
                break;
            case 10:
                if (auto* o = any(); o && o->parent() == &l.sorted) l.sorter.append(*o);
                l.sorter.sort();
                break;
            default:
                l.sorter.firstTimeSorting();
                break;
            }
            h = hashOf(order(l.sorted), h);
        }
    }
    EXPECT_EQ(steps, 60u * 80u);
    EXPECT_EQ(h, 0xb56b8edb7b7e0912ull) << std::hex << h;
}

} // namespace
