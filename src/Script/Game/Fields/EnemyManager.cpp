/*
 * Brings enemies onto a battle map, keeps the list of those present and takes them off again.
 * Enemies placed by the map appear with their section; others come in waves, started by a sensor
 * the hero touches or by conditions on a section. Both ways end in addEnemy(), which refuses
 * unusable kinds and picks the level. Finished waves and removals call nextConditionTrigger(), so
 * one wave can release the next. A trigger stays in its table until its wave has appeared: `prev`
 * waits for it to leave, and enemiesLeft() counts it as pending.
 */
#include "Script/Game/Fields/EnemyManager.h"

#include "Script/Game/Creatures/Ally.h"

#include <algorithm>
#include <cmath>

#include "platform/Composer.h"
#include "platform/PaintedOver.h"
#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/HPBar.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/CreatureDescriptor.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/Fields/Sorter.h"
#include "Script/Scene.h"
#include "Text/EnemyList.h"
#include "platform/JsonReader.h"

namespace Script::Game::Fields {

using Creatures::Enemy;

namespace {

// A missing or null value is silently absent, while a wrong kind is logged. The limit of a million
// keeps the cast to int in range. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
std::optional<int> wholeField(const nlohmann::json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || std::abs(it->get<double>()) > 1e6) {
        platform::log().warning(where + ": " + key + " is not a number; ignored");
        return std::nullopt;
    }
    return static_cast<int>(std::lround(it->get<double>()));
}

// Stays silent on a bad value and leaves the verdict to the caller: an enemy entry without x is
// skipped, an approach without y is ignored.
std::optional<double> numberField(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number() || !std::isfinite(it->get<double>())) return std::nullopt;
    return it->get<double>();
}

// A flag of a record or an event; a value of another kind is named and the default kept.
bool flagField(const nlohmann::json& j, const char* key, bool def, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return def;
    // A number such as 1 or the text "true" does not count as a flag; it falls through to the
    // warning and the default.
    if (it->is_boolean()) return it->get<bool>();
    platform::log().warning(where + ": " + key + " is not true or false; " + (def ? "true" : "false") + " is used");
    return def;
}

// The values an enemy reads from its stats module while it fights, named once per kind
// when they are of the wrong kind; the enemy then goes on with the defaults.
void checkStatsValues(const nlohmann::ordered_json& doc, const std::string& where) {
    // The numbers read below are thrown away; the calls are made for their checks alone. Keys the
    // record lacks are passed over first, so that leaving one out is no complaint.
    platform::JsonReader in(doc, where);
    auto other = in["otherStats"];
    for (const char* k : {"movementSpeed", "maxForce"})
        if (other[k].exists()) other[k].number(0, 0);
    auto pairOf = [&](const char* k, const char* a, const char* b) {
        if (!other[k].exists()) return;
        if (!other[k].isObject()) {
            platform::log().warning(where + ": otherStats." + k + " is not a record; the default is used");
            return;
        }
        for (const char* m : {a, b})
            if (other[k][m].exists()) other[k][m].number(0, 0);
    };
    pairOf("chaseSpeed", "min", "max");
    pairOf("attackSpeed", "min", "max");
    pairOf("minRadius", "x", "y");
    pairOf("maxRadius", "x", "y");
}

// Whole numbers are accepted as text, so a section written as 3 equals one written as "3".
// Fractions, flags and null give an empty string, which callers treat as missing.
std::string textField(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long>());
    return "";
}

// Creature groups take part in the depth sort like the field's own pictures.
void registerCreatureDepth() {
    // Each manager's constructor comes through here, but the readers go into a list shared by the
    // whole program; without the flag another copy would be added with every new manager.
    static bool done = false;
    if (done) return;
    done = true;
    addDepthReader({[](const platform::DisplayObject& o) -> std::optional<DepthInfo> {
                        auto* g = dynamic_cast<const Steering::BoidGroup*>(&o);
                        if (!g) return std::nullopt;
                        DepthInfo d;
                        // A group without a type, or one already marked for removal, keeps its
                        // relativeY but is left out of the sorting.
                        d.takesPart = !g->type.empty() && !g->willRemoved;
                        d.relativeY = g->relativeY;
                        d.hasRelativeY = true;
                        return d;
                    },
                    [](platform::DisplayObject& o, double v) {
                        auto* g = dynamic_cast<Steering::BoidGroup*>(&o);
                        if (g) g->relativeY = v;
                        return g != nullptr;
                    }});
}

} // namespace

