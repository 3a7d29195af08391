#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "Script/Boid/Boid.h"
#include "Script/Boid/Obstacle.h"
#include "Script/Game/FakeWorld.h"
#include "Script/Boid/Utils.h"

using namespace Script::Boid;

namespace {
// A body that moves its group by the velocity it is given, one frame at a time.
struct StepBody : PhysicsBody {
    Vector last;
    void setLinearVelocity(double vx, double vy) override { last.set(vx, vy); }
};

struct Agent : Boid {
    explicit Agent(double x = 0, double y = 0, bool withBody = true) {
        group->x = x;
        group->y = y;
        position.set(x, y);
        if (withBody) {
            body = std::make_shared<StepBody>();
            group->physicsBody = body;
        }
    }
    std::shared_ptr<StepBody> body;
    const Boid* exempt = nullptr;
    int headingCalls = 0;
    const Boid* avoidanceExempt() const override { return exempt; }
    void setMoveHeading() override {
        ++headingCalls;
        if (velocity.x > 10) isHeadingLeft = true;
        else if (velocity.x < -10) isHeadingLeft = false;
    }
};
} // namespace

TEST(VectorTest, OperationsAndModuleFunctions) {
    Vector v(3, 4);
    EXPECT_EQ(v.magnitude(), 5);
    EXPECT_EQ(Vector::normalize(v).magnitude(), 1);
    EXPECT_EQ(v.x, 3); // module functions leave the argument alone
    Vector z = Vector::ZERO();
    EXPECT_TRUE(z.normalize().equals(Vector::ZERO()));
    EXPECT_DOUBLE_EQ(Vector::limit(v, 2.5).magnitude(), 2.5);
    EXPECT_EQ(Vector::limit(v, 6).x, 3);
    EXPECT_EQ(v.cross({1, 0}), -4);
    EXPECT_EQ(v.distance({0, 0}), 5);
    Vector s = Vector::side({0, 2});
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(s.y, 0);
    Vector par = Vector::parallelComponent({2, 3}, {1, 0});
    Vector perp = Vector::perpendicularComponent({2, 3}, {1, 0});
    EXPECT_EQ(par.x, 2);
    EXPECT_EQ(perp.y, 3);
    EXPECT_EQ(perp.x, 0);
}

TEST(BoidTest, FrameStepClampsSquaredAndHandsVelocityToTheBody) {
    Agent a;
    a.lastTick = 0;
    a.velocity.set(300, 0);
    a.enterFrame(1000.0 / 60);
    EXPECT_NEAR(a.velocity.x, 250.0 * 250.0 / 300.0, 1e-9); // 208.33, not 250
    EXPECT_NEAR(a.body->last.x, a.velocity.x, 1e-9);

    // A force above the limit keeps M²/L of its length for one second of step.
    Agent b;
    b.maxSpeed = 1e9;
    b.force.set(500, 0);
    b.lastTick = 0;
    b.enterFrame(1000);
    EXPECT_NEAR(b.velocity.x, 125, 1e-9);
    EXPECT_EQ(b.force.magnitude(), 0);
    // No drag: without force the velocity stays.
    b.enterFrame(2000);
    EXPECT_NEAR(b.velocity.x, 125, 1e-9);
}

TEST(BoidTest, WithoutABodyTheAgentFollowsItsGroupOnly) {
    Agent a(5, 6, false);
    a.force.set(100, 0);
    a.lastTick = 0;
    a.group->x = 40;
    a.enterFrame(100);
    EXPECT_EQ(a.velocity.x, 0);
    EXPECT_EQ(a.position.x, 40);
}

