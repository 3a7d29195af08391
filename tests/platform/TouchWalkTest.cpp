// The hit test passes by the trees where nothing listens: over random trees
// changed step by step, touches and taps are offered to the same objects in the
// same order as a plain walk over every object finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/Display.h"
#include "platform/Runtime.h"

// In the platform's own namespace: a using-directive here would reach the files
// compiled after this one in its unity batch.
namespace platform {

namespace {

using Found = std::vector<DisplayObject*>;

// Every object under p listening for taps (or touches), front to back, below the
// root, looking at every object: clips stop touches and taps.
void plainOffer(DisplayObject& o, Point p, bool forTap, Found& out) {
    // A hidden object takes its whole subtree out of the walk unless it is hit-testable itself.
    // Alpha is not asked here: a group with alpha 0 is no candidate, yet its children are still
    // visited.
    if (!o.isVisible && !o.isHitTestable) return;
    if (auto* g = dynamic_cast<Group*>(&o)) {
        if (g->clips && !g->contentBounds().contains(p)) return;
        // Later children lie in front, so the list is walked backwards. The group is tested after
        // its children and therefore lands behind them in the result.
        for (auto it = g->children().rbegin(); it != g->children().rend(); ++it) plainOffer(**it, p, forTap, out);
    }
    const bool listens = forTap ? static_cast<bool>(o.onTap) : static_cast<bool>(o.onTouch);
    if (listens && (o.isHitTestable || o.alpha > 0) && o.contentBounds().contains(p)) out.push_back(&o);
}

// Starts at the root's children, so the root's own listener, visibility and clip play no part,
// even after a random change has hidden or clipped it.
Found plainOffer(Group& root, Point p, bool forTap) {
    Found out;
    for (auto it = root.children().rbegin(); it != root.children().rend(); ++it) plainOffer(**it, p, forTap, out);
    return out;
}

// The topmost listener under p, the root itself a candidate, clips stopping both.
DisplayObject* plainHit(DisplayObject& o, Point p, bool forTap) {
    if (!o.isVisible && !o.isHitTestable) return nullptr;
    if (auto* g = dynamic_cast<Group*>(&o)) {
        if (g->clips && !g->contentBounds().contains(p)) return nullptr;
        for (auto it = g->children().rbegin(); it != g->children().rend(); ++it)
            if (auto* hit = plainHit(**it, p, forTap)) return hit;
    }
    // Reached only when no child was hit, so a group counts as lying behind everything it holds.
    const bool listens = forTap ? static_cast<bool>(o.onTap) : static_cast<bool>(o.onTouch);
    if (!listens || ((o.alpha <= 0 || !o.isVisible) && !o.isHitTestable)) return nullptr;
    return o.contentBounds().contains(p) ? &o : nullptr;
}

// An object counts once even with both listeners set, and hidden ones count too: a group with
// onTouch and onTap holding one rect with onTap gives 2.
unsigned plainCount(const DisplayObject& o) {
    unsigned n = (o.onTouch || o.onTap) ? 1 : 0;
    if (auto* g = dynamic_cast<const Group*>(&o))
        for (auto& c : g->children()) n += plainCount(*c);
    return n;
}

// Lists parents before their children. The shared pointers keep each listed object alive while the
// caller holds the list.
void everyObject(const DisplayPtr& o, std::vector<DisplayPtr>& out) {
    out.push_back(o);
    if (auto* g = dynamic_cast<Group*>(o.get()))
        for (auto& c : g->children()) everyObject(c, out);
}

// An object is within itself. Callers ask this before an insert, so that no group ends up inside
// its own subtree.
bool within(const DisplayObject* o, const DisplayObject* tree) {
    for (; o; o = o->parent())
        if (o == tree) return true;
    return false;
}

// A random tree that changes at random: objects made, moved to other groups or
// places, removed, emptied, dropped, shown and hidden, clipped, listening or not.
class RandomTrees {
public:
    explicit RandomTrees(unsigned seed) : rng_(seed), root_(newGroup()) {
        for (int i = 0; i < 40; ++i) make();
    }

