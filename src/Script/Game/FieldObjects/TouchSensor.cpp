/*
 * Counts contacts per display object and tells a handler about the first touch and the last
 * release. `touching_` follows what physics reports and `told_` what the handler has heard; with
 * listening off only the first changes, and listen(true) brings them together again. The factories
 * make the shape and then attach its sensor body, and the destructor takes the body away before
 * the shape. The two functions at the end turn a touching object into its creature.
 */
#include "Script/Game/FieldObjects/TouchSensor.h"

#include <algorithm>

#include "Script/Boid/Boid.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::FieldObjects {

std::unique_ptr<TouchSensor> TouchSensor::rect(Fields::World& world, const std::string& layer, double x, double y,
                                               double width, double height, Handler handler, bool centred,
                                               double rotation) {
    std::unique_ptr<TouchSensor> s(new TouchSensor());
    s->handler_ = std::move(handler);
    // The shape is placed by its centre, so a corner is moved by half the size: corner (10, 20)
    // with size 40 by 60 gives (30, 50).
    auto r = platform::newRect(nullptr, centred ? x : x + width / 2, centred ? y : y + height / 2, width, height);
    r->isVisible = false;
    r->rotation = rotation;
    s->shape = r;
    s->attach(world, layer, {platform::FixtureDef::box(width, height)});
    return s;
}

std::unique_ptr<TouchSensor> TouchSensor::circle(Fields::World& world, const std::string& layer, double cx, double cy,
                                                 double radius, Handler handler) {
    std::unique_ptr<TouchSensor> s(new TouchSensor());
    s->handler_ = std::move(handler);
    auto c = platform::newCircle(nullptr, cx, cy, radius);
    c->isVisible = false;
    s->shape = c;
    s->attach(world, layer, {platform::FixtureDef::circle(radius)});
    return s;
}

void TouchSensor::attach(Fields::World& world, const std::string& layer, std::vector<platform::FixtureDef> fixtures) {
    for (auto& f : fixtures) f.isSensor = true;
    world.somethingAdded(layer, shape);
    body = platform::physics().addBody(shape, platform::BodyKind::Static, std::move(fixtures), "trigger");
    // The callback holds a bare `this`, which is why the destructor clears it before removing the
    // body.
    if (body) body->onCollision = [this](const platform::ContactEvent& e) { contact(e); };
}

TouchSensor::~TouchSensor() {
    if (body) {
        body->onCollision = nullptr;
        if (!body->isRemoved()) platform::physics().removeBody(body);
    }
    if (shape) shape->removeSelf();
}

void TouchSensor::contact(const platform::ContactEvent& e) {
    if (!e.other) return;
    auto other = e.other->displayPtr();
    if (!other) return;
    auto* key = other.get();
    if (e.phase == "began") {
        // An object with several fixtures begins once for each. With two, the count goes to 2 and
        // the handler hears one arrival, since emplace succeeds only for a key not yet in `told_`.
        auto& t = touching_[key];
        t.object = other;
        ++t.fixtures;
        if (listening_ && told_.emplace(key, other).second && handler_) handler_(*other, true);
    } else if (e.phase == "ended") {
        auto it = touching_.find(key);
        if (it == touching_.end()) return;
        // Still inside while another fixture touches. Only the last end goes on, and the handler
        // hears it only if it was told of the arrival.
        if (--it->second.fixtures > 0) return;
        touching_.erase(it);
        if (listening_ && told_.erase(key) && handler_) handler_(*other, false);
    }
}

void TouchSensor::listen(bool on) {
    if (listening_ == on) return;
    listening_ = on;
    if (!on) return;
    // Those that left while off, then those that came.
    std::vector<platform::DisplayPtr> left, came;
    // Both lists are filled before any handler runs, so a handler that causes new contacts cannot
    // disturb these loops. An object destroyed meanwhile leaves `told_` without a call, as there
    // is nothing left to pass on.
    for (auto it = told_.begin(); it != told_.end();) {
        auto t = touching_.find(it->first);
        if (t != touching_.end() && !t->second.object.expired()) {
            ++it;
            continue;
        }
        if (auto p = it->second.lock()) left.push_back(p);
        it = told_.erase(it);
    }
    for (auto& [key, t] : touching_)
        if (!told_.count(key))
            if (auto p = t.object.lock()) {
                told_.emplace(key, p);
                came.push_back(p);
            }
    if (!handler_) return;
    // The strong pointers in the lists keep each object alive through the calls, even if an
    // earlier handler lets go of it.
    for (auto& p : left) handler_(*p, false);
    for (auto& p : came) handler_(*p, true);
}

void TouchSensor::setActive(bool on) {
    if (body && !body->isRemoved()) body->setActive(on);
}

bool TouchSensor::isActive() const { return body && !body->isRemoved() && body->isActive(); }

void TouchSensor::moveTo(double x, double y) {
    // With a live body the move goes through physics; the shape is moved by hand only when there
    // is no body to do it.
    if (body && !body->isRemoved()) body->setPosition(x, y);
    else if (shape) {
        shape->x = x;
        shape->y = y;
    }
}

std::vector<platform::DisplayObject*> TouchSensor::inside() const {
    std::vector<platform::DisplayObject*> out;
    // Needs both maps: while listening is off, one that left is skipped at once, and one that came
    // is missing until listen(true).
    for (auto& [o, weak] : told_)
        if (!weak.expired() && touching_.count(o)) out.push_back(o);
    return out;
}

Creature* creatureOf(platform::DisplayObject& object, std::initializer_list<const char*> kinds) {
    auto* g = dynamic_cast<Boid::BoidGroup*>(&object);
    if (!g || !g->creature) return nullptr;
    // An empty `kinds` matches nothing, since none_of is true for an empty range.
    if (std::none_of(kinds.begin(), kinds.end(), [&](const char* k) { return g->type == k; })) return nullptr;
    return g->creature;
}

Creature* victimOf(platform::DisplayObject& object, std::initializer_list<const char*> kinds) {
    Creature* c = creatureOf(object, kinds);
    return c && !c->isDead() ? c : nullptr;
}

} // namespace Script::Game::FieldObjects
