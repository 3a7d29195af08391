#include "platform/KeptBounds.h"

#include <algorithm>

namespace platform {

namespace {
bool sameBounds(const Bounds& a, const Bounds& b) {
    return a.empty == b.empty && a.xMin == b.xMin && a.yMin == b.yMin && a.xMax == b.xMax && a.yMax == b.yMax;
}
// What a group that clips shows of its children, as shownBounds has it.
void addClipped(const Bounds& inner, const Bounds& clip, Bounds& out) {
    if (inner.empty) return;
    out.add(Bounds{std::max(inner.xMin, clip.xMin), std::max(inner.yMin, clip.yMin), std::min(inner.xMax, clip.xMax),
                   std::min(inner.yMax, clip.yMax), false});
}
} // namespace

bool KeptShownBounds::sameWords(const Words& w, const Text& t) {
    return w.size == t.fontSize && w.wrap == t.wrapWidth && w.anchorX == t.anchorX && w.anchorY == t.anchorY &&
           w.text == t.text && w.font == t.font;
}

void KeptShownBounds::keepWords(Words& w, const Text& t) {
    w.text = t.text;
    w.font = t.font;
    w.size = t.fontSize;
    w.wrap = t.wrapWidth;
    w.anchorX = t.anchorX;
    w.anchorY = t.anchorY;
}

bool KeptShownBounds::samePlace(const Mark& m, const DisplayObject& n) {
    return m.visible == n.isVisible && m.alpha == n.alpha && m.x == n.x && m.y == n.y && m.xScale == n.xScale &&
           m.yScale == n.yScale && m.rotation == n.rotation;
}

// A part's own fields: its place, and its rectangle or its words.
bool KeptShownBounds::sameOwn(const Mark& m, const DisplayObject& n) const {
    if (!samePlace(m, n)) return false;
    if (m.text >= 0) return sameWords(texts_[static_cast<size_t>(m.text)], static_cast<const Text&>(n));
    if (m.line) return sameBounds(n.localRect(), m.rect);
    return m.anchorX == n.anchorX && m.anchorY == n.anchorY && m.width == n.width() && m.height == n.height();
}

void KeptShownBounds::keepRect(Mark& m, const DisplayObject& n) {
    if (m.line) m.rect = n.localRect();
    m.width = n.width();
    m.height = n.height();
    m.anchorX = n.anchorX;
    m.anchorY = n.anchorY;
}

void KeptShownBounds::keepOwn(Mark& m, const DisplayObject& n) {
    m.visible = n.isVisible;
    m.alpha = n.alpha;
    m.x = n.x;
    m.y = n.y;
    m.xScale = n.xScale;
    m.yScale = n.yScale;
    m.rotation = n.rotation;
}

void KeptShownBounds::mark(const DisplayObject& n) {
    Mark m;
    m.object = &n;
    m.kind = n.kind();
    keepOwn(m, n);
    marks_.push_back(m);
}

// The walk of shownBounds, marking each object it meets and adding each part's share to `out`.
void KeptShownBounds::markBelow(const DisplayObject& n, double alpha, double minAlpha, Bounds& out) {
    const size_t i = marks_.size();
    mark(n);
    auto* g = dynamic_cast<const Group*>(&n);
    if (g) {
        marks_[i].group = true;
    } else if (auto* t = dynamic_cast<const Text*>(&n)) {
        if (texts_.size() == words_) texts_.emplace_back();
        keepWords(texts_[words_], *t);
        marks_[i].text = static_cast<int>(words_++);
    } else {
        marks_[i].line = dynamic_cast<const Line*>(&n) != nullptr;
        keepRect(marks_[i], n);
    }
    if (!n.isVisible) return;
    alpha *= n.alpha;
    if (alpha < minAlpha) return;
    if (!g) {
        marks_[i].reached = true;
        marks_[i].shown = n.contentBounds();
        out.add(marks_[i].shown);
        return;
    }
    marks_[i].clips = g->clips;
    marks_[i].rect = g->clipRect;
    marks_[i].children = g->children().size();
    if (!g->clips) {
        for (const auto& c : g->children()) markBelow(*c, alpha, minAlpha, out);
        return;
    }
    marks_[i].shown = g->contentBounds();
    Bounds inner;
    for (const auto& c : g->children()) markBelow(*c, alpha, minAlpha, inner);
    addClipped(inner, marks_[i].shown, out);
}

// The same walk over the marks. With `out`, a part whose own fields changed is measured again
// alone and each part's share added there; without, `changed` tells whether any part's did.
// False where a group or the tree changed, and the whole is to be measured again.
bool KeptShownBounds::refreshBelow(const DisplayObject& n, double alpha, double minAlpha, size_t& at, Bounds* out,
                                   bool& changed) {
    if (at == marks_.size()) return false;
    const size_t i = at++;
    Mark& m = marks_[i];
    if (m.object != &n || m.kind != n.kind()) return false;
    if (!m.group) {
        if (!out) {
            changed = changed || !sameOwn(m, n);
            return true;
        }
        if (!sameOwn(m, n)) {
            keepOwn(m, n);
            if (m.text >= 0) keepWords(texts_[static_cast<size_t>(m.text)], static_cast<const Text&>(n));
            else keepRect(m, n);
            m.reached = n.isVisible && alpha * n.alpha >= minAlpha;
            m.shown = m.reached ? n.contentBounds() : Bounds{};
        }
        if (m.reached) out->add(m.shown);
        return true;
    }
    if (!samePlace(m, n)) return false;
    if (!n.isVisible) return true;
    alpha *= n.alpha;
    if (alpha < minAlpha) return true;
    const auto& g = static_cast<const Group&>(n);
    if (g.clips != m.clips || g.children().size() != m.children || (m.clips && !sameBounds(g.clipRect, m.rect)))
        return false;
    if (!m.clips) {
        for (const auto& c : g.children())
            if (!refreshBelow(*c, alpha, minAlpha, at, out, changed)) return false;
        return true;
    }
    const Bounds clip = m.shown;
    Bounds inner;
    for (const auto& c : g.children())
        if (!refreshBelow(*c, alpha, minAlpha, at, out ? &inner : nullptr, changed)) return false;
    if (out) addClipped(inner, clip, *out);
    return true;
}

bool KeptShownBounds::sameAbove(const DisplayObject& o, double& alpha, bool& shown) const {
    size_t at = 0;
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) {
        if (at == ancestors_) return false;
        const Mark& m = marks_[at++];
        if (m.object != p || m.kind != p->kind() || !samePlace(m, *p)) return false;
        shown = shown && p->isVisible;
        alpha *= p->alpha;
    }
    return at == ancestors_;
}

const Bounds& KeptShownBounds::of(const DisplayObject& o, double minAlpha) {
    double alpha = 1;
    bool shown = true;
    if (!marks_.empty() && minAlpha == minAlpha_ && sameAbove(o, alpha, shown)) {
        if (!shown) return bounds_; // nothing of it shows while a parent is hidden
        bool changed = false;
        size_t at = ancestors_;
        if (refreshBelow(o, alpha, minAlpha, at, nullptr, changed) && at == marks_.size()) {
            if (!changed) return bounds_;
            Bounds out;
            at = ancestors_;
            refreshBelow(o, alpha, minAlpha, at, &out, changed);
            bounds_ = out;
            return bounds_;
        }
    }
    marks_.clear();
    words_ = 0;
    alpha = 1;
    shown = true;
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) {
        mark(*p);
        shown = shown && p->isVisible;
        alpha *= p->alpha;
    }
    ancestors_ = marks_.size();
    minAlpha_ = minAlpha;
    bounds_ = Bounds{};
    if (shown) markBelow(o, alpha, minAlpha, bounds_);
    return bounds_;
}

} // namespace platform
