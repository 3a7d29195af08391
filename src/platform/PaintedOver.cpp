#include "platform/PaintedOver.h"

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

    bool visit(const DisplayObject& n, double alpha) {
        if (!n.isVisible) return false;
        alpha *= n.alpha;
        if (alpha <= 0) return false;
        if (&n == &target) {
            passed = true;
            return false;
        }
        if (auto* g = dynamic_cast<const Group*>(&n)) {
            for (const auto& c : g->children())
                if (visit(*c, alpha)) return true;
            return false;
        }
        if (!passed || alpha * n.fill.a < minAlpha) return false;
        const char* k = n.kind();
        const bool rect = std::strcmp(k, "rect") == 0;
        if ((!rect || !n.hasFill) && std::strcmp(k, "image") != 0) return false;
        const Bounds b = n.contentBounds();
        if (b.empty || at.x < b.xMin || at.x > b.xMax || at.y < b.yMin || at.y > b.yMax) return false;
        found = n.name.empty() ? k : n.name;
        return true;
    }
};

} // namespace

std::string paintedOver(const DisplayObject& o, Point at, double minAlpha) {
    Walk w{o, at, minAlpha, false, {}};
    w.visit(rootOf(o), 1);
    return w.found;
}

} // namespace platform
