/*
 * Solves p + t*r = q + u*s by cross products. Touching end points count; parallel, collinear or
 * zero-length segments give none.
 */
#include "Script/Boid/Utils.h"

namespace Script::Boid {

std::optional<Vector> vectorsIntersection(const Vector& p, const Vector& r, const Vector& q, const Vector& s) {
    double rxs = r.cross(s);
    if (rxs == 0) return std::nullopt;
    Vector qp = Vector::sub(q, p);
    double t = qp.cross(s) / rxs;
    double u = qp.cross(r) / rxs;
    if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
    return Vector::add(p, Vector::mul(r, t));
}

} // namespace Script::Boid
