/*
 * Lends out projectiles from pools kept by name, sends each along a straight transition and takes
 * it back at the end. A flight begins with get, which reuses a parked projectile of the same world
 * or makes one, and show, which fills in aim, damage and sequence from the config and the
 * launcher. It ends in onFlightEnd when nothing was struck, or in hitObject; both go through
 * giveBack, and dispose parks the projectile. The pool owns only parked projectiles, so the taker
 * must hold the pointer from get while it flies.
 */
#include "Script/Game/Creatures/Component/Projectile.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/DataModules.h"
#include "platform/Log.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Fields/PopUpRecord.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Component {

namespace {

// parked owns the idle projectiles; made holds weak pointers to those get has built, so removeAll
// can reach the ones in flight without keeping any alive.
struct Pools {
    std::map<std::string, std::deque<std::shared_ptr<Projectile>>> parked;
    std::vector<std::weak_ptr<Projectile>> made;
};
Pools& pools() {
    static Pools p;
    return p;
}

constexpr double PI = 3.14159265358979323846;

} // namespace

// The result is cached even when the sprite or its source is absent; it then has no boxes and no
// hit sequences.
std::shared_ptr<const ProjectileDescriptor> ProjectileDescriptor::load(const std::string& name) {
    static platform::DataCache<std::shared_ptr<const ProjectileDescriptor>> built;
    auto& cache = built.entries();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto d = std::make_shared<ProjectileDescriptor>();
    d->sprite = SpriteDescriptor::load("Image.Projectile." + name + ".sprite");
    if (d->sprite && d->sprite->source) {
        const auto& src = *d->sprite->source;
        if (auto a = src.find("attackBoundaries"); a != src.end() && a->is_object())
            for (auto& [seq, box] : a->items())
                if (auto b = Box::fromJson(box)) d->attackBoundaries[seq] = *b;
        if (auto h = src.find("hitSequence"); h != src.end() && h->is_object())
            for (auto& [seq, on] : h->items())
                if (on.is_boolean() && on.get<bool>()) d->hitSequence.insert(seq);
    }
    cache[name] = d;
    return d;
}

// Starts from the defaults and overwrites only what the record gives; a record that is no object
// yields them unchanged. hitListener and pinpointTarget are not read here, so a caller must set
// them itself.
ProjectileConfig ProjectileConfig::fromJson(const nlohmann::json& j) {
    ProjectileConfig c;
    if (!j.is_object()) return c;
    auto point = [](const nlohmann::json& p) -> std::optional<platform::Point> {
        if (p.is_object() && p.contains("x") && p.contains("y") && p["x"].is_number() && p["y"].is_number())
            return platform::Point{p["x"].get<double>(), p["y"].get<double>()};
        if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number())
            return platform::Point{p[0].get<double>(), p[1].get<double>()};
        return std::nullopt;
    };
    if (j.contains("throwPoint")) c.throwPoint = point(j["throwPoint"]);
    if (j.contains("target")) c.target = point(j["target"]);
    if (j.contains("atk") && j["atk"].is_number()) c.atk = j["atk"].get<double>();
    c.emptyAttack = j.value("emptyAttack", false);
    c.isCritical = j.value("isCritical", false);
    if (j.contains("showMiss") && j["showMiss"].is_boolean()) c.showMiss = j["showMiss"].get<bool>();
    if (j.contains("projectileSpeed") && j["projectileSpeed"].is_number()) c.projectileSpeed = j["projectileSpeed"].get<double>();
    if (j.contains("projectileRange") && j["projectileRange"].is_number()) c.projectileRange = j["projectileRange"].get<double>();
    c.alpha = j.value("alpha", 1.0);
    c.mode = j.value("mode", std::string("missile"));
    if (j.contains("sequence") && j["sequence"].is_string()) c.sequence = j["sequence"].get<std::string>();
    c.stopRotation = j.value("stopRotation", false);
    c.isNotFlipped = j.value("isNotFlipped", false);
    if (j.contains("buff") && j["buff"].is_object() && j["buff"].contains("name"))
        c.buff = BuffRecord{j["buff"].value("name", std::string()), j["buff"].value("data", nlohmann::json())};
    return c;
}

Projectile::Projectile(Fields::World& world, const std::string& projectileName)
    : name(projectileName), worldLife_(world.life()) {
    sheet = ProjectileDescriptor::load(projectileName);
    group = std::make_shared<PooledGroup>("projectile");
    group->name = projectileName;
    group->xScale = -1; // the sheets are drawn facing the other way
    sprite = std::make_shared<platform::Sprite>();
    sprite->path = "Image/Projectile/" + projectileName + "/sprite.png";
    sprite->standInKind = "projectile";
    sprite->label = projectileName;
    sprite->xScale = sprite->yScale = 0.5;
    const auto* desc = sheet->sprite.get();
    // A sheet without frames to show gets a single 48 by 16 frame whose sequence bears the
    // projectile's name, so front() below finds an entry and show's default sequence exists.
    if (desc && !desc->missing && !desc->getSequenceData().empty()) {
        sprite->setSheet(desc->platformSheet(48, 16));
    } else {
        sprite->setSheet({platform::Frame{0, 0, 48, 16}},
                         {platform::SpriteSequence{projectileName, {0}, 1000, 0, "forward", ""}});
    }
    sprite->setSequence(sprite->sequences().front().name);
    group->insert(sprite);
}