// A kind and both coordinates are required, and without them the entry is dropped with a warning.
// The rest is optional: missing level bounds stay empty, and addEnemy() decides what that means.
std::optional<EnemyEntry> EnemyEntry::fromJson(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) {
        platform::log().warning(where + ": an enemy entry is not a record; skipped");
        return std::nullopt;
    }
    EnemyEntry e;
    e.name = textField(j, "name");
    auto x = numberField(j, "x"), y = numberField(j, "y");
    if (e.name.empty() || !x || !y) {
        platform::log().warning(where + ": an enemy entry without a kind or a position; skipped");
        return std::nullopt;
    }
    e.x = *x;
    e.y = *y;
    e.section = textField(j, "section");
    e.minLevel = wholeField(j, "minLevel", where);
    e.maxLevel = wholeField(j, "maxLevel", where);
    e.minRelativeLV = wholeField(j, "minRelativeLV", where);
    e.maxRelativeLV = wholeField(j, "maxRelativeLV", where);
    // Acts only when both bounds are given: 8 to 5 becomes 5 to 8, while a lone bound is left as
    // it is.
    auto fix = [&](std::optional<int>& lo, std::optional<int>& hi, const char* what) {
        if (lo && hi && *lo > *hi) {
            platform::log().warning(where + ": " + e.name + " has its " + what + " level range upside down; swapped");
            std::swap(lo, hi);
        }
    };
    fix(e.minLevel, e.maxLevel, "absolute");
    fix(e.minRelativeLV, e.maxRelativeLV, "relative");
    e.isDungeonBoss = flagField(j, "isDungeonBoss", false, where);
    if (auto a = j.find("approach"); a != j.end() && a->is_object()) {
        auto ax = numberField(*a, "x"), ay = numberField(*a, "y");
        if (ax && ay) e.approach = std::make_pair(*ax, *ay);
    }
    return e;
}

EnemyManager::EnemyManager(World& world) : world_(world) {
    registerCreatureDepth();
    listen();
}

EnemyManager::~EnemyManager() {
    // Listeners go first, so that events sent while the enemies are taken down no longer reach
    // this manager.
    unlisten();
    removeAll();
}

// Runs fn once. The returned handle must be filed in one of the timer tables, because pause(),
// resume() and removeAllTriggers() reach the waiting steps only through those.
template <class Fn>
platform::TimerHandle EnemyManager::after(double ms, Fn fn) {
    return platform::timers().performWithDelay(
        ms, [fn = std::move(fn)](const platform::TimerEvent&) { fn(); }, 1, alive_);
}

// ---- events ---------------------------------------------------------------------------

void EnemyManager::listen() {
    // resume() calls this too, perhaps without a pause() before it. A second set of listeners
    // would handle each event twice.
    if (!listeners_.empty()) return;
    auto on = [this](const char* event, platform::EventBus::Listener fn) {
        listeners_.push_back({event, scene.addEventListener(event, std::move(fn))});
    };
    on("triggerCollisionEnemy", [this](nlohmann::json& e) {
        // From the hero's body: the sensor's "<section>/<triggerID>"; from a script: a record of both.
        if (e.contains("trigger") && e["trigger"].is_string()) {
            // Split at the first slash: "cave/gate/2" means section "cave" and trigger "gate/2".
            // Text without a slash is ignored.
            const std::string v = e["trigger"].get<std::string>();
            const auto slash = v.find('/');
            if (slash != std::string::npos) triggerCollisionEnemy(v.substr(0, slash), v.substr(slash + 1));
            return;
        }
        const auto& t = e.contains("trigger") && e["trigger"].is_object() ? e["trigger"] : e;
        triggerCollisionEnemy(textField(t, "section"), textField(t, "triggerID"));
    });
    // The bus passes the event by reference, so answers travel back to the sender inside it, here
    // as "result".
    on("callEnemyFunction", [this](nlohmann::json& e) { e["result"] = callEnemyFunction(e); });
    on("noEnemiesLeft", [this](nlohmann::json& e) {
        e["count"] = noEnemiesLeft(e);
        e["result"] = e["count"] == 0;
    });
    on("finishApproaching", [this](nlohmann::json&) { finishApproaching(); });
}

// Runs one named operation on an enemy given by its creature id. The id must belong to an enemy in
// this manager's list; otherwise the answer is null, as it is for an unknown operation. An empty
// name returns the id, which lets a caller ask whether the enemy is still here.
nlohmann::json EnemyManager::callEnemyFunction(const nlohmann::json& e) {
    Enemy* found = nullptr;
    if (e.contains("object") && e["object"].is_number_integer())
        if (auto* c = Creature::byId(e["object"].get<int>()))
            if (auto* en = dynamic_cast<Enemy*>(c); en && enemyOf(en->group.get())) found = en;
    if (!found) return nullptr;
    const std::string func = textField(e, "func");
    if (func.empty()) return found->id;
    const nlohmann::json params = e.contains("params") && e["params"].is_array() ? e["params"] : nlohmann::json::array();
    // Missing or wrongly typed parameters fall back to a default instead of failing: "approach"
    // with only an x keeps the enemy's present y, and "getHit" without parameters hits for 0.
    auto num = [&](size_t i, double d) { return i < params.size() && params[i].is_number() ? params[i].get<double>() : d; };
    auto rec = [&](size_t i) { return i < params.size() && params[i].is_object() ? params[i] : nlohmann::json::object(); };
    if (func == "getHit") {
        std::optional<Creatures::BuffRecord> buff;
        // The buff is passed only when its record has a name; getHit() receives a null pointer
        // otherwise.
        if (const auto b = rec(1); !textField(b, "name").empty())
            buff = Creatures::BuffRecord{textField(b, "name"), b.contains("data") ? b["data"] : nlohmann::json()};
        const auto config = Creatures::HitConfig::fromJson(rec(2));
        return found->getHit(num(0, 0), buff ? &*buff : nullptr, &config);
    }
    if (func == "die") {
        const auto c = rec(0);
        Creatures::DieConfig d;
        const std::string where = "callEnemyFunction die";
        d.withAnimation = flagField(c, "withAnimation", true, where);
        d.noItems = flagField(c, "noItems", false, where);
        d.dontRespawnOther = flagField(c, "dontRespawnOther", false, where);
        d.isEternalOrb = flagField(c, "isEternalOrb", false, where);
        if (c.contains("delay") && c["delay"].is_number()) d.delay = c["delay"].get<double>();
        found->die(d);
        return true;
    }
    if (func == "approach") {
        found->approach(num(0, found->getX()), num(1, found->getY()));
        return true;
    }
    if (func == "thrownAway") {
        found->thrownAway(num(0, 0), num(1, 0), num(2, 0));
        return true;
    }
    if (func == "immediateAppear") {
        found->immediateAppear();
        return true;
    }
    if (func == "isDead") return found->isDead();
    platform::log().warning("EnemyManager: callEnemyFunction has no operation \"" + func + "\"");
    return nullptr;
}

