#include "platform/ClipGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

namespace platform {

namespace {

// A vertex in double precision while it is cut: the cut of a far edge stays exact.
struct Corner {
    double x, y, r, g, b, a, u, v;
};

Corner corner(const SDL_Vertex& s) {
    return {s.position.x, s.position.y, double(s.color.r), double(s.color.g), double(s.color.b), double(s.color.a),
            s.tex_coord.x, s.tex_coord.y};
}

Uint8 channel(double c) { return static_cast<Uint8>(std::lround(std::fmin(255.0, std::fmax(0.0, c)))); }

SDL_Vertex vertex(const Corner& c) {
    SDL_Vertex out;
    out.position = {static_cast<float>(c.x), static_cast<float>(c.y)};
    out.color = {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    out.tex_coord = {static_cast<float>(c.u), static_cast<float>(c.v)};
    return out;
}

Corner between(const Corner& p, const Corner& q, double t) {
    auto at = [t](double a, double b) { return a + (b - a) * t; };
    return {at(p.x, q.x), at(p.y, q.y), at(p.r, q.r), at(p.g, q.g), at(p.b, q.b), at(p.a, q.a), at(p.u, q.u), at(p.v, q.v)};
}

// A triangle cut by four edges has seven corners at the most.
using Polygon = std::array<Corner, 8>;

// Keeps the part of the polygon where `side(c)` >= 0 (Sutherland-Hodgman, one edge).
// A corner made on the edge is put exactly on it (`onEdge`): between two far corners
// the interpolation alone can land thousands of pixels off.
template <class Side, class OnEdge>
int cut(const Polygon& in, int n, Polygon& out, Side side, OnEdge onEdge) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Corner& p = in[i];
        const Corner& q = in[(i + 1) % n];
        const double sp = side(p), sq = side(q);
        if (sp >= 0) out[m++] = p;
        if ((sp >= 0) != (sq >= 0)) {
            out[m] = between(p, q, sp / (sp - sq));
            onEdge(out[m++]);
        }
    }
    return m;
}

// An upright picture's two triangles (A B C, A C D, as the renderer lays a quad)
// cut as a rectangle, in the same layout: the software renderer draws such a pair
// as one scaled copy, and its triangle path reads past the pictures it samples.
bool clipRectangle(const SDL_Vertex* q, float width, float height, int texW, int texH, std::vector<SDL_Vertex>& out) {
    auto same = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
               a.tex_coord.y == b.tex_coord.y;
    };
    const SDL_Vertex &A = q[0], &B = q[1], &C = q[2], &D = q[5];
    if (!same(q[3], A) || !same(q[4], C)) return false;
    if (A.position.y != B.position.y || B.position.x != C.position.x || C.position.y != D.position.y || D.position.x != A.position.x)
        return false;
    if (A.tex_coord.y != B.tex_coord.y || B.tex_coord.x != C.tex_coord.x || C.tex_coord.y != D.tex_coord.y ||
        D.tex_coord.x != A.tex_coord.x)
        return false;
    for (const SDL_Vertex* p : {&B, &C, &D})
        if (std::memcmp(&p->color, &A.color, sizeof(SDL_Color)) != 0) return false;
    const double x0 = A.position.x, x1 = B.position.x, y0 = A.position.y, y1 = D.position.y;
    if (x0 == x1 || y0 == y1) return false;
    // Along each axis: the cut ends and their texture points, interpolated from the quad's own.
    // The copy takes its source in whole texels, and a cut between two would shift the picture
    // under the screen's edge, so a cut end moves out to the nearest whole texel, by at most one
    // screen pixel and never past the quad's own end. Where a texel is wider than that (a
    // magnified picture), the end stays at the edge and the part of a texel there is a strip of
    // its own, that one texel drawn across it; the rest keeps whole texels where they were.
    struct Segment {
        double p0, p1, t0, t1;
    };
    auto span = [](double p0, double p1, double t0, double t1, double limit, int texels, std::array<Segment, 3>& seg) {
        if (std::clamp(p0, 0.0, limit) == std::clamp(p1, 0.0, limit)) return 0; // wholly off the target
        auto tAt = [&](double p) { return t0 + (t1 - t0) * (p - p0) / (p1 - p0); };
        const double tLo = std::min(t0, t1), tHi = std::max(t0, t1);
        const bool snaps = texels > 0 && t1 != t0;
        const bool rising = t1 > t0;
        // Whole texel points toward the quad's low (`towardLow`) or high end from t.
        auto whole = [&](double t, bool towardLow) {
            const bool up = rising != towardLow;
            return (up ? std::ceil(t * texels - 1e-6) : std::floor(t * texels + 1e-6)) / texels;
        };
        struct End {
            double p, t;
            bool strip; // a part of a texel, drawn as a strip of its own
        };
        auto cutAt = [&](double p, bool low) {
            const double q = std::clamp(p, 0.0, limit);
            const double t = tAt(q);
            if (q == p || !snaps) return End{q, t, false};
            const double w = whole(t, low);
            const double moved = p0 + (p1 - p0) * (w - t0) / (t1 - t0);
            const bool pastEnd = (rising == low) ? w < (low ? t0 : t1) : w > (low ? t0 : t1);
            if (!pastEnd && moved >= -1.0 && moved <= limit + 1.0) return End{moved, w, false};
            return End{q, t, true};
        };
        const End lo = cutAt(p0, true), hi = cutAt(p1, false);
        // Where a texture point lies between the two ends (far ends round; the place never leaves the span).
        auto pAt = [&](double t) {
            return std::clamp(p0 + (p1 - p0) * (t - t0) / (t1 - t0), std::min(lo.p, hi.p), std::max(lo.p, hi.p));
        };
        if (!lo.strip && !hi.strip) {
            seg[0] = {lo.p, hi.p, lo.t, hi.t};
            return 1;
        }
        // The whole texel points just inside each stripped end.
        const double inLo = lo.strip ? whole(lo.t, false) : lo.t, inHi = hi.strip ? whole(hi.t, true) : hi.t;
        const bool ordered = rising ? inLo <= inHi : inLo >= inHi;
        const double texel = (rising ? 1.0 : -1.0) / texels;
        auto clampT = [&](double t) { return std::clamp(t, tLo, tHi); };
        if (!ordered) {
            // Both ends within one texel: that texel across the whole span.
            const double t = whole(lo.t, true);
            seg[0] = {lo.p, hi.p, clampT(t), clampT(t + texel)};
            return 1;
        }
        int n = 0;
        if (lo.strip && pAt(inLo) != lo.p) seg[n++] = {lo.p, pAt(inLo), clampT(inLo - texel), clampT(inLo)};
        if (inLo != inHi) seg[n++] = {lo.strip ? pAt(inLo) : lo.p, hi.strip ? pAt(inHi) : hi.p, inLo, inHi};
        if (hi.strip && pAt(inHi) != hi.p) seg[n++] = {pAt(inHi), hi.p, clampT(inHi), clampT(inHi + texel)};
        return n;
    };
    std::array<Segment, 3> xs{}, ys{};
    const int nx = span(x0, x1, A.tex_coord.x, B.tex_coord.x, width, texW, xs);
    const int ny = span(y0, y1, A.tex_coord.y, D.tex_coord.y, height, texH, ys);
    if (!nx || !ny) return true; // wholly off the target: nothing to draw
    auto at = [&](double x, double y, double u, double v) {
        SDL_Vertex p = A;
        p.position = {static_cast<float>(x), static_cast<float>(y)};
        p.tex_coord = {static_cast<float>(u), static_cast<float>(v)};
        return p;
    };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const Segment &x = xs[i], &y = ys[j];
            const SDL_Vertex a = at(x.p0, y.p0, x.t0, y.t0), b = at(x.p1, y.p0, x.t1, y.t0), c = at(x.p1, y.p1, x.t1, y.t1),
                             d = at(x.p0, y.p1, x.t0, y.t1);
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    return true;
}

} // namespace