Projectile::~Projectile() { cancelFlight(); }

std::shared_ptr<Projectile> Projectile::get(Fields::World& world, const std::string& projectileName) {
    auto& p = pools();
    auto& list = p.parked[projectileName];
    // Only one made for this world is handed out; those of a world that is gone
    // are dropped first, as erasing from a deque's middle moves its elements.
    std::erase_if(list, [](const std::shared_ptr<Projectile>& e) { return e->worldLife_.expired(); });
    const auto life = world.life().lock();
    const auto mine = std::find_if(list.begin(), list.end(), [&life](const std::shared_ptr<Projectile>& e) {
        return e->worldLife_.lock() == life;
    });
    if (mine == list.end()) {
        auto made = std::make_shared<Projectile>(world, projectileName);
        made->group->isVisible = false;
        p.made.push_back(made);
        // The group stays in its field layer for the rest of the map.
        world.somethingAdded(projectileName == "soul-attack" ? "upper" : "sorted", made->group);
        return made;
    }
    auto e = std::move(*mine);
    list.erase(mine);
    return e;
}

size_t Projectile::parkedCount(const std::string& projectileName) {
    auto it = pools().parked.find(projectileName);
    return it == pools().parked.end() ? 0 : it->second.size();
}

void Projectile::removeAll() {
    auto& p = pools();
    // Clearing parked drops the pool's own references, so the weak pointers that still lock below
    // belong to projectiles held elsewhere.
    auto made = std::move(p.made);
    p.made.clear();
    p.parked.clear();
    // Projectiles still in flight are released too: the map they fly over is gone.
    for (auto& w : made)
        if (auto e = w.lock()) e->remove();
}

bool Projectile::isHitSequence() const { return sheet->isHitSequence(sprite->sequence()); }

void Projectile::cancelFlight() {
    if (transition) platform::transitions().cancel(transition);
    transition.reset();
}

void Projectile::show(Creature& from, const ProjectileConfig& config) {
    if (removed_) return;
    // A raw pointer: the launcher must stay alive until the projectile is given back, as
    // onFlightEnd and giveBack call into it.
    launcher = &from;
    source = from.getType();
    showMiss = config.showMiss.value_or(!from.world.hud().isSummoning());

    platform::Point tp = config.throwPoint.value_or(platform::Point{0, 0});
    // Heading left means toward larger x here. With the creature at 100 and a throw point x of 20
    // the flight starts at 120 heading left and at 80 otherwise.
    double sx = from.getX() + (from.isHeadingLeft ? tp.x : -tp.x);
    double sy = from.getY() + tp.y;

    double rangeV = config.projectileRange.value_or(from.stats ? from.stats->otherNumber("projectileRange", 0) : 0);
    double speedV = config.projectileSpeed.value_or(from.stats ? from.stats->otherNumber("projectileSpeed", 0) : 0);
    // The aim is the config's target if given, else a living selected target at its y less half
    // its sprite height, else a point straight ahead at full range.
    platform::Point aim;
    if (config.target) aim = *config.target;
    else if (from.selectedTarget && !from.selectedTarget->isDead())
        aim = {from.selectedTarget->getX(), from.selectedTarget->getY() - from.selectedTarget->spriteHalfHeight()};
    else aim = {sx + (from.isHeadingLeft ? rangeV : -rangeV), sy};

    if (!config.isNotFlipped) {
        if (aim.x > sx) from.headingLeft();
        else from.headingRight();
    }

    hitListener = config.hitListener;
    // Without an atk in the config the launcher's is taken at the moment of the throw, so later
    // changes to its stats do not alter this flight. An empty attack leaves atk unset rather than
    // 0.
    atk = config.atk ? config.atk : std::optional<double>(from.stats ? from.stats->get(StatId::Atk) : 0);
    if (config.emptyAttack) atk.reset();
    buff = config.buff;
    acc = from.stats ? from.stats->get(StatId::Acc) : 0;
    isCritical = config.isCritical;
    speed = speedV;
    range = rangeV;
    group->alpha = config.alpha;
    mode = config.mode;
    pinpointTarget = config.pinpointTarget;
    hittedObject.clear();

    std::string seq = config.sequence.value_or(name);
    if (!sprite->setSequence(seq))
        platform::log().once(platform::LogLevel::Warning, "projectile-seq:" + name + ":" + seq,
                             "Projectile " + name + " has no sequence " + seq);
    sprite->setFrame(1);
    sprite->play();
    // Looked up by the sequence the sprite reports, not by the one asked for, so the box fits what
    // is shown; reset first, as a box from the last flight may remain.
    attackBoundary.reset();
    if (auto it = sheet->attackBoundaries.find(sprite->sequence()); it != sheet->attackBoundaries.end())
        attackBoundary = it->second;

    // Measured from the aim back to the start, to suit the mirrored group: a level aim toward
    // smaller x gives 0 degrees, one toward larger x gives 180.
    double dx = sx - aim.x, dy = sy - aim.y;
    deg = std::atan2(dy, dx) * 180 / PI;
    group->rotation = config.stopRotation ? 0 : deg;

    double dist = std::hypot(aim.x - sx, aim.y - sy);
    // An aim on the start point flies straight ahead.
    double ux = dist > 1e-9 ? (aim.x - sx) / dist : (from.isHeadingLeft ? 1 : -1);
    double uy = dist > 1e-9 ? (aim.y - sy) / dist : 0;
    // The aim sets only the direction. From 0, 0 with an aim at 30, 40 the distance is 50, and a
    // range of 200 ends the flight at 120, 160.
    targetX = sx + ux * range;
    targetY = sy + uy * range;

    cancelFlight();
    group->x = sx;
    group->y = sy;
    std::weak_ptr<Projectile> self = weak_from_this();
    sprite->onSprite = nullptr;
    platform::TransitionParams tp2;
    tp2.to = {{"x", targetX}, {"y", targetY}};
    // A range of 300 at speed 10 takes 1500; without a speed the time is 0, which also avoids
    // dividing by zero.
    tp2.time = speed > 0 ? 50 * range / speed : 0;
    tp2.onComplete = [self](platform::DisplayObject*) {
        if (auto me = self.lock()) me->onFlightEnd();
    };
    transition = platform::transitions().to(group, tp2);
    group->isVisible = true;
}