TEST(BoidTest, TimedImpulsesActForTheirTimeAndAKeyReplaces) {
    Agent a;
    const double step = 1000.0 / 60;
    a.lastTick = 0;
    a.applyImpulse(100, 0, 50, "thrownAway");
    int framesWithPush = 0;
    for (int f = 1; f <= 6; ++f) {
        a.enterFrame(f * step);
        if (a.body->last.x == 100) ++framesWithPush;
    }
    EXPECT_EQ(framesWithPush, 3);
    EXPECT_FALSE(a.hasImpulse("thrownAway"));

    a.applyImpulse(100, 0, 50, "moveOnAttack");
    a.enterFrame(7 * step);
    a.enterFrame(8 * step);
    a.applyImpulse(0, 30, 50, "moveOnAttack"); // restarts the time
    a.applyImpulse(5, 0, 50, "thrownAway");
    for (int f = 9; f <= 11; ++f) {
        a.enterFrame(f * step);
        EXPECT_EQ(a.body->last.y, 30);
        EXPECT_EQ(a.body->last.x, 5);
    }
    a.enterFrame(12 * step);
    EXPECT_EQ(a.body->last.y, 0);
    // Stopping keeps impulses.
    a.applyImpulse(1, 0, 50, "k");
    a.stopMove();
    EXPECT_TRUE(a.hasImpulse("k"));
}

TEST(BoidTest, SeekWithArrival) {
    Agent a(0, 0);
    a.radius = 20;
    a.maxForce = 250;
    EXPECT_EQ(a.moveToTarget(Vector(20, 0)).magnitude(), 0); // exactly at the radius
    EXPECT_TRUE(a.isOnTarget(Vector(20, 0)));
    EXPECT_FALSE(a.isOnTarget(Vector(20.01, 0)));
    Vector f = a.moveToTarget(Vector(100, 0));
    EXPECT_DOUBLE_EQ(f.x, 250);
    EXPECT_EQ(a.headingCalls, 1);
    a.targetX = -300;
    f = a.moveToTargetWithoutParameter();
    EXPECT_DOUBLE_EQ(f.x, -250);
    Vector away = a.flee(Vector(0, 10));
    EXPECT_DOUBLE_EQ(away.y, -250);
}

TEST(BoidTest, MovementForceCountersTheVelocityItFights) {
    Agent a;
    a.maxForce = 100;
    a.velocity.set(50, -40); // heading stays: vertical opposition is cancelled
    Vector f = a.countMovementForce({0, 10});
    EXPECT_DOUBLE_EQ(f.x, 0);
    EXPECT_DOUBLE_EQ(f.y, 100); // (100 + 40) limited to 100
    Agent b;
    b.maxForce = 100;
    b.isHeadingLeft = false;
    b.velocity.set(30, 0); // turns: horizontal velocity is taken off
    f = b.countMovementForce({1, 0});
    EXPECT_TRUE(b.isHeadingLeft);
    EXPECT_DOUBLE_EQ(f.x, 70);
}

TEST(BoidTest, ChasesATargetThroughTheFrameStep) {
    // Seek and integrate: the agent reaches the target and stops steering there.
    Agent a(0, 0);
    a.radius = 10;
    a.maxSpeed = 100;
    a.maxForce = 200;
    a.lastTick = 0;
    const Vector target(300, 0);
    bool arrived = false;
    for (int f = 1; f <= 600 && !arrived; ++f) {
        a.force.add(a.moveToTarget(target));
        a.enterFrame(f * 1000.0 / 60);
        a.group->x += a.body->last.x / 60;
        a.group->y += a.body->last.y / 60;
        a.position.set(a.group->x, a.group->y);
        arrived = a.isOnTarget(target);
    }
    EXPECT_TRUE(arrived);
}

TEST(BoidTest, SeparationFromCloseNeighbours) {
    Agent me(0, 0), near(0, 25), far(0, 100);
    me.radius = near.radius = far.radius = 10;
    me.maxForce = 50;
    me.velocity.set(10, 0);
    std::vector<Boid*> list = {&far, &near, &me};
    EXPECT_EQ(me.avoidCloseNeighbors(list, 5).magnitude(), 0); // 25 is not closer than 5 + 10 + 10
    Vector f = me.avoidCloseNeighbors(list); // 25 < 10 + 10 + 10
    EXPECT_DOUBLE_EQ(f.y, -50);              // away from the neighbour, across the path
    EXPECT_NEAR(f.x, 0, 1e-12);
    // Standing still: the sideways part is the whole offset.
    me.velocity.set(0, 0);
    f = me.avoidCloseNeighbors(list);
    EXPECT_DOUBLE_EQ(f.y, -50);
    // The selected target is never avoided.
    me.exempt = &near;
    EXPECT_EQ(me.avoidCloseNeighbors(list).magnitude(), 0);
    EXPECT_EQ(me.avoidNeighbors(list).magnitude(), 0);
}

