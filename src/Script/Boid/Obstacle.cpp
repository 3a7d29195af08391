/*
 * Places obstacles in the world and predicts whether a moving agent would run into them. The base
 * constructor adds a hidden group and, if there is a proximity database, registers a token with
 * it. show() moves position, group and token together, while remove() disposes the token and drops
 * the group. Circles solve a quadratic for time; rectangles cross line segments through
 * vectorsIntersection().
 */
#include "Script/Boid/Obstacle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Script/Boid/Boid.h"
#include "Script/Boid/Utils.h"

namespace Script::Boid {

Obstacle::Obstacle(Game::Fields::World& world, const ObstacleSettings& settings) : position(settings.x, settings.y) {
    group = platform::newGroup();
    group->x = position.x;
    group->y = position.y;
    group->isVisible = false;
    world.somethingAdded("bottom", group);
    if (auto& db = Boid::database()) {
        bool any = false;
        section = db->sectionNow(any);
        // Only the Obstacle part exists at this point: radius is still 0, and a virtual call would
        // reach the base version.
        token = db->allocateObstacle(this);
        token->updateForNewPosition(position);
    }
}

Obstacle::~Obstacle() = default;

std::unique_ptr<Obstacle> Obstacle::create(Game::Fields::World& world, const ObstacleSettings& settings) {
    if (settings.shape == "rectangle") return std::make_unique<RectangleObstacle>(world, settings);
    // Any shape other than "rectangle" becomes a circle.
    return std::make_unique<CircleObstacle>(world, settings);
}

std::optional<double> Obstacle::findNextIntersection(const Boid&) const { return std::nullopt; }

// A coordinate left out keeps its current value. The group is null after remove(), and the token
// is null without a database.
void Obstacle::show(std::optional<double> x, std::optional<double> y) {
    if (x) position.x = *x;
    if (y) position.y = *y;
    if (group) { group->x = position.x; group->y = position.y; }
    if (token) token->updateForNewPosition(position);
}

void Obstacle::hide() {
    if (token) token->dispose(true);
}

void Obstacle::dispose() {
    if (token) token->dispose(false);
}

void Obstacle::remove() {
    dispose();
    if (group) group->removeSelf();
    group.reset();
}

CircleObstacle::CircleObstacle(Game::Fields::World& world, const ObstacleSettings& settings)
    : Obstacle(world, settings) {
    shape = "circle";
    radius = settings.radius;
}

// Solves |c + t*d| = R for t, treating the agent as a point and adding its radius to the circle's.
// Agent radius 5 at (0,0) with velocity (10,0), circle radius 15 at (100,0): R = 20, disc =
// 160000, t1 = 8, t2 = 12, so 8 is returned.
std::optional<double> CircleObstacle::findNextIntersection(const Boid& agent) const {
    const Vector& d = agent.velocity;
    Vector c = Vector::sub(agent.position, position);
    double R = agent.radius + radius;
    double a = d.dot(d), b = 2 * c.dot(d), k = c.dot(c) - R * R;
    double disc = b * b - 4 * a * k;
    // A standing agent has a == 0 and disc 0, which would divide by zero below.
    if (disc < 0 || a == 0) return std::nullopt;
    double sq = std::sqrt(disc);
    double t1 = (-b - sq) / (2 * a), t2 = (-b + sq) / (2 * a);
    if (t1 > t2) std::swap(t1, t2);
    if (t1 < 0 && t2 < 0) return std::nullopt;
    if (t1 > 0 && t2 > 0) return t1;
    return t2; // already overlapping
}

RectangleObstacle::RectangleObstacle(Game::Fields::World& world, const ObstacleSettings& settings)
    : Obstacle(world, settings), width(settings.width), height(settings.height) {
    shape = "rectangle";
    radius = std::max(width, height) / 2;
}

std::optional<double> RectangleObstacle::findNextIntersection(const Boid& agent) const {
    const Vector& v = agent.velocity;
    Vector s = Vector::side(v).mul(agent.radius);
    const Vector& p = agent.position;
    Vector twoS = Vector::mul(s, 2);
    // The outline of the strip the agent sweeps in one velocity step: both sides, the back and the
    // front. With zero velocity the probes have no length and hit nothing.
    const Vector probes[4][2] = {
        {Vector::sub(p, s), v},
        {Vector::add(p, s), v},
        {Vector::sub(p, s), twoS},
        {Vector::add(Vector::sub(p, s), v), twoS},
    };
    // position is the centre: (100,50) with size 40 by 20 spans (80,40) to (120,60).
    Vector topLeft(position.x - width / 2, position.y - height / 2);
    Vector bottomRight(position.x + width / 2, position.y + height / 2);
    const Vector edges[4][2] = {
        {topLeft, Vector(0, height)},
        {topLeft, Vector(width, 0)},
        {bottomRight, Vector(0, -height)},
        {bottomRight, Vector(-width, 0)},
    };
    std::optional<double> best;
    for (auto& probe : probes)
        for (auto& edge : edges)
            if (auto hit = vectorsIntersection(probe[0], probe[1], edge[0], edge[1])) {
                // Measured from the map origin, as the avoidance code compares them.
                double candidate = hit->magnitude();
                if (!best || candidate < *best) best = candidate;
            }
    return best;
}

} // namespace Script::Boid
