/*
 * Keeps a Box2D world in step with display objects, in game coordinates outside and scaled floats
 * inside. A body is described by plain fixture definitions, registered with the world and turned
 * into Box2D objects by its build, either as a body of its own or as sensors riding on another
 * body. A step pushes display moves into Box2D, simulates, writes the results back to the display
 * objects and then delivers the contacts gathered on the way. Box2D cannot be restructured while
 * it steps, so such changes go through one queue that runs at once outside a step and right after
 * it otherwise. Bodies flagged as removed stay in the shared list until their queued destruction
 * runs, which is why so many loops test that flag.
 */
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace platform {

namespace {

// Coordinates, velocities and impulses are divided by this on the way into Box2D and positions and
// velocities multiplied by it on the way out.
constexpr double kS = PhysicsWorld::kScale;
constexpr double kPi = 3.14159265358979323846;

b2Vec2 toMetres(Point p) { return b2Vec2(float(p.x / kS), float(p.y / kS)); }

// Twice the signed area of the triangle o, a, b: (0,0), (1,0), (0,1) gives 1, and swapping the
// last two gives -1. The sign tells which way the path turns, zero that the points are in line.
double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The shoelace sum, with the modulo closing the ring. The square (0,0), (10,0), (10,10), (0,10)
// adds up to 200 and returns 100; listed the other way round it returns -100.
double signedArea(const std::vector<Point>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& u = p[i];
        const Point& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Drops repeated and collinear points; Box2D welds points closer than its slop.
std::vector<Point> cleaned(const std::vector<Point>& in) {
    std::vector<Point> p;
    for (const Point& q : in) {
        // Measured from the last point kept, not the last one read, so a run of tiny steps cannot
        // vanish whole: x of 0, 0.3, 0.6 on one line keeps 0 and 0.6.
        if (!p.empty() && std::hypot(q.x - p.back().x, q.y - p.back().y) < 0.5) continue;
        p.push_back(q);
    }
    while (p.size() > 1 && std::hypot(p.front().x - p.back().x, p.front().y - p.back().y) < 0.5) p.pop_back();
    bool changed = true;
    // Dropping a point gives its neighbours a new corner that may itself be flat, so the scan
    // starts over after each removal. It can end with two points left, which convexPieces turns
    // away.
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size(); ++i) {
            const Point& a = p[(i + p.size() - 1) % p.size()];
            const Point& b = p[i];
            const Point& c = p[(i + 1) % p.size()];
            if (std::fabs(cross(a, b, c)) < 1e-6) {
                p.erase(p.begin() + long(i));
                changed = true;
                break;
            }
        }
    }
    return p;
}

// Convex means that the corners turn the same way. A zero turn would count as negative, so the
// outline must come from cleaned; a star also turns one way throughout, so selfIntersects has to
// be asked first.
bool isConvex(const std::vector<Point>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        double c = cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// True only for a proper crossing, where each segment has its ends strictly on opposite sides of
// the other. Segments that merely touch at an end or lie along one line give a zero and do not
// count.
bool segmentsCross(Point a, Point b, Point c, Point d) {
    double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Compares edges pair by pair, so the cost grows with the square of the number of points.
bool selfIntersects(const std::vector<Point>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a vertex and cannot properly cross; the second test covers
            // the last edge, which meets the first one.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

// Closed test: a vertex on the ear's edge also blocks it.
bool insideTriangle(Point p, Point a, Point b, Point c) {
    // The caller passes in the whole outline, the ear's own corners included, so those are excused
    // by their coordinates or no ear would ever count as empty.
    auto same = [](Point u, Point v) { return u.x == v.x && u.y == v.y; };
    if (same(p, a) || same(p, b) || same(p, c)) return false;
    // Holds only for a, b, c in positive winding, which the caller makes sure of by skipping
    // corners whose cross is not above zero.
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Keeps from Box2D what its polygon shape cannot take: fewer than three points, more than its
// vertex limit, or a sliver with next to no area.
bool pieceUsable(const std::vector<Point>& piece) {
    return piece.size() >= 3 && piece.size() <= size_t(b2_maxPolygonVertices) && std::fabs(signedArea(piece)) > 0.5;
}

} // namespace

// Cuts an outline into convex pieces that fit a Box2D polygon. An empty result means the outline
// is unusable: too few points, too little area, crossing itself or impossible to clip.
std::vector<std::vector<Point>> convexPieces(const std::vector<Point>& polygon) {
    std::vector<Point> p = cleaned(polygon);
    if (p.size() < 3 || std::fabs(signedArea(p)) < 0.5 || selfIntersects(p)) return {};
    // Ear clipping below takes a positive cross for a convex corner, so the winding is made
    // positive first.
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    std::vector<std::vector<Point>> out;
    if (isConvex(p)) {
        // A fan from the first vertex keeps every piece convex.
        const size_t maxV = b2_maxPolygonVertices;
        if (p.size() <= maxV) return {p};
        // Consecutive pieces share the vertex where one ends and the next begins, hence a stride
        // of the limit less two. With a limit of 8 and 10 vertices, the pieces are 0 to 7, then 0,
        // 7, 8, 9; a larger stride would leave a gap.
        for (size_t start = 1; start + 1 < p.size(); start += maxV - 2) {
            std::vector<Point> piece{p[0]};
            for (size_t k = start; k < p.size() && piece.size() < maxV; ++k) piece.push_back(p[k]);
            if (pieceUsable(piece)) out.push_back(piece);
        }
        return out;
    }
    // Ear clipping: triangles, each convex.
    std::vector<Point> rest = p;
    while (rest.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            Point a = rest[(i + rest.size() - 1) % rest.size()], b = rest[i], c = rest[(i + 1) % rest.size()];
            // A reflex or flat corner is no ear: its triangle would lie outside the outline or
            // have no area.
            if (cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (const Point& q : rest)
                if (insideTriangle(q, a, b, c)) { empty = false; break; }
            if (!empty) continue;
            std::vector<Point> tri{a, b, c};
            // An ear too thin for Box2D is left out of the result but still cut from the outline,
            // so the clipping goes on.
            if (pieceUsable(tri)) out.push_back(tri);
            rest.erase(rest.begin() + long(i));
            clipped = true;
            break;
        }
        // A full round without an ear means no progress is possible; nothing is returned rather
        // than part of a shape.
        if (!clipped) return {};
    }
    if (pieceUsable(rest)) out.push_back(rest);
    return out;
}

const char* bodyKindName(BodyKind k) {
    switch (k) {
    case BodyKind::Static: return "static";
    case BodyKind::Kinematic: return "kinematic";
    case BodyKind::Dynamic: return "dynamic";
    }
    return "static";
}

// Leaves out untouched when the name is unknown, so a caller can set its default beforehand.
bool bodyKindByName(const std::string& name, BodyKind& out) {
    if (name == "static") out = BodyKind::Static;
    else if (name == "kinematic") out = BodyKind::Kinematic;
    else if (name == "dynamic") out = BodyKind::Dynamic;
    else return false;
    return true;
}

// The corners run in positive winding around (cx, cy), which is an offset from the body's position
// and not a place in the world.
FixtureDef FixtureDef::box(double w, double h, double cx, double cy) {
    FixtureDef f;
    f.points = {{cx - w / 2, cy - h / 2}, {cx + w / 2, cy - h / 2}, {cx + w / 2, cy + h / 2}, {cx - w / 2, cy + h / 2}};
    return f;
}

FixtureDef FixtureDef::circle(double r, double cx, double cy) {
    FixtureDef f;
    f.shape = Shape::Circle;
    f.radius = r;
    f.center = {cx, cy};
    return f;
}

// Reads the list in pairs; a last number without a partner is ignored, so 0, 0, 10, 0, 5 gives two
// points.
FixtureDef FixtureDef::polygon(const std::vector<double>& flatXY) {
    FixtureDef f;
    for (size_t i = 0; i + 1 < flatXY.size(); i += 2) f.points.push_back({flatXY[i], flatXY[i + 1]});
    return f;
}

// ---- contacts ----------------------------------------------------------

struct PendingContact {
    std::string phase;
    // Owning pointers, because a body may be destroyed between the contact and its delivery and
    // must still be there to be named in the event.
    BodyPtr a, b;
    int elementA = 0, elementB = 0;
    bool isSensor = false;
};

// Box2D calls into this from inside its step and while fixtures are destroyed. Beginnings and ends
// are only noted here and told later by deliver; preCollision alone is told on the spot, since its
// answer must affect the current step.
struct PhysicsContacts : b2ContactListener, b2ContactFilter {
    std::vector<PendingContact> pending;

    // Box2D keeps the answer for a pair it has made until the fixtures are refiltered, so a change
    // of quiet_ has no effect on existing pairs without a call of refilter.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        if (!b2ContactFilter::ShouldCollide(fa, fb)) return false;
        // A sensor's contact only tells: between two quiet bodies it would tell nobody.
        return !(fa->IsSensor() || fb->IsSensor()) || !bodyOf(fa)->quiet_ || !bodyOf(fb)->quiet_;
    }

    // The user data points into the owner's tags_, so that container must not change while a
    // fixture made from it exists. Box2D objects are destroyed before build fills it anew.
    static Body* bodyOf(b2Fixture* f) { return reinterpret_cast<Body::FixtureTag*>(f->GetUserData().pointer)->owner; }
    static int numberOf(b2Fixture* f) { return reinterpret_cast<Body::FixtureTag*>(f->GetUserData().pointer)->number; }

    void collect(const char* phase, b2Contact* c) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Body* a = bodyOf(fa);
        Body* b = bodyOf(fb);
        if (!a || !b) return;
        // An outline cut into several pieces is several Box2D fixtures with one number, so a pair
        // of bodies can begin and end more than once under the same numbers.
        pending.push_back({phase, a->shared_from_this(), b->shared_from_this(), numberOf(fa), numberOf(fb),
                           fa->IsSensor() || fb->IsSensor()});
    }
    void BeginContact(b2Contact* c) override { collect("began", c); }
    // Also comes when a touching fixture or body is destroyed, so removing or switching off a body
    // yields its ended contacts too.
    void EndContact(b2Contact* c) override { collect("ended", c); }
    // Runs inside the step for touching contacts that are not sensors. Either side can refuse the
    // collision, and Box2D enables the contact again at its next update, so a refusal lasts one
    // step and the handlers are asked again.
    void PreSolve(b2Contact* c, const b2Manifold*) override {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Body* a = bodyOf(fa);
        Body* b = bodyOf(fb);
        if (!a || !b) return;
        bool enabled = true;
        auto ask = [&](Body* self, Body* other, int se, int oe) {
            // The first handler may remove the other body; its destruction waits for the end of
            // the step, but it is no longer asked.
            if (!self->onPreCollision || self->removed_) return;
            ContactEvent ev{"preCollision", self, other, se, oe, fa->IsSensor() || fb->IsSensor(), true};
            self->onPreCollision(ev);
            if (!ev.enabled) enabled = false;
        };
        ask(a, b, numberOf(fa), numberOf(fb));
        ask(b, a, numberOf(fb), numberOf(fa));
        if (!enabled) c->SetEnabled(false);
    }
};

// ---- bodies --------------------------------------------------------------

Body::~Body() = default;

// Fixture numbers count from 1, as in contact events; zero, negative and too large numbers give
// false.
bool Body::fixtureMade(int number) const {
    return number >= 1 && size_t(number) <= made_.size() && made_[size_t(number - 1)];
}

void Body::build() {
    auto disp = display_.lock();
    sensorOnly_ = !defs_.empty() && std::all_of(defs_.begin(), defs_.end(), [](const FixtureDef& f) { return f.isSensor; });
    // Taken from the display object so that the first step sees no move. If the object is gone,
    // the last known place stands.
    if (disp) {
        lastX_ = disp->x;
        lastY_ = disp->y;
        lastRot_ = disp->rotation;
    }
    made_.assign(defs_.size(), false);
    tags_.clear();
    for (size_t i = 0; i < defs_.size(); ++i) tags_.push_back({this, int(i + 1)});
    auto carrier = carrier_.lock();
    // Riding needs sensors throughout, a carrier already built with a Box2D body of its own, and
    // that body dynamic. Failing one of these, the body stands alone below.
    if (carrier && sensorOnly_ && !carrier->removed_ && carrier->body_ && carrier->body_->GetType() == b2_dynamicBody) {
        // A rider borrows the carrier's Box2D body as host_ while its own body_ stays null; code
        // elsewhere tests body_ to leave riders out.
        host_ = carrier->body_;
        carrier->riders_.push_back(this);
        // A rider cannot disable the Box2D body it shares, so being inactive means having no
        // fixtures.
        if (active_) makeFixtures();
        return;
    }
    carrier_.reset();
    b2BodyDef def;
    // Box2D makes no contact unless one side is dynamic, so a sensor is dynamic whatever its kind
    // says, or it would miss static and kinematic bodies. Without gravity and with its rotation
    // fixed it stays where it is put.
    if (kind_ == BodyKind::Dynamic || sensorOnly_) def.type = b2_dynamicBody;
    else if (kind_ == BodyKind::Kinematic) def.type = b2_kinematicBody;
    else def.type = b2_staticBody;
    def.position = toMetres({lastX_, lastY_});
    def.angle = float(lastRot_ * kPi / 180);
    def.gravityScale = 0;
    def.fixedRotation = fixedRotation_ || sensorOnly_;
    // A sensor sleeps as any still body does: its overlaps are checked while
    // either side is awake, and whatever moves, turns on or is refiltered here
    // is woken, so a sleeping pair has nothing new to tell.
    def.allowSleep = true;
    def.enabled = active_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = host_ = world_->world_->CreateBody(&def);
    makeFixtures();
}

void Body::makeFixtures() {
    const bool riding = isRiding();
    for (size_t i = 0; i < defs_.size(); ++i) {
        const FixtureDef& f = defs_[i];
        int number = int(i + 1);
        auto fixtureDef = [&](const b2Shape* shape) {
            b2FixtureDef fd;
            fd.shape = shape;
            // A rider adds no mass: its carrier moves as it would alone.
            fd.density = riding ? 0.f : float(f.density);
            fd.friction = float(f.friction);
            fd.restitution = float(f.bounce);
            fd.isSensor = f.isSensor;
            fd.filter.categoryBits = f.filter.categoryBits;
            fd.filter.maskBits = f.filter.maskBits;
            fd.filter.groupIndex = f.filter.groupIndex;
            fd.userData.pointer = reinterpret_cast<uintptr_t>(&tags_[i]);
            fixtures_.push_back(host_->CreateFixture(&fd));
            // Stays false for a refused fixture, which fixtureMade and describe then report; the
            // numbers of the others do not shift.
            made_[i] = true;
        };
        auto refuse = [&](const std::string& why) {
            log().warning("Physics: body \"" + name + "\" fixture " + std::to_string(number) + " left out: " + why);
        };
        switch (f.shape) {
        case FixtureDef::Shape::Polygon: {
            auto pieces = convexPieces(f.points);
            if (pieces.empty()) {
                refuse("polygon of " + std::to_string(f.points.size()) + " points has no usable area");
                break;
            }
            for (const auto& piece : pieces) {
                std::vector<b2Vec2> v;
                for (const Point& p : piece) v.push_back(toMetres(p));
                b2PolygonShape shape;
                shape.Set(v.data(), int32(v.size()));
                fixtureDef(&shape);
            }
            break;
        }
        case FixtureDef::Shape::Circle: {
            // Written as a negation so that a NaN radius is refused as well as zero or a negative
            // one.
            if (!(f.radius > 0)) { refuse("circle without a radius"); break; }
            b2CircleShape shape;
            shape.m_radius = float(f.radius / kS);
            shape.m_p = toMetres(f.center);
            fixtureDef(&shape);
            break;
        }
        case FixtureDef::Shape::Edge: {
            if (f.points.size() != 2 || std::hypot(f.points[0].x - f.points[1].x, f.points[0].y - f.points[1].y) < 0.5) {
                refuse("an edge needs two distinct points");
                break;
            }
            b2EdgeShape shape;
            shape.SetTwoSided(toMetres(f.points[0]), toMetres(f.points[1]));
            fixtureDef(&shape);
            break;
        }
        case FixtureDef::Shape::Chain: {
            std::vector<b2Vec2> v;
            for (const Point& p : f.points) {
                if (!v.empty()) {
                    b2Vec2 q = toMetres(p);
                    // Box2D requires neighbouring chain vertices to be further apart than its
                    // slop, so closer ones are skipped before the count is checked.
                    if ((q - v.back()).LengthSquared() <= b2_linearSlop * b2_linearSlop) continue;
                }
                v.push_back(toMetres(p));
            }
            if (v.size() < (f.loop ? 3u : 2u)) { refuse("a chain needs distinct points"); break; }
            b2ChainShape shape;
            if (f.loop) shape.CreateLoop(v.data(), int32(v.size()));
            else shape.CreateChain(v.data(), int32(v.size()), v.front(), v.back());
            fixtureDef(&shape);
            break;
        }
        }
    }
}

// Destroying a fixture ends its contacts, so this can add to the pending list. The host must still
// exist.
void Body::dropFixtures() {
    if (host_)
        for (b2Fixture* f : fixtures_) host_->DestroyFixture(f);
    fixtures_.clear();
}

// Called when the carrier's Box2D body has just been destroyed, and this rider's fixtures with it:
// the pointers are forgotten, not destroyed a second time.
void Body::loseCarrier() {
    fixtures_.clear();
    host_ = nullptr;
    carrier_.reset();
    // Still wanted: it stands on its own from here.
    if (!removed_ && world_ && world_->world_) build();
}

void Body::destroyNow() {
    const bool live = world_ && world_->world_;
    if (isRiding()) {
        if (live) dropFixtures();
        if (auto c = carrier_.lock()) c->riders_.erase(std::remove(c->riders_.begin(), c->riders_.end(), this), c->riders_.end());
    } else if (body_ && live) {
        // The riders' fixtures go with this Box2D body.
        auto riders = std::move(riders_);
        riders_.clear();
        // Destroying the body reports ended contacts through the riders' tags, so the riders are
        // rebuilt only afterwards. Their list was moved out first, as nothing may find them under
        // this carrier any more.
        world_->world_->DestroyBody(body_);
        body_ = host_ = nullptr;
        for (Body* r : riders) r->loseCarrier();
    }
    fixtures_.clear();
    carrier_.reset();
    body_ = host_ = nullptr;
}

void Body::remove() {
    if (removed_ || !world_) return;
    // Set at once, even inside a step, so events, ray casts and look-ups pass the body by while
    // its destruction waits. A second call does nothing.
    removed_ = true;
    auto self = shared_from_this();
    // The captured pointer keeps the body alive while it is erased from the world's list, which
    // may hold the last other reference.
    world_->afterStep([self] {
        PhysicsWorld* w = self->world_;
        self->destroyNow();
        auto& list = w->bodies_;
        list.erase(std::remove(list.begin(), list.end(), self), list.end());
    });
}

void Body::setActive(bool on) {
    active_ = on;
    auto self = shared_from_this();
    if (!world_) return;
    // The queued function reads active_ when it runs, so switching on and off again within one
    // step ends with the last wish.
    world_->afterStep([self] {
        if (self->isRiding()) {
            if (!self->active_) self->dropFixtures();
            else if (self->fixtures_.empty()) self->makeFixtures();
            if (self->active_) self->host_->SetAwake(true);
            return;
        }
        if (!self->body_) return;
        self->body_->SetEnabled(self->active_);
        if (self->active_) self->body_->SetAwake(true);
    });
}

void Body::setFixedRotation(bool on) {
    fixedRotation_ = on;
    settled_ = false; // a turning body's angle reaches its display object at the next step
    if (body_ && !world_->isStepping()) body_->SetFixedRotation(on || sensorOnly_);
}

// Has no effect on a rider or a body not yet built, and linearVelocity gives zero for them.
void Body::setLinearVelocity(double vx, double vy) {
    if (body_) body_->SetLinearVelocity(b2Vec2(float(vx / kS), float(vy / kS)));
}

Point Body::linearVelocity() const {
    if (!body_) return {0, 0};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x * kS, v.y * kS};
}

void Body::applyLinearImpulse(double ix, double iy) {
    if (body_) body_->ApplyLinearImpulseToCenter(b2Vec2(float(ix / kS), float(iy / kS)), true);
}

void Body::setPosition(double x, double y) {
    if (auto d = display_.lock()) {
        d->x = x;
        d->y = y;
    }
    // Recording the same values that went to the display object keeps the next step from taking
    // this for a display move and setting the transform again.
    lastX_ = x;
    lastY_ = y;
    // Awake, as a display move makes it: asleep it would miss the contacts of where it now stands.
    auto move = [x, y](Body& b) {
        if (!b.body_) return;
        b.body_->SetTransform(toMetres({x, y}), b.body_->GetAngle());
        b.body_->SetAwake(true);
    };
    // Walkers move every frame: outside the step the move is made at once, with nothing queued.
    if (!world_->isStepping()) {
        move(*this);
        return;
    }
    world_->afterStep([self = shared_from_this(), move] { move(*self); });
}

// For a rider this is the carrier's position; before the build it is the last place noted.
Point Body::position() const {
    if (!host_) return {lastX_, lastY_};
    b2Vec2 p = host_->GetPosition();
    return {p.x * kS, p.y * kS};
}

void Body::setQuiet() {
    if (quiet_) return;
    quiet_ = true;
    refilter();
}

// Makes Box2D ask ShouldCollide again for existing pairs and look for new ones.
void Body::refilter() {
    world_->afterStep([self = shared_from_this()] {
        for (b2Fixture* f : self->fixtures_) f->Refilter();
    });
}

void Body::setGroupIndex(int16_t group) {
    // The definitions change too, because fixtures may be made again from them when a rider is
    // switched on or loses its carrier.
    for (auto& d : defs_) d.filter.groupIndex = group;
    auto self = shared_from_this();
    world_->afterStep([self, group] {
        if (!self->host_) return;
        for (b2Fixture* f : self->fixtures_) {
            b2Filter filter = f->GetFilterData();
            filter.groupIndex = group;
            f->SetFilterData(filter);
        }
        self->host_->SetAwake(true);
    });
}

// The boxes are offset by the body's position but ignore its rotation. A box(20, 10, 0, 0) on a
// body at (100, 50) comes out at about x 90, y 45, with width 20 and height 10.
nlohmann::json Body::describe() const {
    nlohmann::json fixtures = nlohmann::json::array();
    Point at = position();
    for (size_t i = 0; i < defs_.size(); ++i) {
        const FixtureDef& f = defs_[i];
        double x0, y0, x1, y1;
        if (f.shape == FixtureDef::Shape::Circle) {
            x0 = f.center.x - f.radius;
            y0 = f.center.y - f.radius;
            x1 = f.center.x + f.radius;
            y1 = f.center.y + f.radius;
        } else {
            x0 = y0 = 1e300;
            x1 = y1 = -1e300;
            for (const Point& p : f.points) {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            if (f.points.empty()) x0 = y0 = x1 = y1 = 0;
        }
        fixtures.push_back({{"number", i + 1},
                            {"sensor", f.isSensor},
                            {"made", made_.size() > i && made_[i]},
                            {"x", at.x + x0},
                            {"y", at.y + y0},
                            {"width", x1 - x0},
                            {"height", y1 - y0}});
    }
    return {{"name", name}, {"kind", bodyKindName(kind_)}, {"active", active_}, {"fixtures", fixtures}};
}

// ---- world ---------------------------------------------------------------

PhysicsWorld& PhysicsWorld::instance() {
    static PhysicsWorld w;
    return w;
}

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0, 0))), contacts_(std::make_unique<PhysicsContacts>()) {
    world_->SetContactListener(contacts_.get());
    world_->SetContactFilter(contacts_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Handles kept elsewhere can outlive the world, so their pointers into Box2D are cleared
    // before that memory goes.
    for (auto& b : bodies_) {
        b->body_ = b->host_ = nullptr;
        b->fixtures_.clear();
        b->riders_.clear();
    }
    bodies_.clear();
    // Done here by hand so that the Box2D world goes while its contact listener still exists.
    world_.reset();
}

void PhysicsWorld::start() {
    // Repeated calls are harmless: a second listener would step the world twice a frame.
    if (frameListener_) return;
    frameListener_ = runtime().addEnterFrame([this](FrameEvent&) { step(frameClock().frameStepMs()); });
}

BodyPtr PhysicsWorld::addBody(const DisplayPtr& display, BodyKind kind, std::vector<FixtureDef> fixtures,
                              const std::string& name) {
    return addRider(display, nullptr, kind, std::move(fixtures), name);
}

// The handle is valid at once, but inside a step its Box2D body comes only after the step. With a
// carrier the body starts quiet and is heard once it has an onCollision handler.
BodyPtr PhysicsWorld::addRider(const DisplayPtr& display, const BodyPtr& carrier, BodyKind kind,
                               std::vector<FixtureDef> fixtures, const std::string& name) {
    BodyPtr b(new Body());
    b->world_ = this;
    b->kind_ = kind;
    b->display_ = display;
    b->displayRaw_ = display.get();
    b->defs_ = std::move(fixtures);
    b->name = name;
    b->carrier_ = carrier;
    b->quiet_ = carrier != nullptr;
    bodies_.push_back(b);
    // A carrier's own build was asked before its rider's.
    afterStep([b] {
        if (!b->removed_) b->build();
    });
    return b;
}

void PhysicsWorld::removeBody(const BodyPtr& body) {
    if (body) body->remove();
}

void PhysicsWorld::removeAll() {
    auto list = bodies_;
    // All are flagged before one is destroyed; otherwise a carrier's end would make its riders
    // build new bodies of their own.
    for (auto& b : list) b->removed_ = true;
    for (auto& b : list) b->destroyNow();
    bodies_.clear();
    // Destruction has just added ended contacts; they are dropped, so no listener hears of the
    // clearing.
    contacts_->pending.clear();
    queued_.clear();
}

// Box2D's world is locked while it steps, so bodies and fixtures cannot be made or destroyed then.
// Outside a step the change is complete when this returns.
void PhysicsWorld::afterStep(std::function<void()> fn) {
    if (stepping_) queued_.push_back(std::move(fn));
    else fn();
}

void PhysicsWorld::flushQueued() {
    while (!queued_.empty()) {
        // Moved out before the walk, so a function that touches queued_ does not disturb the loop.
        auto list = std::move(queued_);
        queued_.clear();
        for (auto& fn : list) fn();
    }
}

Body* PhysicsWorld::bodyOf(const DisplayObject* display) const {
    for (const auto& b : bodies_)
        if (!b->removed_ && b->display() == display) return b.get();
    return nullptr;
}

void PhysicsWorld::deliver() {
    // A listener may call step, which ends here again; the outer loop then picks up the contacts
    // that were added.
    if (delivering_) return;
    delivering_ = true;
    // Listeners may remove bodies, which ends their contacts: those join the list.
    for (size_t i = 0; i < contacts_->pending.size(); ++i) {
        // A copy, since a listener can make the list grow and move its elements.
        PendingContact c = contacts_->pending[i];
        auto tell = [&](const BodyPtr& self, const BodyPtr& other, int se, int oe) {
            // A removed body hears nothing more, yet the other side is still told, so it learns
            // that the contact ended.
            if (self->removed_ || !self->onCollision) return;
            ContactEvent ev{c.phase, self.get(), other.get(), se, oe, c.isSensor, true};
            self->onCollision(ev);
        };
        tell(c.a, c.b, c.elementA, c.elementB);
        tell(c.b, c.a, c.elementB, c.elementA);
    }
    contacts_->pending.clear();
    delivering_ = false;
}

void PhysicsWorld::step(double dtMs) {
    // A preCollision handler runs inside the step and could call this again; Box2D cannot be
    // stepped from within itself.
    if (stepping_) return;
    // Bodies whose display objects are gone go with them; display moves reach the bodies.
    bool anyGone = false;
    teleported_ = 0;
    for (auto& b : bodies_) {
        if (b->removed_) continue;
        DisplayObject* d = b->display();
        if (!d || d->isRemoved()) {
            anyGone = true;
            continue;
        }
        if (b->quiet_ && b->onCollision) {
            // Heard from now on: the pairs it was left out of are made in this step.
            b->quiet_ = false;
            b->refilter();
        }
        // Exact comparison works because the last values are the very ones written to the display
        // object: a difference means that other code moved it. Riders have no body_ and follow
        // their carrier instead.
        if (b->body_ && (d->x != b->lastX_ || d->y != b->lastY_ || d->rotation != b->lastRot_)) {
            b->body_->SetTransform(toMetres({d->x, d->y}), float(d->rotation * kPi / 180));
            b->body_->SetAwake(true);
            ++teleported_;
            b->lastX_ = d->x;
            b->lastY_ = d->y;
            b->lastRot_ = d->rotation;
        }
    }
    // A removal may take a body out of the list at once: walk a copy, only then.
    if (anyGone) {
        auto list = bodies_;
        for (auto& b : list)
            if (auto d = b->display_.lock(); !b->removed_ && (!d || d->isRemoved())) b->remove();
    }
    // While paused, display moves still reach the bodies and waiting contacts are still delivered;
    // only the simulation stands still.
    if (!paused_ && dtMs > 0) {
        stepping_ = true;
        // Box2D takes seconds, so 16 ms becomes 0.016; the other two are its velocity and position
        // iterations.
        world_->Step(float(dtMs / 1000.0), 8, 3);
        stepping_ = false;
        for (auto& b : bodies_) {
            if (b->removed_ || !b->body_ || b->body_->GetType() == b2_staticBody) continue;
            // A sleeping body did not move; once its display object has its place, it is passed by.
            const bool asleep = !b->body_->IsAwake();
            if (asleep && b->settled_) continue;
            // A body that has just fallen asleep is copied out one last time and then skipped
            // until it wakes.
            b->settled_ = asleep;
            DisplayObject* d = b->display();
            if (!d) continue;
            b2Vec2 p = b->body_->GetPosition();
            // The last place goes through the same rounding to float as the body's own, so an
            // unmoved body compares equal and its display object keeps its full precision.
            b2Vec2 was = toMetres({b->lastX_, b->lastY_});
            // A body that did not move leaves its display object exactly where the game put it.
            if (p.x != was.x || p.y != was.y) {
                d->x = b->lastX_ = p.x * kS;
                d->y = b->lastY_ = p.y * kS;
            }
            if (!b->body_->IsFixedRotation()) d->rotation = b->lastRot_ = b->body_->GetAngle() * 180 / kPi;
        }
    }
    // Work queued during the step runs before delivery, so contacts it ends are told in this same
    // call.
    flushQueued();
    deliver();
    flushQueued();
}

// Returns the hits along the whole segment, nearest first, not just the closest. A body made of
// several pieces can appear more than once.
std::vector<RayHit> PhysicsWorld::rayCast(double x1, double y1, double x2, double y2, bool includeSensors) {
    struct Collector : b2RayCastCallback {
        std::vector<RayHit> hits;
        bool sensors = false;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
            // To Box2D, -1 means to ignore this fixture and go on, and the 1 below to go on
            // without shortening the ray; returning the fraction would hide what lies further
            // away.
            if (f->IsSensor() && !sensors) return -1;
            const auto* tag = reinterpret_cast<const Body::FixtureTag*>(f->GetUserData().pointer);
            Body* b = tag->owner;
            if (!b || b->isRemoved()) return -1;
            hits.push_back({b, tag->number, {p.x * kS, p.y * kS}, {n.x, n.y}, fraction});
            return 1;
        }
    } c;
    c.sensors = includeSensors;
    b2Vec2 a = toMetres({x1, y1}), b = toMetres({x2, y2});
    // Box2D does not accept a ray without length, so one that starts where it ends hits nothing.
    if ((b - a).LengthSquared() <= 0) return {};
    world_->RayCast(&c, a, b);
    // Box2D reports fixtures in the order of its tree, not by distance.
    std::stable_sort(c.hits.begin(), c.hits.end(), [](const RayHit& l, const RayHit& r) { return l.fraction < r.fraction; });
    return c.hits;
}

// Pairs count fixtures whose bounding boxes overlap, touching the ones among them in real contact;
// teleported comes from the latest step.
PhysicsWorld::Counts PhysicsWorld::counts() const {
    Counts c;
    c.proxies = world_->GetProxyCount();
    c.pairs = world_->GetContactCount();
    for (const b2Contact* k = world_->GetContactList(); k; k = k->GetNext()) c.touching += k->IsTouching() ? 1 : 0;
    c.bodies = world_->GetBodyCount();
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) c.awake += b->IsAwake() ? 1 : 0;
    c.teleported = teleported_;
    return c;
}

nlohmann::json PhysicsWorld::describe() const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& b : bodies_)
        if (!b->removed_) out.push_back(b->describe());
    return out;
}

} // namespace platform

// Box2D's step times its phases for a profile nobody here reads, asking the
// system clock a dozen times a step. Debian ships the library prebuilt with
// those timers in; it calls them through its symbol table, so these
// definitions, linked into every program of ours, stand in for them: the step
// reads no clock and its profile stays zero. They live in this file because
// only a file the program needs is taken from the platform library.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }
