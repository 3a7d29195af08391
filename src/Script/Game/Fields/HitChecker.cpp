/*
 * Decides who is hit by blows, projectiles, casts and traps, and carries out the consequences.
 * Scene events arrive through listeners held only while the checker is not paused; each is routed
 * by its kind and the attacker's side. Boxes are placed in field coordinates and compared, evasion
 * is rolled where it applies, and the damage goes to the victim's getHit. Blows and projectiles
 * also send sparks and credit kills made by the hero or an ally, while casts and traps carry their
 * own numbers and skip both. Victims are tested for death at their turn, since an earlier hit may
 * have changed them.
 */
#include "Script/Game/Fields/HitChecker.h"

#include <algorithm>

#include "platform/Random.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/Fields/BoundaryCheck.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/PopUpRecord.h"
#include "Script/Game/Fields/SparkRecord.h"
#include "Script/Scene.h"
#include "Script/Tools/KeptRecord.h"
#include "Setting/BattleSetting.h"

namespace Script::Game::Fields {

using Creatures::Box;
using Creatures::BuffRecord;
using Creatures::Component::Projectile;

namespace {

// Events name creatures by integer id, not by pointer. A missing or non-integer entry gives null,
// and callers treat null as nobody.
Creature* creatureIn(const nlohmann::json& e, const char* key) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_number_integer()) return nullptr;
    return Creature::byId(it->get<int>());
}

// A missing entry stays distinct from 0: for dashVal, nothing means no throw at all, while 0 still
// reaches thrownAway.
std::optional<double> numberIn(const nlohmann::json& e, const char* key) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// A missing side counts as 0, so an object without width and height becomes a zero-sized box,
// which the checks reject.
std::optional<Box> boxIn(const nlohmann::json& e) {
    auto it = e.find("attackBoundary");
    if (it == e.end() || !it->is_object()) return std::nullopt;
    return Box{it->value("x", 0.0), it->value("y", 0.0), it->value("width", 0.0), it->value("height", 0.0)};
}

// Both sides must be 0. Such a box means "cannot hit or be hit" and has to be sorted out before
// overlaps, which counts touching edges and would let a mere point collide. A box 0 wide and 20
// high is still tested.
bool zeroSized(const Box& b) { return b.width == 0 && b.height == 0; }

} // namespace

HitChecker::HitChecker(World& world, EnemyManager& enemies) : world_(world), enemies_(enemies) { listen(); }

HitChecker::~HitChecker() { unlisten(); }

// Does nothing while listeners are held, so a resume without a pause before it does not register
// them twice and make one blow count double.
void HitChecker::listen() {
    if (!listeners_.empty()) return;
    auto on = [this](const char* event, platform::EventBus::Listener fn) {
        // The returned id is kept beside the event name because unlisten needs both to take the
        // listener away.
        listeners_.push_back({event, scene.addEventListener(event, std::move(fn))});
    };
    // One event, two forms. The JSON form may name a pinpoint target and gets an answer written
    // back; the record form skips JSON, has no such target and ignores the result.
    listeners_.push_back({BoundaryCheck::kEvent,
                          scene.addRecordListener<BoundaryCheck>(
                              BoundaryCheck::kEvent,
                              [this](nlohmann::json& e) {
                                  bool result = false;
                                  if (Creature* source = creatureIn(e, "source"))
                                      result = checkBoundaryCollision(
                                          *source,
                                          e.contains("type") && e["type"].is_string()
                                              ? sceneKindFromName(e["type"].get<std::string>())
                                              : world_.sceneKind(),
                                          numberIn(e, "dashVal"), creatureIn(e, "pinpointTarget"));
                                  // Written even when no source was found, so the sender can read
                                  // a false instead of a missing entry.
                                  e["result"] = result;
                              },
                              [this](const BoundaryCheck& c) {
                                  // Every attack frame of a battle: read as it is, no answer asked.
                                  if (Creature* source = Creature::byId(c.source))
                                      checkBoundaryCollision(*source, c.type, c.dashVal, nullptr);
                              })});
    // The projectile arrives as an unsigned key and is looked up among the source's own
    // projectiles, never used directly as an address. If the source does not find it, the event is
    // dropped.
    on("checkProjectileCollision", [this](nlohmann::json& e) {
        Creature* source = creatureIn(e, "source");
        if (!source || !e.contains("projectile") || !e["projectile"].is_number_unsigned()) return;
        if (auto p = source->projectileByKey(e["projectile"].get<uintptr_t>())) checkProjectileCollision(*source, *p);
    });
    on("checkEffectCollision", [this](nlohmann::json& e) { checkEffectCollision(e); });
    on("checkObstacleCollision", [this](nlohmann::json& e) { checkObstacleCollision(e); });
}

