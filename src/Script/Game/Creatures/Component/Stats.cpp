/*
 * Turns a stats module, a level and a set of modifiers into the numbers a creature fights with.
 * StatsModule::load reads and caches the module; reset then fills base stats, extended stats
 * derived or scaled from them, and the HP and SP pools, in that order, as each group reads the one
 * before. Stored extended values stay free of modifiers, which extendedWith applies on each read,
 * so adding or removing one needs no recomputing. The mov and spd modifiers are the exception:
 * they are written into the player's other fields and taken back out by removeModifier.
 */
#include "Script/Game/Creatures/Component/Stats.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component {

namespace {
using json = nlohmann::json;

// Halves go up: 2.5 gives 3 and -2.5 gives -2.
double nearest(double x) { return std::floor(x + 0.5); }
// Whole-number stats are raised; a hair of float noise must not add a point.
double raise(double x) { return std::ceil(x - 1e-9); }

// These two are raised to whole points once modifiers are applied, so 110.2 becomes 111; the other
// extended stats keep their fractions.
bool isWholeStat(StatId id) { return id == StatId::FullHP || id == StatId::FullSP; }

// An absent group is silently empty; a bad entry is warned about and dropped while the rest of the
// group is kept.
StatBlock numberMap(const json& j, const std::string& what, const std::string& path) {
    StatBlock out;
    if (j.is_null()) return out;
    if (!j.is_object()) {
        platform::log().warning("Stats module " + path + ": " + what + " is not a record; ignored");
        return out;
    }
    for (auto& [k, v] : j.items()) {
        auto id = statIdOf(k);
        if (!id) platform::log().warning("Stats module " + path + ": " + what + "." + k + " is no stat; ignored");
        else if (v.is_number()) out[*id] = v.get<double>();
        else platform::log().warning("Stats module " + path + ": " + what + "." + k + " is not a number; ignored");
    }
    return out;
}

// Gives a reference to a shared null when the key is absent or j is no record, so callers need
// only test the type. The reference lives no longer than j does.
const json& field(const json& j, const char* key) {
    static const json null;
    if (!j.is_object()) return null;
    auto it = j.find(key);
    return it == j.end() ? null : *it;
}
} // namespace

