#include "Script/Game/Creatures/Component/Stats.h"

#include <algorithm>
#include <cmath>

#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component {

namespace {
using json = nlohmann::json;

double nearest(double x) { return std::floor(x + 0.5); }
// Whole-number stats are raised; a hair of float noise must not add a point.
double raise(double x) { return std::ceil(x - 1e-9); }

bool isWholeStat(const std::string& name) { return name == "fullhp" || name == "fullsp"; }

std::map<std::string, double> numberMap(const json& j, const std::string& what, const std::string& path) {
    std::map<std::string, double> out;
    if (j.is_null()) return out;
    if (!j.is_object()) {
        platform::log().warning("Stats module " + path + ": " + what + " is not a record; ignored");
        return out;
    }
    for (auto& [k, v] : j.items()) {
        if (v.is_number()) out[k] = v.get<double>();
        else platform::log().warning("Stats module " + path + ": " + what + "." + k + " is not a number; ignored");
    }
    return out;
}

const json& field(const json& j, const char* key) {
    static const json null;
    if (!j.is_object()) return null;
    auto it = j.find(key);
    return it == j.end() ? null : *it;
}
} // namespace

StatsModifier StatsModifier::fromJson(const json& j) {
    StatsModifier m;
    auto read = [&](const char* key, std::map<std::string, double>& out) {
        const json& t = field(j, key);
        if (!t.is_object()) return;
        for (auto& [k, v] : t.items())
            if (v.is_number()) out[k] = v.get<double>();
    };
    read("add", m.add);
    read("mul", m.mul);
    return m;
}

// ---- modules -------------------------------------------------------------------

std::shared_ptr<const StatsModule> StatsModule::fromJson(const std::string& path, const json& j) {
    auto m = std::make_shared<StatsModule>();
    m->path = path;
    if (!j.is_object()) {
        m->missing = true;
        return m;
    }
    m->raw = j;
    if (const json& b = field(j, "baseStats"); !b.is_null()) m->baseStats = numberMap(b, "baseStats", path);
    m->extendedStats = numberMap(field(j, "extendedStats"), "extendedStats", path);
    m->variableStats = numberMap(field(j, "variableStats"), "variableStats", path);
    if (const json& o = field(j, "otherStats"); o.is_object()) m->otherStats = o;
    if (const json& e = field(j, "exp"); e.is_number()) m->exp = e.get<double>();
    if (const json& t = field(j, "type"); t.is_string()) m->type = t.get<std::string>();
    return m;
}

std::shared_ptr<const StatsModule> StatsModule::load(const std::string& path) {
    // Keyed by the loaded document too, so a module put in place by a test is read afresh.
    static std::map<std::string, std::pair<const void*, std::shared_ptr<const StatsModule>>> cache;
    if (path.empty()) return fromJson(path, json::object());
    auto doc = platform::data().get(path);
    auto it = cache.find(path);
    if (it != cache.end() && it->second.first == doc.get()) return it->second.second;
    std::shared_ptr<const StatsModule> m;
    if (doc) {
        m = fromJson(path, json::parse(doc->dump()));
    } else {
        platform::log().warning("Stats module " + path + " is missing; stats are derived from the level");
        auto empty = std::make_shared<StatsModule>();
        empty->path = path;
        empty->missing = true;
        m = empty;
    }
    cache[path] = {doc.get(), m};
    return m;
}

// ---- growth --------------------------------------------------------------------

