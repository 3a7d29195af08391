#include "Painting.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace artgen {

namespace {

constexpr double kBustW = 280, kBustH = 320; // the portraits' shared frame

// Lays `src` over the rectangle, scaled to it, at `alpha`; a box filter of 3 by 3 samples a pixel.
void drawScaled(Canvas& dst, const Canvas& src, double x, double y, double w, double h, double alpha = 1) {
    const auto& px = src.pixels();
    const int sw = src.width(), sh = src.height();
    auto at = [&](double sx, double sy, int i) {
        const int ix = std::clamp(static_cast<int>(sx), 0, sw - 1), iy = std::clamp(static_cast<int>(sy), 0, sh - 1);
        return px[(static_cast<size_t>(iy) * sw + ix) * 4 + static_cast<size_t>(i)];
    };
    for (int ty = static_cast<int>(std::floor(y)); ty < static_cast<int>(std::ceil(y + h)); ++ty)
        for (int tx = static_cast<int>(std::floor(x)); tx < static_cast<int>(std::ceil(x + w)); ++tx) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 9; ++k) {
                const double sx = (tx + (k % 3 + 0.5) / 3 - x) * sw / w, sy = (ty + (k / 3 + 0.5) / 3 - y) * sh / h;
                if (sx < 0 || sy < 0 || sx >= sw || sy >= sh) continue;
                const double sa = at(sx, sy, 3);
                r += at(sx, sy, 0) * sa, g += at(sx, sy, 1) * sa, b += at(sx, sy, 2) * sa, a += sa;
            }
            if (a <= 0) continue;
            dst.blend(tx, ty, {r / a, g / a, b / a, 1}, a / 9 * alpha);
        }
}

// A sitter's half-length portrait, as wide as the box (or as high, when that is less), standing
// on the box's bottom edge and centred in it; `carries` is what he holds ("" for nothing).
void portrait(Canvas& c, double x, double y, double w, double h, const Sitter& s, const std::string& expression,
              const std::string& carries = "", double alpha = 1) {
    Canvas bust(static_cast<int>(kBustW), static_cast<int>(kBustH));
    paintBustLayer(bust, 0, 0, "body", expression, s.look, s.style);
    paintBustLayer(bust, 0, 0, "face", expression, s.look, s.style);
    if (!carries.empty()) paintBustLayer(bust, 0, 0, carries, expression, s.look, s.style);
    const double k = std::min(w / kBustW, h / kBustH);
    drawScaled(c, bust, x + (w - kBustW * k) / 2, y + h - kBustH * k, kBustW * k, kBustH * k, alpha);
}

// Who sits for each figure, how he looks in the picture and what he holds.
struct Pose {
    const char* who;
    const char* expression;
    const char* carries;
};
const std::map<std::string, Pose>& sitters() {
    static const std::map<std::string, Pose> poses{
        {"colored-Jafar", {"jafar", "happy", ""}},   {"colored-jameel", {"jameel", "laugh", ""}},
        {"colored-balir", {"balir", "cocky", ""}},   {"colored-lila", {"lila", "happy", ""}},
        {"colored-zared", {"zared", "light", "dagger-kecil"}}, {"colored-dunia", {"dunia", "shy", ""}},
    };
    return poses;
}

// The great hall behind the sitters: warm walls, three arched windows on the sky, banners and a
// tiled floor, all in the soft light of a painting.
void hall(Canvas& c, double x, double y, double w, double h) {
    c.gradientRect(x, y, w, h * 0.72, Rgba::hex(0xd8b888), Rgba::hex(0xb08a60));
    c.gradientRect(x, y + h * 0.72, w, h * 0.28, Rgba::hex(0x8a5a38), Rgba::hex(0x5a3a24));
    for (int i = 0; i < 12; ++i) c.fillRect(x + i * w / 12, y + h * 0.72, 1.5, h * 0.28, Rgba::hex(0x4a2e1c, 0.5));
    for (int i = 0; i < 3; ++i) {
        const double cx = x + w * (0.2 + 0.3 * i), top = y + h * 0.1, ww = w * 0.13;
        c.fillRoundRect(cx - ww / 2 - 6, top - 6, ww + 12, h * 0.5 + 12, ww / 2 + 6, Rgba::hex(0x8a6238));
        c.fillRoundRect(cx - ww / 2, top, ww, h * 0.5, ww / 2, Rgba::hex(0x8ec0e0));
        c.gradientRect(cx - ww / 2, top + h * 0.32, ww, h * 0.18, Rgba::hex(0xe8d8b0, 0), Rgba::hex(0xe8c890, 0.8));
    }
    for (int i = 0; i < 2; ++i) {
        const double bx = x + w * (0.35 + 0.3 * i) - w * 0.02;
        c.fillPolygon({{bx, y}, {bx + w * 0.04, y}, {bx + w * 0.04, y + h * 0.4}, {bx + w * 0.02, y + h * 0.35}, {bx, y + h * 0.4}},
                      Rgba::hex(0xa03040));
        c.fillRect(bx, y + h * 0.05, w * 0.04, 3, Rgba::hex(0xe8c050));
    }
    // A painting's frame: a gilded edge all round.
    c.strokeRoundRect(x + 3, y + 3, w - 6, h - 6, 4, 5, Rgba::hex(0xc89838));
    for (int i = 0; i < 400; ++i) {
        const double px = x + noise(i, 1, 77) * w, py = y + noise(i, 2, 77) * h;
        c.fillCircle(px, py, 1.5 + noise(i, 3, 77) * 2, Rgba::hex(0xfff0d0, 0.06));
    }
}

