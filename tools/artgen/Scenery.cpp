#include <algorithm>
#include <cmath>

#include "Painters.h"

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
const Rgba kGoldScenery = Rgba::hex(0xe8c060);
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

void sand(Canvas& c, double x, double y, double w, double h, unsigned seed, bool stone) {
    Rgba base = stone ? Rgba::hex(0xa89a88) : Rgba::hex(0xd9bf8c);
    for (int py = static_cast<int>(y); py < static_cast<int>(y + h); ++py)
        for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px) {
            // Ripples of wind-blown sand, or the joints of paving, with grain.
            double grain = noise(px, py, seed) * 0.08;
            double wave = stone ? (((px / 24 + py / 24) % 2) ? 0.04 : 0) - ((px % 24 == 0 || py % 24 == 0) ? 0.12 : 0)
                                : 0.05 * std::sin(px * 0.05 + std::sin(py * 0.07) * 2 + py * 0.11);
            c.blend(px, py, base.scaled(0.95 + grain + wave), 1);
        }
}

void house(Canvas& c, double x, double y, double w, double h, unsigned seed, bool night) {
    Rgba wall = Rgba::hex(0xe2c9a0).mix(Rgba::hex(0xc9a478), noise(0, 0, seed)), roof = Rgba::hex(0xa0683c);
    if (night) { wall = wall.scaled(0.55); roof = roof.scaled(0.55); }
    double top = y + h * 0.22;
    c.fillRect(x + w * 0.04, top, w * 0.92, h * 0.76, wall);
    // Flat roofs of the desert with a parapet and a dome on the wider ones.
    c.fillRect(x + w * 0.02, top - h * 0.06, w * 0.96, h * 0.08, roof);
    if (w > h) c.fillEllipse(x + w * 0.7, top - h * 0.06, w * 0.14, h * 0.16, roof.mix(Rgba::hex(0xd0a060), 0.4));
    for (int i = 0; i < 6; ++i) c.fillRect(x + w * (0.05 + i * 0.16), top - h * 0.11, w * 0.06, h * 0.06, roof);
    Rgba dark = Rgba::hex(0x3a2414);
    // The door, arched, and windows that glow at night.
    c.fillRoundRect(x + w * 0.42, y + h * 0.6, w * 0.16, h * 0.38, w * 0.08, dark);
    Rgba win = night ? Rgba::hex(0xffd070) : Rgba::hex(0x4a3020);
    for (double wx : {0.15, 0.72}) {
        c.fillRoundRect(x + w * wx, y + h * 0.42, w * 0.12, h * 0.16, w * 0.05, win);
        if (night) c.glow(x + w * (wx + 0.06), y + h * 0.5, w * 0.12, Rgba::hex(0xffc060, 0.5), true);
    }
    for (int i = 0; i < 40; ++i)
        c.fillCircle(x + w * (0.06 + 0.88 * noise(i, 7, seed)), top + h * 0.7 * noise(i, 8, seed), std::max(0.8, w * 0.006), wall.scaled(0.88));
}