// Clearing the list matters as much as removing the listeners: listen refuses to register while it
// holds entries.
void HitChecker::unlisten() {
    for (auto& [name, id] : listeners_) scene.removeEventListener(name, id);
    listeners_.clear();
}

// Collision events sent during a pause find no listener here and are not made up for on resume.
void HitChecker::pause() {
    FieldManager::pause();
    unlisten();
}

void HitChecker::resume() {
    FieldManager::resume();
    listen();
}

// ---- boxes -----------------------------------------------------------------------------------

std::array<double, 4> HitChecker::place(const Box& b, double X, double Y, std::optional<bool> headingLeft,
                                        const EdgeScale& s) {
    // Boxes are written for a creature heading left; another heading, or none, mirrors them about
    // X. Box x -50, width 30 at X 100 spans 50 to 80 heading left and 120 to 150 otherwise. The
    // scales multiply each edge's offset from the creature, not the box's size, and left and right
    // follow the box through the mirroring.
    const double top = Y + b.y * s.up, bottom = Y + (b.y + b.height) * s.down;
    if (headingLeft && *headingLeft) return {X + b.x * s.left, top, X + (b.x + b.width) * s.right, bottom};
    return {X - (b.x + b.width) * s.right, top, X - b.x * s.left, bottom};
}