// The great chair behind the sitters, the hero's seat of honour: a tall carved back with gold.
void backChair(Canvas& c, double x, double y, double w, double h) {
    const Rgba wood = Rgba::hex(0x6a3a1e), gold = Rgba::hex(0xe0b040), cushion = Rgba::hex(0xa02a3a);
    c.fillRoundRect(x + w * 0.12, y, w * 0.76, h * 0.8, w * 0.3, wood);
    c.fillRoundRect(x + w * 0.2, y + h * 0.06, w * 0.6, h * 0.66, w * 0.24, cushion);
    c.strokeRoundRect(x + w * 0.2, y + h * 0.06, w * 0.6, h * 0.66, w * 0.24, 3, gold);
    c.fillCircle(x + w * 0.5, y + h * 0.03, w * 0.08, gold);
    c.fillRect(x, y + h * 0.58, w, h * 0.1, wood.scaled(1.2));
    c.fillRect(x, y + h * 0.58, w, 3, gold);
    c.fillRect(x + w * 0.04, y + h * 0.62, w * 0.08, h * 0.38, wood);
    c.fillRect(x + w * 0.88, y + h * 0.62, w * 0.08, h * 0.38, wood);
}

// The low chair in front, where the painter's sitters rest a hand.
void frontChair(Canvas& c, double x, double y, double w, double h) {
    const Rgba wood = Rgba::hex(0x7a4626), gold = Rgba::hex(0xe0b040);
    c.fillRoundRect(x, y, w, h * 0.3, 6, wood);
    c.fillRect(x, y + h * 0.3, w, 3, gold);
    c.fillRect(x + w * 0.06, y + h * 0.3, w * 0.12, h * 0.7, wood.scaled(0.85));
    c.fillRect(x + w * 0.82, y + h * 0.3, w * 0.12, h * 0.7, wood.scaled(0.85));
}

// Ziv over the chair in his light, Azalea shy behind his shoulder.
void djinn(Canvas& c, double x, double y, double w, double h, const SitterOf& sitterOf) {
    const Sitter ziv = sitterOf("ziv"), azalea = sitterOf("azalea");
    c.glow(x + w * 0.55, y + h * 0.45, std::min(w, h) * 0.6, ziv.look.glow.withAlpha(0.7), false);
    c.glow(x + w * 0.28, y + h * 0.4, std::min(w, h) * 0.4, azalea.look.glow.withAlpha(0.6), false);
    Sitter shy = azalea;
    shy.style.hair = "long";
    portrait(c, x, y, w * 0.5, h * 0.8, shy, "shy", "", 0.9);
    portrait(c, x + w * 0.3, y + h * 0.1, w * 0.6, h * 0.9, ziv, "laugh", "", 0.9);
}

