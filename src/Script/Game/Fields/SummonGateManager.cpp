/*
 * Builds summon gates from map records and keeps them in one registry that the counts, the frame
 * loop, pausing and the probe all read. Triggers wait in two tables, by section and then by ID,
 * until the hero enters an area or a condition on the enemies is met; firing one adds its gates
 * and takes it out of its table. That removal is what releases a trigger whose prev names it, so
 * after firing the condition triggers are walked again. Other code reaches the manager through
 * scene events, which are connected only while it is not paused. Timers are held by trigger
 * pointer, so they must be cancelled when their trigger goes.
 */
#include "Script/Game/Fields/SummonGateManager.h"

#include <algorithm>
#include <cmath>

#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"
#include "Script/Game/Creatures/Component/HPBar.h"
#include "Script/Game/Creatures/SummonGates/DefaultState.h"
#include "Script/Game/Fields/BattleSide.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Fields {

using Creatures::SummonGate;

namespace {

// Levels stop at the top of the growth table.
constexpr int kTopLevel = 99;

// Absent and null both give an empty result silently; any other value that is not an integer
// within a million either way is logged and then treated as absent. The bound also makes the cast
// to int lossless.
std::optional<int> whole(const nlohmann::json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    auto v = platform::integerIn(*it, -1000000, 1000000);
    if (!v) platform::log().warning(where + ": " + key + " is not a whole number; ignored");
    if (!v) return std::nullopt;
    return static_cast<int>(*v);
}

// A number written as a string counts as absent, and no line is logged here; the caller decides
// whether that matters.
std::optional<double> number(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number() || !std::isfinite(it->get<double>())) return std::nullopt;
    return it->get<double>();
}

// Section and trigger IDs may be written as integers in the data: 3 becomes "3" and matches a
// section named "3". A fraction such as 3.5 gives an empty string.
std::string text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return "";
}

} // namespace

// The shared placement fields are read by the enemy entry's parser, and its refusal refuses the
// gate too. A data value that is not an object is dropped, so data stays an object for whoever
// reads it.
std::optional<GateEntry> GateEntry::fromJson(const nlohmann::json& j, const std::string& where) {
    auto placed = EnemyEntry::fromJson(j, where);
    if (!placed) return std::nullopt;
    GateEntry g;
    // Assigns only the EnemyEntry part of g, leaving data at its default until the next step.
    static_cast<EnemyEntry&>(g) = *placed;
    if (auto d = j.find("data"); d != j.end() && d->is_object()) g.data = *d;
    return g;
}

SummonGateManager::SummonGateManager(World& world) : world_(world) { listen(); }

// Listeners go first because they capture this, and so that no event raised while the gates are
// being removed is answered from a half-emptied registry.
SummonGateManager::~SummonGateManager() {
    unlisten();
    removeAll();
}

void SummonGateManager::listen() {
    // A second call without unlisten between is a no-op; otherwise a resume without a pause would
    // register each handler twice.
    if (!listeners_.empty()) return;
    auto on = [this](const char* event, platform::EventBus::Listener fn) {
        listeners_.push_back({event, scene.addEventListener(event, std::move(fn))});
    };
    // The answer is written back into the event: count, and result, which is true when no gate
    // matches. A missing or null section means every section, and an isDead that is not a boolean
    // is ignored rather than refused.
    on("noGatesLeft", [this](nlohmann::json& e) {
        std::optional<bool> isDead;
        if (e.contains("isDead") && e["isDead"].is_boolean()) isDead = e["isDead"].get<bool>();
        const bool bySection = e.contains("section") && !e["section"].is_null();
        const std::string section = bySection ? text(e, "section") : std::string();
        const int count = gatesLeft(bySection ? &section : nullptr, isDead);
        e["count"] = count;
        e["result"] = count == 0;
    });
    on("triggerCollisionGate", [this](nlohmann::json& e) {
        // From the hero's body: the area's "<section>/<triggerID>".
        const std::string v = text(e, "trigger");
        // Splits at the first slash, so "cave/a/b" is trigger "a/b" of section "cave". A section
        // name must therefore hold no slash itself. A value without one is ignored.
        const auto slash = v.find('/');
        if (slash != std::string::npos) triggerCollisionGate(v.substr(0, slash), v.substr(slash + 1));
    });
    // Test tooling: a gate from a map record, on the map now shown.
    on("testAddGate", [this](nlohmann::json& e) {
        if (e.contains("record") && e["record"].is_object())
            e["result"] = addGate(nlohmann::ordered_json::parse(e["record"].dump())) != nullptr;
    });
}