void EnemyManager::unlisten() {
    for (auto& [name, id] : listeners_) scene.removeEventListener(name, id);
    listeners_.clear();
}

// ---- spawning -------------------------------------------------------------------------------

bool EnemyManager::kindUsable(const std::string& name) {
    // The verdict is kept for each kind, good or bad, so the files are examined and the warnings
    // logged once, however many enemies of the kind are asked for.
    auto it = usable_.find(name);
    if (it != usable_.end()) return it->second;
    std::string why;
    const auto assets = Enemy::getData(name);
    // Without its stats module a kind still fights, with the stats of its level (the stats loader says so once).
    const bool hasStats = platform::data().exists(assets.stats);
    if (!Text::EnemyList::instance().has(name)) why = "no row in Text.EnemyList";
    else if (auto doc = hasStats ? platform::data().get(assets.stats) : nullptr; hasStats && (!doc || !doc->is_object()))
        why = "the stats module " + assets.stats + " is not a record";
    else if (!platform::data().exists(assets.sheet)) why = "no sprite descriptor " + assets.sheet;
    else {
        // Both sequences are demanded up front because a kind that could not show a hit or its
        // death must not enter the field.
        auto d = Creatures::CreatureDescriptor::load(assets.sheet);
        if (!d || !d->hasSequence("die") || !d->hasSequence("hit")) why = assets.sheet + " lacks a \"die\" or \"hit\" sequence";
    }
    if (!why.empty()) platform::log().warning("EnemyManager: enemy kind \"" + name + "\" is not spawned: " + why);
    else if (hasStats) checkStatsValues(*platform::data().get(assets.stats), assets.stats);
    usable_[name] = why.empty();
    return why.empty();
}

// Compares addresses only and does not read through the given pointer. A null result means the
// group is not that of an enemy on the list.
Enemy* EnemyManager::enemyOf(const platform::DisplayObject* group) const {
    for (auto* e : enemies)
        if (e->group.get() == group) return e;
    return nullptr;
}

Enemy* EnemyManager::addEnemy(const EnemyEntry& en) {
    return addEnemy(en.section, en.name, en.x, en.y, en.minLevel, en.maxLevel, en.minRelativeLV, en.maxRelativeLV,
                    en.isDungeonBoss);
}

// Creates the enemy, shows it and enrols it, but does not hang it in the field: the callers here
// pass its group and body to somethingAdded(). Returns null for an unusable kind, which callers
// must check.
Enemy* EnemyManager::addEnemy(const std::string& section, const std::string& name, double x, double y,
                              std::optional<int> minLevel, std::optional<int> maxLevel, std::optional<int> minRel,
                              std::optional<int> maxRel, bool isDungeonBoss) {
    if (!kindUsable(name)) return nullptr;
    Enemy* e = Enemy::get(name, world_);
    int level = 1;
    // An absolute range wins over a relative one, and each needs both of its bounds; with only one
    // bound the level stays 1.
    if (minLevel && maxLevel) {
        int lo = std::max(1, *minLevel), hi = std::max(1, *maxLevel);
        if (lo > hi) std::swap(lo, hi);
        level = static_cast<int>(platform::rng().random(lo, hi));
    } else if (minRel && maxRel) {
        const int L = world_.battle().playerLevel();
        // The relative range is capped at 99 before the draw and raised to 1 after it. A player at
        // level 97 with +1 to +5 gets 98 to 99; at level 2 with -4 to -1 the draw runs from -2 to
        // 1 and gives 1 whatever comes out.
        int lo = std::min(L + *minRel, 99), hi = std::min(L + *maxRel, 99);
        if (lo > hi) std::swap(lo, hi);
        level = std::max(1, static_cast<int>(platform::rng().random(lo, hi)));
    }
    e->show({x, y, section, level, isDungeonBoss});
    applyHolds(*e);
    enemies.push_back(e);
    scene.dispatchEvent("addMiniEnemy", {{"target", e->id}});
    if (isDungeonBoss) world_.battle().playBGM("battle_boss");
    return e;
}