double Stats::growthRate(int level) {
    auto table = platform::data().get("Text.GrowthRate");
    if (!table || !table->is_array() || table->empty()) {
        platform::log().once(platform::LogLevel::Error, "growth-rate-missing",
                             "Text.GrowthRate is missing or empty; growth is taken as 1");
        return 1;
    }
    int n = static_cast<int>(table->size());
    int at = std::clamp(level, 1, n);
    if (at != level)
        platform::log().once(platform::LogLevel::Warning, "growth-rate-level:" + std::to_string(level),
                             "Text.GrowthRate has no level " + std::to_string(level) + "; level " +
                                 std::to_string(at) + " is used");
    const auto& v = (*table)[static_cast<size_t>(at - 1)];
    if (!v.is_number() || v.get<double>() <= 0) {
        platform::log().once(platform::LogLevel::Error, "growth-rate-bad:" + std::to_string(at),
                             "Text.GrowthRate level " + std::to_string(at) + " is not a positive number; 1 is used");
        return 1;
    }
    return v.get<double>();
}

// ---- construction and reset -------------------------------------------------------

Stats::Stats(const std::string& statsModulePath, std::optional<double> multiplier)
    : Stats(StatsModule::load(statsModulePath), multiplier) {}

Stats::Stats(std::shared_ptr<const StatsModule> module, std::optional<double> multiplier)
    : stats(std::move(module)), statsMultiplier(multiplier) {}

void Stats::reset(std::optional<int> level) {
    const StatsModule& m = *stats;
    std::map<std::string, double> ext = m.extendedStats;
    if (statsMultiplier)
        for (auto& [k, v] : ext) v *= *statsMultiplier;

    std::map<std::string, double> base;
    if (m.baseStats) base = *m.baseStats;
    else base["level"] = level.value_or(1);
    baseStats.clear();
    for (const char* b : BASE_STATS) baseStats[b] = base.count(b) ? base[b] : 0;
    const int lvl = static_cast<int>(baseStats["level"]);

    const bool breakable = m.type == "Breakable";
    extendedStats.clear();
    for (const char* e : EXTENDED_STATS) {
        const std::string name = e;
        auto given = ext.find(name);
        if (given == ext.end()) {
            extendedStats[name] = count(name);
        } else if (name == "acc" || name == "cri" || name == "eva") {
            extendedStats[name] = given->second + growthRate(lvl) / 10;
        } else if (name == "criDmg" || breakable) {
            extendedStats[name] = given->second;
        } else {
            extendedStats[name] = given->second * growthRate(lvl);
        }
    }

    variableStats.clear();
    auto hp = m.variableStats.find("hp");
    variableStats["hp"] = hp != m.variableStats.end() ? hp->second : getFullHP();
    auto sp = m.variableStats.find("sp");
    variableStats["sp"] = sp != m.variableStats.end() ? sp->second : getFullSP();

    for (auto& [k, v] : m.otherStats.items()) otherStats[k] = v;
    if (auto& v = other("movementSpeed"); v.is_number()) movementSpeed = v.get<double>();
    if (auto& v = other("maxForce"); v.is_number()) maxForce = v.get<double>();

    exp = m.exp;
    unaffected = other("noHittedState").is_boolean() && other("noHittedState").get<bool>();
    if (auto& sa = other("specialAttack"); sa.is_object()) {
        specialAttack.clear();
        for (auto& [k, v] : sa.items()) {
            AttackBoost b;
            if (auto& a = field(v, "add"); a.is_number()) b.add = a.get<double>();
            if (auto& mu = field(v, "mul"); mu.is_number()) b.mul = mu.get<double>();
            specialAttack[k] = b;
        }
    }
    modifiers.clear();
}

// ---- reading ----------------------------------------------------------------------

double Stats::getBase(const std::string& name) const {
    auto it = baseStats.find(name);
    return it == baseStats.end() ? 0 : it->second;
}

double Stats::extendedWith(const std::string& name, double stored, const StatsModifier* removed,
                           const StatsModifier* added) const {
    double total = stored, factor = 0;
    auto take = [&](const StatsModifier& m, double sign) {
        if (auto a = m.add.find(name); a != m.add.end()) total += sign * a->second;
        if (auto u = m.mul.find(name); u != m.mul.end()) factor += sign * u->second;
    };
    for (auto& [id, m] : modifiers) take(m, 1);
    if (removed) take(*removed, -1);
    if (added) take(*added, 1);
    double v = total * (1 + factor);
    return isWholeStat(name) ? raise(v) : v;
}

