#include "platform/ClipGeometry.h"

#include <array>
#include <cmath>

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
template <class Side>
int cut(const Polygon& in, int n, Polygon& out, Side side) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Corner& p = in[i];
        const Corner& q = in[(i + 1) % n];
        const double sp = side(p), sq = side(q);
        if (sp >= 0) out[m++] = p;
        if ((sp >= 0) != (sq >= 0)) out[m++] = between(p, q, sp / (sp - sq));
    }
    return m;
}

} // namespace

bool clipToTarget(const SDL_Vertex* v, int count, const int* indices, int indexCount, float width, float height,
                  std::vector<SDL_Vertex>& out) {
    bool inside = true;
    for (int i = 0; i < count && inside; ++i)
        inside = v[i].position.x >= 0 && v[i].position.x <= width && v[i].position.y >= 0 && v[i].position.y <= height;
    if (inside) return false;
    out.clear();
    const int corners = indices ? indexCount : count;
    const double w = width, h = height;
    for (int t = 0; t + 2 < corners; t += 3) {
        Polygon a{}, b{};
        for (int k = 0; k < 3; ++k) a[k] = corner(v[indices ? indices[t + k] : t + k]);
        int n = cut(a, 3, b, [](const Corner& c) { return c.x; });
        n = cut(b, n, a, [w](const Corner& c) { return w - c.x; });
        n = cut(a, n, b, [](const Corner& c) { return c.y; });
        n = cut(b, n, a, [h](const Corner& c) { return h - c.y; });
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