    Group& root() { return *root_; }
    Found& offered() { return *offered_; }

    void change() {
        // This snapshot holds a reference to each object until the step ends, so the picked ones
        // survive being removed half way through it.
        auto all = objects();
        auto pick = [&]() -> DisplayPtr& { return all[below(all.size())]; };
        auto pickGroup = [&]() -> std::shared_ptr<Group> {
            // Picks may be rects or circles; after 20 draws without a group the root serves.
            for (int tries = 0; tries < 20; ++tries)
                if (auto g = std::dynamic_pointer_cast<Group>(pick())) return g;
            return root_;
        };
        auto& o = pick();
        switch (below(12)) {
        case 0: make(); break;
        case 1: { // to another group, at any place
            auto g = pickGroup();
            // The root must stay on top, and a group may not enter its own subtree. With 3
            // children the index drawn is 0 to 4, one further than make() goes; the object may
            // already be a child here, which makes this a move within the group.
            if (o != root_ && !within(g.get(), o.get())) g->insert(below(g->numChildren() + 2), o);
            break;
        }
        case 2:
            if (o == root_) break;
            // Half of the removed objects are kept as loose trees that later steps change and may
            // insert again; the others go with the snapshot unless something else holds them.
            if (chance(0.5)) loose_.push_back(o);
            o->removeSelf();
            break;
        case 3: {
            auto g = pickGroup();
            // The children must be copied before removeAll() empties the list.
            if (chance(0.5)) loose_.insert(loose_.end(), g->children().begin(), g->children().end());
            g->removeAll();
            break;
        }
        case 4: chance(0.5) ? o->toFront() : o->toBack(); break;
        case 5: {
            auto g = pickGroup();
            // Works on a copy, so what is handed over is the same set of children in another
            // order.
            std::vector<DisplayPtr> order(g->children());
            std::shuffle(order.begin(), order.end(), rng_);
            g->reorderChildren(order);
            break;
        }
        case 6:
        case 7: listen(*o); break;
        case 8: {
            // The copied listener may be empty, which clears the slot. Copies still record
            // correctly, because a recorder notes the event's target and not the object it was
            // made for.
            auto& from = pick();
            if (chance(0.5)) o->onTouch = from->onTouch;
            else o->onTap = from->onTap;
            break;
        }
        case 9: shake(*o); break;
        case 10:
            if (!loose_.empty()) {
                const size_t i = below(loose_.size());
                auto g = pickGroup();
                if (!within(g.get(), loose_[i].get())) g->insert(loose_[i]);
                // The entry leaves loose_ even when the group drawn lies inside it and nothing was
                // inserted.
                loose_.erase(loose_.begin() + static_cast<long>(i));
            }
            break;
        case 11:
            if (!loose_.empty()) loose_.erase(loose_.begin() + static_cast<long>(below(loose_.size())));
            break;
        }
    }

    Point point() { return {coord(-20, 200), coord(-20, 200)}; }