// A low table seen from the front: a cloth-laid wooden top with the meal on it, and its legs.
void table(Canvas& c, double x, double y, double w, double h, unsigned seed) {
    const Rgba wood = Rgba::hex(0x9a6a3c), edge = Rgba::hex(0x6e4a28), cloth = Rgba::hex(0xe8dcc0).mix(Rgba::hex(0xc05a40), noise(4, 4, seed) * 0.5);
    c.fillEllipse(x + w / 2, y + h * 0.92, w * 0.45, h * 0.08, Rgba{0, 0, 0, 0.22});
    for (double lx : {0.1, 0.84}) c.fillRect(x + w * lx, y + h * 0.5, w * 0.06, h * 0.42, edge);
    c.fillRoundRect(x + w * 0.02, y + h * 0.18, w * 0.96, h * 0.36, h * 0.08, wood);
    c.fillRect(x + w * 0.02, y + h * 0.46, w * 0.96, h * 0.08, edge);
    c.fillRoundRect(x + w * 0.12, y + h * 0.2, w * 0.76, h * 0.3, h * 0.06, cloth);
    // Plates with food and cups, spread along the top.
    const int plates = std::max(2, static_cast<int>(w / 50));
    for (int i = 0; i < plates; ++i) {
        const double px = x + w * (0.2 + 0.6 * (plates == 1 ? 0.5 : i / double(plates - 1))), py = y + h * 0.33;
        c.fillEllipse(px, py, w * 0.07, h * 0.09, Rgba::hex(0xf4f0e6));
        c.fillEllipse(px, py - h * 0.01, w * 0.045, h * 0.055, Rgba::hex(0xc8782e).mix(Rgba::hex(0x7a9a3a), noise(i, 5, seed)));
        c.fillRoundRect(px + w * 0.06, py - h * 0.14, w * 0.025, h * 0.12, w * 0.008, Rgba::hex(0xb0c0c8));
    }
}

// A chest bound in iron: shut, or searched with its lid thrown back and nothing inside.
void chest(Canvas& c, double x, double y, double w, double h, bool open) {
    const Rgba wood = Rgba::hex(0x8a5a2c), dark = Rgba::hex(0x5a3818), iron = Rgba::hex(0x9098a0), gold = Rgba::hex(0xe8c040);
    c.fillEllipse(x + w / 2, y + h * 0.94, w * 0.46, h * 0.07, Rgba{0, 0, 0, 0.25});
    c.fillRoundRect(x + w * 0.06, y + h * 0.42, w * 0.88, h * 0.5, h * 0.05, wood);
    if (open) {
        // The lid stands up behind the empty box.
        c.fillRoundRect(x + w * 0.08, y + h * 0.04, w * 0.84, h * 0.36, h * 0.08, wood.scaled(0.85));
        c.fillRect(x + w * 0.1, y + h * 0.4, w * 0.8, h * 0.1, Rgba::hex(0x2a1a0c));
    } else {
        c.fillRoundRect(x + w * 0.04, y + h * 0.2, w * 0.92, h * 0.28, h * 0.12, wood.scaled(1.08));
        c.fillRoundRect(x + w * 0.44, y + h * 0.4, w * 0.12, h * 0.16, w * 0.02, gold);
    }
    for (double bx : {0.18, 0.76}) c.fillRect(x + w * bx, y + h * (open ? 0.42 : 0.2), w * 0.06, h * (open ? 0.5 : 0.72), iron);
    c.strokeRoundRect(x + w * 0.06, y + h * 0.42, w * 0.88, h * 0.5, h * 0.05, std::max(1.0, w * 0.02), dark);
}

// A kitchen's counter: a stone hearth with pots over the fire and a board beside them.
void counter(Canvas& c, double x, double y, double w, double h) {
    c.fillRect(x + w * 0.02, y + h * 0.3, w * 0.96, h * 0.66, Rgba::hex(0xa08a70));
    c.fillRect(x + w * 0.02, y + h * 0.26, w * 0.96, h * 0.08, Rgba::hex(0x7a6654));
    c.glow(x + w * 0.3, y + h * 0.8, w * 0.12, Rgba::hex(0xff9040, 0.7), true);
    for (double px : {0.22, 0.42}) {
        c.fillEllipse(x + w * px, y + h * 0.22, w * 0.08, h * 0.14, Rgba::hex(0x505058));
        c.fillEllipse(x + w * px, y + h * 0.12, w * 0.06, h * 0.04, Rgba::hex(0xd8d0c0, 0.6));
    }
    c.fillRoundRect(x + w * 0.6, y + h * 0.16, w * 0.3, h * 0.1, h * 0.03, Rgba::hex(0xc09a60));
}

