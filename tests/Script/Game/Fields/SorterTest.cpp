/*
 * Fills layers with named display objects, runs a Sorter over them and reads the child order back
 * as names. A case hands the sorter its layer, fills it and calls firstTimeSorting, and later
 * frames are played by calling sort. Depth is y plus the optional relative offset, and a greater
 * sum comes later among the children, which is in front. Children that give no depth stay in the
 * layer but outside the sorter's own list, so the layer's order and size() are checked separately.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Script/Game/Fields/Sorter.h"

using namespace Script::Game::Fields;

namespace {

using Piece = FieldDisplay<platform::Rect>;

// The returned pointer lets a case move or mark the piece after it joined the layer. An empty
// relativeY leaves the depth at y alone.
std::shared_ptr<Piece> piece(platform::Group& layer, const std::string& name, double y, std::optional<double> relativeY = {},
                             const std::string& type = "building") {
    auto p = std::make_shared<Piece>();
    p->name = name;
    p->y = y;
    p->relativeY = relativeY;
    p->type = type;
    layer.insert(p);
    return p;
}

std::vector<std::string> order(const platform::Group& g) {
    std::vector<std::string> out;
    for (auto& c : g.children()) out.push_back(c->name);
    return out;
}

TEST(Sorter, LowerIsInFrontAndTheOffsetCounts) {
    platform::Group sorted;
    Sorter s;
    s.setSortedLayer(&sorted);
    piece(sorted, "plain", 105);
    // Its depth is 100 + 10 = 110, beyond plain's 105, so it ends in front. By y alone it would
    // stand behind plain.
    piece(sorted, "offset", 100, 10);
    auto bare = std::make_shared<platform::Rect>(); // no display type: takes no part
    bare->name = "bare";
    // If it were sorted by y, 5000 would put it last. Ending first shows that it was passed over.
    bare->y = 5000;
    sorted.insert(bare);
    piece(sorted, "top", 50);
    s.firstTimeSorting();
    EXPECT_EQ(order(sorted), (std::vector<std::string>{"bare", "top", "plain", "offset"}));
    EXPECT_EQ(s.size(), 3u);
}

// Each frame's sort leaves what takes no part first, as it stood, then the
// sorted in their order, whether or not anybody moved since the last one.
TEST(Sorter, EachSortEndsInTheSameOrderWhateverChanged) {
    using Names = std::vector<std::string>;
    // change runs between two sorts of an already ordered layer, and plain is the piece at 105.
    struct Case {
        const char* what;
        std::function<void(platform::Group&, Piece& plain)> change;
        Names expected;
    } cases[] = {
        {"nobody moves", [](platform::Group&, Piece&) {}, {"bare", "top", "plain", "offset"}},
        {"one walks past another", [](platform::Group&, Piece& plain) { plain.y = 40; }, {"bare", "plain", "top", "offset"}},
        {"one comes last that takes no part",
         [](platform::Group& layer, Piece&) {
             // It joins behind the sorted pieces, yet must end before them and after bare, since
             // unsorted children keep their order among themselves.
             auto late = std::make_shared<platform::Rect>();
             late->name = "late";
             layer.insert(late);
         },
         {"bare", "late", "top", "plain", "offset"}},
        {"a sorted one is put first",
         [](platform::Group& layer, Piece& plain) { layer.insert(0, plain.shared_from_this()); },
         {"bare", "top", "plain", "offset"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Group sorted;
        Sorter s;
        s.setSortedLayer(&sorted);
        auto bare = std::make_shared<platform::Rect>();
        bare->name = "bare";
        sorted.insert(bare);
        auto plain = piece(sorted, "plain", 105);
        piece(sorted, "offset", 100, 10);
        piece(sorted, "top", 50);
        s.firstTimeSorting();
        s.sort();
        // The order is settled before the change, so a mismatch afterwards comes from the change
        // or the sort that follows it.
        ASSERT_EQ(order(sorted), (Names{"bare", "top", "plain", "offset"}));
        c.change(sorted, *plain);
        s.sort();
        EXPECT_EQ(order(sorted), c.expected);
    }
}

TEST(Sorter, MarkedObjectsLeaveTheListAtTheNextRebuildButKeepTheirPlace) {
    platform::Group sorted;
    Sorter s;
    s.setSortedLayer(&sorted);
    auto a = piece(sorted, "a", 10);
    piece(sorted, "b", 20);
    s.firstTimeSorting();
    a->willRemoved = true;
    // With a depth of 99 it would go after b at 20 if it were still sorted. It stays a child of
    // the layer and comes first, as children outside the list do.
    a->y = 99;
    s.removeUnused();
    s.sort();
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(order(sorted), (std::vector<std::string>{"a", "b"}));
}

TEST(Sorter, OrderingAnotherLayerNeverTouchesTheSortList) {
    platform::Group sorted, topPar;
    Sorter s;
    s.setSortedLayer(&sorted);
    piece(sorted, "hero", 10, 0, "player");
    s.firstTimeSorting();
    piece(topPar, "rock2", 30);
    piece(topPar, "rock1", 20);
    // A layer passed as an argument is ordered on its own: the list still holds just hero, so
    // size() stays 1.
    s.firstTimeSorting(&topPar);
    EXPECT_EQ(order(topPar), (std::vector<std::string>{"rock1", "rock2"}));
    EXPECT_EQ(s.size(), 1u);
    auto late = piece(sorted, "late", 5, 0, "enemy");
    // A piece that arrives after the first sorting is added by hand. Its depth of 5 then puts it
    // before hero at 10, although it joined the layer later.
    s.append(*late);
    s.sort();
    EXPECT_EQ(order(sorted), (std::vector<std::string>{"late", "hero"}));
    EXPECT_EQ(topPar.numChildren(), 2u);
}

TEST(Sorter, OtherDisplayClassesJoinThroughAReader) {
    struct Creature : platform::Group {
        std::string kind = "enemy";
    };
    // The reader answers only for this local type and returns nullopt for other objects, so wall
    // still gets its depth as a FieldDisplay.
    addDepthReader({[](const platform::DisplayObject& o) -> std::optional<DepthInfo> {
                        if (auto* c = dynamic_cast<const Creature*>(&o)) return DepthInfo{!c->kind.empty(), 0, true};
                        return std::nullopt;
                    },
                    nullptr});
    platform::Group sorted;
    Sorter s;
    s.setSortedLayer(&sorted);
    auto c = std::make_shared<Creature>();
    c->name = "c";
    c->y = 300;
    sorted.insert(c);
    piece(sorted, "wall", 100);
    s.firstTimeSorting();
    EXPECT_EQ(order(sorted), (std::vector<std::string>{"wall", "c"}));
}

} // namespace
