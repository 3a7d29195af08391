#include "platform/KeptBounds.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace platform {

namespace {
std::uint64_t differ(double a, double b) { return std::bit_cast<std::uint64_t>(a) ^ std::bit_cast<std::uint64_t>(b); }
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

// Bit for bit, and without a branch a field: the walk asks this of every part each frame.
// (A zero's sign or a NaN then reads as a change: measured again, to the same answer.)
// Whether it shows and how faintly: all that counts of a part the measure does not reach.
[[gnu::always_inline]] inline bool KeptShownBounds::sameLook(const Mark& m, const DisplayObject& n) {
    return m.visible == n.isVisible && differ(m.alpha, n.alpha) == 0;
}

// Where it stands: its place, scale and turn.
[[gnu::always_inline]] inline bool KeptShownBounds::sameSpot(const Mark& m, const DisplayObject& n) {
    return ((differ(m.x, n.x) | differ(m.y, n.y)) | (differ(m.xScale, n.xScale) | differ(m.yScale, n.yScale)) |
            differ(m.rotation, n.rotation)) == 0;
}

[[gnu::always_inline]] inline bool KeptShownBounds::samePlace(const Mark& m, const DisplayObject& n) {
    return sameLook(m, n) && sameSpot(m, n);
}

// What a part's bounds are made of: where it stands, and its rectangle or its words.
[[gnu::always_inline]] inline bool KeptShownBounds::sameShape(const Mark& m, const DisplayObject& n) const {
    if (!sameSpot(m, n)) return false;
    if (m.text >= 0) return sameWords(texts_[static_cast<size_t>(m.text)], static_cast<const Text&>(n));
    if (m.line) return sameBounds(n.localRect(), m.rect);
    return (differ(m.anchorX, n.anchorX) | differ(m.anchorY, n.anchorY) | differ(m.width, n.width()) |
            differ(m.height, n.height())) == 0;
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
    m.type = &typeid(n);
    keepOwn(m, n);
    m.end = marks_.size() + 1;
    marks_.push_back(m);
}

// The walk of shownBounds, marking each object it meets and adding each part's share to `out`.
void KeptShownBounds::markBelow(const DisplayObject& n, double alpha, double minAlpha, Bounds& out) {
    const size_t i = marks_.size();
    mark(n);
    auto* g = n.asGroup();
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
    marks_[i].walked = true;
    if (!g->clips) {
        for (const auto& c : g->children()) markBelow(*c, alpha, minAlpha, out);
        marks_[i].end = marks_.size();
        return;
    }
    marks_[i].shown = g->contentBounds();
    Bounds inner;
    for (const auto& c : g->children()) markBelow(*c, alpha, minAlpha, inner);
    marks_[i].end = marks_.size();
    addClipped(inner, marks_[i].shown, out);
}

// The marks in their order, each object read only once its group has shown it is still that
// group's child there (so none is read after it was freed): whether a part's own fields
// changed, or a group or the tree did. Of a part or group the measure does not reach (hidden,
// too faint) only its look is read: nothing else of it counts while that stays.
KeptShownBounds::Change KeptShownBounds::changeBelow(const DisplayObject& o) const {
    const Mark* const first = marks_.data();
    const Mark* const last = first + marks_.size();
    if (marks_.size() <= ancestors_ || first[ancestors_].object != &o) return Change::Tree;
    Change change = Change::None;
    for (const Mark* m = first + ancestors_; m != last; ++m) {
        const DisplayObject& n = *m->object;
        if (m->type != &typeid(n)) return Change::Tree;
        if (!m->group) {
            if (change == Change::None && (!sameLook(*m, n) || (m->reached && !sameShape(*m, n)))) change = Change::Own;
            continue;
        }
        if (!sameLook(*m, n)) return Change::Tree;
        if (!m->walked) continue;
        if (!sameSpot(*m, n)) return Change::Tree;
        const auto& g = static_cast<const Group&>(n);
        const auto& children = g.children();
        if (g.clips != m->clips || children.size() != m->children || (m->clips && !sameBounds(g.clipRect, m->rect)))
            return Change::Tree;
        const Mark* at = m + 1;
        const Mark* const end = first + m->end;
        for (const auto& c : children) {
            if (at >= end || at->object != c.get()) return Change::Tree;
            at = first + at->end;
        }
    }
    return change;
}

// The same walk over the marks, the tree as it was (changeBelow said so): a part whose own
// fields changed is measured again alone, unless only its look did and it was reached before
// and after (its bounds stay), and each part's share added to `out`.
void KeptShownBounds::refreshBelow(const DisplayObject& n, double alpha, double minAlpha, size_t& at, Bounds& out) {
    Mark& m = marks_[at++];
    if (!m.group) {
        const bool shaped = sameShape(m, n);
        if (!shaped || !sameLook(m, n)) {
            const bool wasReached = m.reached;
            keepOwn(m, n);
            if (m.text >= 0) keepWords(texts_[static_cast<size_t>(m.text)], static_cast<const Text&>(n));
            else keepRect(m, n);
            m.reached = n.isVisible && alpha * n.alpha >= minAlpha;
            if (!m.reached) m.shown = Bounds{};
            else if (!shaped || !wasReached) m.shown = n.contentBounds();
        }
        if (m.reached) out.add(m.shown);
        return;
    }
    if (!m.walked) return;
    alpha *= n.alpha;
    const auto& g = static_cast<const Group&>(n);
    if (!m.clips) {
        for (const auto& c : g.children()) refreshBelow(*c, alpha, minAlpha, at, out);
        return;
    }
    Bounds inner;
    for (const auto& c : g.children()) refreshBelow(*c, alpha, minAlpha, at, inner);
    addClipped(inner, m.shown, out);
}

bool KeptShownBounds::sameAbove(const DisplayObject& o, double& alpha, bool& shown) const {
    size_t at = 0;
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) {
        if (at == ancestors_) return false;
        const Mark& m = marks_[at++];
        if (m.object != p || m.type != &typeid(*p) || !samePlace(m, *p)) return false;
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
        const Change change = changeBelow(o);
        if (change == Change::None) return bounds_;
        if (change == Change::Own) {
            Bounds out;
            size_t at = ancestors_;
            refreshBelow(o, alpha, minAlpha, at, out);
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