// Only notes the entry; the enemy is created when addEnemiesOnSection() is called for its section.
void EnemyManager::addPlacedEnemy(const nlohmann::json& record) {
    if (auto en = EnemyEntry::fromJson(record, "map enemy list")) placed_.push_back({*en, false});
}

void EnemyManager::addEnemiesOnSection(const std::string& section) {
    for (auto& [entry, consumed] : placed_) {
        if (consumed || entry.section != section) continue;
        // Marked before the spawn, so a second call for the section adds no duplicates and a
        // refused kind is not tried again.
        consumed = true;
        if (auto* e = addEnemy(entry)) {
            world_.somethingAdded("sorted", e->group);
            world_.somethingAdded("bottom", e->body);
        }
    }
}

// ---- triggers ----------------------------------------------------------------------------------

void EnemyManager::addTrigger(const nlohmann::ordered_json& data) {
    // The field helpers take the unordered json type, so the ordered record is converted by way of
    // its text.
    const nlohmann::json d = nlohmann::json::parse(data.dump());
    auto t = std::make_shared<EnemyTrigger>();
    t->section = textField(d, "section");
    t->triggerID = textField(d, "triggerID");
    const std::string where = "enemy trigger " + t->section + "/" + t->triggerID;
    if (t->triggerID.empty()) {
        platform::log().warning("EnemyManager: an enemy trigger without a triggerID; skipped");
        return;
    }
    // Checked only once the map's sections are known; while that list is empty, a trigger is
    // accepted whatever section it names.
    if (!sections.empty() && !sections.count(t->section)) {
        platform::log().warning("EnemyManager: " + where + " names a section the map does not have; skipped");
        return;
    }
    if (auto p = textField(d, "prev"); !p.empty()) t->prev = p;
    // The presence of an area record decides the kind of trigger: with it the hero's touch starts
    // the wave, without it the time and enemy count do. A malformed area drops the trigger instead
    // of turning it into a condition, which could start the wave unasked.
    if (auto a = d.find("area"); a != d.end() && a->is_object()) {
        auto x = numberField(*a, "x"), y = numberField(*a, "y"), w = numberField(*a, "width"),
             h = numberField(*a, "height");
        if (!x || !y || !w || !h || *w <= 0 || *h <= 0) {
            platform::log().warning("EnemyManager: " + where + " has a malformed area; skipped");
            return;
        }
        t->area = std::array<double, 4>{*x, *y, *w, *h};
    } else {
        t->fromLastSpawn = numberField(d, "fromLastSpawn");
        if (t->fromLastSpawn && *t->fromLastSpawn < 0) {
            platform::log().warning("EnemyManager: " + where + " waits a negative time; it waits none");
            t->fromLastSpawn = 0;
        }
        t->enemyRemainder = wholeField(d, "enemyRemainder", where);
        if (t->enemyRemainder && *t->enemyRemainder < 0) {
            platform::log().warning("EnemyManager: " + where + " has a negative enemy count; 0 is used");
            t->enemyRemainder = 0;
        }
    }
    if (auto list = d.find("enemies"); list != d.end() && list->is_array())
        for (auto& en : *list)
            if (auto entry = EnemyEntry::fromJson(en, where)) t->enemies.push_back(*entry);
    t->approach = flagField(d, "approach", false, "EnemyManager: " + where);
    if (auto b = textField(d, "bgm"); !b.empty()) t->bgm = b;
    t->order = nextOrder_++;
    if (t->isCollision()) {
        auto r = std::make_shared<EnemyTriggerSensor>();
        // The area is given by its corner, the sensor by its centre: x 100, y 50 with a size of 40
        // by 20 gives 120, 60.
        r->x = (*t->area)[0] + (*t->area)[2] / 2;
        r->y = (*t->area)[1] + (*t->area)[3] / 2;
        r->setSize((*t->area)[2], (*t->area)[3]);
        r->value = t->section + "/" + t->triggerID;
        r->name = "trigger";
        r->isVisible = false;
        t->sensor = r;
        auto fixture = platform::FixtureDef::box((*t->area)[2], (*t->area)[3]);
        fixture.isSensor = true;
        t->sensorBody = platform::physics().addBody(r, platform::BodyKind::Static, {fixture}, "trigger");
        t->sensorBody->setQuiet(); // the hero's shadow hears it
        world_.somethingAdded("bottom", r);
        // The lookup creates an empty slot when there is none. An older trigger with the same id
        // is taken down with its sensor and timer, and that may erase the slot and even the
        // section's map, so the next line looks both up again instead of keeping a reference.
        if (auto old = collisionTriggers[t->section][t->triggerID]) removeCollisionTrigger(old);
        collisionTriggers[t->section][t->triggerID] = t;
    } else {
        conditionTriggers[t->section][t->triggerID] = t;
    }
}