TEST(BoidTest, UnalignedAvoidanceOfAHeadOnThreat) {
    Agent me(0, 0), other(200, 10);
    me.radius = other.radius = 10;
    me.maxForce = 80;
    me.velocity.set(100, 0);
    other.velocity.set(-100, 0);
    EXPECT_NEAR(me.predictNearestApproachTime(other), 1.0, 1e-12);
    auto [d, at] = me.computeNearestApproachPositions(other, 1.0);
    EXPECT_NEAR(d, 10, 1e-9);
    EXPECT_NEAR(at.x, 100, 1e-9);
    std::vector<Boid*> list = {&other};
    EXPECT_EQ(me.avoidNeighbors(list, 0.5).magnitude(), 0); // too far ahead in time
    Vector f = me.avoidNeighbors(list, 2.0);
    // The threat passes on the side(velocity) = (0, -1) side's opposite (y = +10): steer toward -y.
    EXPECT_NEAR(f.y, -80, 1e-9);

    Agent twin(0, 50);
    twin.velocity = me.velocity;
    EXPECT_EQ(me.predictNearestApproachTime(twin), 0);
}

// The avoidance of neighbours as two walks: the first too close (no distance to
// spare) when its steer has any length, else the threat met soonest within the
// time, passed on the side it leaves.
Vector twoWalkAvoidance(Boid& me, const std::vector<Boid*>& others, const Boid* exempt) {
    Vector close = me.avoidCloseNeighbors(others, 0);
    if (close.magnitudeSquared() > 0) return close;
    double minTime = 0.5;
    const Boid* threat = nullptr;
    Vector threatAtT;
    for (auto it = others.rbegin(); it != others.rend(); ++it) {
        if (*it == &me || *it == exempt) continue;
        const double t = me.predictNearestApproachTime(**it);
        if (!(t >= 0 && t < minTime)) continue;
        auto [d, theirs] = me.computeNearestApproachPositions(**it, t);
        if (d < 3 * me.radius) {
            threat = *it;
            threatAtT = theirs;
            minTime = t;
        }
    }
    if (!threat) return Vector::ZERO();
    const Vector side = Vector::side(me.velocity);
    const double parallel = Vector::normalize(me.velocity).dot(Vector::normalize(threat->velocity));
    auto from = [&](double sideDot) { return sideDot > 0 ? -1.0 : 1.0; };
    double steer = 0;
    if (parallel < -0.707) steer = from(Vector::sub(threatAtT, me.position).dot(side));
    else if (parallel > 0.707) steer = from(Vector::sub(threat->position, me.position).dot(side));
    else if (threat->velocity.magnitudeSquared() <= me.velocity.magnitudeSquared()) steer = from(threat->velocity.dot(side));
    return Vector::mul(side, steer * me.maxForce);
}

// Random crowds around an agent (some without force to steer with, some standing
// still, some with a selected target among them): the steer is, to the bit, the
// one of the two walks, on each of their paths.
TEST(BoidTest, NeighbourAvoidanceIsTheSeparationElseTheSoonestThreat) {
    std::mt19937 draw(5);
    std::uniform_real_distribution<double> at(-60, 60), speed(-120, 120), size(2, 14), unit(0, 1);
    int close = 0, threats = 0, clear = 0, forceless = 0;
    for (int round = 0; round < 4000; ++round) {
        Agent me(at(draw) / 4, at(draw) / 4);
        me.radius = size(draw);
        me.maxForce = unit(draw) < 0.15 ? 0 : 200;
        if (unit(draw) < 0.8) me.velocity.set(speed(draw), speed(draw));
        std::vector<std::unique_ptr<Agent>> crowd;
        std::vector<Boid*> list;
        const int n = static_cast<int>(unit(draw) * 7);
        for (int i = 0; i < n; ++i) {
            crowd.push_back(std::make_unique<Agent>(at(draw), at(draw)));
            crowd.back()->radius = size(draw);
            if (unit(draw) < 0.9) crowd.back()->velocity.set(speed(draw), speed(draw));
            list.push_back(crowd.back().get());
        }
        list.insert(list.begin() + static_cast<long>(unit(draw) * static_cast<double>(list.size() + 1) * 0.999), &me);
        if (!crowd.empty() && unit(draw) < 0.3) me.exempt = crowd[static_cast<size_t>(unit(draw) * 0.999 * crowd.size())].get();
        SCOPED_TRACE("round " + std::to_string(round));
        const Vector want = twoWalkAvoidance(me, list, me.exempt);
        const Vector got = me.avoidNeighbors(list);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got.x), std::bit_cast<std::uint64_t>(want.x)) << got.x << " " << want.x;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got.y), std::bit_cast<std::uint64_t>(want.y)) << got.y << " " << want.y;
        bool anyClose = false;
        for (auto* o : list) {
            const double sum = me.radius + o->radius;
            if (o != &me && o != me.exempt && Vector::sub(me.position, o->position).magnitudeSquared() < sum * sum) anyClose = true;
        }
        const bool steeredAway = me.avoidCloseNeighbors(list, 0).magnitudeSquared() > 0;
        if (steeredAway) ++close;
        else if (anyClose) ++forceless; // a close one, and no force to steer from it
        else if (want.magnitudeSquared() > 0) ++threats;
        else ++clear;
    }
    // Every path was taken.
    EXPECT_GT(close, 100);
    EXPECT_GT(threats, 100);
    EXPECT_GT(clear, 100);
    EXPECT_GT(forceless, 100);
}

