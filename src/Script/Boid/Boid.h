#pragma once
// The steering agent under every creature: behaviours compute forces, the
// caller adds the one it chooses to `force`, and once per frame the agent
// turns force into velocity, adds the timed impulses and hands the result to
// the physics body of its group. Units: pixels, seconds, pixels per second.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Display.h"
#include "platform/Memory.h"
#include "platform/Physics.h"
#include "Script/Boid/LQProximityDatabase.h"
#include "Script/Boid/Vector.h"

namespace Script::Game {
class Creature;
}

namespace Script::Boid {

class Obstacle;

// What steering needs of a physics body attached to an agent's group.
struct PhysicsBody {
    virtual ~PhysicsBody() = default;
    virtual void setLinearVelocity(double vx, double vy) = 0;
    virtual bool isActive() const { return true; }
    virtual void removeBody() {}
};

// A Box2D body of the platform's world behind the steering seam.
struct PlatformBody : PhysicsBody {
    explicit PlatformBody(platform::BodyPtr b) : body(std::move(b)) {}
    platform::BodyPtr body;
    void setLinearVelocity(double vx, double vy) override {
        if (body && !body->isRemoved()) body->setLinearVelocity(vx, vy);
    }
    bool isActive() const override { return body && !body->isRemoved() && body->isActive(); }
    void removeBody() override {
        if (body && !body->isRemoved()) platform::physics().removeBody(body);
    }
};

// The agent's display group with the fields the field and traps read.
class BoidGroup : public platform::Group {
public:
    std::string type = "creature";
    bool willRemoved = false;
    double relativeY = 0;                  // depth offset in the sorted layer (a djinn drawn behind all)
    double affectedVX = 0, affectedVY = 0; // drift that traps add and take back
    Game::Creature* creature = nullptr;    // back link, set by Creature
    std::shared_ptr<PhysicsBody> physicsBody;
};

struct BoidSettings {
    std::optional<double> maxSpeed, maxForce, radius;
    std::optional<Vector> position;
};

struct Impulse {
    Vector vector;
    double time = 0; // ms left
};

// On a line of its own: a crowd's frame reads each agent's first lines, and
// an agent that shares its first line with another block pays for both.
class alignas(64) Boid : public LQClient {
public:
    explicit Boid(const BoidSettings& settings = {});
    ~Boid() override;
    Boid(const Boid&) = delete;
    Boid& operator=(const Boid&) = delete;

    // An agent made with new leads a nest of its own, with room for its group and,
    // under a creature, its body and sprite: a crowd built on a heap a former crowd
    // left full of holes keeps each creature's blocks together (platform/Memory.h).
    static constexpr std::size_t kPartsRoom = 2 * (sizeof(BoidGroup) + platform::Nest::kAlign) +
                                              sizeof(platform::Sprite) + platform::Nest::kAlign;
    static void* operator new(std::size_t bytes, std::align_val_t) { return platform::Nest::lead(bytes, kPartsRoom); }
    static void operator delete(void* block, std::align_val_t) noexcept { platform::Nest::freeLead(block); }

    // What a frame's steering reads comes first, in the agent's first two lines;
    // all that avoidance reads of a neighbour is in its first line.
    Vector position, velocity;
    double radius = 20;
    double maxForce = 250;
    Vector force;
    // Fields the creature above sets and the behaviours read.
    double targetX = 0, targetY = 0;
    double maxSpeed = 250;
    std::shared_ptr<BoidGroup> group;
    bool isHeadingLeft = true;
    double lastTick = 0;
    double wanderTheta = 0;
    // Few keys ("thrownAway", "moveOnAttack"); a flat list keeps the frame cheap.
    std::vector<std::pair<std::string, Impulse>> incomingImpulse;
    std::optional<LQToken> token; // in the agent: no block of its own to reach each frame

    // The proximity database that `show` takes a token from: the scene's `db`.
    static std::shared_ptr<LQProximityDatabase>& database();

    // maxSpeed, maxForce (twice maxSpeed when not given), radius from the shadow.
    void applyBoidVariables(std::optional<double> movementSpeed, std::optional<double> statsMaxForce,
                            double shadowWidth, double shadowHeight);

    void show(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt);
    void enterFrame(double timeMs);
    void applyImpulse(double vx, double vy, double timeMs, const std::string& key);
    bool hasImpulse(const std::string& key) const;

    Vector moveToTarget(std::optional<Vector> target = std::nullopt);
    Vector moveToTargetWithoutParameter() { return moveToTarget(); }
    Vector flee(std::optional<Vector> target = std::nullopt);
    Vector wander();
    Vector avoidCloseNeighbors(const std::vector<Boid*>& others, std::optional<double> minDistance = std::nullopt);
    Vector avoidNeighbors(const std::vector<Boid*>& others, std::optional<double> minTimeToCollision = std::nullopt);
    Vector avoidObstacles(const std::vector<Obstacle*>& obstacles);
    Vector countMovementForce(Vector desiredVelocity);

    bool isOnTarget(std::optional<Vector> target = std::nullopt) const;
    double predictNearestApproachTime(const Boid& other) const;
    // Distance between the two at time t, and the other's position then.
    std::pair<double, Vector> computeNearestApproachPositions(const Boid& other, double t) const;

    void stopMove();
    virtual void pause() {}
    virtual void resume();
    virtual void dispose();
    virtual void remove();

    // Hooks of the creature above.
    virtual void setMoveHeading() {}
    virtual const Boid* avoidanceExempt() const { return nullptr; } // the selected target

    bool hasPhysicsBody() const { return group && group->physicsBody != nullptr; }

protected:
    // A part that the frame reads with the agent, made in the agent's nest.
    template <class T> std::shared_ptr<T> makePart() {
        return std::allocate_shared<T>(platform::NestAllocator<T>(*nest_));
    }

private:
    platform::Nest* nest_; // held for the agent's life
    Vector target() const { return {targetX, targetY}; }
};

} // namespace Script::Boid