double Stats::getExtended(const std::string& name, std::optional<double> value) const {
    double stored = 0;
    if (value) stored = *value;
    else if (auto it = extendedStats.find(name); it != extendedStats.end()) stored = it->second;
    return extendedWith(name, stored, nullptr, nullptr);
}

double Stats::getVariable(const std::string& name) const {
    auto it = variableStats.find(name);
    return it == variableStats.end() ? 0 : it->second;
}

double Stats::get(const std::string& name) const {
    if (baseStats.count(name)) return getBase(name);
    if (extendedStats.count(name)) return getExtended(name);
    if (variableStats.count(name)) return getVariable(name);
    if (name == "exp") return exp;
    return 0;
}

const nlohmann::json& Stats::other(const std::string& name) const { return field(otherStats, name.c_str()); }

double Stats::otherNumber(const std::string& name, double fallback) const {
    auto& v = other(name);
    return v.is_number() ? v.get<double>() : fallback;
}

// ---- derived stats ---------------------------------------------------------------------

double Stats::countfullhp() const { return nearest(25 * getBase("level") + 13.2 * getBase("vit")) + 215; }
double Stats::countfullsp() const { return nearest(10 * getBase("level") + 15 * getBase("int")) + 35; }
double Stats::countatk() const { return nearest(0.5 * getBase("level") + 0.98 * getBase("str")) + 5; }
double Stats::countdef() const { return nearest(0.5 * getBase("level") + 0.98 * getBase("vit")) + 4; }
double Stats::countsty() const { return nearest(0.4 * getBase("level") + 1.1 * getBase("int")) + 6; }
double Stats::countacc() const { return (15 * getBase("level") + 20 * getBase("dex")) * 0.01 + 90.35; }
double Stats::counteva() const {
    return (1.5 * getBase("level") + 18 * getBase("dex") + 9.5 * getBase("int")) * 0.01 + 3.025;
}
double Stats::countcri() const {
    return (1.1 * getBase("level") + 6.3 * getBase("int") + 38 * getBase("dex")) * 0.01 + 3.1;
}
double Stats::countcriDmg() const { return 0.394 + 0.002 * getBase("dex"); }

double Stats::count(const std::string& n) const {
    if (n == "fullhp") return countfullhp();
    if (n == "fullsp") return countfullsp();
    if (n == "regensp") return countregensp();
    if (n == "regenhp") return countregenhp();
    if (n == "atk") return countatk();
    if (n == "def") return countdef();
    if (n == "sty") return countsty();
    if (n == "acc") return countacc();
    if (n == "eva") return counteva();
    if (n == "cri") return countcri();
    if (n == "criDmg") return countcriDmg();
    return 0;
}

// ---- equipment preview -------------------------------------------------------------------

std::pair<double, double> Stats::getExtendedTemp(const std::string& removedId, const StatsModifier* added,
                                                 const std::string& stat) const {
    const StatsModifier* removed = nullptr;
    if (auto it = modifiers.find(removedId); it != modifiers.end()) removed = &it->second;
    auto st = extendedStats.find(stat);
    double stored = st == extendedStats.end() ? 0 : st->second;
    double current = extendedWith(stat, stored, nullptr, nullptr);
    double swapped = extendedWith(stat, stored, removed, added);
    if (!added) return {swapped, current};
    return {current, swapped};
}

std::map<std::string, std::pair<double, double>> Stats::getExtendedTemp(const std::string& removedId,
                                                                        const StatsModifier* added) const {
    std::map<std::string, std::pair<double, double>> out;
    for (const char* e : EXTENDED_STATS) out[e] = getExtendedTemp(removedId, added, e);
    return out;
}

// ---- modifiers ------------------------------------------------------------------------------