void SummonGateManager::unlisten() {
    for (auto& [name, id] : listeners_) scene.removeEventListener(name, id);
    listeners_.clear();
}

// ---- gates ------------------------------------------------------------------------------------

SummonGate* SummonGateManager::addGate(const std::string& section, const std::string& name, double x, double y,
                                       std::optional<int> minLevel, std::optional<int> maxLevel,
                                       std::optional<int> minRel, std::optional<int> maxRel,
                                       const nlohmann::json& data) {
    // Absolute bounds win over relative ones, and a pair counts only when both ends are given;
    // with neither pair complete the gate is level 1.
    int level = 1;
    if (minLevel && maxLevel) {
        // Each bound is raised to at least 1 before the draw, so 0 and 4 draw from 1 to 4.
        level = static_cast<int>(platform::rng().random(std::max(1, *minLevel), std::max(1, *maxLevel)));
    } else if (minRel && maxRel) {
        // Relative bounds are offsets from the player's level: at level 10, -2 and 3 draw between
        // 8 and 13. At level 98 the same pair can reach 101, which the clamp below brings back to
        // 99; at level 1 it can go below 1 and is raised to 1.
        const int L = world_.battle().playerLevel();
        level = static_cast<int>(platform::rng().random(L + *minRel, L + *maxRel));
    }
    level = std::clamp(level, 1, kTopLevel);
    SummonGate* g = SummonGate::get(name, world_);
    g->show({x, y, section, level, data});
    // A gate may be added while holds are in force on the others, so they are applied before it
    // enters the registry and gets a frame.
    applyHolds(*g);
    gates.push_back(g);
    world_.somethingAdded("sorted", g->group);
    world_.somethingAdded("bottom", g->body);
    // Sent last, when the gate is already registered and on its layers, so that a listener looking
    // it up by its group finds it.
    scene.dispatchEvent("addMiniGate", {{"target", g->id}});
    return g;
}

SummonGate* SummonGateManager::addGate(const GateEntry& e) {
    return addGate(e.section, e.name, e.x, e.y, e.minLevel, e.maxLevel, e.minRelativeLV, e.maxRelativeLV, e.data);
}

SummonGate* SummonGateManager::addGate(const nlohmann::ordered_json& record) {
    // The map table keeps its keys in order while the entry parser takes plain json, hence the
    // trip through text. A refused record gives null, which callers must expect.
    const auto entry = GateEntry::fromJson(nlohmann::json::parse(record.dump()), "map gate list");
    return entry ? addGate(*entry) : nullptr;
}

SummonGate* SummonGateManager::gateOf(const platform::DisplayObject* group) const {
    for (auto* g : gates)
        if (g->group.get() == group) return g;
    return nullptr;
}

void SummonGateManager::removeGate(const platform::DisplayObject* group) {
    auto it = std::find_if(gates.begin(), gates.end(), [&](SummonGate* g) { return g->group.get() == group; });
    if (it == gates.end()) return;
    SummonGate* g = *it;
    // Taken out of the registry before the event and the dispose, so a listener that counts gates
    // no longer sees it, while g itself is still valid for its id.
    gates.erase(it);
    scene.dispatchEvent("removeMiniGate", {{"target", g->id}});
    g->dispose();
}

int SummonGateManager::countGates(const nlohmann::json& query) const {
    int n = 0;
    for (auto* g : gates) {
        bool match = true;
        // All keys must match. A value of the wrong type or an unknown key matches no gate, so a
        // misspelt key gives 0 rather than the full count; an empty query counts every gate.
        for (auto& [key, value] : query.items()) {
            if (key == "section") match = value.is_string() && g->section.name() == value.get<std::string>();
            else if (key == "name") match = value.is_string() && g->name == value.get<std::string>();
            else if (key == "isDead") match = value.is_boolean() && g->isDead() == value.get<bool>();
            else match = false;
            if (!match) break;
        }
        n += match ? 1 : 0;
    }
    return n;
}