TEST(BoidTest, WanderTurnsByQuarterTurnsFromTheGenerator) {
    Agent a;
    platform::rng().setSequence({0.9, 0.1, 0.5});
    a.wander();
    EXPECT_NEAR(a.wanderTheta, M_PI / 4, 1e-12);
    a.wander();
    EXPECT_NEAR(a.wanderTheta, 0, 1e-12);
    a.wander();
    EXPECT_NEAR(a.wanderTheta, 0, 1e-12);
    platform::rng().clearSequence();
}

TEST(BoidTest, AnAgentsGroupLiesInItsNestAndOutlivesIt) {
    auto made = std::make_unique<Agent>();
    const auto from = reinterpret_cast<uintptr_t>(made.get());
    const auto at = reinterpret_cast<uintptr_t>(made->group.get());
    EXPECT_GT(at, from);
    EXPECT_LT(at, from + sizeof(Agent) + Boid::kPartsRoom) << "the group was made away from its agent";
    // A layer may hold the group after the agent is gone; so may one made in a shared block.
    std::shared_ptr<BoidGroup> kept = made->group;
    made.reset();
    auto shared = std::make_shared<Agent>();
    std::shared_ptr<BoidGroup> keptToo = shared->group;
    shared.reset();
    kept->x = keptToo->x = 3; // the sanitizer build reads these
    EXPECT_EQ(kept->x + keptToo->x, 6);
}

TEST(ObstacleTest, CircleAndRectangleIntersections) {
    Agent a(0, 0);
    a.radius = 10;
    a.velocity.set(100, 0);
    testworld::FakeWorld world;
    CircleObstacle c(world, {100, 0, 10});
    ASSERT_TRUE(c.findNextIntersection(a));
    EXPECT_NEAR(*c.findNextIntersection(a), 0.8, 1e-12);
    CircleObstacle behind(world, {-100, 0, 10});
    EXPECT_FALSE(behind.findNextIntersection(a));
    a.velocity.set(0, 0);
    EXPECT_FALSE(c.findNextIntersection(a));

    // Probes parallel to an edge never cross it.
    EXPECT_FALSE(vectorsIntersection({0, 0}, {10, 0}, {0, 5}, {10, 0}));
    auto hit = vectorsIntersection({0, 0}, {10, 0}, {5, -5}, {0, 10});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->x, 5);

    Agent r(0, 50);
    r.radius = 10;
    r.velocity.set(100, 0);
    ObstacleSettings s;
    s.x = 60;
    s.y = 50;
    s.width = 20;
    s.height = 20;
    RectangleObstacle rect(world, s);
    auto t = rect.findNextIntersection(r);
    ASSERT_TRUE(t);
    EXPECT_NEAR(*t, std::hypot(50, 40), 1e-9); // measured from the map origin
    Vector steer = r.avoidObstacles({&rect});
    EXPECT_GT(std::abs(steer.y), 0);
}
