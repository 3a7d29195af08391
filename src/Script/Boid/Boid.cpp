/*
 * Moves one agent by turning a steering force into velocity and handing that velocity to a physics
 * body. The steering methods return a force and leave adding it to `force` to their caller;
 * enterFrame then spends the sum, clears it and reads the position back from the display group.
 * Timed impulses travel beside this path and are added to the velocity given to the body. show
 * must run before the first enterFrame, because it starts the clock and enters the agent in the
 * proximity database.
 */
#include "Script/Boid/Boid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "Script/Boid/Obstacle.h"
#include "Script/Scene.h"

namespace Script::Boid {

namespace {
constexpr double WANDER_DISTANCE = 100;
constexpr double WANDER_RATE = 40;
constexpr double WANDER_CHANGE = 0.25;
// An impulse whose time is this close to 0 has run out (float steps of 1000/60).
constexpr double IMPULSE_EPSILON = 1e-6;

// Above the limit a length L becomes limit²/L: both components times (limit/L)².
void squaredClamp(Vector& v, double limit) {
    // With limit 250 a length of 500 is scaled by 0.25 to 125, not to 250, so a bigger overshoot
    // ends up slower than a small one.
    double l2 = v.magnitudeSquared();
    if (l2 > limit * limit) v.mul(limit * limit / l2);
}

bool opposite(double a, double b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

// The steer away from the last of `others` closer than minD to spare (not the
// agent itself nor `exempt`): across the heading. Zero when none is that close.
Vector awayFromClosest(const Boid& self, const std::vector<Boid*>& others, double minD, const Boid* exempt) {
    for (auto it = others.rbegin(); it != others.rend(); ++it) {
        const Boid* o = *it;
        if (o == &self || o == exempt) continue;
        // The distance is centre to centre: minD 10 with two radii of 20 reacts below 50.
        const double sum = minD + self.radius + o->radius;
        Vector offset = Vector::sub(self.position, o->position);
        if (offset.magnitudeSquared() < sum * sum) {
            Vector perp = Vector::perpendicularComponent(offset, Vector::normalize(self.velocity));
            // A neighbour exactly on the line of travel leaves no sideways part to normalize, so
            // the agent's own side vector stands in and the result is not zero.
            Vector dir = perp.magnitudeSquared() > 0 ? perp.normalize() : Vector::side(self.velocity);
            return dir.mul(self.maxForce);
        }
    }
    return Vector::ZERO();
}

// Seconds until the two are closest if both keep their velocity. An agent at 0 moving at 10
// towards one standing at 100 gets 100 / 10 = 10. A negative result means they are already drawing
// apart; equal velocities give 0, so the present distance is what gets judged.
double nearestApproachTime(const Boid& self, const Boid& other) {
    Vector w = Vector::sub(other.velocity, self.velocity);
    double speed = w.magnitude();
    if (speed == 0) return 0;
    Vector p = Vector::sub(self.position, other.position);
    return Vector::div(w, speed).dot(p) / speed;
}

std::pair<double, Vector> nearestApproachPositions(const Boid& self, const Boid& other, double t) {
    Vector mine = Vector::add(self.position, Vector::mul(self.velocity, t));
    Vector theirs = Vector::add(other.position, Vector::mul(other.velocity, t));
    return {mine.distance(theirs), theirs};
}
} // namespace

std::shared_ptr<LQProximityDatabase>& Boid::database() { return scene.db; }

Boid::Boid(const BoidSettings& settings) : nest_(platform::Nest::claim(this)) {
    // An agent made elsewhere (in a shared block) still keeps its parts together.
    if (!nest_) nest_ = platform::Nest::make(kPartsRoom);
    // Paired with the release in the destructor.
    nest_->hold();
    if (settings.maxSpeed) maxSpeed = *settings.maxSpeed;
    if (settings.maxForce) maxForce = *settings.maxForce;
    if (settings.radius) radius = *settings.radius;
    if (settings.position) position = *settings.position;
    // The group starts at the agent's position because enterFrame copies the group's coordinates
    // back over it.
    group = makePart<BoidGroup>();
    group->x = position.x;
    group->y = position.y;
}

Boid::~Boid() { nest_->release(); }

// With neither value given, maxSpeed is 250 and maxForce 500. An 80 by 40 shadow gives a radius of
// 20, a quarter of its longer side.
void Boid::applyBoidVariables(std::optional<double> movementSpeed, std::optional<double> statsMaxForce,
                              double shadowWidth, double shadowHeight) {
    maxSpeed = movementSpeed.value_or(250);
    maxForce = statsMaxForce.value_or(2 * maxSpeed);
    radius = std::max(shadowWidth, shadowHeight) * 0.25;
}

void Boid::show(std::optional<double> x, std::optional<double> y) {
    position.set(x.value_or(group->x), y.value_or(group->y));
    velocity.set(0, 0);
    force.set(0, 0);
    wanderTheta = 0;
    group->x = position.x;
    group->y = position.y;
    // Without this the first frame's dt would span all the time since the last tick.
    lastTick = platform::frameClock().nowMs();
    incomingImpulse.clear();
    // The old token goes first, so that none is left over when the scene has no database.
    token.reset();
    if (auto& db = database()) {
        token.emplace(db, this);
        token->updateForNewPosition(position);
    }
}

void Boid::enterFrame(double timeMs) {
    const double dt = (timeMs - lastTick) / 1000.0;
    lastTick = timeMs;
    // Without a body the force is neither spent nor cleared and impulses do not age, but the clock
    // and position still advance.
    if (hasPhysicsBody()) {
        squaredClamp(force, maxForce);
        velocity.add(Vector::mul(force, dt));
        squaredClamp(velocity, maxSpeed);
        force.set(0, 0);
        // Impulses are summed apart from `velocity`, so they can push the body past maxSpeed and
        // leave nothing behind once they end.
        Vector sum;
        for (auto it = incomingImpulse.begin(); it != incomingImpulse.end();) {
            Impulse& imp = it->second;
            if (imp.time > 0) {
                imp.time -= dt * 1000.0;
                // The whole vector counts even in the frame that uses up the time: 20 ms at 16 ms
                // a frame acts for two frames.
                sum.add(imp.vector);
            }
            if (imp.time <= IMPULSE_EPSILON) it = incomingImpulse.erase(it);
            else ++it;
        }
        group->physicsBody->setLinearVelocity(velocity.x + sum.x, velocity.y + sum.y);
    }
    position.set(group->x, group->y);
    if (token) token->updateForNewPosition(position);
}

// A repeated key replaces the vector and restarts the time instead of stacking; different keys add
// up.
void Boid::applyImpulse(double vx, double vy, double timeMs, const std::string& key) {
    for (auto& [k, imp] : incomingImpulse)
        if (k == key) { imp = Impulse{{vx, vy}, timeMs}; return; }
    incomingImpulse.emplace_back(key, Impulse{{vx, vy}, timeMs});
}

bool Boid::hasImpulse(const std::string& key) const {
    for (auto& [k, imp] : incomingImpulse)
        if (k == key) return true;
    return false;
}

// Scales the wanted direction to maxForce, then corrects for present motion. If the heading flips,
// the x velocity is subtracted to turn faster; otherwise a vertical drift against the wanted
// direction is cancelled, so a y of 100 against -50 becomes 150. The final limit is needed because
// either subtraction can lengthen the vector.
Vector Boid::countMovementForce(Vector desired) {
    desired.normalize().mul(maxForce);
    const bool before = isHeadingLeft;
    // May change isHeadingLeft, so the old value has to be saved first.
    setMoveHeading();
    const bool changed = before != isHeadingLeft;
    if (!changed && opposite(desired.y, velocity.y)) desired.y -= velocity.y;
    if (changed) desired.x -= velocity.x;
    return desired.limit(maxForce);
}

// Inside the radius the force is zero and the heading is left alone, matching isOnTarget. target()
// is evaluated even when tgt is given, since value_or takes its argument eagerly.
Vector Boid::moveToTarget(std::optional<Vector> tgt) {
    Vector offset = Vector::sub(tgt.value_or(target()), position);
    if (offset.magnitudeSquared() > radius * radius) return countMovementForce(offset);
    return Vector::ZERO();
}

bool Boid::isOnTarget(std::optional<Vector> tgt) const {
    Vector offset = Vector::sub(tgt.value_or(target()), position);
    return offset.magnitudeSquared() <= radius * radius;
}

// Has no distance check, so it pushes away however far off the target is.
Vector Boid::flee(std::optional<Vector> tgt) {
    return countMovementForce(Vector::sub(position, tgt.value_or(target())));
}

Vector Boid::wander() {
    long pick = platform::rng().random(1, 3); // -1, 0 or +1 steps of a quarter of pi
    wanderTheta += static_cast<double>(pick - 2) * WANDER_CHANGE * std::numbers::pi;
    // For a moving agent the aim lies 60 to 140 away: a point 100 ahead plus an offset of 40. The
    // angle is kept between calls and is not relative to the heading, so the course drifts instead
    // of jumping.
    Vector aim = Vector::add(position, Vector::normalize(velocity).mul(WANDER_DISTANCE));
    aim.add(Vector(std::cos(wanderTheta), std::sin(wanderTheta)).mul(WANDER_RATE));
    return moveToTarget(aim);
}

// The default gap is the agent's own radius, so two agents of radius 20 react below 60.
Vector Boid::avoidCloseNeighbors(const std::vector<Boid*>& others, std::optional<double> minDistance) {
    return awayFromClosest(*this, others, minDistance.value_or(radius), avoidanceExempt());
}

double Boid::predictNearestApproachTime(const Boid& other) const { return nearestApproachTime(*this, other); }

std::pair<double, Vector> Boid::computeNearestApproachPositions(const Boid& other, double t) const {
    return nearestApproachPositions(*this, other, t);
}

Vector Boid::avoidNeighbors(const std::vector<Boid*>& others, std::optional<double> minTimeToCollision) {
    // The exempt one asked once for both walks.
    const Boid* exempt = avoidanceExempt();
    // Agents already overlapping come first; prediction runs only when there are none.
    Vector close = awayFromClosest(*this, others, 0, exempt);
    if (close.magnitudeSquared() > 0) return close;
    double minTime = minTimeToCollision.value_or(0.5);
    const double danger = 3 * radius;
    const Boid* threat = nullptr;
    Vector threatAtT;
    for (auto it = others.rbegin(); it != others.rend(); ++it) {
        const Boid* o = *it;
        if (o == this || o == exempt) continue;
        double t = nearestApproachTime(*this, *o);
        if (t >= 0 && t < minTime) {
            auto [d, theirs] = nearestApproachPositions(*this, *o, t);
            if (d < danger) {
                threat = o;
                threatAtT = theirs;
                // Shrinking the window means a later candidate must be strictly sooner to take
                // over.
                minTime = t;
            }
        }
    }
    if (!threat) return Vector::ZERO();
    const Vector side = Vector::side(velocity);
    // The cosine of the angle between the headings; 0.707 is about 45 degrees. Nearly head-on, the
    // agent steers away from where the threat will be; nearly parallel, from where it is now. When
    // paths cross, it steers against the threat's sideways motion, and only if the threat is no
    // faster; otherwise the force stays zero.
    const double parallelness = Vector::normalize(velocity).dot(Vector::normalize(threat->velocity));
    auto steerFrom = [&](double sideDot) { return sideDot > 0 ? -1.0 : 1.0; };
    double steer = 0;
    if (parallelness < -0.707) {
        steer = steerFrom(Vector::sub(threatAtT, position).dot(side));
    } else if (parallelness > 0.707) {
        steer = steerFrom(Vector::sub(threat->position, position).dot(side));
    } else if (threat->velocity.magnitudeSquared() <= velocity.magnitudeSquared()) {
        steer = steerFrom(threat->velocity.dot(side));
    }
    return Vector::mul(side, steer * maxForce);
}

Vector Boid::avoidObstacles(const std::vector<Obstacle*>& obstacles) {
    const Obstacle* nearest = nullptr;
    double best = 0;
    for (auto it = obstacles.rbegin(); it != obstacles.rend(); ++it) {
        auto t = (*it)->findNextIntersection(*this);
        // Obstacles without an intersection are skipped, and the smallest value wins.
        if (t && (!nearest || *t < best)) {
            nearest = *it;
            best = *t;
        }
    }
    if (!nearest) return Vector::ZERO();
    Vector perp = Vector::perpendicularComponent(Vector::sub(position, nearest->position), Vector::normalize(velocity));
    Vector dir = perp.magnitudeSquared() > 0 ? perp.normalize() : Vector::side(velocity);
    return dir.mul(maxForce);
}

// Pending impulses are kept, so the next enterFrame still adds them to the body's velocity.
void Boid::stopMove() {
    velocity.set(0, 0);
    force.set(0, 0);
    if (hasPhysicsBody() && group->physicsBody->isActive()) group->physicsBody->setLinearVelocity(0, 0);
}

// Call it before the first enterFrame after a pause, or the whole pause is integrated as one step.
void Boid::resume() { lastTick = platform::frameClock().nowMs(); }

// Takes the agent out of proximity tracking; enterFrame then skips the update until show makes a
// new token.
void Boid::dispose() { token.reset(); }

void Boid::remove() {
    dispose();
    if (group) group->removeSelf();
}

} // namespace Script::Boid
