#pragma once
// 2x3 affine matrix: [a c tx; b d ty].
#include <cmath>

namespace platform {

struct Point {
    double x = 0, y = 0;
};

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotateDegrees(double deg) {
        double r = deg * 3.14159265358979323846 / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // this * o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine inverse() const {
        double det = a * d - b * c;
        if (std::abs(det) < 1e-12) return {};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    bool isAxisAligned() const { return std::abs(b) < 1e-9 && std::abs(c) < 1e-9; }
};

struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool empty = true;
    // std::fmin and std::fmax as the C library here answers them (of two equal, the first; a
    // NaN passed by), without its call: every measure of the display adds points.
    static double least(double a, double b) { return std::isnan(a) ? b : b < a ? b : a; }
    static double most(double a, double b) { return std::isnan(a) ? b : b > a ? b : a; }
    void add(Point p) {
        if (empty) {
            xMin = xMax = p.x;
            yMin = yMax = p.y;
            empty = false;
        } else {
            xMin = least(xMin, p.x); xMax = most(xMax, p.x);
            yMin = least(yMin, p.y); yMax = most(yMax, p.y);
        }
    }
    void add(const Bounds& o) {
        if (o.empty) return;
        add(Point{o.xMin, o.yMin});
        add(Point{o.xMax, o.yMax});
    }
    bool contains(Point p) const { return !empty && p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    // Adds the four corners of a rectangle after a transform.
    void addTransformed(const Affine& m, const Bounds& r) {
        if (r.empty) return;
        add(m.apply({r.xMin, r.yMin}));
        add(m.apply({r.xMax, r.yMin}));
        add(m.apply({r.xMin, r.yMax}));
        add(m.apply({r.xMax, r.yMax}));
    }
};

} // namespace platform
