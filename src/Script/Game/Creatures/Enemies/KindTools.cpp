/*
 * Turns a creature's place and facing into effects, called enemies and extra sprites, and ties
 * timers and transitions to the life of one behaviour object. The effect helpers share one path:
 * ask the creature for the effect, give up quietly when it yields none, then hand its group to a
 * layer of the world. Lookups of stats, sequences and field colours fall back to a default instead
 * of failing, and the first two log the gap once. OwnClock hangs on the token life_: timers
 * receive it when they are made, and a transition's completion callback tests it before it runs.
 */
#include "Script/Game/Creatures/Enemies/KindTools.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies {

long roll(long lo, long hi) { return platform::rng().random(lo, hi); }

// With dx 60 the effect lands at x + 60 when isHeadingLeft is set and at x - 60 when it is clear;
// in the second case xScale also turns negative unless `mirrored` is false. dy is added as it
// stands.
std::shared_ptr<Component::DisplayEffect> fieldEffect(Creature& creature, const std::string& effect,
                                                      const std::string& sequence, double dx, double dy,
                                                      std::optional<double> relativeY, bool mirrored, double scale,
                                                      const std::string& mode) {
    Component::EffectConfig config;
    config.sequence = sequence;
    config.x = creature.getX() + forwardX(creature, dx);
    config.y = creature.getY() + dy;
    config.relativeY = relativeY;
    config.xScale = mirrored && !creature.isHeadingLeft ? -scale : scale;
    config.yScale = scale;
    auto e = creature.displayEffect(effect, config);
    if (!e) return nullptr;
    // Shown inside the creature's group first: the field's layer takes it from there.
    e->group->x = config.x;
    e->group->y = config.y;
    e->group->xScale = config.xScale;
    e->group->yScale = config.yScale;
    creature.world.somethingAdded(mode, e->group);
    return e;
}

void groundEffect(Creature& creature, const std::string& name, double x, double y, const std::string& mode,
                  double scale, std::optional<platform::Color> tint) {
    Component::EffectConfig c;
    c.x = x;
    c.y = y;
    c.xScale = c.yScale = scale;
    auto fx = creature.displayEffect(name, c);
    if (!fx) return;
    if (fx->sprite) {
        if (tint) fx->sprite->fill = *tint;
        // The height comes from the effect's own sprite, so a shard without one keeps the
        // relativeY it arrived with.
        if (name == "shard") fx->group->relativeY = fx->sprite->height();
    }
    fx->group->x = x;
    fx->group->y = y;
    creature.world.somethingAdded(mode, fx->group);
}

Creature* callEnemy(Enemy& caller, const std::string& kind, double x, double y, int minLevel, int maxLevel,
                    bool isDungeonBoss) {
    // The range is put right before the roll: levels start at 1 and hi never falls below lo.
    // Limits 0 and 3 roll 1 to 3; limits 5 and 3 give 5.
    const long lo = std::max(1, minLevel), hi = std::max(lo, static_cast<long>(maxLevel));
    Creature* c = caller.world.battle().addEnemy(kind, x, y, static_cast<int>(roll(lo, hi)), isDungeonBoss);
    if (!c) return nullptr;
    caller.world.somethingAdded("sorted", c->group);
    caller.world.somethingAdded("bottom", c->body);
    if (caller.isHeadingLeft) c->headingLeft();
    else c->headingRight();
    return c;
}

std::shared_ptr<platform::Sprite> ownSprite(const SpriteDescriptor& sheet, const std::string& image) {
    auto s = std::make_shared<platform::Sprite>();
    s->path = image;
    s->standInKind = "enemy";
    s->setSheet(sheet.platformSheet(32, 32));
    // A sheet without sequences leaves none set, since front() needs a list that is not empty.
    if (!s->sequences().empty()) s->setSequence(s->sequences().front().name);
    return s;
}

void behindFigure(Enemy& enemy, std::shared_ptr<platform::Sprite>& sprite, const SpriteDescriptor& sheet,
                  const std::string& image, const std::string& sequence) {
    if (!enemy.animated) return;
    // `sheet` and `image` count only on the call that makes the sprite; later calls reuse what the
    // caller's pointer holds and change just its place, scale and sequence.
    if (!sprite) {
        sprite = ownSprite(sheet, image);
        sprite->standInKind = "effect";
    }
    enemy.animated->insert(sprite);
    sprite->toBack();
    sprite->xScale = sprite->yScale = Creature::SPRITE_SCALE;
    sprite->setSequence(sequence);
    sprite->play();
}