// Both arrays hold left, top, right, bottom, as place returns them. The boxes must meet on both
// axes; a gap on one is enough for false.
bool HitChecker::overlaps(const std::array<double, 4>& a, const std::array<double, 4>& b) {
    // Edges that only touch count as overlap.
    return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

// Creatures of the same type never hit each other. Both boxes are optional and may be absent from
// one moment to the next, so they are tested before being read; s1 scales the attacker's box and
// s2 the victim's.
bool HitChecker::checkCollision(Creature& attacker, Creature& victim, const EdgeScale& s1, const EdgeScale& s2) {
    if (attacker.getType() == victim.getType()) return false;
    if (!attacker.attackBoundary || !victim.sheet || !victim.sheet->hitBoundary) return false;
    const Box& a = *attacker.attackBoundary;
    const Box& h = *victim.sheet->hitBoundary;
    if (zeroSized(a) || zeroSized(h)) return false;
    return overlaps(place(a, attacker.getX(), attacker.getY(), attacker.isHeadingLeft, s1),
                    place(h, victim.getX(), victim.getY(), victim.isHeadingLeft, s2));
}

// Aims at the victim's shadow, not its hit box. A shadow 40 wide and 20 high gives an area from
// -12 to 12 across and -6 to 6 down around the victim's position. It is symmetric, so the heading
// passed for it makes no difference.
bool HitChecker::checkAutoTargetCollision(Creature& attacker, Creature& victim) {
    const auto& autoBox = attacker.autoTargetBoundary;
    if (attacker.getType() == victim.getType() || !autoBox) return false;
    // What no blow can reach is no aim: the hero is not drawn after it.
    if (victim.sheet && victim.sheet->hitBoundary && zeroSized(*victim.sheet->hitBoundary)) return false;
    // 60 % of the target's shadow, centred on it.
    const Box shadow{-0.3 * victim.shadowWidth, -0.3 * victim.shadowHeight, 0.6 * victim.shadowWidth,
                     0.6 * victim.shadowHeight};
    return overlaps(place(*autoBox, attacker.getX(), attacker.getY(), attacker.isHeadingLeft),
                    place(shadow, victim.getX(), victim.getY(), true));
}

bool HitChecker::isEvade(Creature& attacker, Creature& victim, const std::string& skillName) {
    return victim.stats->isEvade(attacker.stats->get(Creatures::Component::StatId::Acc), skillName);
}

// ---- damage -------------------------------------------------------------------------------------

std::pair<double, bool> HitChecker::attackPointByCreature(Creature& attacker, Creature& victim, bool isProjectile) {
    // More than a calculation: it may drop soul orbs, zoom the view and run the status events of
    // both sides. Call it once per hit that really lands, after the evasion and death tests, never
    // to preview damage.
    auto value = attacker.stats->damageTo({attacker.getState(), &attacker, &victim});
    bool isCritical = value.isCritical;
    if (attacker.getType() == "player") {
        // The combo step set in BattleSetting is critical whatever was rolled. At other steps the
        // hero's status has the last word on the roll.
        auto step = attacker.attackHandlerCurrent();
        if (step && *step == Setting::BattleSetting::values().autoCriticalAttackIndex) isCritical = true;
        else if (attacker.status) isCritical = attacker.status->isCriticalAttack(isCritical);
        // A roll below 15: 14 chances in 100.
        int souls = isCritical && platform::rng().random(1, 100) < 100 * SOUL_CHANCE ? 1 : 0;
        // The status may add orbs to the one from the roll, and is asked on ordinary hits too,
        // with isCritical telling it which kind this was.
        if (attacker.status) souls += static_cast<int>(attacker.status->getSoulOnAttack(0, isCritical));
        for (int i = 0; i < souls; ++i) {
            // Scatters each orb up to 10 units to either side of the victim: at x 300, r = 0 gives
            // 290, r = 5 gives 300 and r = 10 gives 310. The y value is spread alike, then raised
            // by half the shadow's height.
            const double r = static_cast<double>(platform::rng().random(0, 10));
            const double r2 = static_cast<double>(platform::rng().random(0, 10));
            scene.dispatchEvent("addOrb", {{"config",
                                            {{"x", victim.getX() - 10 + 2 * r},
                                             {"y", victim.getY() - 10 + 2 * r2 - victim.shadowHeight / 2},
                                             {"isEternalOrb", false}}}});
        }
        if (world_.battle().playerSkillName() != "chain-slice")
            signal(isCritical ? "criticalHitZoom" : "subtleZoom");
    }
    const double damage = victim.stats->damageBy(value.atk, isCritical, value.criDmg);
    // Both status events run before the caller passes the damage to getHit, so they see the victim
    // as it was before this hit.
    if (attacker.status) attacker.status->attackEvent(&attacker, &victim, damage);
    if (victim.status) victim.status->defendEvent(&attacker, &victim, damage, isCritical, isProjectile);
    return {damage, isCritical};
}

// For hits without a living attacker's stats behind them: the victim's own stats reduce the value,
// with no critical, no orbs, no zoom and no status events.
double HitChecker::attackPointOnly(double atk, Creature& victim) { return victim.stats->damageBy(atk, false, 0); }

// Settles a kill. For the hero the victim's dead flag is the guard: it is set before the
// experience is paid, so a second deadly hit on the same victim pays nothing more.
void HitChecker::afterHit(Creature& source, Creature& victim, bool died) {
    if (!died) return;
    const std::string type = source.getType();
    if (type == "player") {
        if (victim.dead) return;
        victim.dead = true;
        world_.battle().gainExp(victim.stats->exp);
        if (dynamic_cast<Creatures::Enemy*>(&victim)) {
            const int level = world_.battle().skillLevel("killing-instinct");
            if (level > 0) {
                if (auto* player = world_.player()) {
                    // The row is null when the skill table lacks a value for this level; the
                    // status is then left alone.
                    const auto row = world_.battle().killingInstinct(level);
                    if (row.is_object()) player->setStatus("killing-instinct", row);
                }
            }
        }
    } else if (type == "ally") {
        world_.battle().gainExp(victim.stats->exp);
    }
}

// Applies the damage first and shows the spark after it. getHit receives pointers to the caller's
// buff and to a local config, so both are good only during the call. The result says whether the
// victim died, for afterHit to settle.
bool HitChecker::strike(Creature& source, Creature& victim, std::pair<double, bool> damage,
                        const std::optional<BuffRecord>& buff, std::optional<double> rotation) {
    HitConfig config;
    config.isCritical = damage.second;
    const bool died = victim.getHit(damage.first, buff ? &*buff : nullptr, &config);
    spark(source, victim, buff, damage.second, rotation);
    return died;
}

// ---- events ---------------------------------------------------------------------------------------

void HitChecker::spark(Creature& source, Creature& target, const std::optional<BuffRecord>& buff, bool isCritical,
                       std::optional<double> rotation) {
    // The record names both creatures by id but carries the buff as a pointer into the caller's
    // optional, so a listener that wants the buff later has to copy it.
    scene.dispatchRecord(SparkRecord::kEvent, SparkRecord{source.id, target.id, isCritical, buff ? &*buff : nullptr, rotation});
}

void HitChecker::signal(const char* event) {
    // The kept record is moved into the dispatch and what comes back is stored again, so frequent
    // signals can reuse its room.
    signal_ = scene.dispatchEvent(event, std::move(Tools::keptRecord(signal_, 0)));
}

// The text appears at the attacker's position, not at that of the creature that evaded.
void HitChecker::missAt(Creature& source) {
    scene.dispatchRecord(PopUpRecord::kEvent, PopUpRecord::miss(source.getX(), source.getY()));
}

void HitChecker::throwBack(Creature& victim, Creature& source, std::optional<double> dashVal, bool isCritical) {
    // A critical blow throws with twice the value: 30 becomes 60. Without a value the victim is
    // not moved.
    if (!dashVal) return;
    victim.thrownAway(source.getX(), source.getY(), isCritical ? *dashVal * 2 : *dashVal);
}

bool HitChecker::checkBoundaryCollision(Creature& source, SceneKind type, std::optional<double> dashVal,
                                        Creature* pinpointTarget) {
    // Only a city check gives a meaningful answer, true when an NPC was met. A battle check
    // returns false even when it hit, so the result must not be read as "landed".
    const std::string side = source.getType();
    if (type == SceneKind::Battle) {
        if (side == "player" || side == "ally") checkEnemyCollision(source, dashVal, pinpointTarget);
        else if (side == "enemy") checkPlayerCollision(source, dashVal, pinpointTarget);
        return false;
    }
    if (type == SceneKind::City) return checkNPCCollision(source);
    return false;
}

void HitChecker::checkEnemyCollision(Creature& source, std::optional<double> dashVal, Creature* pinpointTarget) {
    const std::string skill = world_.battle().playerSkillName();
    bool hit = false, missed = false;
    // A pinpoint target narrows the blow to that one creature; without it everyone in reach is
    // open to it.
    auto legal = [&](Creature* c) { return !pinpointTarget || c == pinpointTarget; };
    enum class Side { Enemy, Gate, Breakable };
    auto strikeSide = [&](const auto& victims, Side kind) {
        for (Creature* victim : victims) {
            // Death and collision are tested before the evasion roll, so a target out of reach or
            // already dead cannot cause a "miss".
            if (!legal(victim) || victim->isDead() || !checkCollision(source, *victim)) continue;
            if (isEvade(source, *victim, skill)) {
                missed = true;
                continue;
            }
            // A breakable always loses exactly one point, never critical; only enemies take buffs and blows back.
            auto damage = kind == Side::Breakable ? std::pair{1.0, false} : attackPointByCreature(source, *victim, false);
            auto buff = kind == Side::Enemy ? source.inflictBuff() : std::optional<BuffRecord>();
            // The inner strike runs first and its result tells afterHit whether to settle a kill.
            // The throw comes last, after damage and buff have been applied.
            afterHit(source, *victim, strike(source, *victim, damage, buff));
            hit = true;
            if (kind == Side::Enemy) throwBack(*victim, source, dashVal, damage.second);
        }
    };
    // A victim's hit may spawn or release others: walk a copy, in kept room (a blow
    // that a blow sets off takes room of its own).
    auto victims = std::move(victims_);
    victims.assign(enemies_.enemies.begin(), enemies_.enemies.end());
    strikeSide(victims, Side::Enemy);
    victims_ = std::move(victims);
    // gates() and breakables() return lists of their own, so unlike the manager's enemy list they
    // need no further copy here.
    strikeSide(world_.battle().gates(), Side::Gate);
    strikeSide(world_.battle().breakables(), Side::Breakable);
    const bool isPlayerSide = source.getType() == "player";
    // A blow without a hit ends the hero's combo display, not an ally's. The miss text also needs
    // a target that evaded and no summon under way.
    if (!hit) {
        if (isPlayerSide) signal("hideComboInfo");
        if (missed && !world_.hud().isSummoning()) missAt(source);
        return;
    }
    world_.playSound("slash" + std::to_string(platform::rng().random(1, 5)));
    if (isPlayerSide || source.getType() == "ally") {
        world_.battle().setEnableCombo(source, true);
        if (isPlayerSide) signal("displayComboInfo");
    }
}

void HitChecker::checkPlayerCollision(Creature& source, std::optional<double> dashVal, Creature* pinpointTarget) {
    bool hit = false, missed = false;
    auto legal = [&](Creature* c) { return !pinpointTarget || c == pinpointTarget; };
    if (Creature* player = world_.player();
        player && legal(player) && !player->isDead() && checkCollision(source, *player)) {
        // A dash dodges like an evasion.
        if (player->maxEva || isEvade(source, *player)) {
            missed = true;
        } else {
            auto damage = attackPointByCreature(source, *player, false);
            strike(source, *player, damage, source.inflictBuff());
            hit = true;
            // attackPointByCreature zooms only for the hero's own attacks, so a hit taken by the
            // hero asks for its zoom here.
            signal("subtleZoom");
            throwBack(*player, source, dashVal, damage.second);
        }
    }
    for (auto* ally : world_.battle().allies()) {
        if (!legal(ally) || !checkCollision(source, *ally)) continue;
        if (isEvade(source, *ally)) {
            missed = true;
            continue;
        }
        if (ally->isDead()) continue;
        auto damage = attackPointByCreature(source, *ally, false);
        strike(source, *ally, damage, source.inflictBuff());
        hit = true;
        throwBack(*ally, source, dashVal, damage.second);
    }
    // "miss" only where a target evaded: a blow that reaches nobody shows nothing.
    if (!hit && missed && !world_.hud().isSummoning()) missAt(source);
}

// Talks to the first NPC in list order that the source's attack box meets, then stops, so one
// action cannot open two talks. The true result travels back to the sender in the event.
bool HitChecker::checkNPCCollision(Creature& source) {
    for (auto* npc : world_.battle().npcs()) {
        if (!checkCollision(source, *npc)) continue;
        nlohmann::json e{{"npc", npc->id}, {"source", source.id}, {"x", source.getX()}, {"y", source.getY()}};
        scene.dispatchEvent("talkToNPC", e);
        return true;
    }
    return false;
}

// Only looks: no damage, no evasion roll. It returns the position of the first match in list
// order, enemies before gates, which need not be the nearest; breakables are not considered.
std::optional<std::pair<double, double>> HitChecker::isCollideEnemy(Creature& source, bool isAutoTarget) {
    auto test = [&](Creature& c) { return isAutoTarget ? checkAutoTargetCollision(source, c) : checkCollision(source, c); };
    for (auto* e : enemies_.enemies)
        if (!e->isDead() && test(*e)) return std::make_pair(e->getX(), e->getY());
    for (auto* g : world_.battle().gates())
        if (!g->isDead() && test(*g)) return std::make_pair(g->getX(), g->getY());
    return std::nullopt;
}

// ---- projectiles ----------------------------------------------------------------------------------

void HitChecker::checkProjectileCollision(Creature& launcher, Projectile& projectile) {
    // A projectile strikes only in its hit sequence; outside it nothing is tested and hittedObject
    // stays as it was.
    if (!projectile.isHitSequence()) return;
    std::vector<Creature*> hitList;
    bool countsAsHit = false;
    auto tested = [&](Creature& c, const EdgeScale& scale) {
        // A laser passes over a creature it is already recorded as having met, so a beam that
        // stays on a target does not strike it at every check.
        if (projectile.mode == "laser" && projectile.hittedObject[&c]) return false;
        if (projectile.mode == "pinpoint" && projectile.pinpointTarget != &c) return false;
        bool met = false;
        if (projectile.attackBoundary && c.sheet && c.sheet->hitBoundary && !zeroSized(*projectile.attackBoundary) &&
            !zeroSized(*c.sheet->hitBoundary) && c.getType() != launcher.getType())
            met = overlaps(place(*projectile.attackBoundary, projectile.getX(), projectile.getY(), std::nullopt),
                           place(*c.sheet->hitBoundary, c.getX(), c.getY(), c.isHeadingLeft, scale));
        // The meeting is recorded before the caller rolls evasion, so a creature that evades a
        // laser gets no second test from it while the record stands. Other modes overwrite the
        // entry at each check.
        projectile.hittedObject[&c] = met;
        return met;
    };
    // Uses the accuracy carried by the projectile, so the roll does not depend on the launcher's
    // present stats.
    auto projEvade = [&](Creature& victim) { return victim.stats->isEvade(projectile.acc, ""); };
    const std::string side = launcher.getType();
    if (side == "player" || side == "ally") {
        // A copy, because a hit may add or remove enemies while the loop runs.
        auto list = enemies_.enemies;
        for (auto* enemy : list) {
            // A dead enemy is normally skipped, but one held for a summon can still be struck.
            if (!tested(*enemy, {}) || projEvade(*enemy) || !(!enemy->isDead() || enemy->isOnSummon)) continue;
            // A projectile with its own atk hands that number to strike as it is: no critical, no
            // orbs, no status events. Only without one are the launcher's stats rolled against the
            // enemy.
            auto damage = projectile.atk ? std::pair{*projectile.atk, false} : attackPointByCreature(launcher, *enemy, true);
            auto buff = projectile.buff ? projectile.buff : launcher.inflictBuff();
            afterHit(launcher, *enemy, strike(launcher, *enemy, damage, buff));
            hitList.push_back(enemy);
            countsAsHit = true;
        }
        for (auto* gate : world_.battle().gates()) {
            if (!tested(*gate, {}) || gate->isDead() || projEvade(*gate)) continue;
            auto damage = attackPointByCreature(launcher, *gate, true);
            afterHit(launcher, *gate, strike(launcher, *gate, damage, std::nullopt));
            hitList.push_back(gate);
            countsAsHit = true;
        }
        // From the hero's side breakables are struck but not counted: a projectile meeting nothing
        // else makes no sound, gets no hitObject call and goes on. An enemy's projectile does
        // count them.
        if (projectile.mode != "pinpoint")
            for (auto* b : world_.battle().breakables()) {
                if (!tested(*b, {}) || b->isDead()) continue;
                strike(launcher, *b, {1, false}, std::nullopt); // exactly one point, never critical
            }
    } else if (side == "enemy") {
        // A projectile can outlive its launcher. It then strikes with its own atk, or 0 if it has
        // none, and its critical flag only marks the hit, since attackPointOnly adds no critical
        // damage. A living launcher is rolled anew for each victim.
        auto damageFor = [&](Creature& victim) -> std::pair<double, bool> {
            if (launcher.isDead()) return {attackPointOnly(projectile.atk.value_or(0), victim), projectile.isCritical};
            return attackPointByCreature(launcher, victim, true);
        };
        if (Creature* player = world_.player()) {
            // Against enemy projectiles three of the edges of the hero's hit box lie nearer to the
            // hero's position than drawn; the other checks here use the default scale.
            const EdgeScale playerScale{0.6, 1, 0.8, 0.8};
            if (tested(*player, playerScale) && !projEvade(*player) && !player->isDead() && !player->maxEva) {
                auto buff = projectile.buff ? projectile.buff : launcher.inflictBuff();
                strike(launcher, *player, damageFor(*player), buff, projectile.deg);
                signal("subtleZoom");
                hitList.push_back(player);
                countsAsHit = true;
            }
        }
        for (auto* ally : world_.battle().allies()) {
            if (!tested(*ally, {}) || projEvade(*ally) || ally->isDead()) continue;
            strike(launcher, *ally, damageFor(*ally), launcher.inflictBuff());
            hitList.push_back(ally);
            countsAsHit = true;
        }
        if (projectile.mode != "pinpoint")
            for (auto* b : world_.battle().breakables()) {
                if (!tested(*b, {}) || b->isDead()) continue;
                strike(launcher, *b, {1, false}, std::nullopt); // exactly one point, never critical
                hitList.push_back(b);
                countsAsHit = true;
            }
    }
    // When nobody counted, the projectile is not told of a hit, so hitObject cannot react to a
    // mere evasion.
    if (!countsAsHit) return;
    if (side != "enemy") world_.playSound("slash" + std::to_string(platform::rng().random(2, 5)));
    projectile.hitObject(hitList);
}

// ---- casts and traps ---------------------------------------------------------------------------------

void HitChecker::checkEffectCollision(const nlohmann::json& e) {
    // A cast carries its own numbers: {x, y, isHeadingLeft, atk, acc, attackBoundary}.
    const auto& src = e.contains("source") && e["source"].is_object() ? e["source"] : nlohmann::json::object();
    auto box = boxIn(src);
    // Only casts of type "enemy", also the default, are handled, which is why just the hero,
    // allies and breakables are tested below.
    if (!box || zeroSized(*box) || e.value("type", std::string("enemy")) != "enemy") return;
    // Without a heading in the source, place mirrors the box as it does for a creature heading
    // right.
    const auto area = place(*box, src.value("x", 0.0), src.value("y", 0.0),
                            src.contains("isHeadingLeft") ? std::optional<bool>(src.value("isHeadingLeft", true))
                                                          : std::nullopt);
    const double atk = src.value("atk", 0.0), acc = src.value("acc", 0.0);
    std::optional<BuffRecord> buff;
    if (e.contains("buff") && e["buff"].is_object() && e["buff"].contains("name"))
        buff = BuffRecord{e["buff"].value("name", ""), e["buff"].value("data", nlohmann::json())};
    // A cast gives dashVal beside its source; a trap, below, gives it inside the source.
    auto dashVal = numberIn(e, "dashVal");
    auto meets = [&](Creature& c) {
        return c.sheet && c.sheet->hitBoundary && !zeroSized(*c.sheet->hitBoundary) &&
               overlaps(area, place(*c.sheet->hitBoundary, c.getX(), c.getY(), c.isHeadingLeft));
    };
    // Hides the member strike on purpose of this scope: no spark, no kill settled, no status
    // events. The victim is thrown away from the cast's position, and only when a dashVal was
    // given.
    auto strike = [&](Creature& victim) {
        victim.getHit(attackPointOnly(atk, victim), buff ? &*buff : nullptr);
        if (dashVal) victim.thrownAway(src.value("x", 0.0), src.value("y", 0.0), dashVal);
    };
    if (Creature* p = world_.player(); p && meets(*p) && !p->stats->isEvade(acc, "") && !p->isDead() && !p->maxEva)
        strike(*p);
    for (auto* a : world_.battle().allies())
        if (meets(*a) && !a->stats->isEvade(acc, "") && !a->isDead()) strike(*a);
    // Breakables lose one point whatever the cast's atk, with no evasion roll, buff or throw.
    for (auto* b : world_.battle().breakables())
        if (meets(*b) && !b->isDead()) b->getHit(1);
}

void HitChecker::checkObstacleCollision(const nlohmann::json& e) {
    // A trap: {x, y, atk, dashVal, attackBoundary, throwX?, throwY?}.
    const auto& src = e.contains("source") && e["source"].is_object() ? e["source"] : nlohmann::json::object();
    auto box = boxIn(src);
    if (!box || zeroSized(*box)) return;
    const double X = src.value("x", 0.0), Y = src.value("y", 0.0);
    // With no heading the box is mirrored: x 0 and width 40 at X 100 covers 60 to 100, not 100 to
    // 140. Trap data has to be written with that in mind.
    const auto area = place(*box, X, Y, std::nullopt);
    const double atk = src.value("atk", 0.0);
    auto dashVal = numberIn(src, "dashVal");
    // The point to be thrown away from is the trap's own position unless the source names another,
    // each coordinate on its own.
    const double tx = src.value("throwX", X), ty = src.value("throwY", Y);
    // No evasion roll and no test for a dash: a living creature with a hit box that touches the
    // trap's area is hit.
    auto meets = [&](Creature& c) {
        return !c.isDead() && c.sheet && c.sheet->hitBoundary && !zeroSized(*c.sheet->hitBoundary) &&
               overlaps(area, place(*c.sheet->hitBoundary, c.getX(), c.getY(), c.isHeadingLeft));
    };
    // A trap that names a status puts it on whoever it hits, before the damage.
    const std::string applyStatus = e.contains("applyStatus") && e["applyStatus"].is_string() ? e["applyStatus"].get<std::string>() : "";
    auto strike = [&](Creature& victim, bool thrown) {
        if (!applyStatus.empty() && thrown) victim.setStatus(applyStatus); // gates take the damage only
        victim.getHit(attackPointOnly(atk, victim));
        if (thrown) victim.thrownAway(tx, ty, dashVal);
    };
    // A copy again, since a trap's damage or throw may change the manager's list during the loop.
    auto list = enemies_.enemies;
    for (auto* en : list)
        if (meets(*en)) strike(*en, true);
    for (auto* g : world_.battle().gates())
        if (meets(*g)) strike(*g, false);
    for (auto* a : world_.battle().allies())
        if (meets(*a)) strike(*a, true);
    if (Creature* p = world_.player(); p && meets(*p)) strike(*p, true);
}

} // namespace Script::Game::Fields
