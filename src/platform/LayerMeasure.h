#pragma once
// Many objects under one group (a layer's creatures) measured from that group's content
// matrix, visibility and alpha, taken once an ask, not walked to the root for each. The
// product is taken in another order than contentMatrix's (the group's whole matrix times the
// part below it), so a place may differ from localToContent's in its last bits.
#include "platform/Display.h"

namespace platform {

class LayerMeasure {
public:
    // Takes `layer`'s figures (null: every object is walked to its root).
    explicit LayerMeasure(const Group* layer);

    // o->visibleInTree().
    bool visibleInTree(const DisplayObject& o) const;
    // o.localToContent(p.x, p.y), the point carried up matrix by matrix.
    Point toContent(const DisplayObject& o, Point p) const;
    // shownBounds(o, minAlpha); a group is measured by the whole walk.
    Bounds shownBounds(const DisplayObject& o, double minAlpha = 0.05) const;

private:
    const Group* layer_ = nullptr;
    Affine matrix_;      // the layer's content matrix
    bool visible_ = true; // the layer and all above it visible, none clear
    bool shown_ = true;  // the layer and all above it visible
    double alpha_ = 1;   // the layer's and all above it, multiplied from the layer up
};

} // namespace platform