void Projectile::giveBack() {
    if (launcher) launcher->removeProjectile(*this);
    else dispose();
}

void Projectile::onFlightEnd() {
    transition.reset();
    // Launcher, position and showMiss are read before giveBack, because dispose clears the
    // launcher.
    Creature* from = launcher;
    double lx = from ? from->getX() : 0, ly = from ? from->getY() : 0;
    bool alive = from && !from->isDead();
    bool miss = showMiss;
    giveBack();
    if (alive && miss)
        Script::scene.dispatchRecord(Fields::PopUpRecord::kEvent, Fields::PopUpRecord::miss(lx, ly));
}

void Projectile::hitObject(const std::vector<Creature*>& objects) {
    // A laser is not used up by a hit: it keeps flying and its listener is not called from here.
    if (removed_ || mode == "laser") return;
    cancelFlight();
    // Copied because dispose empties hitListener, and giveBack may run before the call at the end.
    // With a hit sequence the projectile stays visible at the place it struck until the sequence
    // ends.
    auto listenerCopy = hitListener;
    if (sheet->hasHitSequence() && sprite->setSequence("hit")) {
        std::weak_ptr<Projectile> self = weak_from_this();
        sprite->onSprite = [self](const platform::SpriteEvent& ev) {
            if (ev.phase != "ended") return;
            if (auto me = self.lock()) me->giveBack();
        };
        sprite->play();
    } else {
        giveBack();
    }
    if (listenerCopy) listenerCopy(objects);
}

void Projectile::dispose() {
    if (removed_ || !group->isVisible) return; // given back twice: parked once
    pools().parked[name].push_back(shared_from_this());
    group->isVisible = false;
    group->rotation = 0;
    cancelFlight();
    sprite->onSprite = nullptr;
    sprite->pause();
    launcher = nullptr;
    pinpointTarget = nullptr;
    hittedObject.clear();
    hitListener = nullptr;
}

void Projectile::remove() {
    if (removed_) return;
    // Final, unlike dispose: the flag is set first, and from then on show, hitObject, dispose,
    // pause and resume return at once.
    removed_ = true;
    cancelFlight();
    sprite->onSprite = nullptr;
    sprite->pause();
    sprite->removeSelf();
    group->removeSelf();
    launcher = nullptr;
    pinpointTarget = nullptr;
    hitListener = nullptr;
    hittedObject.clear();
}

void Projectile::pause() {
    if (removed_) return;
    sprite->pause();
    if (transition) platform::transitions().pause(transition);
}

void Projectile::resume() {
    if (removed_ || !group->isVisible) return;
    sprite->play();
    if (transition) platform::transitions().resume(transition);
}

} // namespace Script::Game::Creatures::Component