// A predecessor counts as done when it is in neither table of the same section. A `prev` that
// names no existing trigger therefore holds nothing back.
bool EnemyManager::dependencyMet(const EnemyTrigger& t) const {
    if (!t.prev) return true;
    auto held = [&](const auto& table) {
        auto s = table.find(t.section);
        return s != table.end() && s->second.count(*t.prev) > 0;
    };
    return !held(collisionTriggers) && !held(conditionTriggers);
}

void EnemyManager::spawnWave(const EnemyTrigger& t) {
    // Walks from the last entry to the first, so a wave listed as A, B, C joins the enemy list as
    // C, B, A. Refused kinds are skipped and the rest of the wave still comes.
    for (auto it = t.enemies.rbegin(); it != t.enemies.rend(); ++it) {
        Enemy* e = addEnemy(*it);
        if (!e) continue;
        world_.somethingAdded("sorted", e->group);
        world_.somethingAdded("bottom", e->body);
        platform::TransitionParams p;
        p.to = {{"alpha", 0}};
        // A held wave waits where it appears; its approach would carry it past the hold.
        if (it->approach && !isOnEvent) {
            // An approaching enemy fades in over 250 on its way, others over 500 in place. The
            // flag set after the call is what finishApproaching() looks for.
            e->approach(it->approach->first, it->approach->second);
            e->approaching = true;
            p.time = 250;
        } else {
            p.time = 500;
        }
        platform::transitions().from(e->group, p);
    }
}

// Contact plays the trigger's music even while `prev` still holds the wave back. A wave held back
// leaves the trigger untouched, so a later contact tries again; once accepted, `triggered` keeps
// further contacts from starting it twice.
void EnemyManager::triggerCollisionEnemy(const std::string& section, const std::string& triggerID) {
    auto s = collisionTriggers.find(section);
    if (s == collisionTriggers.end()) return;
    auto it = s->second.find(triggerID);
    if (it == s->second.end()) return;
    auto t = it->second;
    if (t->bgm) world_.battle().playBGM(*t->bgm);
    if (t->triggered || !dependencyMet(*t)) return;
    t->triggered = true;
    // Undone by finishApproaching(), once no enemy is approaching any more.
    if (t->approach) {
        scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
        scene.dispatchEvent("switchAllyMode", {{"active", false}});
    }
    // Both steps are ours: paused with the manager, cancelled with the map.
    std::weak_ptr<EnemyTrigger> weak = t;
    // The wave appears after 100 and the trigger goes after another 100. Between the two both are
    // present, so a count of what is left cannot drop to zero before the enemies are there. The
    // timers hold the trigger weakly and do nothing if it has gone meanwhile.
    collisionTimers[t.get()] = after(100, [this, weak] {
        auto tt = weak.lock();
        if (!tt) return;
        spawnWave(*tt);
        // Filed under the same key, so this second step replaces the handle of the first, which
        // has already fired.
        collisionTimers[tt.get()] = after(100, [this, weak] {
            if (auto t2 = weak.lock()) {
                removeCollisionTrigger(t2);
                nextConditionTrigger();
            }
        });
    });
}

// Callers pass a shared pointer of their own, not the one in the table, because the erase below
// destroys that one. The sensor's body is taken out of the physics before its display object goes.
void EnemyManager::removeCollisionTrigger(const std::shared_ptr<EnemyTrigger>& t) {
    if (auto tm = collisionTimers.find(t.get()); tm != collisionTimers.end()) {
        platform::timers().cancel(tm->second);
        collisionTimers.erase(tm);
    }
    if (t->sensorBody && !t->sensorBody->isRemoved()) platform::physics().removeBody(t->sensorBody);
    t->sensorBody.reset();
    if (t->sensor) t->sensor->removeSelf();
    t->sensor.reset();
    t->enemies.clear();
    auto s = collisionTriggers.find(t->section);
    if (s != collisionTriggers.end()) {
        auto it = s->second.find(t->triggerID);
        // The id may meanwhile belong to another trigger; only this very one is erased.
        if (it != s->second.end() && it->second == t) s->second.erase(it);
        if (s->second.empty()) collisionTriggers.erase(s);
    }
}

// Looks at the section the battle is in and at no other, so conditions elsewhere rest until the
// hero is there. It is called after a finished wave of either kind and after a removal, the
// moments when a predecessor or an enemy count may have changed.
void EnemyManager::nextConditionTrigger() {
    const std::string sec = world_.battle().section();
    auto s = conditionTriggers.find(sec);
    if (s == conditionTriggers.end()) return;
    walkConditionTriggers(
        sec, s->second, conditionTimers, [this](const std::string& section) { return countEnemies({{"section", section}}); },
        [this](const EnemyTrigger& t) { return dependencyMet(t); },
        [this](const std::shared_ptr<EnemyTrigger>& t) { fireCondition(t); },
        [this](double ms, std::function<void()> fn) { return after(ms, std::move(fn)); });
}