int SummonGateManager::gatesLeft(const std::string* section, std::optional<bool> isDead) const {
    int n = 0;
    for (auto* g : gates)
        if ((!section || g->section.name() == *section) && (!isDead || g->isDead() == *isDead)) ++n;
    return n;
}

// ---- triggers ------------------------------------------------------------------------------------

void SummonGateManager::addTrigger(const nlohmann::ordered_json& record) {
    const nlohmann::json d = nlohmann::json::parse(record.dump());
    auto t = std::make_shared<GateTrigger>();
    t->section = text(d, "section");
    t->triggerID = text(d, "triggerID");
    const std::string where = "gate trigger " + t->section + "/" + t->triggerID;
    // The ID is the key in the tables and what other triggers name as prev, so a record without
    // one can't be stored.
    if (t->triggerID.empty()) {
        platform::log().warning("SummonGateManager: a gate trigger without a triggerID; skipped");
        return;
    }
    if (auto p = text(d, "prev"); !p.empty()) t->prev = p;
    // A gate entry that can't be read is left out alone; the trigger is kept with the others, even
    // if none remain.
    if (auto list = d.find("gates"); list != d.end() && list->is_array())
        for (auto& g : *list)
            if (auto entry = GateEntry::fromJson(g, where)) t->gates.push_back(*entry);
    // The tables sort by ID, which would put "10" before "2"; this number preserves the order in
    // which the triggers were added. A record refused further down still uses one up.
    t->order = nextOrder_++;
    // An area object is what makes this a collision trigger. The condition fields are then not
    // read, and a malformed area drops the trigger instead of turning it into a condition.
    if (auto a = d.find("area"); a != d.end() && a->is_object()) {
        auto x = number(*a, "x"), y = number(*a, "y"), w = number(*a, "width"), h = number(*a, "height");
        if (!x || !y || !w || !h || *w <= 0 || *h <= 0) {
            platform::log().warning("SummonGateManager: " + where + " has a malformed area; skipped");
            return;
        }
        // The area carries "<section>/<triggerID>", the same form that the triggerCollisionGate
        // listener takes apart.
        t->area = TriggerArea::make(world_, "gateTrigger", t->section + "/" + t->triggerID, *x, *y, *w, *h);
        // A trigger added again under the same ID replaces the old one, whose area and timer must
        // be released first. That release can erase the whole section's map, so the entry is
        // looked up afresh afterwards instead of through a kept reference.
        if (auto old = collisionTriggers[t->section][t->triggerID]) removeCollisionTrigger(old);
        collisionTriggers[t->section][t->triggerID] = t;
        return;
    }
    // Absent stays empty, which differs from 0: a negative value such as -5 becomes 0, but a
    // missing one sets no such condition value at all.
    t->fromLastSpawn = number(d, "fromLastSpawn");
    if (t->fromLastSpawn && *t->fromLastSpawn < 0) t->fromLastSpawn = 0;
    t->enemyRemainder = whole(d, "enemyRemainder", where);
    if (t->enemyRemainder && *t->enemyRemainder < 0) t->enemyRemainder = 0;
    conditionTriggers[t->section][t->triggerID] = t;
}

void SummonGateManager::triggerGates(const std::vector<GateEntry>& list) {
    // Runs from the last entry to the first, so a list of A, B, C registers C, B, A; everything
    // that visits gates in registration order sees them that way.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        SummonGate* g = addGate(*it);
        platform::TransitionParams p;
        p.to = {{"alpha", 0}};
        p.time = 500;
        // The gate is already shown at its normal alpha, so the transition goes from 0 up to that
        // value over half a second.
        platform::transitions().from(g->group, p);
    }
}

