#pragma once
// A thin layer over Box2D: a zero-gravity world of bodies tied to display
// objects, in pixels (the world runs in metres behind a fixed scale).
//
// Fixture numbers: a body numbers its fixtures from 1 in the order they were
// given; a polygon that Box2D cannot take whole (more than 8 vertices, or not
// convex) is split into pieces that all keep the one number, so contacts
// always report the number the caller counted.
//
// Contacts: begin and end contacts are collected during the step and handed
// to the bodies' listeners after it. A pre-collision listener is asked during
// the step (it decides whether the contact acts) and must only decide; any
// body created, removed or (de)activated while the world steps is queued to
// after the step.
//
// Box2D reports no contact between two bodies that are not dynamic, so a
// body whose fixtures are all sensors is simulated as a dynamic body that
// never moves by itself: sensors on static or kinematic bodies still see
// static walls, kinematic hit bodies and each other.
//
// Riders: a body of sensors can ride on a dynamic carrier, its fixtures put on
// the carrier's Box2D body (adding no mass). It stands where its carrier
// stands and moves with it in the step, so nothing sets it in place and the
// solver has no body of its own to carry; it meets what a body of its own
// would meet, never its carrier. A rider that cannot ride (fixtures not all
// sensors, a carrier not dynamic or gone) is built as a body of its own.
//
// Quiet bodies: a sensor's contact does nothing but tell the listeners, so a
// pair of fixtures, one a sensor, whose bodies are both quiet (no listener,
// and marked so by their maker) is never made. A quiet body given a listener
// is heard from the next step; riders are quiet from the start.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"

class b2World;
class b2Body;
class b2Fixture;

namespace platform {

enum class BodyKind { Static, Kinematic, Dynamic };
const char* bodyKindName(BodyKind k);
// "static", "kinematic", "dynamic"; false for anything else.
bool bodyKindByName(const std::string& name, BodyKind& out);

struct CollisionFilter {
    uint16_t categoryBits = 1;
    uint16_t maskBits = 0xFFFF;
    int16_t groupIndex = 0;
};

struct FixtureDef {
    enum class Shape { Polygon, Circle, Chain, Edge };
    Shape shape = Shape::Polygon;
    // Polygon, chain and edge points, in pixels relative to the body's origin.
    std::vector<Point> points;
    double radius = 0;  // circle
    Point center{0, 0}; // circle
    bool loop = false;  // chain: close the chain
    double density = 1, friction = 0.3, bounce = 0;
    CollisionFilter filter;
    bool isSensor = false;

    static FixtureDef box(double w, double h, double cx = 0, double cy = 0);
    static FixtureDef circle(double r, double cx = 0, double cy = 0);
    static FixtureDef polygon(const std::vector<double>& flatXY);
};

class Body;
using BodyPtr = std::shared_ptr<Body>;

struct ContactEvent {
    std::string phase; // "began", "ended", "preCollision"
    Body* self = nullptr;
    Body* other = nullptr;
    int selfElement = 0;  // number of the touched fixture in self, from 1
    int otherElement = 0; // in other
    bool isSensor = false; // one of the two fixtures is a sensor
    // preCollision only: set false to let the bodies pass through each other.
    bool enabled = true;
};

struct RayHit {
    Body* body = nullptr;
    int element = 0;
    Point position;
    Point normal;
    double fraction = 0;
};

class PhysicsWorld;

class Body : public std::enable_shared_from_this<Body> {
public:
    ~Body();

    BodyKind kind() const { return kind_; }
    std::string name; // the caller's name for it
    // The display object this body follows or drives (null once it is gone).
    // Checked, not locked: no count is taken for a look (the game is single-threaded).
    DisplayObject* display() const { return display_.expired() ? nullptr : displayRaw_; }
    std::shared_ptr<DisplayObject> displayPtr() const { return display_.lock(); }

    size_t fixtureCount() const { return defs_.size(); }
    const FixtureDef& fixture(int number) const { return defs_.at(number - 1); }
    // False for a fixture that was refused (its number is kept all the same).
    bool fixtureMade(int number) const;

    bool isActive() const { return active_; }
    // Riding on another body's Box2D body now.
    bool isRiding() const { return host_ && !body_; }
    void setActive(bool on);
    bool isRemoved() const { return removed_; }
    void remove();

    void setFixedRotation(bool on);
    void setLinearVelocity(double vx, double vy); // pixels per second
    Point linearVelocity() const;
    void applyLinearImpulse(double ix, double iy);
    // Moves the body (and its display object) at once; a rider's display object only.
    void setPosition(double x, double y);
    Point position() const;
    void setGroupIndex(int16_t group);