// A timer still waiting on this trigger is dropped first, so it cannot fire a second time. The
// wave follows after 1000; until then the trigger stays in its table and still counts as pending.
void EnemyManager::fireCondition(const std::shared_ptr<EnemyTrigger>& t) {
    if (auto tm = conditionTimers.find(t.get()); tm != conditionTimers.end()) {
        platform::timers().cancel(tm->second);
        conditionTimers.erase(tm);
    }
    t->triggered = true;
    std::weak_ptr<EnemyTrigger> weak = t;
    delayedTriggers[t.get()] = after(1000, [this, weak] {
        auto tt = weak.lock();
        if (!tt) return;
        delayedTriggers.erase(tt.get());
        tt->isActive = false;
        spawnWave(*tt);
        // Looked up again because the table may have changed during the delay. The erase comes
        // after the spawn, and before the next walk, which then sees this trigger as a finished
        // predecessor. The local tt keeps it alive up to the end of the step.
        auto s = conditionTriggers.find(tt->section);
        if (s != conditionTriggers.end()) {
            s->second.erase(tt->triggerID);
            if (s->second.empty()) conditionTriggers.erase(s);
        }
        nextConditionTrigger();
    });
}

// One enemy still on its way is enough to wait. When none is, the HUD and the allies that a
// collision trigger switched off come back.
void EnemyManager::finishApproaching() {
    for (auto* e : enemies)
        if (e->approaching) return;
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    scene.dispatchEvent("switchAllyMode", {{"active", true}});
}

void EnemyManager::removeAllTriggers() {
    // Copied out first, because removeCollisionTrigger() erases from the table and would break a
    // walk over it.
    std::vector<std::shared_ptr<EnemyTrigger>> list;
    for (auto& [sec, m] : collisionTriggers)
        for (auto& [id, t] : m) list.push_back(t);
    for (auto& t : list) removeCollisionTrigger(t);
    // Cancels what is left, chiefly the steps of the condition triggers, before the tables that
    // hold the only handles to them are emptied.
    for (auto* table : {&conditionTimers, &delayedTriggers, &collisionTimers})
        for (auto& [t, timer] : *table) platform::timers().cancel(timer);
    conditionTimers.clear();
    delayedTriggers.clear();
    collisionTimers.clear();
    collisionTriggers.clear();
    conditionTriggers.clear();
}

// ---- queries ---------------------------------------------------------------------------------------

int EnemyManager::countEnemies(const nlohmann::json& query) const {
    int n = 0;
    for (auto* e : enemies) {
        bool match = true;
        // The keys must hold together: section "a" with isDead false counts the living in "a". A
        // null value is no restriction, an empty query counts everyone, and an unknown key matches
        // no one.
        for (auto& [key, value] : query.items()) {
            if (value.is_null()) continue;
            if (key == "section") match = value.is_string() && e->section == value.get<std::string>();
            else if (key == "name") match = value.is_string() && e->name == value.get<std::string>();
            else if (key == "isDead") match = value.is_boolean() && e->isDead() == value.get<bool>();
            else match = false;
            if (!match) break;
        }
        n += match ? 1 : 0;
    }
    return n;
}

// Despite the name it returns a number, and 0 means none are left. Without a section the whole map
// is counted; an isDead that is not a flag is ignored.
int EnemyManager::noEnemiesLeft(const nlohmann::json& event) const {
    const bool withTriggers = !flagField(event, "excludeTriggers", false, "noEnemiesLeft");
    std::optional<bool> isDead;
    if (event.contains("isDead") && event["isDead"].is_boolean()) isDead = event["isDead"].get<bool>();
    if (!event.contains("section") || event["section"].is_null()) return enemiesLeft(nullptr, isDead, withTriggers);
    const std::string sec = textField(event, "section");
    return enemiesLeft(&sec, isDead, withTriggers);
}

int EnemyManager::enemiesLeft(const std::string* section, std::optional<bool> isDead, bool withTriggers) const {
    int count = 0;
    if (withTriggers) {
        auto pending = [&](const auto& table) {
            if (!section) {
                // A section adds 1 for each table in which it has triggers, however many wait
                // there. With three collision triggers in A, and one collision and two condition
                // triggers in B, the map gives 1 + 2 = 3, plus the enemies. Only the comparison
                // with zero is exact, and isDead does not filter this part.
                for (auto& [sec, m] : table) count += m.empty() ? 0 : 1;
                return;
            }
            auto it = table.find(*section);
            count += it != table.end() && !it->second.empty() ? 1 : 0;
        };
        pending(collisionTriggers);
        pending(conditionTriggers);
    }
    for (auto* e : enemies)
        if ((!section || e->section == *section) && (!isDead || e->isDead() == *isDead)) ++count;
    return count;
}

// ---- bulk ---------------------------------------------------------------------------------------------