// A prev counts as done once neither table of the same section holds it, so one that was never
// added counts as done too. A collision trigger stays in its table until its second timer step,
// which keeps its followers waiting until its gates exist.
bool SummonGateManager::dependencyMet(const GateTrigger& t) const {
    if (!t.prev) return true;
    auto held = [&](const auto& table) {
        auto s = table.find(t.section);
        return s != table.end() && s->second.count(*t.prev) > 0;
    };
    return !held(collisionTriggers) && !held(conditionTriggers);
}

void SummonGateManager::triggerCollisionGate(const std::string& section, const std::string& triggerID) {
    auto s = collisionTriggers.find(section);
    if (s == collisionTriggers.end()) return;
    auto it = s->second.find(triggerID);
    if (it == s->second.end()) return;
    auto t = it->second;
    if (t->triggered || !dependencyMet(*t)) return;
    // The trigger remains in the table for about 200 ms more while the hero may still touch its
    // area; this flag keeps further contacts from adding the gates again.
    t->triggered = true;
    // Both steps run on through a pause and are dropped with the map.
    std::weak_ptr<GateTrigger> weak = t;
    // First step at 100 ms adds the gates, second step 100 ms later removes the trigger and looks
    // for the next condition. The callbacks hold only a weak pointer, so a trigger removed in
    // between ends the chain.
    collisionTimers_[t.get()] = platform::timers().performWithDelay(
        100,
        [this, weak](const platform::TimerEvent&) {
            auto tt = weak.lock();
            if (!tt) return;
            triggerGates(tt->gates);
            // Overwrites the finished first timer under the same key, so removeCollisionTrigger
            // has a single handle to cancel whichever step is pending.
            collisionTimers_[tt.get()] = platform::timers().performWithDelay(
                100,
                [this, weak](const platform::TimerEvent&) {
                    if (auto t2 = weak.lock()) {
                        removeCollisionTrigger(t2);
                        nextConditionTrigger();
                    }
                },
                1, alive_);
        },
        1, alive_);
}

void SummonGateManager::removeCollisionTrigger(const std::shared_ptr<GateTrigger>& t) {
    if (auto tm = collisionTimers_.find(t.get()); tm != collisionTimers_.end()) {
        platform::timers().cancel(tm->second);
        collisionTimers_.erase(tm);
    }
    if (t->area) t->area->dispose();
    t->area.reset();
    t->gates.clear();
    auto s = collisionTriggers.find(t->section);
    if (s == collisionTriggers.end()) return;
    auto it = s->second.find(t->triggerID);
    // Erases the entry only if it still is this very trigger, so another one stored under the same
    // ID is left alone.
    if (it != s->second.end() && it->second == t) s->second.erase(it);
    if (s->second.empty()) collisionTriggers.erase(s);
}

int SummonGateManager::enemiesIn(const std::string& section) const {
    return world_.battle().countEnemies({{"section", section}});
}

void SummonGateManager::nextConditionTrigger() {
    // Only the section where the battle now is gets looked at; triggers of other sections stay
    // untouched until a call made while the battle is there.
    const std::string sec = world_.battle().section();
    auto s = conditionTriggers.find(sec);
    if (s == conditionTriggers.end()) return;
    // The walk does the choosing and reaches the game only through these callbacks: enemies left,
    // dependency, firing, and a one-shot timer. Timers it starts belong in conditionTimers, where
    // fireCondition and removeAllTriggers find them to cancel.
    walkConditionTriggers(
        sec, s->second, conditionTimers, [this](const std::string& section) { return enemiesIn(section); },
        [this](const GateTrigger& t) { return dependencyMet(t); },
        [this](const std::shared_ptr<GateTrigger>& t) { fireCondition(t); },
        [this](double ms, std::function<void()> fn) {
            return platform::timers().performWithDelay(
                ms, [fn = std::move(fn)](const platform::TimerEvent&) { fn(); }, 1, alive_);
        });
}

