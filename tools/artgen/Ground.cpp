#include <cmath>

#include "Ground.h"

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Value noise on a lattice that wraps at the tile's edge, so tiles laid side by side meet without a seam.
double wrapped(double x, double y, int cells, int size, unsigned seed) {
    const double cell = static_cast<double>(size) / cells;
    const double gx = x / cell, gy = y / cell;
    const int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
    const double fx = gx - x0, fy = gy - y0;
    auto at = [&](int i, int j) { return noise(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}
} // namespace

void paintGround(Canvas& c, const std::string& name) {
    const int w = c.width(), h = c.height();
    const unsigned seed = hashName(name);
    if (has(name, "planks")) {
        // A room's boards: rows that run on into the next tile, their joints staggered row by row, the grain faint.
        const int rows = 28, boards = 4;
        const double rh = static_cast<double>(h) / rows, bw = static_cast<double>(w) / boards;
        const Rgba wood = Rgba::hex(0xb08a5a);
        for (int py = 0; py < h; ++py) {
            const int r = static_cast<int>(py / rh);
            const double inRow = py - r * rh;
            for (int px = 0; px < w; ++px) {
                const double shift = (r % 2) * bw / 2, along = std::fmod(px + shift, bw);
                Rgba col = wood.scaled(0.9 + 0.14 * noise(static_cast<int>((px + shift) / bw), r, seed));
                col = col.scaled(0.96 + 0.05 * std::sin(2 * kPi * (py / rh) * 3 + wrapped(px, py, 16, w, seed) * 3));
                if (inRow < 1 || along < 1) col = col.scaled(0.66);
                c.blend(px, py, col, 1);
            }
        }
        return;
    }
    const bool rock = has(name, "cave") || has(name, "rock"), sandy = !has(name, "no-sand") && has(name, "sand");
    const bool grass = has(name, "grass"), snow = has(name, "snow"), black = has(name, "black");
    Rgba base = Rgba::hex(0xd9bf8c), deep = Rgba::hex(0xb8965e);
    if (rock) base = Rgba::hex(0x7a6a58), deep = Rgba::hex(0x4a3e34);
    if (grass) base = Rgba::hex(0x9aa85a), deep = Rgba::hex(0x6a7a3a);
    if (snow) base = Rgba::hex(0xeef2f8), deep = Rgba::hex(0xbcc8d8);
    if (black) base = Rgba::hex(0x141210), deep = Rgba::hex(0x080706);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const double broad = wrapped(px, py, 4, w, seed), fine = wrapped(px, py, 16, w, seed + 7);
            double k = 0.6 * broad + 0.4 * fine;
            Rgba col = deep.mix(base, 0.35 + 0.65 * k);
            if (!rock && !grass && !black) {
                // Wind ripples: whole waves across the tile, so they run on into the next.
                const double ripple = std::sin(2 * kPi * (3.0 * px / w + 5.0 * py / h) + 4 * broad);
                col = col.scaled(1 + 0.05 * ripple);
            }
            if (rock) {
                // Cracks where the coarse noise crosses its middle; sand drifts where it is low.
                if (std::abs(broad - 0.5) < 0.012) col = col.scaled(0.6);
                if (sandy && fine > 0.62) col = col.mix(Rgba::hex(0xc8aa78), std::min(1.0, (fine - 0.62) * 4));
            }
            if (grass && noise(px, py, seed + 3) > 0.985) col = col.mix(Rgba::hex(0x5a7a2a), 0.8);
            col = col.scaled(0.97 + 0.06 * noise(px, py, seed));
            c.blend(px, py, col, 1);
        }
}

} // namespace artgen