    // Every object in the tree and the loose ones, the root first.
    std::vector<DisplayPtr> objects() {
        std::vector<DisplayPtr> out;
        everyObject(root_, out);
        // A loose object may have been put into a group by another change while still listed here.
        // It is then reached through its parent, and listing it again would repeat its subtree.
        for (auto& l : loose_)
            if (!l->parent()) everyObject(l, out);
        return out;
    }

private:
    // Both ends are included, so n must be at least 1: for 0 the bound n - 1 would wrap to the
    // largest size_t.
    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    double coord(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

    void make() {
        DisplayPtr o;
        switch (below(4)) {
        case 0:
        case 1: o = newGroup(); break;
        case 2: o = newRect(nullptr, 0, 0, coord(10, 120), coord(10, 120)); break;
        case 3: o = newCircle(nullptr, 0, 0, coord(5, 60)); break;
        }
        shake(*o);
        if (chance(0.5)) listen(*o);
        auto all = objects();
        std::vector<std::shared_ptr<Group>> groups;
        for (auto& a : all)
            if (auto g = std::dynamic_pointer_cast<Group>(a)) groups.push_back(g);
        // Never empty, since objects() starts with the root. Groups of loose trees are candidates
        // as well.
        auto& g = groups[below(groups.size())];
        g->insert(below(g->numChildren() + 1), o);
    }

    void listen(DisplayObject& o) {
        // The listener holds the list itself and not this class. Returning false lets the event go
        // on to the listeners behind, without which only the first would be recorded.
        auto rec = offered_;
        if (chance(0.5)) {
            if (chance(0.7)) o.onTouch = [rec](TouchEvent& e) { rec->push_back(e.target); return false; };
            else o.onTouch = nullptr;
        } else {
            if (chance(0.7)) o.onTap = [rec](TapEvent& e) { rec->push_back(e.target); return false; };
            else o.onTap = nullptr;
        }
    }

    void shake(DisplayObject& o) {
        const bool group = dynamic_cast<Group*>(&o) != nullptr;
        // Offsets of nested groups add up, so groups are moved less than shapes to keep deep
        // objects near the points tried.
        o.x = coord(0, group ? 40 : 120);
        o.y = coord(0, group ? 40 : 120);
        o.xScale = chance(0.8) ? 1 : coord(0.5, 2);
        o.rotation = chance(0.8) ? 0 : coord(0, 360);
        o.isVisible = chance(0.85);
        o.isHitTestable = chance(0.15);
        o.alpha = chance(0.1) ? 0 : 1;
        if (auto* g = dynamic_cast<Group*>(&o)) {
            g->clips = chance(0.2);
            // Emptied first, or the new corners would only widen the old rectangle. One corner
            // lies in -60..0 and the other in 0..60, so the clip spans the group's own origin.
            g->clipRect = Bounds{};
            g->clipRect.add(Point{-coord(0, 60), -coord(0, 60)});
            g->clipRect.add(Point{coord(0, 60), coord(0, 60)});
        }
    }

    std::mt19937 rng_;
    std::shared_ptr<Group> root_;
    std::vector<DisplayPtr> loose_;
    std::shared_ptr<Found> offered_ = std::make_shared<Found>();
};

TEST(TouchWalk, OffersTouchesAndTapsAsAWalkOverEveryObject) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        runtime().reset();
        RandomTrees trees(seed);
        size_t offers = 0;
        for (int step = 0; step < 300; ++step) {
            trees.change();
            // Checks the kept count on each object after each change, loose trees included, so a
            // count that went stale is caught at the step that broke it.
            for (auto& o : trees.objects()) ASSERT_EQ(o->listenersInTree(), plainCount(*o)) << "step " << step;
            for (int i = 0; i < 4; ++i) {
                const Point p = trees.point();
                for (bool forTap : {false, true}) {
                    trees.offered().clear();
                    if (forTap) runtime().tap(trees.root(), {p.x, p.y});
                    else runtime().touch(trees.root(), {"began", p.x, p.y});
                    ASSERT_EQ(trees.offered(), plainOffer(trees.root(), p, forTap))
                        << "step " << step << (forTap ? " tap" : " touch") << " at " << p.x << "," << p.y;
                    // Unlike the offers above, this answer may be the root itself, and a hidden
                    // root that is not hit-testable gives null.
                    ASSERT_EQ(hitTest(trees.root(), p, forTap), plainHit(trees.root(), p, forTap)) << "step " << step;
                    offers += trees.offered().size();
                }
            }
        }
        EXPECT_GT(offers, 20u); // the trees were listened to, not empty of listeners
    }
    runtime().reset();
}

} // namespace

} // namespace platform
