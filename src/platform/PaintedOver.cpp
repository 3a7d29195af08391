/*
 * Answers what covers an object at a point and where an object shows, both by walking the display
 * tree with the parents' alpha multiplied in on the way down. paintedOver starts at the root and
 * stops at the first cover after its target; shownBounds first climbs to gather the ancestors'
 * alpha, then adds up the bounds of the parts below.
 */
#include "platform/PaintedOver.h"

#include <algorithm>
#include <cstring>

namespace platform {

const DisplayObject& rootOf(const DisplayObject& o) {
    const DisplayObject* r = &o;
    while (r->parent()) r = r->parent();
    return *r;
}

bool hangsIn(const DisplayObject* o, const DisplayObject& stage) { return o && &rootOf(*o) == &stage; }

namespace {

// Walks the tree in paint order; once `o` and its children are behind, the first cover found.
struct Walk {
    const DisplayObject& target;
    Point at;
    double minAlpha;
    bool passed = false;
    std::string found;

    // True ends the whole walk with `found` set; false means go on with the next object. A target
    // that is hidden, clear or clipped away at the point is not reached, so `passed` stays false
    // and nothing is reported as covering it.
    bool visit(const DisplayObject& n, double alpha) {
        if (!n.isVisible) return false;
        alpha *= n.alpha;
        if (alpha <= 0) return false;
        if (&n == &target) {
            passed = true;
            // Its children are not entered, so its own parts do not count as covers.
            return false;
        }
        if (auto* g = n.asGroup()) {
            // What a group clips away covers nothing there.
            if (g->clips) {
                const Point a = g->localToContent(g->clipRect.xMin, g->clipRect.yMin);
                const Point c = g->localToContent(g->clipRect.xMax, g->clipRect.yMax);
                // The two corners may change sides on the way to content units, as under a
                // negative scale, hence the least and most of each pair.
                if (at.x < std::min(a.x, c.x) || at.x > std::max(a.x, c.x) || at.y < std::min(a.y, c.y) ||
                    at.y > std::max(a.y, c.y))
                    return false;
            }
            for (const auto& c : g->children())
                if (visit(*c, alpha)) return true;
            return false;
        }
        // With the default of 0.3, a fill of 0.5 in a group of alpha 0.5 comes to 0.25 and covers
        // nothing.
        if (!passed || alpha * n.fill.a < minAlpha) return false;
        const char* k = n.kind();
        const bool rect = std::strcmp(k, "rect") == 0;
        if ((!rect || !n.hasFill) && std::strcmp(k, "image") != 0) return false;
        // A tint laid over the scene (shade, light, glow) colours what is under it; it hides nothing.
        if (n.blendMode != BlendMode::Normal) return false;
        const Bounds b = n.contentBounds();
        if (b.empty || at.x < b.xMin || at.x > b.xMax || at.y < b.yMin || at.y > b.yMax) return false;
        found = n.name.empty() ? k : n.name;
        return true;
    }
};

} // namespace

namespace {
void addShown(const DisplayObject& n, double alpha, double minAlpha, Bounds& out) {
    if (!n.isVisible) return;
    alpha *= n.alpha;
    if (alpha < minAlpha) return;
    if (auto* g = n.asGroup()) {
        if (g->clips) {
            // Gathered apart from `out`, so the clip cuts this group's parts only: parts from 0 to
            // 100 under a clip from 20 to 60 add 20 to 60.
            Bounds inner;
            for (const auto& c : g->children()) addShown(*c, alpha, minAlpha, inner);
            if (inner.empty) return;
            const Bounds clip = g->contentBounds();
            out.add(Bounds{std::max(inner.xMin, clip.xMin), std::max(inner.yMin, clip.yMin),
                           std::min(inner.xMax, clip.xMax), std::min(inner.yMax, clip.yMax), false});
            return;
        }
        for (const auto& c : g->children()) addShown(*c, alpha, minAlpha, out);
        return;
    }
    out.add(n.contentBounds());
}
} // namespace

Bounds shownBounds(const DisplayObject& o, double minAlpha) {
    double alpha = 1;
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) {
        // One hidden ancestor hides the object, whatever its own state.
        if (!p->isVisible) return {};
        alpha *= p->alpha;
    }
    Bounds out;
    addShown(o, alpha, minAlpha, out);
    return out;
}

std::string paintedOver(const DisplayObject& o, Point at, double minAlpha) {
    Walk w{o, at, minAlpha, false, {}};
    w.visit(rootOf(o), 1);
    return w.found;
}

} // namespace platform