void SummonGateManager::fireCondition(const std::shared_ptr<GateTrigger>& t) {
    // The trigger may fire while its timer is still pending; cancelling it here prevents a second
    // firing.
    if (auto tm = conditionTimers.find(t.get()); tm != conditionTimers.end()) {
        platform::timers().cancel(tm->second);
        conditionTimers.erase(tm);
    }
    t->triggered = true;
    t->isActive = false;
    // Copied before the erase, since the table may hold the last reference to the trigger.
    const auto list = t->gates;
    auto s = conditionTriggers.find(t->section);
    if (s != conditionTriggers.end()) {
        s->second.erase(t->triggerID);
        if (s->second.empty()) conditionTriggers.erase(s);
    }
    triggerGates(list);
    // With this trigger gone from the table, one whose prev names it has become eligible, so a
    // chain moves on from here.
    nextConditionTrigger();
}

void SummonGateManager::removeAllTriggers() {
    // Collected first because removeCollisionTrigger erases from the very maps being walked.
    std::vector<std::shared_ptr<GateTrigger>> list;
    for (auto& [sec, m] : collisionTriggers)
        for (auto& [id, t] : m) list.push_back(t);
    for (auto& t : list) removeCollisionTrigger(t);
    // Condition timers, and any collision timer still left, are cancelled before their handles are
    // dropped.
    for (auto* table : {&conditionTimers, &collisionTimers_})
        for (auto& [t, timer] : *table) platform::timers().cancel(timer);
    conditionTimers.clear();
    collisionTimers_.clear();
    collisionTriggers.clear();
    conditionTriggers.clear();
}

// ---- protocol -------------------------------------------------------------------------------------

void SummonGateManager::enterFrame(platform::FrameEvent& event) {
    FieldManager::enterFrame(event);
    // A copy, so that a gate added or removed during a frame can't invalidate the loop; one added
    // now gets its first frame on the next call.
    auto list = gates;
    for (auto* g : list) g->enterFrame(event.time);
}

void SummonGateManager::pause() {
    FieldManager::pause();
    for (auto* g : gates) g->pause();
    // Events sent during the pause are lost, not queued: the hero touching an area then starts
    // nothing, and noGatesLeft gets no count.
    unlisten();
}

void SummonGateManager::resume() {
    FieldManager::resume();
    for (auto* g : gates) g->resume();
    listen();
}

void SummonGateManager::removeAll() {
    removeAllTriggers();
    // The registry is emptied before the gates are removed, so a lookup made during a removal
    // finds nothing.
    auto list = std::move(gates);
    gates.clear();
    for (auto* g : list) g->remove();
    SummonGate::removeAll();
    colorModifier.reset();
}

nlohmann::json SummonGateManager::probe() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto* g : gates) {
        int children = 0;
        // Counts by section and enemy name, so two gates of one section that send out the same
        // enemy report the same children.
        if (!g->dispatchEnemy.empty())
            children = world_.battle().countEnemies({{"section", g->section.name()}, {"name", g->dispatchEnemy}});
        list.push_back({{"id", g->id},
                        {"kind", g->name},
                        {"section", g->section.name()},
                        {"x", g->getX()},
                        {"y", g->getY()},
                        {"hp", g->stats->getHP()},
                        {"fullhp", g->stats->getFullHP()},
                        {"state", g->behaviour},
                        {"sequence", g->getState()},
                        {"isDead", g->isDead()},
                        {"dispatchEnemy", g->dispatchEnemy},
                        {"children", children},
                        {"isDispatching", g->isDispatching()},
                        {"alpha", g->group->alpha}});
        if (g->states)
            if (auto c = g->states->probe(); !c.is_null()) list.back()["companions"] = c;
    }
    nlohmann::json triggers = nlohmann::json::array();
    auto add = [&](const auto& table, const char* kind) {
        for (auto& [sec, m] : table)
            for (auto& [id, t] : m)
                triggers.push_back({{"kind", kind}, {"section", sec}, {"triggerID", id}, {"isActive", t->isActive},
                                    {"triggered", t->triggered}, {"gates", t->gates.size()}});
    };
    add(collisionTriggers, "collision");
    add(conditionTriggers, "condition");
    return {{"gates", list}, {"triggers", triggers}, {"isOnEvent", isOnEvent}};
}

} // namespace Script::Game::Fields
