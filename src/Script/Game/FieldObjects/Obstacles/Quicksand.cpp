/*
 * Catches creatures that touch or already stand in a rectangle, drags them toward its centre and
 * can hurt them there. `victims` ties the id of a caught creature to its sand effect: the touch
 * sensor and the scan in show() add entries through stepIn(), and enterFrame() walks the map to
 * apply pull and damage. `timers` holds the ids hurt recently, so an entry there works as a
 * cooldown. resume() and pause() switch the sensor on and off, and dispose() and remove() both go
 * through releaseVictims() to take the effects off.
 */
#include "Script/Game/FieldObjects/Obstacles/Quicksand.h"

#include <cmath>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "platform/JsonReader.h"
#include "platform/Random.h"

namespace Script::Game::FieldObjects {

namespace {
constexpr const char* kPictures = "quicksand"; // whatever name the pit is built under
bool isInvulnerable(Creature& c) { return c.status && c.status->is("invulnerabled"); }
} // namespace

Quicksand::Quicksand(const FamilyContext& context, const std::string& type, const std::string& name,
                     const FieldObjectConfig& config)
    : Obstacle(context, type, name) {
    makeGroup(name);
    platform::JsonReader in(config, "quicksand");
    shadow = platform::newImage(objectGroup.get(), folderOf(kPictures) + "/quicksand-shadow.png", 160, 80);
    shadow->alpha = 0;
    sprite = trapSheet(kPictures)->newSprite(objectGroup.get(), "quicksand");
    sprite->setSize(160, 80);
    objectGroup->xScale = in["xScale"].number(1, 0.01, 100);
    objectGroup->yScale = in["yScale"].number(1, 0.01, 100);
    objectGroup->setSize(160 * objectGroup->xScale, 80 * objectGroup->yScale);
    trigger = TouchSensor::rect(world, "bottom", 0, 0, objectGroup->width(), objectGroup->height(),
                                [this](platform::DisplayObject& o, bool began) {
                                    Creature* c = creatureOf(o);
                                    if (!c) return;
                                    if (began) stepIn(*c);
                                    else release(*c);
                                },
                                true);
    // Off until show() has placed the pit and called resume(), so an unplaced pit catches nobody
    // by touch.
    trigger->listen(false);
}

Quicksand::~Quicksand() = default;

// Splits the force between the axes in proportion to the distances. From (10, 0) to a centre at
// (40, 10) with force 150, the sum is 40 and the pull is (112.5, 37.5). At the centre itself the
// sum is 0, and the early return avoids a division by zero.
platform::Point Quicksand::pull(double px, double py, double cx, double cy, double force) {
    const double dx = cx - px, dy = cy - py, sum = std::abs(dx) + std::abs(dy);
    if (sum == 0) return {0, 0};
    return {dx / sum * force, dy / sum * force};
}

void Quicksand::show(const FieldObjectConfig& config) {
    platform::JsonReader in(config, "quicksand");
    sprite->setSequence("quicksand");
    group->x = in["x"].number(0);
    group->y = in["y"].number(0);
    trigger->moveTo(group->x, getY());
    force = in["force"].number(DEFAULT_MAX_FORCE, 0, 1e5);
    victims.clear();
    timers.clear();
    damageDelay = DEFAULT_DAMAGE_DELAY;
    damageRadius = DEFAULT_DAMAGE_RADIUS;
    damage = DamageRange::read(in["damage"]);
    // Without a damage range the delay and radius keep their defaults and go unused, since
    // enterFrame() tests `damage` first.
    if (damage) {
        damageDelay = in["damageDelay"].number(DEFAULT_DAMAGE_DELAY, 0, 1e7);
        damageRadius = in["damageRadius"].number(DEFAULT_DAMAGE_RADIUS, 0, 1e5);
    }
    // Those already inside are caught now.
    const double cx = group->x, cy = getY(), hw = group->width() / 2, hh = group->height() / 2;
    // Measured from the same shifted centre, getY(), that the pull uses; a creature exactly on the
    // edge does not count as inside.
    auto inside = [&](Creature& c) { return std::abs(c.getX() - cx) < hw && std::abs(c.getY() - cy) < hh; };
    std::vector<Creature*> around;
    if (Creature* p = world.player()) around.push_back(p);
    for (auto* a : world.battle().allies()) around.push_back(a);
    for (auto* e : world.battle().enemies()) around.push_back(e);
    for (auto* c : around)
        if (c && !c->isDead() && inside(*c)) stepIn(*c, false);
    Obstacle::show(config);
    resume();
}

// An invulnerable player is spared on touch, but the scan in show() passes false and catches him
// all the same. The check on `victims` keeps a second call from giving a held creature another
// effect.
void Quicksand::stepIn(Creature& c, bool fromContact) {
    if (fromContact && c.getType() == "player" && isInvulnerable(c)) return;
    if (c.isDead() || isUnaffected(c.name) || victims.count(c.id)) return;
    victims[c.id] = c.displayEffect("sand-effect");
}

// Leaves `timers` alone, so a creature that walks out and back in before its cooldown ends is not
// hurt again early.
void Quicksand::release(Creature& c) {
    auto it = victims.find(c.id);
    if (it == victims.end() || isUnaffected(c.name)) return;
    if (it->second) c.removeEffect(*it->second);
    victims.erase(it);
}

FrameUse Quicksand::enterFrame(const platform::FrameEvent* event) {
    if (!event) return FrameUse::Used;
    const double cx = group->x, cy = getY();
    std::vector<Creature*> dead;
    for (auto it = victims.begin(); it != victims.end();) {
        Creature* c = Creature::byId(it->first);
        if (!c) {
            // The creature no longer exists, so there is no effect to take off; erase() hands back
            // the next valid iterator.
            it = victims.erase(it);
            continue;
        }
        const double px = c->getX(), py = c->getY();
        // Within 2 units on both axes the creature counts as centred and gets no more impulse.
        if (!(std::abs(px - cx) <= STILL_WITHIN && std::abs(py - cy) <= STILL_WITHIN)) {
            auto v = pull(px, py, cx, cy, force);
            c->applyImpulse(v.x, v.y, 10, "quicksand");
        }
        // Compares squared distances: with radius 2, an offset of (1, 1) gives 2 <= 4 and hurts,
        // while (2, 1) gives 5 and does not. A draw of 40 costs an enemy 10.
        if (damage && !timers.count(c->id) &&
            (px - cx) * (px - cx) + (py - cy) * (py - cy) <= damageRadius * damageRadius) {
            hurtBy(*c, damage->draw() * (c->getType() == "enemy" ? ENEMY_DAMAGE_RATIO : 1));
            const int id = c->id;
            // The entry blocks further damage to this id until the timer erases it. The callback
            // captures the id and not the pointer, as the creature may be gone by then.
            timers[id] = clock.after(damageDelay, [this, id](const platform::TimerEvent&) { timers.erase(id); });
        }
        if (c->isDead()) dead.push_back(c);
        ++it;
    }
    // Released after the loop, because release() erases from `victims` and would invalidate the
    // iterator in use.
    for (auto* c : dead) release(*c);
    return FrameUse::Used;
}

void Quicksand::releaseVictims() {
    for (auto& [id, effect] : victims)
        if (Creature* c = Creature::byId(id); c && effect) c->removeEffect(*effect);
    victims.clear();
    timers.clear();
}

void Quicksand::pause() {
    trigger->listen(false);
    sprite->pause();
    Obstacle::pause();
}

void Quicksand::resume() {
    Obstacle::resume();
    sprite->play();
    trigger->listen(true);
}

void Quicksand::dispose() {
    pause();
    releaseVictims();
    Obstacle::dispose();
}

void Quicksand::remove() {
    releaseVictims();
    trigger.reset();
    Obstacle::remove();
}

// The alpha applies to the sprite alone; the shadow takes the colour but keeps its own fill alpha.
void Quicksand::setColorOverlay(double r, double g, double b, double a) {
    sprite->fill = {r, g, b, a};
    shadow->fill = {r, g, b, shadow->fill.a};
}

} // namespace Script::Game::FieldObjects