// The night over the city from a roof: stars, the moon, the city's dark roofs and lit windows,
// and on the roof's edge the hero and Lila, seen from behind, side by side.
void nightRoof(Canvas& c, double x, double y, double w, double h, const SitterOf& sitterOf) {
    c.gradientRect(x, y, w, h * 0.7, Rgba::hex(0x0c1430), Rgba::hex(0x2a3a6a));
    for (int i = 0; i < 90; ++i)
        c.fillCircle(x + noise(i, 1, 31) * w, y + noise(i, 2, 31) * h * 0.5, 0.6 + noise(i, 3, 31) * 1.2, Rgba::hex(0xfff8e0, 0.8));
    c.glow(x + w * 0.8, y + h * 0.16, h * 0.16, Rgba::hex(0xfff0c0, 0.5), false);
    c.fillCircle(x + w * 0.8, y + h * 0.16, h * 0.06, Rgba::hex(0xfff4d8));
    // The city: rows of roofs and domes, the far ones paler.
    for (int row = 0; row < 2; ++row) {
        const Rgba shade = row == 0 ? Rgba::hex(0x2a2a48) : Rgba::hex(0x1a1a30);
        const double base = y + h * (0.5 + row * 0.1);
        for (int i = 0; i < 14; ++i) {
            const double bx = x + (i + noise(i, row, 5) * 0.4) * w / 13 - w * 0.03, bw = w / 13 * (0.7 + noise(i, row, 6) * 0.5);
            const double bh = h * (0.08 + noise(i, row, 7) * 0.12);
            c.fillRect(bx, base - bh, bw, bh + h * 0.25, shade);
            if (noise(i, row, 8) > 0.6) c.fillEllipse(bx + bw / 2, base - bh, bw / 2, bw / 2.5, shade);
            for (int win = 0; win < 3; ++win)
                if (noise(i * 3 + win, row, 9) > 0.45)
                    c.fillRect(bx + bw * (0.2 + 0.25 * win), base - bh * 0.6, 3, 4, Rgba::hex(0xffc860));
        }
    }
    // The roof they sit on.
    c.gradientRect(x, y + h * 0.78, w, h * 0.22, Rgba::hex(0x5a4030), Rgba::hex(0x2a1c14));
    c.fillRect(x, y + h * 0.78, w, 3, Rgba::hex(0x8a6a50));
    // The two from behind: heads and backs in their own colours, close together.
    const Sitter hero = sitterOf("zared"), lila = sitterOf("lila");
    auto back = [&](double cx, const Sitter& s, bool longHair) {
        const double base = y + h * 0.8, r = h * 0.045;
        c.fillPolygon({{cx - r * 2.2, base + 2}, {cx - r * 1.6, base - r * 3.2}, {cx + r * 1.6, base - r * 3.2}, {cx + r * 2.2, base + 2}}, s.look.cloth);
        c.fillRect(cx - r * 1.6, base - r * 1.4, r * 3.2, 2.5, s.look.trim);
        c.fillCircle(cx, base - r * 4.2, r * 1.15, s.look.hair);
        if (longHair) c.fillPolygon({{cx - r * 1.1, base - r * 4.2}, {cx + r * 1.1, base - r * 4.2}, {cx + r * 0.9, base - r * 2.4}, {cx - r * 0.9, base - r * 2.4}}, s.look.hair);
        c.fillEllipse(cx - r * 1.2, base - r * 4.1, r * 0.3, r * 0.45, s.look.skin);
    };
    back(x + w * 0.44, hero, false);
    back(x + w * 0.56, lila, true);
}

// The lights over the city, soft discs on nothing; the two pictures light other places, so that
// as one fades in while the other fades out the city seems to twinkle.
void lights(Canvas& c, double x, double y, double w, double h, unsigned seed, const Rgba& colour) {
    for (int i = 0; i < 14; ++i) {
        const double cx = x + noise(i, 1, seed) * w, cy = y + (0.1 + noise(i, 2, seed) * 0.6) * h, r = h * (0.03 + noise(i, 3, seed) * 0.05);
        c.glow(cx, cy, r, colour.withAlpha(0.55), false);
    }
}

} // namespace

bool paintEndingPicture(Canvas& c, double x, double y, double w, double h, const std::string& name, const SitterOf& sitterOf) {
    if (auto s = sitters().find(name); s != sitters().end()) {
        portrait(c, x, y, w, h, sitterOf(s->second.who), s->second.expression, s->second.carries);
        return true;
    }
    if (name == "colored-djinn") djinn(c, x, y, w, h, sitterOf);
    else if (name == "colored-Kursi-belakang") backChair(c, x, y, w, h);
    else if (name == "colored-kursi-depan") frontChair(c, x, y, w, h);
    else if (name == "colored-BG") hall(c, x, y, w, h);
    else if (name == "post-credit-bg") nightRoof(c, x, y, w, h, sitterOf);
    else if (name == "post-credit-bokeh1") lights(c, x, y, w, h, 41, Rgba::hex(0xffc070));
    else if (name == "post-credit-bokeh2") lights(c, x, y, w, h, 43, Rgba::hex(0xfff0a0));
    else return false;
    return true;
}

} // namespace artgen
