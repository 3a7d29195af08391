/*
 * Keeps a map of the creatures standing on the patch and pushes them along its heading from a
 * repeating timer. The sensor feeds stepIn and release, which fill and empty the map; tick walks
 * it, turns each creature's velocity into a push with getImpulse and lets go of those that have
 * lost their physics body. Contact and pushing are separate: a scene or section change stops the
 * timer while the map stays as it is, so creatures still on the sand are pushed again once the
 * timer restarts.
 */
#include "Script/Game/FieldObjects/InteractiveObjects/SteepSand.h"

#include <algorithm>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/IdleHandler.h"
#include "Script/Game/Fields/World.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::Game::FieldObjects {

platform::Color SteepSand::overlay{1, 1, 1, 1};

namespace {
// How push treats one axis: k is the braking share of an uphill speed, a the push at rest, b the
// push while already moving downhill.
struct Slope {
    double k, a, b;
};
// Per force: the downhill axis, the other axis's share of its own speed, the diagonal x axis.
struct ForceRow {
    Slope axis;
    double c;
    Slope diagonalX;
};
// Row force - 1 is used. A stronger force pushes harder and brakes uphill motion more, but passes
// on less of the cross speed. The diagonal slope is half the axis slope, with 225 / 2 cut to 112.
constexpr ForceRow kRows[3] = {
    {{0.5, 80, 100}, 0.3, {0.25, 40, 50}},
    {{0.75, 200, 225}, 0.2, {0.375, 100, 112}},
    {{0.95, 400, 500}, 0.1, {0.475, 200, 250}},
};

// The result is signed like the axis. For force 1 and sign 1: at rest 80, at speed 30 downhill
// 100, at speed -30 uphill -0.5 * -30 = 15.
double push(const Slope& s, int sign, double v) {
    if (v == 0) return sign * s.a;
    if ((v < 0) == (sign < 0)) return sign * s.b; // downhill
    return -s.k * v;                                // uphill: brakes by a share of its own speed
}

// The heading's sign on each axis (0: the axis is not downhill).
std::pair<int, int> signs(const std::string& d) {
    // The vertical word is matched only at the start and the horizontal one anywhere, so "upleft"
    // gives {-1, -1} and "down" gives {0, 1}.
    int sx = 0, sy = 0;
    if (d.find("left") != std::string::npos) sx = -1;
    if (d.find("right") != std::string::npos) sx = 1;
    if (d.rfind("up", 0) == 0) sy = -1;
    if (d.rfind("down", 0) == 0) sy = 1;
    return {sx, sy};
}

bool isHeading(const std::string& d) {
    static const char* all[] = {"left", "right", "up", "down", "upleft", "upright", "downleft", "downright"};
    return std::any_of(std::begin(all), std::end(all), [&](const char* h) { return d == h; });
}
} // namespace

SteepSand::SteepSand(const FamilyContext& context, const std::string& type, const std::string& name,
                     const FieldObjectConfig& config)
    : InteractiveObject(context, type, name) {
    makeGroup(name);
    platform::JsonReader in(config, "steep-sand");
    const double cx = in["centerX"].number(0), cy = in["centerY"].number(0);
    objectGroup->x = cx;
    objectGroup->y = cy;
    trigger = TouchSensor::rect(
        world, "bottom", cx, cy, in["width"].number(100, 1, 1e5), in["height"].number(100, 1, 1e5),
        [this](platform::DisplayObject& o, bool began) {
            Creature* c = creatureOf(o);
            if (!c) return;
            if (began) stepIn(*c);
            else release(*c);
        },
        true, in["rotation"].number(0));
    // Other values are brought to the nearest the slope knows, with one line.
    force = static_cast<int>(in["force"].integer(1, 1, 3));
    direction = in["direction"].text("down");
    if (!isHeading(direction)) {
        platform::log().warning("steep-sand: \"" + direction + "\" is no heading; it slopes down");
        direction = "down";
    }
    section = in["section"].text("");
}

SteepSand::~SteepSand() = default;