void palm(Canvas& c, double x, double y, double w, double h, unsigned seed) {
    double bx = x + w * 0.5, by = y + h * 0.98, tx = x + w * (0.45 + 0.1 * noise(1, 1, seed)), ty = y + h * 0.28;
    for (int i = 0; i < 10; ++i) {
        double k = i / 9.0;
        c.fillCircle(bx + (tx - bx) * k, by + (ty - by) * k, w * (0.07 - 0.03 * k), Rgba::hex(0x8a6238).scaled(i % 2 ? 0.9 : 1));
    }
    for (int i = 0; i < 7; ++i) {
        double a = kPi + i * kPi / 6;
        Pt tip{tx + std::cos(a) * w * 0.45, ty + std::sin(a) * h * 0.22 + h * 0.12};
        c.capsule({tx, ty}, {(tx + tip.x) / 2, ty + (tip.y - ty) * 0.3 - h * 0.05}, w * 0.05, Rgba::hex(0x3f8a3a));
        c.capsule({(tx + tip.x) / 2, ty + (tip.y - ty) * 0.3 - h * 0.05}, tip, w * 0.035, Rgba::hex(0x357a32));
    }
}

// A stone bridge seen from above, running off to the right over a dark drop: its deck of slabs
// between two parapets, from `from` (a share of the width: the ground of the near bank lies
// left of it) to the right edge, its middle at `mid` and half as wide as `half` (shares of the height).
void bridge(Canvas& c, double x, double y, double w, double h, unsigned seed, double from, double mid, double half, bool burning) {
    const double x0 = x + w * from, top = y + h * (mid - half), bottom = y + h * (mid + half), rail = h * half * 0.16;
    if (from > 0) sand(c, x, y, x0 - x + 1, h, seed, true);
    // The drop: darkest far below, a glint of the river deep down.
    c.gradientRect(x0, y, x + w - x0, h, Rgba::hex(0x1c1814), Rgba::hex(0x0a0806));
    for (int i = 0; i < 10; ++i)
        c.capsule({x0 + (x + w - x0) * noise(i, 1, seed), y + h * noise(i, 2, seed)},
                  {x0 + (x + w - x0) * noise(i, 1, seed) + w * 0.05, y + h * noise(i, 2, seed)}, std::max(0.8, h * 0.004), Rgba::hex(0x3a5a70, 0.5));
    // The bank's edge where the drop begins, and the bridge's shadow on the far water.
    if (from > 0) c.fillRect(x0 - w * 0.01, y, w * 0.015, h, Rgba::hex(0x3a3028));
    c.fillRect(x0, bottom, x + w - x0, h * 0.05, Rgba{0, 0, 0, 0.45});
    // The deck's slabs, worn in the middle, and the parapets with their coping.
    const Rgba slab = burning ? Rgba::hex(0x7a6a5a) : Rgba::hex(0xb4a48c);
    c.fillRect(x0, top, x + w - x0, bottom - top, slab);
    const double step = std::max(6.0, (bottom - top) / 4);
    for (double sx = x0; sx < x + w; sx += step * 1.6)
        for (double sy = top + rail; sy < bottom - rail; sy += step) {
            const double k = 0.86 + 0.22 * noise(static_cast<int>(sx), static_cast<int>(sy), seed);
            c.fillRect(sx + 1, sy + 1, step * 1.6 - 2, step - 2, slab.scaled(k));
        }
    for (const double ry : {top, bottom - rail}) {
        c.fillRect(x0, ry, x + w - x0, rail, Rgba::hex(0x8a7a66));
        c.fillRect(x0, ry, x + w - x0, rail * 0.35, Rgba::hex(0xd0c0a4));
        for (double px = x0 + step; px < x + w; px += step * 3) c.fillRect(px, ry - rail * 0.3, rail * 1.2, rail * 1.6, Rgba::hex(0x6a5a48));
    }
    if (burning)
        for (int i = 0; i < 14; ++i) {
            const double fx = x0 + (x + w - x0) * noise(i, 5, seed), fy = top + (bottom - top) * noise(i, 6, seed);
            c.fillEllipse(fx, fy, w * 0.03, h * 0.02, Rgba::hex(0x1a1410, 0.7));
            c.glow(fx, fy - h * 0.02, std::min(w, h) * 0.05, Rgba::hex(0xff8030, 0.8), true);
        }
}
} // namespace