    std::function<void(const ContactEvent&)> onCollision;
    // Nobody listens to it (see the top of this file): its sensor pairs with other quiet bodies go unmade.
    void setQuiet();
    bool isQuiet() const { return quiet_; }
    std::function<void(ContactEvent&)> onPreCollision;
    // Whatever the owner keeps with the body (the game's fixture records).
    std::shared_ptr<void> userData;

    // The fixtures as rectangles (axis-aligned bounds in the body's frame), for probes.
    nlohmann::json describe() const;

private:
    friend class PhysicsWorld;
    friend struct PhysicsContacts;
    Body() = default;
    void build();
    void makeFixtures();
    void dropFixtures();
    void destroyNow();
    // This body's carrier is going: its fixtures went with the carrier's Box2D body.
    void loseCarrier();

    // What a Box2D fixture tells of its maker: the body and the fixture's number.
    struct FixtureTag {
        Body* owner;
        int number;
    };

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr; // its own; null for a rider
    b2Body* host_ = nullptr; // where its fixtures are: body_, or the carrier's
    std::weak_ptr<Body> carrier_;
    std::vector<Body*> riders_;
    std::vector<FixtureTag> tags_;
    std::vector<b2Fixture*> fixtures_; // made on host_
    BodyKind kind_ = BodyKind::Static;
    std::weak_ptr<DisplayObject> display_;
    DisplayObject* displayRaw_ = nullptr; // what display_ points at, read while it lives
    std::vector<FixtureDef> defs_;
    std::vector<bool> made_;
    bool fixedRotation_ = false;
    bool active_ = true;
    bool removed_ = false;
    bool sensorOnly_ = false;
    bool quiet_ = false;
    void refilter();
    double lastX_ = 0, lastY_ = 0, lastRot_ = 0;
    // Asleep, and its display object already given where it lies: the steps
    // pass it by until it wakes.
    bool settled_ = false;
};

class PhysicsWorld {
public:
    static PhysicsWorld& instance();
    PhysicsWorld();
    ~PhysicsWorld();

    // Pixels per metre.
    static constexpr double kScale = 30.0;

    // Starts stepping once per frame from the runtime's frame listeners.
    void start();
    bool isStarted() const { return frameListener_ != 0; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // A body at the display object's position. Fixtures that Box2D cannot
    // take are logged and left out, keeping their numbers.
    BodyPtr addBody(const DisplayPtr& display, BodyKind kind, std::vector<FixtureDef> fixtures,
                    const std::string& name = "");
    // A body riding on carrier (see the top of this file); one of its own where it cannot.
    BodyPtr addRider(const DisplayPtr& display, const BodyPtr& carrier, BodyKind kind, std::vector<FixtureDef> fixtures,
                     const std::string& name = "");
    void removeBody(const BodyPtr& body);
    void removeAll();

    // One step of dtMs: display positions in, step, positions out, contacts delivered.
    void step(double dtMs);
    bool isStepping() const { return stepping_; }

    // Every fixture the segment crosses, nearest first.
    std::vector<RayHit> rayCast(double x1, double y1, double x2, double y2, bool includeSensors = false);

    const std::vector<BodyPtr>& bodies() const { return bodies_; }
    Body* bodyOf(const DisplayObject* display) const;
    nlohmann::json describe() const;

    // What the last step weighed, for the probe: the broad phase's proxies (a fixture each),
    // its pairs (the contacts of fixtures whose boxes overlap), those of them touching, the
    // bodies and those awake, and the bodies moved to where the game put their display objects.
    struct Counts {
        long proxies = 0, pairs = 0, touching = 0, bodies = 0, awake = 0, teleported = 0;
    };
    Counts counts() const;

    // Runs fn now, or after the step when the world is stepping.
    void afterStep(std::function<void()> fn);

private:
    friend class Body;
    friend struct PhysicsContacts;
    void flushQueued();
    void deliver();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<struct PhysicsContacts> contacts_;
    std::vector<BodyPtr> bodies_;
    std::vector<std::function<void()>> queued_;
    int frameListener_ = 0;
    bool paused_ = false;
    bool stepping_ = false;
    bool delivering_ = false;
    long teleported_ = 0; // by the last step
};

inline PhysicsWorld& physics() { return PhysicsWorld::instance(); }

// Splits a simple polygon into convex pieces of at most 8 vertices. Empty
// when the polygon is degenerate (fewer than 3 points, no area, crossing edges).
std::vector<std::vector<Point>> convexPieces(const std::vector<Point>& polygon);

} // namespace platform