void EnemyManager::killAll(const nlohmann::json& config) {
    const bool withoutExp = flagField(config, "withoutExp", false, "killAll"),
               withoutItem = flagField(config, "withoutItem", false, "killAll"),
               withoutReport = flagField(config, "withoutReport", false, "killAll");
    const bool bySection = config.contains("section") && !config["section"].is_null();
    const std::string sec = bySection ? textField(config, "section") : "";
    // Chosen first and killed afterwards, so that a death which changes the enemy list cannot
    // upset the walk.
    std::vector<Enemy*> selection;
    for (auto* e : enemies)
        // Only the living: an enemy in its death steps is already paid for.
        if ((!bySection || e->section == sec) && !e->isDying()) selection.push_back(e);
    for (auto* e : selection) {
        Creatures::DieConfig c;
        c.withoutReport = withoutReport;
        // Refusing both rewards also stops a death from respawning others. Refusing only one keeps
        // the other: without items the experience is still paid here, and without experience the
        // items may still drop.
        if (withoutExp && withoutItem) {
            c.noItems = true;
            c.dontRespawnOther = true;
        } else {
            if (!withoutExp) world_.battle().gainExp(e->stats->exp);
            c.noItems = withoutItem;
        }
        e->die(c);
    }
}

// The enemy leaves the list before its group and body are detached and before the conditions are
// walked, so it is no longer counted. The conditions are walked even when the group is not on the
// list.
void EnemyManager::removeEnemy(const platform::DisplayObject* group) {
    auto it = std::find_if(enemies.begin(), enemies.end(), [&](Enemy* e) { return e->group.get() == group; });
    if (it != enemies.end()) {
        Enemy* e = *it;
        scene.dispatchEvent("removeMiniEnemy", {{"target", e->id}});
        enemies.erase(it);
        e->group->removeSelf();
        e->body->removeSelf();
        e->dispose();
    }
    nextConditionTrigger();
}

void EnemyManager::removeAll() {
    // Triggers go first, so that the removals below find no wave to start.
    removeAllTriggers();
    // The list is moved out because remove() may lead back here and change `enemies` during the
    // walk. The clear() then gives the moved-from vector a definite empty state.
    auto list = std::move(enemies);
    enemies.clear();
    for (auto* e : list) e->remove();
    Enemy::removeAll();
    placed_.clear();
    sections.clear();
}

void EnemyManager::enterFrame(platform::FrameEvent& event) {
    FieldManager::enterFrame(event);
    // An enemy's frame may spawn or release others: walk a copy (kept for its room).
    frameWalk_.assign(enemies.begin(), enemies.end());
    // The walk asks some enemies ahead for their pointers, then the blocks they point
    // at (statuses, sprites, state machines, behaviours, stats, bodies), then what those
    // point at (the status items' list, the physics body), then the status items (a
    // kind's state tables are shared, and stay near): each lives in its own block, and waiting
    // for them one by one was much of a step. Only pointers are read ahead, and
    // nothing is changed.
    const size_t n = frameWalk_.size();
    // At step 0 the walk asks ahead for enemies 8, 4, 3, 2 and 1, then runs enemy 0. An enemy
    // further down the list is thus met at each distance in turn, and its pointers are near by the
    // time they are followed. The bounds tests switch the stages off one by one towards the end of
    // the list.
    for (size_t i = 0; i < n; ++i) {
        if (i + 8 < n) frameWalk_[i + 8]->prefetchFrame();
        if (i + 4 < n) {
            const auto* e = frameWalk_[i + 4];
            // Prefetching a null address does no harm, so plain pointers go untested; a test
            // stands wherever the address is found by reading through the pointer.
            __builtin_prefetch(e->status.get());
            __builtin_prefetch(e->sprite.get());
            // The sprite's sheet and sequence id lie together: a frame asks for the id.
            if (e->sprite) __builtin_prefetch(&e->sprite->sheet());
            if (e->stats) __builtin_prefetch(e->stats->variableStats.at(Creatures::Component::StatId::HP));
            if (e->fsm) e->fsm->prefetchFrame();
            __builtin_prefetch(e->states.get());
            if (e->group) {
                // Its place, which the behaviour's first look for a target reads.
                __builtin_prefetch(&e->group->x);
                __builtin_prefetch(&e->group->physicsBody);
            }
        }
        if (i + 3 < n) {
            const auto* e = frameWalk_[i + 3];
            if (e->status) e->status->prefetchList();
            if (e->group) __builtin_prefetch(e->group->physicsBody.get());
        }
        if (i + 2 < n) {
            const auto* e = frameWalk_[i + 2];
            if (e->status) e->status->prefetchFrame();
        }
        if (i + 1 < n && frameWalk_[i + 1]->status) frameWalk_[i + 1]->status->prefetchEffects();
        frameWalk_[i]->enterFrame(event);
    }
}

void EnemyManager::pause() {
    FieldManager::pause();
    for (auto* e : enemies) e->pause();
    for (auto* table : {&conditionTimers, &delayedTriggers, &collisionTimers})
        for (auto& [t, timer] : *table) platform::timers().pause(timer);
    // Events sent during the pause are not kept for later: they pass this manager by until
    // resume() listens again.
    unlisten();
}

void EnemyManager::resume() {
    FieldManager::resume();
    for (auto* e : enemies) e->resume();
    for (auto* table : {&conditionTimers, &delayedTriggers, &collisionTimers})
        for (auto& [t, timer] : *table) platform::timers().resume(timer);
    listen();
}

void EnemyManager::setOnSummon(bool flag) {
    isOnSummon = flag;
    for (auto* e : enemies) e->setOnSummon(flag);
}

