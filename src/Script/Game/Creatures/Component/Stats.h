#pragma once
// The numeric side of a creature: base stats, extended stats read through
// named modifiers, current HP and SP, and the combat rules of evasion,
// criticals and damage. Modules ("Image.Enemy.alev.stats") are parsed once
// into immutable records; every reset starts from that record afresh.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Creatures/Component/StatBlock.h"
#include "Script/Game/Creatures/Component/StatId.h"

namespace Script::Game {
class Creature;
}

namespace Script {
// The player's base walking speed (content units per second).
inline double PLAYER_WALK_SPEED = 150;
}

namespace Script::Game::Creatures::Component {

inline constexpr std::array<const char*, 11> EXTENDED_STATS = {
    "fullhp", "fullsp", "regensp", "regenhp", "atk", "def", "sty", "acc", "eva", "cri", "criDmg"};
inline constexpr std::array<const char*, 5> BASE_STATS = {"level", "str", "dex", "int", "vit"};

struct AttackBoost {
    double add = 0, mul = 0;
};

// Per stat, an amount to add and a share to multiply by.
struct StatsModifier {
    StatBlock add, mul;
    // {"add": {name: n}, "mul": {name: n}}; a name that is no stat is logged once.
    static StatsModifier fromJson(const nlohmann::json& j);
};

struct AttackData {
    std::string sequence;
    Creature* attacker = nullptr;
    Creature* victim = nullptr;
};

struct AttackValue {
    double atk = 0;
    bool isCritical = false;
    double criDmg = 0;
};

struct GainValue {
    double add = 0, mul = 0;
};

// A stats module as read: what `new()` would hand out, kept immutable.
struct StatsModule {
    std::string path;
    bool missing = false;
    std::optional<StatBlock> baseStats;
    StatBlock extendedStats;
    StatBlock variableStats;
    nlohmann::json otherStats = nlohmann::json::object();
    double exp = 0;
    std::string type;
    nlohmann::json raw = nlohmann::json::object(); // the whole module (expTable ...)

    static std::shared_ptr<const StatsModule> load(const std::string& path);
    static std::shared_ptr<const StatsModule> fromJson(const std::string& path, const nlohmann::json& j);
};

class Stats {
public:
    explicit Stats(const std::string& statsModulePath = "", std::optional<double> statsMultiplier = std::nullopt);
    explicit Stats(std::shared_ptr<const StatsModule> module, std::optional<double> statsMultiplier = std::nullopt);
    virtual ~Stats() = default;

    // G(level) of "Text.GrowthRate"; a level outside the table is logged and
    // read at the nearest level it holds.
    static double growthRate(int level);

    virtual void reset(std::optional<int> level = std::nullopt);

    // ---- reading by id (the frame) ---------------------------------------------
    double getBase(StatId id) const { return baseStats.get(id); }
    // With the modifiers; `value` stands in for the stored value when given.
    double getExtended(StatId id, std::optional<double> value = std::nullopt) const;
    double getVariable(StatId id) const { return variableStats.get(id); }
    // The base, extended or variable value, whichever is set; 0 when none is.
    double get(StatId id) const;
    double count(StatId id) const;
    void gain(StatId id, GainValue value);

    // ---- by name (modules, saves, events): the name is mapped to its id ------------
    double getBase(const std::string& name) const;
    double getExtended(const std::string& name, std::optional<double> value = std::nullopt) const;
    double getVariable(const std::string& name) const;
    virtual double get(const std::string& name) const;
    double count(const std::string& extendedName) const;
    void gain(const std::string& name, GainValue value);

    double getHP() const { return variableStats.get(StatId::HP); }
    double getSP() const { return variableStats.get(StatId::SP); }
    double getFullHP() const { return getExtended(StatId::FullHP); }
    double getFullSP() const { return getExtended(StatId::FullSP); }
    double getCRI() const { return getExtended(StatId::Cri); }

    double countfullhp() const;
    double countfullsp() const;
    double countregensp() const { return 1; }
    double countregenhp() const { return 0; }
    double countatk() const;
    double countdef() const;
    double countsty() const;
    double countacc() const;
    double counteva() const;
    double countcri() const;
    double countcriDmg() const;

    // Equipment preview: (with stored modifiers, after the swap), or reversed
    // when no added modifier is given.
    std::pair<double, double> getExtendedTemp(const std::string& removedModifierId,
                                              const StatsModifier* addedModifier, const std::string& stat) const;
    std::map<std::string, std::pair<double, double>> getExtendedTemp(const std::string& removedModifierId,
                                                                     const StatsModifier* addedModifier) const;

    // A modifier of movement ("mov") or attack speed ("spd") changes the
    // player's speeds; the creature passes in the field's player.
    virtual void addModifier(const std::string& id, const StatsModifier& modifier, Creature* player = nullptr);
    // Whether `id` was there; its values are read only for `removed` or a change of speed.
    virtual bool removeModifier(const std::string& id, Creature* player = nullptr, StatsModifier* removed = nullptr);
    // Asks the memory for what a removal reads, in steps (each once the step before has come):
    // the block, then the first modifier and the noted sets, then the second, then the third.
    void prefetchRemoval(int step) const;
    static void changeAttackSpeed(Creature* player, double value);
    static void changeSpeedModifier(Creature* player, double value);
    static void calculateMovementSpeed(Creature* player);

    bool isEvade(double acc, const std::string& skillName = "") const;
    virtual bool isCurrentAttackCritical();
    virtual AttackValue damageTo(const AttackData& attackData);
    double damageBy(double atk, bool isCritical, double criDmg) const;

    virtual void pause() {}
    virtual void resume() {}

    // A field of the module's `otherStats` or one set since the last reset, or null.
    const nlohmann::json& other(const std::string& name) const;
    double otherNumber(const std::string& name, double fallback) const;
    void setOther(const std::string& name, nlohmann::json value) { ownOther_[name] = std::move(value); }
    bool hasExtendedStats() const { return !extendedStats.empty(); }

    std::shared_ptr<const StatsModule> stats;
    std::optional<double> statsMultiplier;
    StatBlock baseStats, extendedStats, variableStats;
    std::map<std::string, StatsModifier> modifiers; // changed by addModifier and removeModifier
    std::map<std::string, AttackBoost> specialAttack;
    double exp = 0;
    bool currentAttackCritical = false;
    bool unaffected = false;                        // noHittedState
    std::optional<double> movementSpeed, maxForce;  // steering, from otherStats

private:
    // What setOther wrote since the last reset. The rest is read from the module,
    // which every creature of its kind shares: a crowd keeps one table, not a copy each.
    nlohmann::json ownOther_ = nlohmann::json::object();
    bool moduleOther_ = false; // the module's fields are read from the first reset on
    double extendedWith(StatId id, double stored, const StatsModifier* removed, const StatsModifier* added) const;
    // The ids each modifier sets, in the map's order, and all of them together: a stat
    // read passes the modifiers that leave it alone unread (a crowd's tick reads each
    // creature's stats cold, and a modifier spans several lines).
    void noteModifierSets();
    std::vector<uint32_t> modifierSets_;
    uint32_t modifiersSet_ = 0;
};

} // namespace Script::Game::Creatures::Component
