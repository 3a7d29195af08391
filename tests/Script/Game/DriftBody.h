#pragma once
// A stand-in physics body for steering without a world step: it keeps the
// velocity it is given, and the caller moves the group by it.
#include "Script/Boid/Boid.h"

namespace testworld {

struct DriftBody : Script::Boid::PhysicsBody {
    Script::Boid::Vector v;
    void setLinearVelocity(double vx, double vy) override { v.set(vx, vy); }
};

} // namespace testworld
