#pragma once
#include <optional>

#include "Script/Boid/Vector.h"

namespace Script::Boid {

// The crossing point of the segments p + t*r and q + u*s (t, u in 0..1).
std::optional<Vector> vectorsIntersection(const Vector& p, const Vector& r, const Vector& q, const Vector& s);

} // namespace Script::Boid