void EnemyManager::changeAtNextFrame(Creature& creature, const std::string& state) {
    // Only an enemy on this manager's list is served here. A creature that is neither such an
    // enemy nor an ally is passed over without notice.
    if (auto* e = enemyOf(creature.group.get()); e && e->fsm) e->fsm->changeAtNextFrame(state);
    // The statuses of allies ask through the same side.
    else if (auto* a = dynamic_cast<Creatures::Ally*>(&creature)) a->changeAtNextFrame(state);
}

void EnemyManager::returnFromHex(const nlohmann::json& realData, double x, double y, double hpFraction) {
    const std::string kind = textField(realData, "enemyName");
    if (kind.empty()) return;
    const int level = wholeField(realData, "enemyLv", "returnFromHex").value_or(1);
    // The same level as both bounds pins the draw to it, and 1 is used when the record has none.
    // The enemy comes back in the section the battle is in now.
    Enemy* e = addEnemy(world_.battle().section(), kind, x, y, level, level, std::nullopt, std::nullopt,
                        flagField(realData, "isDungeonBoss", false, "returnFromHex"));
    if (!e) return;
    // Keeps the share of health, rounded but at least 1: a full 40 at 0.01 gives 0.4, which rounds
    // to 0 and is raised to 1, so the enemy does not return with no health.
    e->stats->variableStats["hp"] = std::max(1.0, std::round(e->stats->getFullHP() * hpFraction));
    world_.somethingAdded("sorted", e->group);
    world_.somethingAdded("bottom", e->body);
}

// Treated like an enemy, so its group must be on the enemy list to be found; otherwise only the
// conditions are walked.
void EnemyManager::removeToad(Creature& toad) { removeEnemy(toad.group.get()); }

namespace {
// What an enemy has launched or shows: the scenarios read its fight from these.
nlohmann::json projectilesOf(const Enemy& e) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& [g, p] : e.projectiles)
        out.push_back({{"name", p->name}, {"sequence", p->sprite ? p->sprite->sequence() : ""}, {"x", p->getX()},
                       {"y", p->getY()}, {"visible", p->group->isVisible}});
    return out;
}
nlohmann::json effectsOf(const Enemy& e) {
    nlohmann::json out = e.effectsProbe();
    for (auto& fx : out) fx.erase("visible");
    return out;
}
} // namespace

nlohmann::json EnemyManager::probe() const {
    nlohmann::json out = nlohmann::json::object();
    nlohmann::json list = nlohmann::json::array();
    for (auto* e : enemies) {
        // Stays null when the enemy has chosen no target.
        nlohmann::json target;
        if (e->selectedTarget) target = e->selectedTarget->name;
        // "visible" asks about the enemy's group and "drawn" whether its sprite hangs in the
        // stage, so the two can differ. Parts an enemy may lack, such as its behaviour or health
        // bar, are reported as null.
        list.push_back({{"id", e->id},
                        {"kind", e->name},
                        {"level", e->level},
                        {"hp", e->stats->getHP()},
                        {"fullhp", e->stats->getFullHP()},
                        {"state", e->fsm ? e->fsm->current() : ""},
                        {"sequence", e->getState()},
                        {"target", target},
                        {"x", e->getX()},
                        {"y", e->getY()},
                        {"section", e->section},
                        {"isDungeonBoss", e->isDungeonBoss},
                        {"visible", e->group && e->group->visibleInTree()},
                        {"approaching", e->approaching},
                        {"deathStep", e->deathStep},
                        {"willRemoved", e->group->willRemoved},
                        {"headingLeft", e->isHeadingLeft},
                        {"spriteY", e->sprite ? e->sprite->y : 0},
                        {"drawn", platform::hangsIn(e->sprite.get(), platform::composer().stage())},
                        {"behaviour", e->states ? e->states->probe(*e) : nlohmann::json()},
                        {"projectiles", projectilesOf(*e)},
                        {"effects", effectsOf(*e)},
                        {"hpBar", e->hpBar && e->hpBar->group
                                      ? nlohmann::json{{"alpha", e->hpBar->group->alpha},
                                                       {"shown", e->hpBar->group->visibleInTree()},
                                                       {"pinned", e->hpBar->pinned()},
                                                       {"fill", e->hpBar->fill()},
                                                       {"guarded", e->hpBar->guarded()}}
                                      : nlohmann::json()}});
    }
    out["enemies"] = list;
    nlohmann::json triggers = nlohmann::json::array();
    // "waves" is the number of enemy entries the trigger lists, not a number of rounds.
    auto add = [&](const auto& table, const char* kind) {
        for (auto& [sec, m] : table)
            for (auto& [id, t] : m)
                triggers.push_back({{"kind", kind},
                                    {"section", sec},
                                    {"triggerID", id},
                                    {"isActive", t->isActive},
                                    {"triggered", t->triggered},
                                    {"waves", t->enemies.size()}});
    };
    add(collisionTriggers, "collision");
    add(conditionTriggers, "condition");
    out["enemyTriggers"] = triggers;
    return out;
}

} // namespace Script::Game::Fields
