/*
 * Rasterises soft-edged shapes into a float RGBA buffer and writes it out as a PNG. Most shapes
 * hand shade a function that gives the coverage, 0 to 1, at a pixel's centre; shade runs it over
 * the clipped bounding box and blend composes the result. Adding 0.5 to a distance in pixels is
 * what makes an edge fade across about one pixel. glow has its own loop because it can add light
 * instead of covering, and gradientRect builds on fillRect. Every write passes the clip test in
 * blend or addLight.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Distance from p to the segment ab.
double segDist(Pt p, Pt a, Pt b) {
    double vx = b.x - a.x, vy = b.y - a.y;
    double l2 = vx * vx + vy * vy;
    // Clamping t measures points beyond an end to that end, which is what rounds a capsule's ends.
    // When a equals b the length is 0, so t stays 0 and the capsule becomes a disc.
    double t = l2 > 0 ? clamp01(((p.x - a.x) * vx + (p.y - a.y) * vy) / l2) : 0;
    double dx = p.x - (a.x + t * vx), dy = p.y - (a.y + t * vy);
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

// A size below 1 becomes 1, so the buffer is never empty. The clip and the buffer use w_ and h_,
// which works because those members are declared first.
Canvas::Canvas(int width, int height)
    : w_(std::max(1, width)), h_(std::max(1, height)), clip_{0, 0, w_, h_},
      px_(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4, 0.0f) {}

void Canvas::setClip(Clip c) {
    // Limiting the clip to the canvas is what keeps the pixel index in range, since blend and
    // addLight test against the clip alone. A clip with its ends swapped lets nothing through.
    clip_ = {std::clamp(c.x0, 0, w_), std::clamp(c.y0, 0, h_), std::clamp(c.x1, 0, w_), std::clamp(c.y1, 0, h_)};
}

void Canvas::blend(int x, int y, const Rgba& c, double coverage) {
    if (x < clip_.x0 || y < clip_.y0 || x >= clip_.x1 || y >= clip_.y1) return;
    double sa = clamp01(c.a * coverage);
    if (sa <= 0) return;
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    double da = p[3];
    // Colours are stored unmultiplied, so the mix is weighted by alpha and divided by the new
    // alpha. White at 0.5 over opaque black gives 0.5 grey with alpha 1; over an empty pixel it
    // stays pure white with alpha 0.5.
    double oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    for (int i = 0; i < 3; ++i) {
        double sc = i == 0 ? c.r : (i == 1 ? c.g : c.b);
        p[i] = static_cast<float>((clamp01(sc) * sa + p[i] * da * (1 - sa)) / oa);
    }
    p[3] = static_cast<float>(oa);
}

void Canvas::addLight(int x, int y, const Rgba& c, double coverage) {
    if (x < clip_.x0 || y < clip_.y0 || x >= clip_.x1 || y >= clip_.y1) return;
    double k = clamp01(c.a * coverage);
    if (k <= 0) return;
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    double da = p[3];
    // Unlike blend, the colour underneath is not reduced: white light at 0.5 on an opaque 0.4 grey
    // gives 0.9. Alpha rises too, so light also shows on an empty pixel.
    double oa = clamp01(da + k * (1 - da * 0.5));
    for (int i = 0; i < 3; ++i) {
        double sc = i == 0 ? c.r : (i == 1 ? c.g : c.b);
        double lit = p[i] * da + clamp01(sc) * k;
        p[i] = static_cast<float>(clamp01(oa > 0 ? lit / oa : 0));
    }
    p[3] = static_cast<float>(oa);
}

template <class Coverage>
void Canvas::shade(double x0, double y0, double x1, double y1, const Rgba& c, Coverage cov) {
    // The box is widened by a pixel on each side because a soft edge reaches half a pixel beyond
    // the shape.
    int ix0 = std::max(clip_.x0, static_cast<int>(std::floor(x0)) - 1);
    int iy0 = std::max(clip_.y0, static_cast<int>(std::floor(y0)) - 1);
    int ix1 = std::min(clip_.x1, static_cast<int>(std::ceil(x1)) + 1);
    int iy1 = std::min(clip_.y1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            double k = cov(x + 0.5, y + 0.5);
            if (k > 0) blend(x, y, c, k);
        }
}

void Canvas::fillRect(double x, double y, double w, double h, const Rgba& c) {
    shade(x, y, x + w, y + h, c, [&](double px, double py) {
        // For a left edge at 2.25, pixel 2 has its centre at 2.5 and gets 2.5 - 2.25 + 0.5 = 0.75,
        // just the share of it that is covered.
        double cx = clamp01(std::min(px - x + 0.5, x + w - px + 0.5));
        double cy = clamp01(std::min(py - y + 0.5, y + h - py + 0.5));
        return cx * cy;
    });
}

void Canvas::fillRoundRect(double x, double y, double w, double h, double radius, const Rgba& c) {
    double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    shade(x, y, x + w, y + h, c, [&](double px, double py) {
        // q is the distance from the middle beyond the box shrunk by r, and out is the signed
        // distance to the rounded edge, negative inside. For a 10 by 10 box with r = 2, the middle
        // of the right side gives qx = 2, out = 0 and a coverage of 0.5.
        double qx = std::abs(px - (x + w / 2)) - (w / 2 - r), qy = std::abs(py - (y + h / 2)) - (h / 2 - r);
        double out = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
        return clamp01(0.5 - out);
    });
}

void Canvas::strokeRoundRect(double x, double y, double w, double h, double radius, double line, const Rgba& c) {
    double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    shade(x, y, x + w, y + h, c, [&](double px, double py) {
        double qx = std::abs(px - (x + w / 2)) - (w / 2 - r), qy = std::abs(py - (y + h / 2)) - (h / 2 - r);
        double d = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
        // The stroke lies inside the edge: with line = 2 it is full at d = -1 and falls to half at
        // d = 0 and d = -2.
        return clamp01(0.5 - std::abs(d + line / 2) + line / 2);
    });
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry, const Rgba& c) {
    if (rx <= 0 || ry <= 0) return;
    shade(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](double px, double py) {
        double dx = (px - cx) / rx, dy = (py - cy) / ry;
        double d = std::sqrt(dx * dx + dy * dy);
        // Scaling by the smaller radius gives true pixels for a circle. On a 20 by 5 ellipse the
        // coverage changes by only a quarter per pixel at the long ends, so they look softer.
        return clamp01((1 - d) * std::min(rx, ry) + 0.5);
    });
}

void Canvas::fillCrescent(double cx, double cy, double r, Pt bite, double biteR, const Rgba& c) {
    if (r <= 0) return;
    shade(cx - r, cy - r, cx + r, cy + r, c, [&](double px, double py) {
        // The product keeps what is inside the disc and outside the bite, with both edges soft.
        return clamp01(r - std::hypot(px - cx, py - cy) + 0.5) * clamp01(std::hypot(px - bite.x, py - bite.y) - biteR + 0.5);
    });
}

void Canvas::strokeCircle(double cx, double cy, double r, double line, const Rgba& c) {
    shade(cx - r - line, cy - r - line, cx + r + line, cy + r + line, c, [&](double px, double py) {
        // Here the line is centred on r, half of it on either side, unlike strokeRoundRect.
        double d = std::abs(std::hypot(px - cx, py - cy) - r);
        return clamp01(line / 2 - d + 0.5);
    });
}

void Canvas::capsule(Pt a, Pt b, double radius, const Rgba& c) {
    shade(std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
          std::max(a.y, b.y) + radius, c, [&](double px, double py) { return clamp01(radius - segDist({px, py}, a, b) + 0.5); });
}

void Canvas::fillPolygon(const std::vector<Pt>& pts, const Rgba& c) {
    if (pts.size() < 3) return;
    double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    // Four samples a pixel: enough for soft edges at these sizes.
    shade(x0, y0, x1, y1, c, [&](double px, double py) {
        int inside = 0;
        for (int s = 0; s < 4; ++s) {
            // The two bits of s choose left or right and upper or lower, a quarter pixel from the
            // centre.
            double sx = px - 0.25 + 0.5 * (s & 1), sy = py - 0.25 + 0.5 * (s >> 1);
            bool in = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Pt &p = pts[i], &q = pts[j];
                // Each edge crossed to the right of the sample flips the state, so areas the
                // outline covers twice are left empty. The first test rejects level edges, which
                // keeps the division from meeting a zero.
                if ((p.y > sy) != (q.y > sy) && sx < (q.x - p.x) * (sy - p.y) / (q.y - p.y) + p.x) in = !in;
            }
            inside += in;
        }
        return inside / 4.0;
    });
}

void Canvas::arcBand(double cx, double cy, double r0, double r1, double a0, double a1, const Rgba& c, bool fade) {
    double span = a1 - a0;
    if (span <= 0) return;
    shade(cx - r1, cy - r1, cx + r1, cy + r1, c, [&](double px, double py) {
        double d = std::hypot(px - cx, py - cy);
        double radial = clamp01(std::min(d - r0, r1 - d) + 0.5);
        if (radial <= 0) return 0.0;
        // atan2 answers between -pi and pi, so the angle is turned until it lies within one turn
        // from a0. For a0 = 3.74, straight up comes as -1.57 and becomes 4.71.
        double ang = std::atan2(py - cy, px - cx);
        while (ang < a0) ang += 2 * kPi;
        while (ang > a0 + 2 * kPi) ang -= 2 * kPi;
        if (ang > a1) return 0.0;
        double t = (ang - a0) / span;
        // A blade's trail: thin and faint at its tail, bright at its head.
        double along = fade ? t * t : 1.0;
        // With fade, a band from 20 to 30 has a half-width of 1.5 at a0 and 5 at a1, and t * t
        // leaves a quarter of the strength halfway along.
        double mid = (r0 + r1) / 2, half = (r1 - r0) / 2 * (fade ? (0.3 + 0.7 * t) : 1.0);
        double shaped = clamp01(half - std::abs(d - mid) + 0.5);
        return std::min(radial, shaped) * along;
    });
}

void Canvas::glow(double cx, double cy, double r, const Rgba& c, bool additive) {
    if (r <= 0) return;
    int ix0 = std::max(clip_.x0, static_cast<int>(std::floor(cx - r)));
    int iy0 = std::max(clip_.y0, static_cast<int>(std::floor(cy - r)));
    int ix1 = std::min(clip_.x1, static_cast<int>(std::ceil(cx + r)));
    int iy1 = std::min(clip_.y1, static_cast<int>(std::ceil(cy + r)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            if (d >= 1) continue;
            // The squared falloff reaches 0 at the radius, so the box needs no extra pixel; at
            // half the radius the strength is 0.25.
            double k = (1 - d) * (1 - d);
            if (additive) addLight(x, y, c, k);
            else blend(x, y, c, k);
        }
}

void Canvas::gradientRect(double x, double y, double w, double h, const Rgba& top, const Rgba& bottom) {
    int iy0 = std::max(clip_.y0, static_cast<int>(std::floor(y))), iy1 = std::min(clip_.y1, static_cast<int>(std::ceil(y + h)));
    for (int py = iy0; py < iy1; ++py) {
        // The colour is taken at the row's centre: over a height of 10 from y = 0, the first row
        // has t = 0.05 and the last 0.95. A height of 0 or less paints no rows.
        double t = h > 0 ? clamp01((py + 0.5 - y) / h) : 0;
        fillRect(x, py, w, 1, top.mix(bottom, t));
    }
}

bool Canvas::savePNG(const std::string& path) const {
    // RGBA32 means the bytes lie in the order r, g, b, a on any machine, so the floats can be
    // written in sequence.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    auto* out = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
            // Rows are stepped by pitch because SDL may pad them beyond four bytes a pixel.
            uint8_t* o = out + static_cast<size_t>(y) * s->pitch + static_cast<size_t>(x) * 4;
            for (int i = 0; i < 4; ++i) o[i] = static_cast<uint8_t>(std::lround(clamp01(p[i]) * 255));
            // Tested after rounding, so a pixel too faint to keep any alpha does not carry a stray
            // colour into the file.
            if (o[3] == 0) o[0] = o[1] = o[2] = 0;
        }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

double noise(int x, int y, unsigned seed) {
    // Unsigned arithmetic wraps, so large or negative coordinates are well defined and hash alike
    // everywhere. The low 24 bits become a number from 0 to 1, both ends included.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / static_cast<double>(0xffffff);
}

unsigned hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    // Reading the bytes as unsigned char gives names with non-ASCII letters the same hash whether
    // or not plain char is signed.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

} // namespace artgen