void paintScenery(Canvas& c, double x, double y, double w, double h, const std::string& n) {
    c.setClip({static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::ceil(x + w)), static_cast<int>(std::ceil(y + h))});
    unsigned seed = hashName(n);
    const bool night = has(n, "malam") || has(n, "night");
    if (has(n, "chest")) {
        chest(c, x, y, w, h, has(n, "open"));
    } else if (has(n, "compositing2") || n.starts_with("screen ")) {
        // Light added over a room or a street (or screened over it by day): a soft warm patch that fades
        // out before its edges, so no square of it shows. A light is dim: added or screened over the
        // picture it brightens, it never burns it white.
        const double cx = x + w / 2, cy = y + h / 2;
        for (int i = 12; i >= 1; --i) {
            const double k = i / 12.0;
            c.fillEllipse(cx, cy, w * 0.48 * k, h * 0.48 * k, Rgba::hex(0x5a4420, 0.06));
        }
    } else if (has(n, "compositing") || has(n, "overlay") || has(n, "darken")) {
        // The night over a map: a deep blue veil, lighter toward the middle.
        c.gradientRect(x, y, w, h, Rgba::hex(0x101838, 0.55), Rgba::hex(0x182040, 0.45));
    } else if (has(n, "shadow")) {
        c.fillEllipse(x + w / 2, y + h / 2, w / 2 - 1, h / 2 - 1, Rgba{0, 0, 0, 0.3});
    } else if (has(n, "lamp") || has(n, "lampu") || has(n, "torch")) {
        c.glow(x + w / 2, y + h / 2, std::min(w, h) / 2, Rgba::hex(0xffc060, 0.85), true);
    } else if (has(n, "cloud") || has(n, "fog") || has(n, "sand-wind") || has(n, "sandstorm")) {
        for (int i = 0; i < 9; ++i)
            c.fillEllipse(x + w * (0.15 + 0.7 * noise(i, 1, seed)), y + h * (0.3 + 0.4 * noise(i, 2, seed)), w * 0.18, h * 0.2,
                          (has(n, "cloud") ? Rgba{1, 1, 1, 0.35} : Rgba::hex(0xe0c8a0, 0.35)));
    } else if (has(n, "world-map-ground")) {
        // The world map's land: sand with the shapes a traveller reads from above, dune ridges with their lit
        // crests, dark rock outcrops, dry river beds and scrub, strong enough to show through the night's tint.
        sand(c, x, y, w, h, seed, false);
        for (int i = 0; i < 48; ++i) {
            const double dx = x + w * noise(i, 11, seed), dy = y + h * noise(i, 12, seed), len = w * (0.08 + 0.08 * noise(i, 13, seed));
            std::vector<Pt> ridge, crest;
            for (int k = 0; k <= 12; ++k) {
                const double t = k / 12.0, px = dx + t * len, py = dy + std::sin(t * kPi * 1.4 + i) * h * 0.04;
                ridge.push_back({px, py});
                crest.push_back({px, py - h * 0.004});
            }
            for (int k = 12; k >= 0; --k) ridge.push_back({ridge[static_cast<size_t>(k)].x + len * 0.02, ridge[static_cast<size_t>(k)].y + h * 0.08});
            c.fillPolygon(ridge, Rgba::hex(0x8a6438, 0.5));
            for (size_t k = 0; k + 1 < crest.size(); ++k) c.capsule(crest[k], crest[k + 1], 2.5, Rgba::hex(0xfff4d8, 0.75));
        }
        for (int i = 0; i < 30; ++i) {
            const double rx = x + w * noise(i, 21, seed), ry = y + h * noise(i, 22, seed), r = std::min(w, h) * (0.035 + 0.035 * noise(i, 23, seed));
            for (int k = 0; k < 4; ++k)
                c.fillEllipse(rx + r * (k - 1.5) * 0.8, ry + r * 0.3 * std::sin(k * 2.0), r * 0.7, r * 0.5, Rgba::hex(0x5a4632).scaled(0.9 + 0.1 * k));
            c.fillEllipse(rx - r * 0.3, ry - r * 0.25, r * 0.5, r * 0.2, Rgba::hex(0x8a7458));
        }
        for (int i = 0; i < 12; ++i) {
            Pt at{x + w * noise(i, 31, seed), y + h * noise(i, 32, seed)};
            for (int k = 0; k < 16; ++k) {
                const Pt next{at.x + w * 0.02, at.y + h * 0.03 * (noise(i * 16 + k, 33, seed) - 0.4)};
                c.capsule(at, next, 3.5, Rgba::hex(0x6a4a2c, 0.6));
                at = next;
            }
        }
        for (int i = 0; i < 160; ++i)
            c.fillCircle(x + w * noise(i, 41, seed), y + h * noise(i, 42, seed), 3 + 3 * noise(i, 43, seed), Rgba::hex(0x5a6a30, 0.75));
    } else if (has(n, "tile") || has(n, "desert") || has(n, "ground") || has(n, "background") || has(n, "sand")) {
        sand(c, x, y, w, h, seed, has(n, "stone") || has(n, "dungeon") || has(n, "floor"));
    } else if (has(n, "palm") || has(n, "pohon") || has(n, "tree")) {
        palm(c, x, y, w, h, seed);
    } else if (has(n, "tent") || has(n, "tenda") || has(n, "stall") || has(n, "pasar") || has(n, "market")) {
        Rgba cloth = Rgba::hex(0xc04a30).mix(Rgba::hex(0x3a7ab0), noise(3, 3, seed));
        c.fillRect(x + w * 0.1, y + h * 0.45, w * 0.8, h * 0.5, Rgba::hex(0x8a6238));
        for (int i = 0; i < 6; ++i)
            c.fillPolygon({{x + w * (0.05 + i * 0.15), y + h * 0.45}, {x + w * (0.2 + i * 0.15), y + h * 0.45}, {x + w * 0.5, y + h * 0.1}},
                          i % 2 ? cloth : Rgba::hex(0xf0e0c0));
        c.fillRect(x + w * 0.15, y + h * 0.6, w * 0.7, h * 0.08, Rgba::hex(0xe0a040));
    } else if (has(n, "rock") || has(n, "batu") || has(n, "stone") || has(n, "boulder")) {
        c.fillEllipse(x + w / 2, y + h * 0.6, w * 0.45, h * 0.38, Rgba::hex(0x9a8470));
        c.fillEllipse(x + w * 0.4, y + h * 0.45, w * 0.2, h * 0.12, Rgba::hex(0xbaa690));
    } else if (has(n, "meja") || has(n, "table")) {
        table(c, x, y, w, h, seed);
    } else if (has(n, "dapur") || has(n, "kitchen")) {
        counter(c, x, y, w, h);
    } else if (has(n, "pintu") || has(n, "door")) {
        // A door in its frame: the dark way through, its leaf swung open against the jamb.
        c.fillRoundRect(x + w * 0.12, y + h * 0.04, w * 0.76, h * 0.94, w * 0.08, Rgba::hex(0x5a3a20));
        c.fillRoundRect(x + w * 0.22, y + h * 0.13, w * 0.56, h * 0.85, w * 0.05, Rgba::hex(0x1a120c));
        c.fillPolygon({{x + w * 0.22, y + h * 0.13}, {x + w * 0.38, y + h * 0.2}, {x + w * 0.38, y + h * 0.92}, {x + w * 0.22, y + h * 0.98}},
                      Rgba::hex(0x8a5f36));
    } else if (has(n, "dunlever-bridge-foot")) {
        // The lever works' last room: the cave floor ends at the drop, and the bridge to the palace
        // runs on from its right side where the man with the watch waits at its foot.
        bridge(c, x, y, w, h, seed, 0.7, 0.588, 0.16, false);
    } else if (has(n, "event-bridge-jembatan")) {
        // The bridge Balir's rebels hold: the whole span across the scene.
        bridge(c, x, y, w, h, seed, 0, 0.6, 0.3, false);
    } else if (has(n, "bridge-1-terbuka")) {
        // The same bridge behind the charge, burning.
        bridge(c, x, y, w, h, seed, 0, 0.5, 0.32, true);
    } else if (has(n, "towerout-bg")) {
        // The yard at the tower's foot: one paving of stone slabs across the whole scene.
        sand(c, x, y, w, h, seed, true);
    } else if (has(n, "towerout-building")) {
        // The tower's foot: its stone wall in courses over the upper part, a shadow along its base and the great
        // arched door; below the wall the yard's paving shows through, so the floor runs on without a seam.
        const double base = y + h * 0.58, block = std::max(6.0, w * 0.09);
        c.fillRect(x, y, w, base - y, Rgba::hex(0x8a7a68));
        for (int row = 0; y + row * block * 0.6 < base; ++row) {
            const double ry = y + row * block * 0.6;
            c.fillRect(x, ry, w, 1.2, Rgba::hex(0x5a4c3e));
            for (double bx = x + (row % 2 ? block / 2 : 0); bx < x + w; bx += block) c.fillRect(bx, ry, 1.2, block * 0.6, Rgba::hex(0x5a4c3e));
        }
        c.fillRect(x, base - h * 0.02, w, h * 0.02, Rgba::hex(0x4a3e32));
        c.gradientRect(x, base, w, h * 0.06, Rgba{0, 0, 0, 0.35}, Rgba{0, 0, 0, 0});
        const double dw = w * 0.34, dx = x + w * 0.22, top = base - h * 0.3;
        c.fillRoundRect(dx - 3, top - 3, dw + 6, base - top + 3, dw / 2 + 3, Rgba::hex(0x6a5a48));
        c.fillRoundRect(dx, top, dw, base - top, dw / 2, Rgba::hex(0x6a4226));
        for (int i = 1; i < 4; ++i) c.fillRect(dx + dw * i / 4, top + dw * 0.2, 1.2, base - top - dw * 0.2, Rgba::hex(0x4a2c18));
        c.fillCircle(dx + dw * 0.7, top + (base - top) * 0.6, std::max(1.5, dw * 0.04), kGoldScenery);
    } else if (has(n, "rumah") || has(n, "house") || has(n, "building") || has(n, "wall") || has(n, "kota") || has(n, "gate") ||
               w >= 120 || h >= 120) {
        house(c, x, y, w, h, seed, night);
    } else {
        // Small goods of a town: crates, jars, sacks.
        c.fillRoundRect(x + w * 0.15, y + h * 0.3, w * 0.7, h * 0.65, std::min(w, h) * 0.1, Rgba::hex(0xa57a48));
        c.strokeRoundRect(x + w * 0.15, y + h * 0.3, w * 0.7, h * 0.65, std::min(w, h) * 0.1, std::max(1.0, w * 0.04), Rgba::hex(0x5a3a20));
        c.capsule({x + w * 0.2, y + h * 0.35}, {x + w * 0.8, y + h * 0.9}, std::max(0.8, w * 0.03), Rgba::hex(0x5a3a20));
    }
    c.clearClip();
}

} // namespace artgen
