/*
 * Bodies are put on small display rectangles in the shared physics world, the world is stepped in
 * sixtieths of a second, and the contacts heard and the places reached are compared with what the
 * game expects. A body and its display object drive each other: motion in the world moves the
 * object, and an object moved by hand takes its body along. Handlers write contacts into vectors
 * local to a test, while the world and the log outlive a test and so are emptied before each
 * fixture test. The last test leaves the wrapper aside and steps a plain Box2D world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include <unistd.h>

#include <box2d/box2d.h>

#include "platform/Log.h"
#include "platform/Physics.h"

using namespace platform;

namespace {

// A contact event flattened to values. The other body is kept by name, so a record can be read
// after that body is removed and holds no body alive.
struct Recorded {
    std::string phase;
    std::string other;
    // Fixture numbers count from 1, in the order of the list given to addBody.
    int self = 0, otherElement = 0;
};

// Common ground for the tests: an emptied, running world and a group that owns the display
// objects.
class PhysicsTest : public ::testing::Test {
protected:
    // The world and the log are shared by the whole process. A pause left behind would freeze the
    // next test, and old warnings would spoil the one that counts log lines.
    void SetUp() override {
        physics().removeAll();
        physics().resume();
        log().clear();
    }
    // This runs before the fixture's members are destroyed, so the bodies go while the group of
    // their display objects still stands.
    void TearDown() override { physics().removeAll(); }

    // The object sits in root with its centre at x, y. Its own 10 by 10 size doesn't matter to the
    // contacts, since each body is given its fixtures separately.
    std::shared_ptr<Rect> object(double x, double y) {
        auto r = newRect(&root, x, y, 10, 10);
        return r;
    }
    // Speeds are in units per second and the step is given in milliseconds, so a body at 60 moves
    // one unit a step and 60 units in steps(60).
    void steps(int n) {
        for (int i = 0; i < n; ++i) physics().step(1000.0 / 60);
    }
    // The handler keeps a reference to the vector, which must therefore outlive every step in
    // which the body may report. It takes the place of a handler set earlier.
    static void record(const BodyPtr& b, std::vector<Recorded>& out) {
        b->onCollision = [&out](const ContactEvent& e) {
            out.push_back({e.phase, e.other->name, e.selfElement, e.otherElement});
        };
    }

    Group root;
};

// Width and height are full sizes, and cx, cy shift the box from the body's centre: sensorBox(40,
// 40, 100, 0) covers x 80 to 120 and y -20 to 20.
FixtureDef sensorBox(double w, double h, double cx = 0, double cy = 0) {
    auto f = FixtureDef::box(w, h, cx, cy);
    f.isSensor = true;
    return f;
}

TEST_F(PhysicsTest, ContactNamesTheTouchedFixtureAfterASplitPolygon) {
    // Fixture 1 is a convex 12-gon far away (split into pieces that share number 1),
    // fixture 2 a sensor where the walker goes.
    FixtureDef ring;
    // Twelve corners 30 degrees apart on a circle of radius 40 round x = -500. Box2D takes at most
    // 8 corners a polygon by default, so this one can't be a single shape.
    for (int i = 0; i < 12; ++i)
        ring.points.push_back({-500 + 40 * std::cos(i * 3.14159265 / 6), 40 * std::sin(i * 3.14159265 / 6)});
    auto wall = physics().addBody(object(0, 0), BodyKind::Static, {ring, sensorBox(40, 40, 100, 0)}, "wall");
    // Both must exist, or the number reported below would say nothing about the split.
    ASSERT_TRUE(wall->fixtureMade(1));
    ASSERT_TRUE(wall->fixtureMade(2));
    auto walkerObj = object(0, 0);
    auto walker = physics().addBody(walkerObj, BodyKind::Dynamic, {FixtureDef::circle(5)}, "walker");
    std::vector<Recorded> seen;
    record(wall, seen);
    // 600 units a second is 10 a step: the walker's edge, 5 ahead of its centre, reaches the
    // sensor's side at 80 after about 8 of the 30 steps.
    walker->setLinearVelocity(600, 0);
    steps(30);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].phase, "began");
    // The number is the fixture's place in the list, not a running count of shapes, so the pieces
    // of the ring before it don't shift it.
    EXPECT_EQ(seen[0].self, 2);
    EXPECT_EQ(seen[0].other, "walker");
    EXPECT_EQ(seen[0].otherElement, 1);
    EXPECT_GT(walkerObj->x, 100); // the body drives its display object
}

// Box2D by itself makes no contact between two bodies when neither is dynamic. Here a static
// sensor must still hear a kinematic body come and go.
TEST_F(PhysicsTest, SensorsOnNonDynamicBodiesStillSeeEachOther) {
    auto trap = physics().addBody(object(0, 0), BodyKind::Static, {sensorBox(20, 20)}, "trap");
    auto hitObj = object(-100, 0);
    auto hit = physics().addBody(hitObj, BodyKind::Kinematic, {FixtureDef::box(10, 10)}, "hit");
    std::vector<Recorded> seen;
    record(trap, seen);
    // One step apart first: the hit covers -105 to -95 and the trap -10 to 10, so the event below
    // can only come from the move.
    steps(1);
    hitObj->x = 0; // the display object drives the body
    steps(2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].phase, "began");
    hitObj->x = 200;
    steps(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].phase, "ended");
    // Whatever it takes to make the pair meet, the caller still sees the kind it asked for.
    EXPECT_EQ(trap->kind(), BodyKind::Static);
}

TEST_F(PhysicsTest, FiltersDecideWhoTouches) {
    // The values are category, mask and group. An equal, nonzero group decides alone: in the third
    // row both masks are 0 and would refuse, yet group 4 lets them touch. Otherwise each mask must
    // hold the other's category: in the last row 2 & 0xFFFD is 0.
    struct Case {
        CollisionFilter a, b;
        bool touches;
    } cases[] = {
        {{1, 0xFFFF, 0}, {1, 0xFFFF, 0}, true},
        {{1, 0xFFFF, -3}, {1, 0xFFFF, -3}, false}, // same negative group never touches
        {{1, 0, 4}, {1, 0, 4}, true},              // same positive group always touches
        {{2, 0xFFFF, 0}, {1, 0xFFFD, 0}, false},   // b's mask leaves out a's category
    };
    for (const auto& c : cases) {
        // SetUp runs once for the whole test, so each case empties the world itself, or bodies of
        // the case before would still lie at the origin.
        physics().removeAll();
        auto fa = sensorBox(20, 20);
        fa.filter = c.a;
        auto fb = FixtureDef::box(10, 10);
        fb.filter = c.b;
        auto a = physics().addBody(object(0, 0), BodyKind::Static, {fa}, "a");
        auto b = physics().addBody(object(0, 0), BodyKind::Dynamic, {fb}, "b");
        std::vector<Recorded> seen;
        record(a, seen);
        steps(2);
        EXPECT_EQ(!seen.empty(), c.touches) << c.a.groupIndex << " " << c.b.maskBits;
    }
}

// The pickup removes itself and adds a body while its own contact is being reported. The hero must
// still get a complete pair of events.
TEST_F(PhysicsTest, RemovingInsideACallbackIsSafeAndEndsTheOthersContact) {
    auto pickupObj = object(0, 0);
    auto pickup = physics().addBody(pickupObj, BodyKind::Static, {sensorBox(20, 20)}, "pickup");
    auto hero = physics().addBody(object(0, 0), BodyKind::Dynamic, {FixtureDef::circle(4)}, "hero");
    std::vector<Recorded> heroSeen;
    record(hero, heroSeen);
    BodyPtr spawned;
    pickup->onCollision = [&](const ContactEvent& e) {
        // Without this guard a later phase would remove and spawn once more.
        if (e.phase != "began") return;
        pickup->remove();
        spawned = physics().addBody(object(50, 0), BodyKind::Static, {sensorBox(5, 5)}, "spawned");
    };
    steps(2);
    ASSERT_EQ(heroSeen.size(), 2u);
    EXPECT_EQ(heroSeen[0].phase, "began");
    EXPECT_EQ(heroSeen[1].phase, "ended");
    EXPECT_TRUE(pickup->isRemoved());
    ASSERT_TRUE(spawned);
    EXPECT_EQ(physics().bodyOf(pickupObj.get()), nullptr);
    // The hero and the spawned body are left; the pickup is out of the list and no longer found by
    // its display object.
    EXPECT_EQ(physics().bodies().size(), 2u);
}

// The handler runs inside the step, where Box2D's world is locked and bodies can't be made. Adding
// one there must be put off, not lost.
TEST_F(PhysicsTest, PreCollisionLetsBodiesPassAndQueuesChanges) {
    auto wall = physics().addBody(object(0, 0), BodyKind::Static, {FixtureDef::box(20, 200)}, "wall");
    auto dashObj = object(-60, 0);
    auto dash = physics().addBody(dashObj, BodyKind::Dynamic, {FixtureDef::circle(5)}, "dash");
    int asked = 0;
    dash->onPreCollision = [&](ContactEvent& e) {
        ++asked;
        // This lets the pair through for this solve; the collision itself would stop the dash at
        // the wall's face at -10.
        e.enabled = false;
        EXPECT_TRUE(physics().isStepping());
        physics().addBody(object(500, 500), BodyKind::Static, {FixtureDef::box(2, 2)}, "marker");
    };
    dash->setLinearVelocity(900, 0);
    steps(20);
    EXPECT_GT(asked, 0);
    EXPECT_GT(dashObj->x, 20); // passed through the wall
    // Wall and dash, plus one marker for every call of the handler, so no queued body was dropped.
    // The markers stand at 500, 500, out of the way.
    EXPECT_EQ(physics().bodies().size(), 2u + size_t(asked));
}

// The far box is added first, so the order of the hits can't come from the order of making.
TEST_F(PhysicsTest, RayCastReportsNearestFirst) {
    physics().addBody(object(300, 0), BodyKind::Static, {FixtureDef::box(10, 100)}, "far");
    physics().addBody(object(100, 0), BodyKind::Static, {FixtureDef::box(10, 100)}, "near");
    physics().addBody(object(200, 0), BodyKind::Static, {sensorBox(10, 100)}, "sensor");
    auto hits = physics().rayCast(0, 0, 400, 0);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].body->name, "near");
    // The near box is 10 wide round x = 100, so the ray enters it at 95.
    EXPECT_NEAR(hits[0].position.x, 95, 0.5);
    EXPECT_EQ(hits[1].body->name, "far");
    // The last argument lets sensors count too, which adds the one at 200.
    EXPECT_EQ(physics().rayCast(0, 0, 400, 0, true).size(), 3u);
}

TEST_F(PhysicsTest, UnusableFixturesAreLoggedAndKeepTheirNumbers) {
    // Three points on one line enclose no area.
    FixtureDef flat = FixtureDef::polygon({0, 0, 10, 0, 20, 0});
    FixtureDef bow = FixtureDef::polygon({0, 0, 10, 10, 10, 0, 0, 10}); // crossing edges
    auto b = physics().addBody(object(0, 0), BodyKind::Static, {flat, bow, sensorBox(10, 10)}, "odd");
    EXPECT_FALSE(b->fixtureMade(1));
    EXPECT_FALSE(b->fixtureMade(2));
    EXPECT_TRUE(b->fixtureMade(3));
    int warnings = 0;
    // The message is matched by the body's name, and one warning is expected for each of the two
    // fixtures refused.
    for (const auto& l : log().lines())
        if (l.level == LogLevel::Warning && l.message.find("\"odd\" fixture") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 2);
    std::vector<Recorded> seen;
    record(b, seen);
    physics().addBody(object(0, 0), BodyKind::Dynamic, {FixtureDef::circle(2)}, "probe");
    steps(1);
    ASSERT_EQ(seen.size(), 1u);
    // The only shape that was made still reports as 3, its place in the list.
    EXPECT_EQ(seen[0].self, 3);
}

// The L is a 20 by 10 bar with a 10 by 10 block on it, so its area is 200 + 100 = 300. The pieces
// must add up to that.
TEST_F(PhysicsTest, ConcavePolygonsAreSplitIntoConvexPieces) {
    // An L shape: not convex, six corners.
    auto pieces = convexPieces({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
    ASSERT_FALSE(pieces.empty());
    double area = 0;
    for (const auto& p : pieces) {
        // Eight corners is Box2D's default limit for one polygon.
        EXPECT_LE(p.size(), 8u);
        double a = 0;
        for (size_t i = 0; i < p.size(); ++i)
            a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
        // The shoelace sum is twice the signed area. Its sign depends on the winding, so each
        // piece counts by its absolute value.
        area += std::fabs(a) / 2;
    }
    EXPECT_NEAR(area, 300, 1e-6);
}

TEST_F(PhysicsTest, PausedWorldStandsStillAndRemovedDisplayTakesItsBody) {
    auto obj = object(0, 0);
    auto b = physics().addBody(obj, BodyKind::Dynamic, {FixtureDef::circle(3)}, "mover");
    // Set before the pause, the speed must survive it: nothing moves in 10 paused steps, then 60
    // steps cover 60 units.
    b->setLinearVelocity(60, 0);
    physics().pause();
    steps(10);
    EXPECT_DOUBLE_EQ(obj->x, 0);
    physics().resume();
    steps(60);
    EXPECT_NEAR(obj->x, 60, 1);
    obj->removeSelf();
    // The body is checked after one more step, since the world is left to find out by itself that
    // the display object went.
    steps(1);
    EXPECT_TRUE(b->isRemoved());
    EXPECT_TRUE(physics().bodies().empty());
}

// The hero lies inside the door all along. Turning the door on must report that overlap as one new
// contact, though nothing moved.
TEST_F(PhysicsTest, DeactivatedBodyReportsNothing) {
    auto door = physics().addBody(object(0, 0), BodyKind::Static, {sensorBox(20, 20)}, "door");
    door->setActive(false);
    physics().addBody(object(0, 0), BodyKind::Dynamic, {FixtureDef::circle(3)}, "hero");
    std::vector<Recorded> seen;
    record(door, seen);
    steps(2);
    EXPECT_TRUE(seen.empty());
    door->setActive(true);
    steps(2);
    EXPECT_EQ(seen.size(), 1u);
}

// Bodies at rest sleep, sensors too (a town's triggers cost nothing while
// nobody moves); whatever moves or turns on still meets them.
TEST_F(PhysicsTest, ASensorAndABodyAtRestStillMeetWhatMovesOrTurnsOn) {
    using Change = std::function<void(Rect& trapShape, Body& trap, Rect& hero)>;
    // An empty first means the case starts from the plain layout: trap at 0, hero at -100.
    struct Case {
        const char* what;
        Change first; // then both rest again
        Change change;
    } cases[] = {
        {"the hero walks in", nullptr, [](Rect&, Body&, Rect& hero) { hero.x = 0; }},
        {"the sensor is moved onto the hero", nullptr, [](Rect& trapShape, Body&, Rect&) { trapShape.x = -100; }},
        {"the sensor is turned on under the hero who came while it was off",
         [](Rect&, Body& trap, Rect& hero) {
             trap.setActive(false);
             hero.x = 0;
         },
         [](Rect&, Body& trap, Rect&) { trap.setActive(true); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        physics().removeAll();
        auto trapShape = object(0, 0), heroShape = object(-100, 0);
        auto trap = physics().addBody(trapShape, BodyKind::Static, {sensorBox(20, 20)}, "trap");
        physics().addBody(heroShape, BodyKind::Dynamic, {FixtureDef::circle(3)}, "hero");
        std::vector<Recorded> seen;
        record(trap, seen);
        steps(120); // two seconds still: both asleep
        if (c.first) {
            c.first(*trapShape, *trap, *heroShape);
            steps(120);
        }
        // Also checks that a hero who walked over the sensor while it was off wasn't reported.
        ASSERT_TRUE(seen.empty());
        c.change(*trapShape, *trap, *heroShape);
        steps(2);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].phase, "began");
        EXPECT_EQ(seen[0].other, "hero");
    }
}

// A body that comes to rest sleeps where it stopped and is passed by while it
// sleeps; its display object moved by the game still takes it along, and a
// push moves it on from there.
TEST_F(PhysicsTest, ASleepingBodyKeepsItsPlaceAndFollowsItsDisplayObject) {
    auto obj = object(0, 0);
    auto b = physics().addBody(obj, BodyKind::Dynamic, {FixtureDef::circle(3)}, "mover");
    b->setLinearVelocity(60, 0);
    steps(30);
    b->setLinearVelocity(0, 0);
    steps(120); // two seconds still: asleep
    const double stopped = obj->x;
    EXPECT_NEAR(stopped, 30, 1);
    steps(60);
    // Compared exactly: a sleeping body must not rewrite its object's place, not even by a
    // rounding error.
    EXPECT_EQ(obj->x, stopped);
    obj->x = 200;
    obj->y = 40;
    steps(1);
    EXPECT_EQ(obj->x, 200);
    // Box2D keeps positions as floats, hence the small tolerance for the body, while the object
    // keeps exactly the value it was given.
    EXPECT_NEAR(b->position().x, 200, 1e-3);
    EXPECT_NEAR(b->position().y, 40, 1e-3);
    b->setLinearVelocity(60, 0);
    steps(60);
    // 200 plus one second at 60: the push starts from the new place, not from where the body fell
    // asleep.
    EXPECT_NEAR(obj->x, 260, 1);
    EXPECT_NEAR(obj->y, 40, 1e-3);
}

// A creature's hit body rides on its shadow body: it must meet what a body of
// its own, set where the shadow stands before every step, met, on the same
// steps, and leave the shadow's own motion as it was.
TEST_F(PhysicsTest, ARiderMeetsWhatAFollowingBodyOfItsOwnMetOnTheSameSteps) {
    struct Seen {
        int step;
        std::string phase, who, other;
        bool operator==(const Seen& o) const { return step == o.step && phase == o.phase && who == o.who && other == o.other; }
    };
    // What one play leaves for the comparison: contacts heard, the shadow's place after each step,
    // and the world's own counts.
    struct Run {
        std::vector<Seen> seen;
        std::vector<double> path;
        long teleported = 0, bodies = 0;
    };
    // Plays the same scene with the hit body either riding on the shadow or standing as a body of
    // its own. Nothing else differs, so a difference in the runs comes from the riding.
    auto play = [&](bool riding) {
        physics().removeAll();
        Run run;
        int step = 0;
        auto tell = [&](const BodyPtr& b) {
            // By name: a body holding itself in its own handler would never be let go.
            b->onCollision = [&run, &step, who = b->name](const ContactEvent& e) {
                run.seen.push_back({step, e.phase, who, e.other->name});
            };
        };
        // Traps along the way and one that moves in later; the shadow bumps into a crate.
        auto near = physics().addBody(object(60, 0), BodyKind::Static, {sensorBox(20, 20)}, "near");
        auto far = physics().addBody(object(200, 0), BodyKind::Static, {sensorBox(30, 30)}, "far");
        auto lateShape = object(400, 300);
        auto late = physics().addBody(lateShape, BodyKind::Kinematic, {sensorBox(20, 20)}, "late");
        physics().addBody(object(300, 0), BodyKind::Dynamic, {FixtureDef::box(20, 40)}, "crate");
        for (auto* b : {&near, &far, &late}) tell(*b);
        auto shadowShape = object(0, 0), hitShape = object(0, 0);
        auto shadowFixture = FixtureDef::circle(6);
        // The box reaches from 24 above the shadow's centre to level with it, so its own centre is
        // 12 above.
        auto hitFixture = sensorBox(16, 24, 0, -12);
        shadowFixture.filter.groupIndex = hitFixture.filter.groupIndex = -2; // a creature's two bodies never meet
        auto shadow = physics().addBody(shadowShape, BodyKind::Dynamic, {shadowFixture}, "shadow");
        // A bump from the crate can't turn the shadow, and so can't swing the offset box of a hit
        // riding on it.
        shadow->setFixedRotation(true);
        BodyPtr hit = riding ? physics().addRider(hitShape, shadow, BodyKind::Kinematic, {hitFixture}, "hit")
                             : physics().addBody(hitShape, BodyKind::Kinematic, {hitFixture}, "hit");
        EXPECT_EQ(hit->isRiding(), riding);
        tell(hit);
        shadow->applyLinearImpulse(4, 0.3);
        for (step = 0; step < 150; ++step) {
            // Done before the step, so a hit with its own body stands where the shadow ended the
            // step before. The rider has to match that timing too.
            hitShape->x = shadowShape->x; // the game's follow, as a creature's frame does it
            hitShape->y = shadowShape->y;
            // Puts the late trap right on the hit box, whose centre lies 12 above the shadow.
            if (step == 60) lateShape->x = shadowShape->x, lateShape->y = shadowShape->y - 12;
            physics().step(1000.0 / 60);
            run.path.push_back(shadowShape->x);
            run.path.push_back(shadowShape->y);
            run.teleported += physics().counts().teleported;
        }
        run.bodies = physics().counts().bodies;
        // Which side of a contact hears first is the library's choice, not the game's.
        std::stable_sort(run.seen.begin(), run.seen.end(), [](const Seen& a, const Seen& b) {
            return std::tie(a.step, a.phase, a.who, a.other) < std::tie(b.step, b.phase, b.who, b.other);
        });
        return run;
    };
    // The plays share one world and run one after the other; each empties it first.
    const Run own = play(false), rider = play(true);
    auto list = [](const Run& r) {
        std::string out;
        for (const auto& e : r.seen) out += std::to_string(e.step) + " " + e.phase + " " + e.who + "/" + e.other + "\n";
        return out;
    };
    ASSERT_GE(own.seen.size(), 6u); // both traps met and left, the late one met
    ASSERT_EQ(rider.seen.size(), own.seen.size()) << list(own) << "against\n" << list(rider);
    for (size_t i = 0; i < own.seen.size(); ++i)
        EXPECT_TRUE(rider.seen[i] == own.seen[i]) << i << ": " << own.seen[i].step << " " << own.seen[i].phase << " "
                                                   << own.seen[i].who << "/" << own.seen[i].other << " against "
                                                   << rider.seen[i].step << " " << rider.seen[i].phase << " "
                                                   << rider.seen[i].who << "/" << rider.seen[i].other;
    // Exact equality of every coordinate: the slightest extra mass or push from the rider would
    // show here.
    EXPECT_EQ(rider.path, own.path); // no mass added, the crate pushed alike
    // A body of its own is set anew on nearly every one of the 150 steps, while a rider is carried
    // along.
    EXPECT_GT(own.teleported, 100);
    EXPECT_LT(rider.teleported, 5); // the late trap's move only
    // The rider adds no body to the world.
    EXPECT_EQ(rider.bodies, own.bodies - 1);
}

// Where it cannot ride, or loses its carrier, a rider stands on its own and
// still meets the trap it is moved onto; turned off it ends its contacts.
TEST_F(PhysicsTest, ARiderThatCannotRideOrLosesItsCarrierStandsOnItsOwn) {
    struct Case {
        const char* what;
        BodyKind carrierKind;
        bool sensors;
        bool removeCarrier;
        // Whether it still rides once the carrier has been taken away, where the case does that.
        bool rides;
    } cases[] = {
        {"a dynamic carrier and sensors", BodyKind::Dynamic, true, false, true},
        {"fixtures that are not all sensors", BodyKind::Dynamic, false, false, false},
        {"a static carrier", BodyKind::Static, true, false, false},
        {"a carrier taken away", BodyKind::Dynamic, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        physics().removeAll();
        auto trap = physics().addBody(object(100, 0), BodyKind::Static, {sensorBox(20, 20)}, "trap");
        std::vector<Recorded> seen;
        record(trap, seen);
        auto carrierShape = object(0, 0), hitShape = object(0, 0);
        auto carrier = physics().addBody(carrierShape, c.carrierKind, {FixtureDef::circle(4)}, "carrier");
        auto fixture = c.sensors ? sensorBox(10, 10) : FixtureDef::box(10, 10);
        auto hit = physics().addRider(hitShape, carrier, BodyKind::Kinematic, {fixture}, "hit");
        steps(2);
        if (c.removeCarrier) {
            carrier->remove();
            steps(1);
        }
        EXPECT_EQ(hit->isRiding(), c.rides);
        // Both objects move together, so the hit reaches the trap whether it is carried there or
        // goes alone.
        carrierShape->x = hitShape->x = 100;
        steps(2);
        // Counts the hit's events only, since the carrier comes to the trap too.
        auto met = [&](const char* phase) {
            return std::count_if(seen.begin(), seen.end(), [&](const Recorded& r) { return r.phase == phase && r.other == "hit"; });
        };
        EXPECT_EQ(met("began"), 1);
        // A vertical ray through the trap, sensors included. It must name the hit body itself,
        // even while that rides on another.
        const auto crossed = physics().rayCast(100, -30, 100, 30, true);
        EXPECT_TRUE(std::any_of(crossed.begin(), crossed.end(), [&](const RayHit& h) { return h.body == hit.get(); }));
        hit->setActive(false);
        steps(1);
        EXPECT_EQ(met("ended"), 1);
        hit->setActive(true);
        steps(2);
        EXPECT_EQ(met("began"), 2);
        hit->remove();
        steps(1);
        EXPECT_EQ(met("ended"), 2);
        // Removing a rider leaves its carrier in place.
        EXPECT_EQ(carrier->isRemoved(), c.removeCarrier);
    }
}

// A sensor pair between two quiet bodies is never made (a crowd's hit bodies
// and shadows); a listener on either side still hears it, one given later
// too, and quiet bodies that are not sensors still push each other.
TEST_F(PhysicsTest, QuietBodiesMakeNoSensorPairsButStillPushAndAreHeardOnceListenedTo) {
    enum Listen { Never, FromTheStart, Later };
    struct Case {
        const char* what;
        bool sensor, aQuiet, bQuiet;
        Listen listen;
        // Contact pairs the world should hold at the end, whether or not anyone hears of them.
        long pairs;
    } cases[] = {
        {"a sensor between two quiet bodies", true, true, true, Never, 0},
        {"a sensor and a body that is not quiet", true, true, false, Never, 1},
        {"a sensor and a quiet body that listens", true, true, true, FromTheStart, 1},
        {"a quiet body listened to later", true, true, true, Later, 1},
        {"two quiet bodies that are not sensors", false, true, true, Never, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        physics().removeAll();
        auto fa = c.sensor ? sensorBox(20, 20) : FixtureDef::box(20, 20);
        // Five apart, the boxes overlap from the start: a covers -10 to 10 and b covers 0 to 10.
        auto aShape = object(0, 0), bShape = object(5, 0);
        auto a = physics().addBody(aShape, BodyKind::Dynamic, {fa}, "a");
        auto b = physics().addBody(bShape, BodyKind::Dynamic, {FixtureDef::box(10, 10)}, "b");
        if (c.aQuiet) a->setQuiet();
        if (c.bQuiet) b->setQuiet();
        std::vector<Recorded> seen;
        if (c.listen == FromTheStart) record(b, seen);
        steps(2);
        if (c.listen == Later) {
            // Shows that the pair really was left out while nobody listened, so the listener is
            // what brings it about.
            EXPECT_EQ(physics().counts().pairs, 0);
            record(b, seen);
            steps(3);
            // Being listened to ends a body's quiet.
            EXPECT_FALSE(b->isQuiet());
        }
        EXPECT_EQ(physics().counts().pairs, c.pairs);
        // Only b is ever given a handler, so a pair can exist without anything being recorded.
        EXPECT_EQ(seen.size(), c.listen == Never ? 0u : 1u);
        if (!seen.empty()) {
            EXPECT_EQ(seen[0].phase, "began");
        }
        if (!c.sensor) {
            // b starts at 5, so it has been pushed at least half a unit to the right.
            EXPECT_GT(bShape->x, 5.5); // pushed apart
        }
    }
}

// The library's own step, with bodies moving and touching, reads no clock:
// its profile stays zero however long the step takes.
TEST(PhysicsStepClock, BoxStepsReadNoTimer) {
    // After a sleep of 2 milliseconds a running timer would read about 2; exactly 0 means this
    // build's timer never looks at the clock.
    b2Timer timer;
    ::usleep(2000);
    EXPECT_EQ(timer.GetMilliseconds(), 0.f);
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2CircleShape shape;
    shape.m_radius = 0.5f;
    // Circles 1 across stand 0.6 apart in rows of seven, so neighbours overlap, and they alternate
    // left and right. The steps thus have contacts to find and solve, not an idle world.
    for (int i = 0; i < 50; ++i) {
        def.position.Set(static_cast<float>(i % 7) * 0.6f, static_cast<float>(i / 7) * 0.6f);
        def.linearVelocity.Set(i % 2 ? 1.f : -1.f, 0.5f);
        world.CreateBody(&def)->CreateFixture(&shape, 1);
    }
    for (int i = 0; i < 10; ++i) {
        world.Step(1.f / 60, 8, 3);
        const b2Profile& p = world.GetProfile();
        EXPECT_EQ(p.step, 0.f);
        // These are durations, none of them negative, so a sum of 0 means that each is 0.
        EXPECT_EQ(p.collide + p.solve + p.solveInit + p.solveVelocity + p.solvePosition + p.broadphase, 0.f);
    }
}

} // namespace
