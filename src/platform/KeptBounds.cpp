#include "platform/KeptBounds.h"

#include "platform/PaintedOver.h"

namespace platform {

namespace {
bool sameBounds(const Bounds& a, const Bounds& b) {
    return a.empty == b.empty && a.xMin == b.xMin && a.yMin == b.yMin && a.xMax == b.xMax && a.yMax == b.yMax;
}
} // namespace

bool KeptShownBounds::sameWords(const Words& w, const Text& t) {
    return w.size == t.fontSize && w.wrap == t.wrapWidth && w.anchorX == t.anchorX && w.anchorY == t.anchorY &&
           w.text == t.text && w.font == t.font;
}

bool KeptShownBounds::sameMark(const Mark& m, const DisplayObject& n) const {
    return m.object == &n && m.visible == n.isVisible && m.alpha == n.alpha && m.x == n.x && m.y == n.y &&
           m.xScale == n.xScale && m.yScale == n.yScale && m.rotation == n.rotation && m.kind == n.kind();
}

// The walk of shownBounds, the same objects passed by, each read against its mark.
bool KeptShownBounds::matchesBelow(const DisplayObject& n, double alpha, double minAlpha, size_t& at) const {
    if (at == marks_.size()) return false;
    const Mark& m = marks_[at++];
    if (m.object != &n || m.visible != n.isVisible || m.alpha != n.alpha) return false;
    if (!n.isVisible) return true;
    alpha *= n.alpha;
    if (alpha < minAlpha) return true;
    if (!sameMark(m, n)) return false;
    if (m.group) {
        const auto& g = static_cast<const Group&>(n);
        if (g.clips != m.clips || g.children().size() != m.children || (m.clips && !sameBounds(g.clipRect, m.rect)))
            return false;
        for (const auto& c : g.children())
            if (!matchesBelow(*c, alpha, minAlpha, at)) return false;
        return true;
    }
    if (m.text >= 0) return sameWords(texts_[static_cast<size_t>(m.text)], static_cast<const Text&>(n));
    return sameBounds(n.localRect(), m.rect);
}

bool KeptShownBounds::matches(const DisplayObject& o, double minAlpha) const {
    if (marks_.empty() || minAlpha != minAlpha_) return false;
    size_t at = 0;
    double alpha = 1;
    bool shown = true;
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) {
        if (at == ancestors_ || !sameMark(marks_[at++], *p)) return false;
        shown = shown && p->isVisible;
        alpha *= p->alpha;
    }
    if (at != ancestors_) return false;
    if (shown && !matchesBelow(o, alpha, minAlpha, at)) return false;
    return at == marks_.size();
}

void KeptShownBounds::mark(const DisplayObject& n) {
    Mark m;
    m.object = &n;
    m.kind = n.kind();
    m.visible = n.isVisible;
    m.alpha = n.alpha;
    m.x = n.x;
    m.y = n.y;
    m.xScale = n.xScale;
    m.yScale = n.yScale;
    m.rotation = n.rotation;
    marks_.push_back(m);
}

void KeptShownBounds::markBelow(const DisplayObject& n, double alpha, double minAlpha) {
    mark(n);
    if (!n.isVisible) return;
    alpha *= n.alpha;
    if (alpha < minAlpha) return;
    Mark& m = marks_.back();
    if (auto* g = dynamic_cast<const Group*>(&n)) {
        m.group = true;
        m.clips = g->clips;
        m.rect = g->clipRect;
        m.children = g->children().size();
        for (const auto& c : g->children()) markBelow(*c, alpha, minAlpha);
        return;
    }
    if (auto* t = dynamic_cast<const Text*>(&n)) {
        if (texts_.size() == words_) texts_.emplace_back();
        Words& w = texts_[words_];
        w.text = t->text;
        w.font = t->font;
        w.size = t->fontSize;
        w.wrap = t->wrapWidth;
        w.anchorX = t->anchorX;
        w.anchorY = t->anchorY;
        m.text = static_cast<int>(words_++);
        return;
    }
    m.rect = n.localRect();
}

const Bounds& KeptShownBounds::of(const DisplayObject& o, double minAlpha) {
    if (matches(o, minAlpha)) return bounds_;
    marks_.clear();
    words_ = 0;
    double alpha = 1;
    bool shown = true;
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) {
        mark(*p);
        shown = shown && p->isVisible;
        alpha *= p->alpha;
    }
    ancestors_ = marks_.size();
    if (shown) markBelow(o, alpha, minAlpha);
    minAlpha_ = minAlpha;
    bounds_ = shownBounds(o, minAlpha);
    return bounds_;
}

} // namespace platform
