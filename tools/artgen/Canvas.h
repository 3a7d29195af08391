#pragma once
// A small software painter: RGBA pixels, anti-aliased shapes composed "over",
// saved as PNG. Everything is plain arithmetic, so the same input paints the
// same bytes on any machine.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    Rgba scaled(double k) const { return {r * k, g * k, b * k, a}; }
    Rgba withAlpha(double na) const { return {r, g, b, na}; }
    Rgba mix(const Rgba& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    static Rgba hex(unsigned rgb, double a = 1) {
        return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
    }
};

struct Pt {
    double x = 0, y = 0;
};

// A clip rectangle: shapes of one frame never spill into its neighbours.
struct Clip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    void setClip(Clip c);
    void clearClip() { clip_ = {0, 0, w_, h_}; }

    // Coverage-weighted "over" of one pixel.
    void blend(int x, int y, const Rgba& c, double coverage);
    // Adds light (glows, sparks) instead of covering.
    void addLight(int x, int y, const Rgba& c, double coverage);

    void fillRect(double x, double y, double w, double h, const Rgba& c);
    void fillRoundRect(double x, double y, double w, double h, double radius, const Rgba& c);
    void strokeRoundRect(double x, double y, double w, double h, double radius, double line, const Rgba& c);
    void fillEllipse(double cx, double cy, double rx, double ry, const Rgba& c);
    void fillCircle(double cx, double cy, double r, const Rgba& c) { fillEllipse(cx, cy, r, r, c); }
    void strokeCircle(double cx, double cy, double r, double line, const Rgba& c);
    // A disc with a round bite taken out of it, the bite left clear: a crescent.
    void fillCrescent(double cx, double cy, double r, Pt bite, double biteR, const Rgba& c);
    // A thick segment with round ends: limbs, blades, strokes of glyphs.
    void capsule(Pt a, Pt b, double radius, const Rgba& c);
    void fillPolygon(const std::vector<Pt>& pts, const Rgba& c);
    // An arc band from angle a0 to a1 (radians) between radii r0 and r1, fading to its ends.
    void arcBand(double cx, double cy, double r0, double r1, double a0, double a1, const Rgba& c, bool fade);
    // A soft round light, brightest in the middle.
    void glow(double cx, double cy, double r, const Rgba& c, bool additive);
    // A vertical gradient over a rectangle.
    void gradientRect(double x, double y, double w, double h, const Rgba& top, const Rgba& bottom);

    bool savePNG(const std::string& path) const;
    const std::vector<float>& pixels() const { return px_; }

private:
    template <class Coverage>
    void shade(double x0, double y0, double x1, double y1, const Rgba& c, Coverage cov);
    int w_, h_;
    Clip clip_;
    std::vector<float> px_; // r, g, b, a per pixel, straight alpha
};

// The deterministic noise the painters use for texture: a hash of integers.
double noise(int x, int y, unsigned seed);
unsigned hashName(const std::string& s);

} // namespace artgen