// Force is clamped here as well, because a static call can bring any number and the table has
// three rows. Force 2 heading "right" at (0, 50) gives {200, 0.2 * 50 = 10}; force 1 heading
// "downright" at rest gives {40, 80}.
platform::Point SteepSand::getImpulse(const std::string& direction, int force, double vx, double vy) {
    const ForceRow& row = kRows[std::clamp(force, 1, 3) - 1];
    auto [sx, sy] = signs(direction);
    if (sx != 0 && sy != 0) return {push(row.diagonalX, sx, vx), push(row.axis, sy, vy)};
    if (sx != 0) return {push(row.axis, sx, vx), row.c * vy};
    return {row.c * vx, push(row.axis, sy, vy)};
}

void SteepSand::show(const FieldObjectConfig& config) {
    victims.clear();
    if (world.sceneKind() != Fields::SceneKind::Event) startTicker();
    InteractiveObject::show(config);
}

void SteepSand::startTicker() {
    // Several callers may start the ticker in a row; the held handle keeps a second timer from
    // doubling the push.
    if (impulseTimer) return;
    impulseTimer = clock.after(TICK, [this](const platform::TimerEvent&) { tick(); }, 0);
}

void SteepSand::stopTicker() { clock.cancel(impulseTimer); }

void SteepSand::stepIn(Creature& c) {
    // A creature already held is skipped, so repeated contacts never stack a second sand effect on
    // it.
    if (c.isDead() || isUnaffected(c.name) || victims.count(c.id)) return;
    auto effect = c.displayEffect("sand-effect");
    if (effect) effect->setColorOverlay(overlay.r, overlay.g, overlay.b, overlay.a);
    // Stored even when there is no effect: the entry is what makes tick push the creature, and
    // release checks for null.
    victims[c.id] = effect;
}

void SteepSand::release(Creature& c) {
    auto it = victims.find(c.id);
    if (it == victims.end()) return;
    // The effect is taken off before the erase, because the entry holds the pointer used here.
    if (it->second) c.removeEffect(*it->second);
    victims.erase(it);
}

void SteepSand::tick() {
    Creature* player = world.player();
    const bool summoning = player && player->isState("summon-djinn");
    std::vector<int> gone;
    for (auto& [id, effect] : victims) {
        Creature* c = Creature::byId(id);
        // Such an entry is only passed over and stays in the map.
        if (!c || !c->group) continue;
        // Comes before the summoning check, so a player on the sand has the idle handler stopped
        // on every tick, pushed or not.
        if (auto* p = dynamic_cast<Creatures::Player*>(c); p && p->IdleHandler) p->IdleHandler->stop(*p);
        if (!c->hasPhysicsBody()) {
            // Collected and released after the loop, since release erases from the map being
            // walked.
            gone.push_back(id);
            continue;
        }
        // Nobody is pushed while the player summons, but creatures without a body are still
        // collected above.
        if (summoning) continue;
        auto v = getImpulse(direction, force, c->velocity.x, c->velocity.y);
        c->applyImpulse(v.x, v.y, TICK, "steep-sand");
    }
    for (int id : gone)
        if (Creature* c = Creature::byId(id)) release(*c);
}

// The tint is read in stepIn, so a change shows on creatures that step in afterwards, on whichever
// patch.
void SteepSand::setColorOverlay(double r, double g, double b, double a) { overlay = {r, g, b, a}; }

void SteepSand::setOnEvent(bool isEvent) {
    // A patch without a section starts again after any scene; one with a section only if the
    // battle is in it.
    if (isEvent) stopTicker();
    // After a story scene the patch of the section shown pushes again.
    else if (section.empty() || section == world.battle().section()) startTicker();
}

void SteepSand::changeSection(const std::string& shown) {
    if (shown == section) startTicker();
    else stopTicker();
}

void SteepSand::releaseAll() {
    // Entries are left in place during the walk and cleared together afterwards. Creatures are
    // looked up by id because one may be gone by now.
    for (auto& [id, effect] : victims)
        if (Creature* c = Creature::byId(id); c && c->group && effect) c->removeEffect(*effect);
    victims.clear();
}

void SteepSand::pause() {
    trigger->listen(false);
    InteractiveObject::pause();
}

void SteepSand::resume() {
    InteractiveObject::resume();
    trigger->listen(true);
}

void SteepSand::remove() {
    // Effects come off while the map still names their creatures. The sensor goes next, as its
    // callback holds this object.
    releaseAll();
    trigger.reset();
    impulseTimer.reset();
    InteractiveObject::remove();
}

} // namespace Script::Game::FieldObjects
