#include "platform/LayerMeasure.h"

#include <algorithm>

#include "platform/PaintedOver.h"

namespace platform {

LayerMeasure::LayerMeasure(const Group* layer) : layer_(layer) {
    if (!layer_) return;
    matrix_ = layer_->contentMatrix();
    for (const DisplayObject* p = layer_; p; p = p->parent()) {
        shown_ = shown_ && p->isVisible;
        visible_ = visible_ && p->isVisible && p->alpha > 0;
        alpha_ *= p->alpha;
    }
}

bool LayerMeasure::visibleInTree(const DisplayObject& o) const {
    const DisplayObject* p = &o;
    for (; p && p != layer_; p = p->parent())
        if (!p->isVisible || p->alpha <= 0) return false;
    return !p || visible_;
}

// The point carried up through each matrix to the layer, then through the layer's whole one.
Point LayerMeasure::toContent(const DisplayObject& o, Point p) const {
    p = o.localMatrix().apply(p);
    const Group* g = o.parent();
    for (; g && g != layer_; g = g->parent()) p = g->localMatrix().apply(p);
    return g ? matrix_.apply(p) : p;
}

Bounds LayerMeasure::shownBounds(const DisplayObject& o, double minAlpha) const {
    if (o.asGroup()) return platform::shownBounds(o, minAlpha); // its parts, clips and all: the whole walk
    // Leaf first up to the layer, as contentMatrix takes it; then the layer's whole matrix.
    Affine m = o.localMatrix();
    double alpha = 1;
    const Group* p = o.parent();
    for (; p && p != layer_; p = p->parent()) {
        if (!p->isVisible) return {};
        alpha *= p->alpha;
        m = p->localMatrix() * m;
    }
    if (p) {
        if (!shown_) return {};
        alpha *= alpha_;
        m = matrix_ * m;
    }
    if (!o.isVisible || alpha * o.alpha < minAlpha) return {};
    const Bounds r = o.localRect();
    if (r.empty) return {};
    // The four corners, each way their least and most (what addTransformed gives, but for a
    // zero's sign and a NaN, without its calls).
    const Point c[4] = {m.apply({r.xMin, r.yMin}), m.apply({r.xMax, r.yMin}), m.apply({r.xMin, r.yMax}),
                        m.apply({r.xMax, r.yMax})};
    Bounds out{c[0].x, c[0].y, c[0].x, c[0].y, false};
    for (const Point& k : c) {
        out.xMin = std::min(out.xMin, k.x);
        out.xMax = std::max(out.xMax, k.x);
        out.yMin = std::min(out.yMin, k.y);
        out.yMax = std::max(out.yMax, k.y);
    }
    return out;
}

} // namespace platform