bool clipToTarget(const SDL_Vertex* v, int count, const int* indices, int indexCount, float width, float height,
                  std::vector<SDL_Vertex>& out, int texW, int texH) {
    bool inside = true;
    for (int i = 0; i < count && inside; ++i)
        inside = v[i].position.x >= 0 && v[i].position.x <= width && v[i].position.y >= 0 && v[i].position.y <= height;
    if (inside) return false;
    out.clear();
    if (!indices && count == 6 && clipRectangle(v, width, height, texW, texH, out)) return true;
    const int corners = indices ? indexCount : count;
    const double w = width, h = height;
    for (int t = 0; t + 2 < corners; t += 3) {
        Polygon a{}, b{};
        for (int k = 0; k < 3; ++k) a[k] = corner(v[indices ? indices[t + k] : t + k]);
        const double uLo = std::min({a[0].u, a[1].u, a[2].u}), uHi = std::max({a[0].u, a[1].u, a[2].u});
        const double vLo = std::min({a[0].v, a[1].v, a[2].v}), vHi = std::max({a[0].v, a[1].v, a[2].v});
        int n = cut(a, 3, b, [](const Corner& c) { return c.x; }, [](Corner& c) { c.x = 0; });
        n = cut(b, n, a, [w](const Corner& c) { return w - c.x; }, [w](Corner& c) { c.x = w; });
        n = cut(a, n, b, [](const Corner& c) { return c.y; }, [](Corner& c) { c.y = 0; });
        n = cut(b, n, a, [h](const Corner& c) { return h - c.y; }, [h](Corner& c) { c.y = h; });
        // A cut corner's texture point stays within the triangle's own, never rounded past it.
        for (int k = 0; k < n; ++k) {
            a[k].u = std::clamp(a[k].u, uLo, uHi);
            a[k].v = std::clamp(a[k].v, vLo, vHi);
        }
        // A fan over what is left of the triangle.
        for (int k = 1; k + 1 < n; ++k) {
            out.push_back(vertex(a[0]));
            out.push_back(vertex(a[k]));
            out.push_back(vertex(a[k + 1]));
        }
    }
    return true;
}

} // namespace platform
