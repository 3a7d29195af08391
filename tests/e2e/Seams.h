#pragma once
// Where a picture drawn in parts meets itself: along a line of a screenshot,
// the points where the line's pixel stands out from both its neighbours a few
// pixels aside while those two agree (plain ground with a seam through it).
#include <cstdlib>

#include "Picture.h"

namespace e2e {

inline int channelGap(const Uint8* a, const Uint8* b) {
    int gap = 0;
    for (int c = 0; c < 3; ++c) gap = std::max(gap, std::abs(int(a[c]) - int(b[c])));
    return gap;
}

// Along the column x from y0 to y1 (vertical) or the row y from x0 to x1.
struct SeamCount {
    int plain = 0;  // points whose two neighbours agree
    int seamed = 0; // of those, the points that stand out from both
};

inline SeamCount seamAlong(const Picture& p, bool vertical, int at, int from, int to, int aside = 6) {
    SeamCount n;
    for (int k = from; k < to; ++k) {
        const int x = vertical ? at : k, y = vertical ? k : at;
        const int ax = vertical ? aside : 0, ay = vertical ? 0 : aside;
        if (x - ax < 0 || y - ay < 0 || x + ax >= p.w || y + ay >= p.h) continue;
        const Uint8 *here = p.at(x, y), *before = p.at(x - ax, y - ay), *after = p.at(x + ax, y + ay);
        if (channelGap(before, after) > 1) continue;
        ++n.plain;
        if (channelGap(here, before) > 2 && channelGap(here, after) > 2) ++n.seamed;
    }
    return n;
}

} // namespace e2e