void Stats::addModifier(const std::string& id, const StatsModifier& modifier, Creature* player) {
    modifiers[id] = modifier;
    auto mov = modifier.mul.find("mov");
    auto spd = modifier.add.find("spd");
    if (mov == modifier.mul.end() && spd == modifier.add.end()) return;
    Creature* target = player;
    if (!target) {
        platform::log().warning("Stats modifier " + id + " changes the player's speed, but there is no player");
        return;
    }
    if (mov != modifier.mul.end()) changeSpeedModifier(target, mov->second);
    else changeAttackSpeed(target, spd->second);
}

std::optional<StatsModifier> Stats::removeModifier(const std::string& id, Creature* player) {
    auto it = modifiers.find(id);
    if (it == modifiers.end()) return std::nullopt;
    StatsModifier removed = it->second;
    modifiers.erase(it);
    auto mov = removed.mul.find("mov");
    auto spd = removed.add.find("spd");
    if (mov != removed.mul.end() || spd != removed.add.end()) {
        if (Creature* target = player) {
            if (mov != removed.mul.end()) changeSpeedModifier(target, -mov->second);
            else changeAttackSpeed(target, -spd->second);
        }
    }
    return removed;
}

void Stats::changeAttackSpeed(Creature* player, double value) {
    if (!player || !player->stats) return;
    auto& s = *player->stats;
    s.setOther("attackSpeed", s.otherNumber("attackSpeed", 0) + value);
}

void Stats::changeSpeedModifier(Creature* player, double value) {
    if (!player || !player->stats) return;
    auto& s = *player->stats;
    s.setOther("speedModifier", s.otherNumber("speedModifier", 1) + value);
    calculateMovementSpeed(player);
}

void Stats::calculateMovementSpeed(Creature* player) {
    if (!player || !player->stats || !player->group) return;
    auto& s = *player->stats;
    s.setOther("walkSpeed", player->group->xScale * PLAYER_WALK_SPEED * s.otherNumber("speedModifier", 1));
}

// ---- pools and combat -------------------------------------------------------------------------

void Stats::gain(const std::string& name, GainValue value) {
    if (name != "hp" && name != "sp") return;
    double full = get(name == "hp" ? "fullhp" : "fullsp");
    double v = getVariable(name) + value.add + value.mul * full;
    variableStats[name] = nearest(std::clamp(v, 0.0, std::max(0.0, full)));
}

bool Stats::isEvade(double acc, const std::string& skillName) const {
    double eva = getExtended("eva");
    if (eva > 800) return true;
    if (skillName == "x-slash" || skillName == "fatal-dagger" || skillName == "open-wound") return false;
    long r = platform::rng().random(1, 99);
    return acc - eva <= static_cast<double>(r);
}

bool Stats::isCurrentAttackCritical() {
    long r = platform::rng().random(1, 100);
    currentAttackCritical = static_cast<double>(r) <= getCRI();
    return currentAttackCritical;
}

AttackValue Stats::damageTo(const AttackData& attackData) {
    AttackValue out;
    out.isCritical = isCurrentAttackCritical();
    out.atk = get("atk");
    out.criDmg = get("criDmg");
    if (auto it = specialAttack.find(attackData.sequence); it != specialAttack.end()) {
        out.atk += it->second.add;
        out.atk += it->second.mul * out.atk;
    }
    return out;
}

double Stats::damageBy(double atk, bool isCritical, double criDmg) const {
    if (atk < 1) return isCritical ? 1 : 0;
    double def = getExtended("def");
    double base = nearest(std::max(1.0, atk - def / 3));
    if (isCritical) return base + std::max(std::ceil(base * 0.12) + 5, atk * criDmg - nearest(def / 6) + 5);
    long r = platform::rng().random(1, static_cast<long>(std::ceil(base * 0.1)) + 2);
    return base + static_cast<double>(r);
}

} // namespace Script::Game::Creatures::Component