StatsModifier StatsModifier::fromJson(const json& j) {
    StatsModifier m;
    auto read = [&](const char* key, StatBlock& out) {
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
    // Set only when the module has the field: reset tells by this whether to take the module's
    // level or the caller's.
    if (const json& b = field(j, "baseStats"); !b.is_null()) m->baseStats = numberMap(b, "baseStats", path);
    m->extendedStats = numberMap(field(j, "extendedStats"), "extendedStats", path);
    m->variableStats = numberMap(field(j, "variableStats"), "variableStats", path);
    if (const json& o = field(j, "otherStats"); o.is_object()) m->otherStats = o;
    if (const json& e = field(j, "exp"); e.is_number()) m->exp = e.get<double>();
    if (const json& t = field(j, "type"); t.is_string()) m->type = t.get<std::string>();
    return m;
}

std::shared_ptr<const StatsModule> StatsModule::load(const std::string& path) {
    // Emptied whenever a module is put or the cache cleared, so a module a test puts in place is read afresh.
    static platform::DataCache<std::shared_ptr<const StatsModule>> cache;
    if (path.empty()) return fromJson(path, json::object());
    auto& entries = cache.entries();
    if (auto it = entries.find(path); it != entries.end()) return it->second;
    // A missing module is said once, here, with what stands in for it; a malformed one by the reader.
    const bool present = platform::data().exists(path);
    auto doc = present ? platform::data().get(path) : nullptr;
    std::shared_ptr<const StatsModule> m;
    if (doc) {
        m = fromJson(path, json::parse(doc->dump()));
    } else {
        if (!present) platform::log().warning("Stats module " + path + " is missing; stats are derived from the level");
        auto empty = std::make_shared<StatsModule>();
        empty->path = path;
        empty->missing = true;
        m = empty;
    }
    entries[path] = m;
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
    // Levels outside the table use its nearest end: with 100 entries level 0 reads the first and
    // level 120 the last. The table is not empty here, as clamp needs n to be at least 1.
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

    StatBlock base;
    // A module with base stats ignores the level passed in; otherwise the level is the argument,
    // or 1, and the other base stats are 0.
    if (m.baseStats) base = *m.baseStats;
    else base[StatId::Level] = level.value_or(1);
    baseStats.clear();
    for (StatId b : BASE_STAT_IDS) baseStats[b] = base.get(b);
    const int lvl = static_cast<int>(baseStats.get(StatId::Level));

    const bool breakable = m.type == "Breakable";
    extendedStats.clear();
    for (StatId e : EXTENDED_STAT_IDS) {
        // What the module does not give is derived by count from the base stats just set, with
        // neither multiplier nor growth.
        if (!m.extendedStats.has(e)) {
            extendedStats[e] = count(e);
            continue;
        }
        double given = m.extendedStats.get(e);
        if (statsMultiplier) given *= *statsMultiplier;
        // The order of the cases matters: these three gain a tenth of the growth rate even on a
        // Breakable. With a multiplier of 1.5 and a growth rate of 3, a given atk of 20 becomes 90
        // and a given acc of 60 becomes 90.3.
        if (e == StatId::Acc || e == StatId::Cri || e == StatId::Eva) extendedStats[e] = given + growthRate(lvl) / 10;
        else if (e == StatId::CriDmg || breakable) extendedStats[e] = given;
        else extendedStats[e] = given * growthRate(lvl);
    }

    variableStats.clear();
    // Comes after the extended stats, since a pool the module does not give starts full.
    variableStats[StatId::HP] = m.variableStats.has(StatId::HP) ? m.variableStats.get(StatId::HP) : getFullHP();
    variableStats[StatId::SP] = m.variableStats.has(StatId::SP) ? m.variableStats.get(StatId::SP) : getFullSP();

    // The module's fields are read as they stand again; what only setOther named stays.
    for (auto& [k, v] : m.otherStats.items()) ownOther_.erase(k);
    moduleOther_ = true;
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
    noteModifierSets();
}

void Stats::noteModifierSets() {
    // Entry i holds the stats touched by the i-th modifier in map order, and modifiersSet_ joins
    // them all. This must run after modifiers changes, or the masks would no longer match their
    // entries.
    modifierSets_.clear();
    modifiersSet_ = 0;
    for (const auto& [key, m] : modifiers) {
        modifierSets_.push_back(m.add.mask() | m.mul.mask());
        modifiersSet_ |= modifierSets_.back();
    }
}

// ---- reading ----------------------------------------------------------------------

double Stats::extendedWith(StatId id, double stored, const StatsModifier* removed,
                           const StatsModifier* added) const {
    // Shares add up before they multiply: a stored 50 with add 10 and two mul of 0.1 gives 60 *
    // 1.2 = 72, whatever the order of the modifiers.
    double total = stored, factor = 0;
    auto take = [&](const StatsModifier& m, double sign) {
        if (m.add.has(id)) total += sign * m.add.get(id);
        if (m.mul.has(id)) factor += sign * m.mul.get(id);
    };
    const uint32_t bit = StatBlock::bit(id);
    // The sets are noted as the map changes; a map changed by other means is read whole.
    const bool noted = modifierSets_.size() == modifiers.size();
    // If the joined mask lacks this stat, no modifier is looked at. The index steps along with the
    // map, skipped entries included.
    if (!noted || (modifiersSet_ & bit)) {
        size_t i = 0;
        for (auto& [key, m] : modifiers)
            if (!noted || (modifierSets_[i++] & bit)) take(m, 1);
    }
    // For a preview: the removed modifier is already in the sums above and is taken back out with
    // sign -1, without touching the map.
    if (removed) take(*removed, -1);
    if (added) take(*added, 1);
    double v = total * (1 + factor);
    return isWholeStat(id) ? raise(v) : v;
}

double Stats::getExtended(StatId id, std::optional<double> value) const {
    return extendedWith(id, value ? *value : extendedStats.get(id), nullptr, nullptr);
}

double Stats::get(StatId id) const {
    // Base stats are returned without modifiers, even when one names them; only extended stats go
    // through extendedWith.
    if (baseStats.has(id)) return baseStats.get(id);
    if (extendedStats.has(id)) return getExtended(id);
    if (variableStats.has(id)) return variableStats.get(id);
    return 0;
}

double Stats::getBase(const std::string& name) const { return baseStats.get(name); }

double Stats::getExtended(const std::string& name, std::optional<double> value) const {
    if (auto id = statIdOf(name)) return getExtended(*id, value);
    return value.value_or(0);
}

double Stats::getVariable(const std::string& name) const { return variableStats.get(name); }

double Stats::get(const std::string& name) const {
    if (auto id = statIdOf(name)) return get(*id);
    if (name == "exp") return exp;
    return 0;
}

const nlohmann::json& Stats::other(const std::string& name) const {
    // Values set on this object hide the module's field of the same name until reset erases them.
    // The result refers into the json it was found in, so it must not be kept across a reset.
    if (auto it = ownOther_.find(name); it != ownOther_.end()) return *it;
    return moduleOther_ ? field(stats->otherStats, name.c_str()) : field(ownOther_, name.c_str());
}

double Stats::otherNumber(const std::string& name, double fallback) const {
    auto& v = other(name);
    return v.is_number() ? v.get<double>() : fallback;
}

// ---- derived stats ---------------------------------------------------------------------

namespace {
constexpr StatId LV = StatId::Level, STR = StatId::Str, DEX = StatId::Dex, INT = StatId::Int, VIT = StatId::Vit;
}

// These formulas read unmodified base stats: with level 10 and vit 5 the sum 250 + 66 gives 316,
// plus 215 makes 531. The constant is added after rounding.
double Stats::countfullhp() const { return nearest(25 * getBase(LV) + 13.2 * getBase(VIT)) + 215; }
double Stats::countfullsp() const { return nearest(10 * getBase(LV) + 15 * getBase(INT)) + 35; }
double Stats::countatk() const { return nearest(0.5 * getBase(LV) + 0.98 * getBase(STR)) + 5; }
double Stats::countdef() const { return nearest(0.5 * getBase(LV) + 0.98 * getBase(VIT)) + 4; }
double Stats::countsty() const { return nearest(0.4 * getBase(LV) + 1.1 * getBase(INT)) + 6; }
double Stats::countacc() const { return (15 * getBase(LV) + 20 * getBase(DEX)) * 0.01 + 90.35; }
double Stats::counteva() const { return (1.5 * getBase(LV) + 18 * getBase(DEX) + 9.5 * getBase(INT)) * 0.01 + 3.025; }
double Stats::countcri() const { return (1.1 * getBase(LV) + 6.3 * getBase(INT) + 38 * getBase(DEX)) * 0.01 + 3.1; }
double Stats::countcriDmg() const { return 0.394 + 0.002 * getBase(DEX); }

double Stats::count(StatId id) const {
    switch (id) {
    case StatId::FullHP: return countfullhp();
    case StatId::FullSP: return countfullsp();
    case StatId::RegenSP: return countregensp();
    case StatId::RegenHP: return countregenhp();
    case StatId::Atk: return countatk();
    case StatId::Def: return countdef();
    case StatId::Sty: return countsty();
    case StatId::Acc: return countacc();
    case StatId::Eva: return counteva();
    case StatId::Cri: return countcri();
    case StatId::CriDmg: return countcriDmg();
    default: return 0;
    }
}

double Stats::count(const std::string& n) const {
    auto id = statIdOf(n);
    return id ? count(*id) : 0;
}

// ---- equipment preview -------------------------------------------------------------------

std::pair<double, double> Stats::getExtendedTemp(const std::string& removedId, const StatsModifier* added,
                                                 const std::string& stat) const {
    auto id = statIdOf(stat);
    if (!id) return {0, 0};
    const StatsModifier* removed = nullptr;
    if (auto it = modifiers.find(removedId); it != modifiers.end()) removed = &it->second;
    double stored = extendedStats.get(*id);
    double current = extendedWith(*id, stored, nullptr, nullptr);
    double swapped = extendedWith(*id, stored, removed, added);
    // With only a removal the pair is after and now; with something to add it is now and after. In
    // both cases the second number is the one with the item's modifier in place.
    if (!added) return {swapped, current};
    return {current, swapped};
}

std::map<std::string, std::pair<double, double>> Stats::getExtendedTemp(const std::string& removedId,
                                                                        const StatsModifier* added) const {
    std::map<std::string, std::pair<double, double>> out;
    for (StatId e : EXTENDED_STAT_IDS) out[statName(e)] = getExtendedTemp(removedId, added, statName(e));
    return out;
}

// ---- modifiers ------------------------------------------------------------------------------

void Stats::addModifier(const std::string& id, const StatsModifier& modifier, Creature* player) {
    modifiers[id] = modifier;
    noteModifierSets();
    const bool mov = modifier.mul.has(StatId::Mov), spd = modifier.add.has(StatId::Spd);
    if (!mov && !spd) return;
    Creature* target = player;
    if (!target) {
        platform::log().warning("Stats modifier " + id + " changes the player's speed, but there is no player");
        return;
    }
    // Here mov comes first and excludes spd; removeModifier must choose the same way, or the
    // speeds would not return to where they were.
    if (mov) changeSpeedModifier(target, modifier.mul.get(StatId::Mov));
    else changeAttackSpeed(target, modifier.add.get(StatId::Spd));
}

bool Stats::removeModifier(const std::string& id, Creature* player, StatsModifier* removed) {
    auto it = modifiers.find(id);
    if (it == modifiers.end()) return false;
    // Measured before the erase: the position in the map is also the index of the modifier's mask.
    const bool noted = modifierSets_.size() == modifiers.size();
    const auto at = noted ? std::distance(modifiers.begin(), it) : 0;
    // A modifier spans several lines: one that changes no speed is left unread, so a
    // crowd's statuses ending together read only the nodes they take out.
    const StatsModifier& m = it->second;
    const uint32_t sets = noted ? modifierSets_[static_cast<size_t>(at)] : m.add.mask() | m.mul.mask();
    const uint32_t speeds = StatBlock::bit(StatId::Mov) | StatBlock::bit(StatId::Spd);
    const bool mov = (sets & speeds) && m.mul.has(StatId::Mov), spd = (sets & speeds) && m.add.has(StatId::Spd);
    const double movBy = mov ? m.mul.get(StatId::Mov) : 0, spdBy = spd ? m.add.get(StatId::Spd) : 0;
    if (removed) *removed = m;
    modifiers.erase(it);
    if (noted) {
        // The others' sets are already noted: a crowd's ends read no other modifier of its creature.
        modifierSets_.erase(modifierSets_.begin() + at);
        // The joined mask has to be built anew, as another modifier may still touch the same
        // stats.
        modifiersSet_ = 0;
        for (uint32_t set : modifierSets_) modifiersSet_ |= set;
    } else {
        noteModifierSets();
    }
    if (mov || spd) {
        if (Creature* target = player) {
            if (mov) changeSpeedModifier(target, -movBy);
            else changeAttackSpeed(target, -spdBy);
        }
    }
    return true;
}

// Works when called with steps 0, 1, 2 and 3 in turn, each following pointers the step before
// asked for; it only loads cache lines and changes nothing. Steps 2 and 3 fetch the second and
// third modifier, if there are that many.
void Stats::prefetchRemoval(int step) const {
    // A map node's links lie before its key: the line of each.
    auto node = [](const auto& entry) {
        const char* key = reinterpret_cast<const char*>(&entry);
        __builtin_prefetch(key - 32);
        __builtin_prefetch(key);
    };
    if (step == 0) {
        __builtin_prefetch(this);
        __builtin_prefetch(&modifiers);
        __builtin_prefetch(&modifierSets_);
    } else if (step == 1) {
        // The first node is the map's own link; any other is found through the one before.
        if (!modifiers.empty()) node(*modifiers.begin());
        __builtin_prefetch(modifierSets_.data());
    } else if (step <= 3 && modifiers.size() > static_cast<size_t>(step - 1)) {
        node(*std::next(modifiers.begin(), step - 1));
    }
}

void Stats::changeAttackSpeed(Creature* player, double value) {
    if (!player || !player->stats) return;
    auto& s = *player->stats;
    s.setOther("attackSpeed", s.otherNumber("attackSpeed", 0) + value);
}

void Stats::changeSpeedModifier(Creature* player, double value) {
    if (!player || !player->stats) return;
    auto& s = *player->stats;
    // Counts from 1 as the normal speed: two modifiers of 0.2 give 1.4, not 1.44, and taking one
    // out leaves 1.2. walkSpeed is stored, so it has to be worked out again each time.
    s.setOther("speedModifier", s.otherNumber("speedModifier", 1) + value);
    calculateMovementSpeed(player);
}

void Stats::calculateMovementSpeed(Creature* player) {
    if (!player || !player->stats || !player->group) return;
    auto& s = *player->stats;
    s.setOther("walkSpeed", player->group->xScale * PLAYER_WALK_SPEED * s.otherNumber("speedModifier", 1));
}

// ---- pools and combat -------------------------------------------------------------------------

void Stats::gain(StatId id, GainValue value) {
    if (id != StatId::HP && id != StatId::SP) return;
    double full = get(id == StatId::HP ? StatId::FullHP : StatId::FullSP);
    // The mul is a share of the full pool, not of what is left: 100 of 250 with add 5 and mul 0.1
    // becomes 130. Losses are negative values and stop at 0.
    double v = variableStats.get(id) + value.add + value.mul * full;
    variableStats[id] = nearest(std::clamp(v, 0.0, std::max(0.0, full)));
}

void Stats::gain(const std::string& name, GainValue value) {
    if (auto id = statIdOf(name)) gain(*id, value);
}

bool Stats::isEvade(double acc, const std::string& skillName) const {
    double eva = getExtended(StatId::Eva);
    // Checked before the skills, so an eva above 800 dodges even those three, which otherwise do
    // not miss.
    if (eva > 800) return true;
    if (skillName == "x-slash" || skillName == "fatal-dagger" || skillName == "open-wound") return false;
    long r = platform::rng().random(1, 99);
    // With acc 95 and eva 5 the rolls 90 to 99 evade, 10 out of 99; a difference above 99 is
    // always a hit and one of 1 or less always a miss.
    return acc - eva <= static_cast<double>(r);
}

bool Stats::isCurrentAttackCritical() {
    long r = platform::rng().random(1, 100);
    // A cri of 25 makes the rolls 1 to 25 critical. The result also stays in currentAttackCritical
    // until the next roll.
    currentAttackCritical = static_cast<double>(r) <= getCRI();
    return currentAttackCritical;
}

AttackValue Stats::damageTo(const AttackData& attackData) {
    AttackValue out;
    out.isCritical = isCurrentAttackCritical();
    out.atk = get(StatId::Atk);
    out.criDmg = get(StatId::CriDmg);
    if (auto it = specialAttack.find(attackData.sequence); it != specialAttack.end()) {
        // The add goes in before the mul, so it is multiplied too: atk 100 with add 10 and mul 0.5
        // gives 165.
        out.atk += it->second.add;
        out.atk += it->second.mul * out.atk;
    }
    return out;
}

double Stats::damageBy(double atk, bool isCritical, double criDmg) const {
    if (atk < 1) return isCritical ? 1 : 0;
    double def = getExtended(StatId::Def);
    // A third of def is taken off, but an attack that got here keeps a base of at least 1: atk 100
    // against def 30 gives 90.
    double base = nearest(std::max(1.0, atk - def / 3));
    // For base 90, atk 100, def 30 and criDmg 0.4 the bonus is the larger of 16 and 40, so the
    // damage is 130. No roll is made.
    if (isCritical) return base + std::max(std::ceil(base * 0.12) + 5, atk * criDmg - nearest(def / 6) + 5);
    // For base 90 the roll is 1 to 11, giving 91 to 101.
    long r = platform::rng().random(1, static_cast<long>(std::ceil(base * 0.1)) + 2);
    return base + static_cast<double>(r);
}

} // namespace Script::Game::Creatures::Component
