#pragma once
// What the clip hands back for any input: whole triangles inside the target
// (a cut end at most one screen pixel past its edge, where a whole texel lies),
// each texture point within those of the shape it came from. Shared by the
// unit tests and the clip's fuzz target.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>

namespace clipbound {

// An upright picture's quad as the renderer lays it (A B C, A C D), its texture
// from (u0, v0) at (x0, y0) to (u1, v1) at (x1, y1).
inline std::vector<SDL_Vertex> upright(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    auto at = [](float x, float y, float u, float v) {
        SDL_Vertex p;
        p.position = {x, y};
        p.color = {255, 255, 255, 255};
        p.tex_coord = {u, v};
        return p;
    };
    const SDL_Vertex a = at(x0, y0, u0, v0), b = at(x1, y0, u1, v0), c = at(x1, y1, u1, v1), d = at(x0, y1, u0, v1);
    return {a, b, c, a, c, d};
}

// Empty when `out`, the clip of the `count` vertices of `in`, keeps the bound; else what broke it.
inline std::string fault(const SDL_Vertex* in, int count, float width, float height, const std::vector<SDL_Vertex>& out) {
    if (out.size() % 3 != 0) return "not whole triangles: " + std::to_string(out.size()) + " vertices";
    double uLo = INFINITY, uHi = -INFINITY, vLo = INFINITY, vHi = -INFINITY;
    for (int i = 0; i < count; ++i) {
        uLo = std::min(uLo, double(in[i].tex_coord.x));
        uHi = std::max(uHi, double(in[i].tex_coord.x));
        vLo = std::min(vLo, double(in[i].tex_coord.y));
        vHi = std::max(vHi, double(in[i].tex_coord.y));
    }
    // The float the texture point is stored in may round it by its last place.
    auto slack = [](double lo, double hi) { return 1e-6 * std::max({1.0, std::abs(lo), std::abs(hi)}); };
    const double us = slack(uLo, uHi), vs = slack(vLo, vHi);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto& p = out[i].position;
        const auto& t = out[i].tex_coord;
        const std::string at = " at vertex " + std::to_string(i) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                               " / " + std::to_string(t.x) + ", " + std::to_string(t.y) + ")";
        if (!(p.x >= -1.0f && p.x <= width + 1.0f && p.y >= -1.0f && p.y <= height + 1.0f))
            return "past the target's edge by more than a pixel" + at;
        if (!(t.x >= uLo - us && t.x <= uHi + us && t.y >= vLo - vs && t.y <= vHi + vs))
            return "a texture point outside the shape's own" + at;
    }
    return "";
}

} // namespace clipbound
