/*
 * Supplies the arithmetic for steering and obstacle tests. The static forms take their first
 * operand by value and run the member form on that copy, so a formula stays in one place. Members
 * return a reference to the vector, which allows chains such as side(v).mul(radius).
 */
#pragma once
// The 2D vector of steering and creature movement. Member operations change
// the vector itself and return it; the static ones work on a copy.
#include <cmath>
#include <utility>

namespace Script::Boid {

struct Vector {
    double x = 0, y = 0;

    constexpr Vector() = default;
    constexpr Vector(double x_, double y_) : x(x_), y(y_) {}

    static Vector ZERO() { return {0, 0}; }

    Vector& set(double nx, double ny) { x = nx; y = ny; return *this; }
    Vector copy() const { return *this; }
    void copyTo(Vector& other) const { other.x = x; other.y = y; }
    std::pair<double, double> unpack() const { return {x, y}; }

    double magnitude() const { return std::sqrt(x * x + y * y); }
    double magnitudeSquared() const { return x * x + y * y; }
    double dot(const Vector& v) const { return x * v.x + y * v.y; }
    double cross(const Vector& v) const { return x * v.y - y * v.x; }
    // Exact comparison with no tolerance, so rounding can make near-equal vectors differ.
    bool equals(const Vector& v) const { return x == v.x && y == v.y; }
    // Length of v minus this.
    double distance(const Vector& v) const { return std::hypot(v.x - x, v.y - y); }

    // A zero vector stays zero instead of becoming NaN; side() and forward() inherit this.
    Vector& normalize() {
        double m = magnitude();
        if (m > 0) { x /= m; y /= m; }
        return *this;
    }
    // Compares squares so that the root is taken only when shortening: (6,8) limited to 5 has 100
    // > 25, k = 0.5 and becomes (3,4).
    Vector& limit(double max) {
        double m2 = magnitudeSquared();
        if (m2 > max * max) {
            double k = max / std::sqrt(m2);
            x *= k; y *= k;
        }
        return *this;
    }
    Vector& add(const Vector& v) { x += v.x; y += v.y; return *this; }
    Vector& sub(const Vector& v) { x -= v.x; y -= v.y; return *this; }
    Vector& mul(double s) { x *= s; y *= s; return *this; }
    // s must not be 0; there is no check here.
    Vector& div(double s) { x /= s; y /= s; return *this; }
    Vector& neg() { x = -x; y = -y; return *this; }

    static Vector normalize(Vector v) { return v.normalize(); }
    static Vector limit(Vector v, double max) { return v.limit(max); }
    static Vector add(Vector a, const Vector& b) { return a.add(b); }
    static Vector sub(Vector a, const Vector& b) { return a.sub(b); }
    static Vector mul(Vector a, double s) { return a.mul(s); }
    static Vector div(Vector a, double s) { return a.div(s); }
    static Vector neg(Vector a) { return a.neg(); }
    static Vector forward(Vector v) { return v.normalize(); }
    // v turned a quarter turn, normalised.
    static Vector side(const Vector& v) { return Vector(v.y, -v.x).normalize(); }
    // unit must have length 1, or the result is scaled by its squared length. For v = (3,4) and
    // unit (1,0) this gives (3,0), leaving (0,4) as the perpendicular part.
    static Vector parallelComponent(const Vector& v, const Vector& unit) {
        return Vector(unit).mul(v.dot(unit));
    }
    static Vector perpendicularComponent(const Vector& v, const Vector& unit) {
        return Vector(v).sub(parallelComponent(v, unit));
    }
};

} // namespace Script::Boid