void setBodiesActive(Enemy& enemy, bool on) {
    for (auto* b : {&enemy.shadowBody, &enemy.hitBody})
        if (*b && !(*b)->isRemoved()) (*b)->setActive(on);
}

platform::Color enemyTint() {
    if (!scene.Field) return {1, 1, 1, 1};
    auto c = scene.Field->getColorMultiply("Enemy");
    return {c.r, c.g, c.b, 1};
}

double ownStat(const Enemy& enemy, const std::string& key, double def) {
    const auto& v = enemy.stats->other(key);
    if (v.is_number() && std::isfinite(v.get<double>())) return v.get<double>();
    // The key joins kind and stat, so many enemies of one kind share a single warning.
    platform::log().once(platform::LogLevel::Warning, "own-stat:" + enemy.name + ":" + key,
                         "Enemy kind \"" + enemy.name + "\": its stats have no number " + key + "; it fights with " +
                             std::to_string(static_cast<long>(def)));
    return def;
}

bool hasMove(const Enemy& enemy, std::initializer_list<const char*> sequences, const std::string& move) {
    for (const char* seq : sequences) {
        // An enemy without a sheet counts as lacking the sequence. The first gap settles the
        // answer, so the log names that one only.
        if (enemy.sheet && enemy.sheet->hasSequence(seq)) continue;
        platform::log().once(platform::LogLevel::Warning, "own-move:" + enemy.name + ":" + move,
                             "Enemy kind \"" + enemy.name + "\": its sprite has no sequence \"" + seq +
                                 "\"; it fights without its " + move);
        return false;
    }
    return true;
}

platform::Color backgroundOverlay() {
    if (!scene.Field || !scene.Field->Background) return {1, 1, 1, 1};
    const auto& o = scene.Field->Background->overlay;
    return {o[0], o[1], o[2], o[3]};
}

platform::TimerHandle OwnClock::after(double ms, std::function<void()> fn) {
    return platform::timers().performWithDelay(
        ms, [fn = std::move(fn)](const platform::TimerEvent&) { fn(); }, 1, life_);
}

platform::TimerHandle OwnClock::every(double ms, std::function<void()> fn) {
    return platform::timers().performWithDelay(
        ms, [fn = std::move(fn)](const platform::TimerEvent&) { fn(); }, 0, life_);
}

platform::TransitionHandle OwnClock::to(const std::shared_ptr<platform::DisplayObject>& target,
                                        platform::TransitionParams params) {
    // Only the completion callback is guarded by the token; a transition without one is passed on
    // as it is. The callback holds the token weakly, because a strong hold would keep it alive and
    // defeat the test.
    if (params.onComplete) {
        // Nothing of a behaviour object that is gone is called.
        params.onComplete = [fn = std::move(params.onComplete), life = std::weak_ptr<int>(life_)](platform::DisplayObject* o) {
            if (life.lock()) fn(o);
        };
    }
    return platform::transitions().to(target, std::move(params));
}

void OwnClock::fade(platform::TransitionHandle& handle, const std::shared_ptr<platform::DisplayObject>& target,
                    double alpha, double ms, const std::string& easing, std::function<void()> done) {
    // The old fade goes first, so two never pull at the same alpha through one handle. Without a
    // target the handle stays empty and `done` runs at once, before fade() returns.
    cancel(handle);
    if (!target) {
        if (done) done();
        return;
    }
    platform::TransitionParams p;
    p.to = {{"alpha", alpha}};
    p.time = ms;
    p.easing = easing;
    if (done) p.onComplete = [done = std::move(done)](platform::DisplayObject*) { done(); };
    handle = to(target, std::move(p));
}

// Takes the handle by reference and empties it, so a second cancel, or a later pause or resume,
// does nothing.
void OwnClock::cancel(platform::TimerHandle& t) {
    if (t) platform::timers().cancel(t);
    t.reset();
}
void OwnClock::cancel(platform::TransitionHandle& t) {
    if (t) platform::transitions().cancel(t);
    t.reset();
}
void OwnClock::pause(platform::TimerHandle& t) {
    if (t) platform::timers().pause(t);
}
void OwnClock::pause(platform::TransitionHandle& t) {
    if (t) platform::transitions().pause(t);
}
void OwnClock::resume(platform::TimerHandle& t) {
    if (t) platform::timers().resume(t);
}
void OwnClock::resume(platform::TransitionHandle& t) {
    if (t) platform::transitions().resume(t);
}

} // namespace Script::Game::Creatures::Enemies
