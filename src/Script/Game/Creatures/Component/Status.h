#pragma once
// Every creature's container of status effects: one item per status name,
// set, tested and cleared by name, plus what is common to all of them (the
// status sound, statuses that end each other, resistances, equipment buffs,
// the combat hooks and the queries of movement, skills, items and loot).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Creatures/HitConfig.h"
#include "Script/Game/Fields/World.h"
#include "Script/Tools/BonefxWrapper.h"

namespace Script::Game {
class Creature;
}

namespace Script::Game::Creatures::Component {

namespace StatusList {
class StatusItem;
}

class Status {
public:
    using json = nlohmann::json;

    explicit Status(Fields::World& world);
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    void initialize();
    void save(json&) const {} // a creature's statuses are not saved
    void load(Creature& player, const json& savedPlayer);
    void newGame(Creature& player);
    // Without `equipments`, the new-game equipment of the build settings.
    void defaultEquip(Creature& player, std::optional<json> equipments = std::nullopt);

    // ---- resistances and buffs ------------------------------------------------
    void addModifier(const std::string& id, const json& statusModifier);
    std::optional<json> removeModifier(const std::string& id); // {statusName, data}
    // Those of a status; asking makes no entry.
    const std::map<std::string, json>& getModifiers(const std::string& statusName) const;
    void addEquipmentBuff(const std::string& name, const json& attackBuffs, const json& defendBuffs);
    std::optional<json> removeEquipmentBuff(const std::string& name);

    // ---- setting and clearing -----------------------------------------------------
    bool setStatus(Creature& creature, const std::string& statusName, const json& params = json::object());
    void removeStatus(Creature& creature, const std::string& statusName);
    void reset(bool partial = false);
    bool is(const std::string& statusName) const;
    // A status's fixed id is its row of the status table: found once by name,
    // then checked without a name.
    static std::optional<size_t> tableRow(const std::string& statusName);
    bool isAt(size_t row) const { return activeAt(row) != nullptr; }
    bool isStatusAvailable(const std::string& statusName) const;
    void healOnEnteringPortal();
    void healOnDungeonClear();

    // ---- combat hooks ----------------------------------------------------------------
    std::optional<BuffRecord> inflictBuff();
    void attackEvent(Creature* attacker, Creature* defender, double damage);
    void defendEvent(Creature* attacker, Creature* defender, double damage, bool isCritical, bool isProjectile);
    void skillEvent(Creature* skillUser);

    // ---- queries ------------------------------------------------------------------------
    bool isParalyzed() const { return anyOn(Question::Paralyzed); }
    bool isImmobilized() const { return anyOn(Question::Immobilized); }
    bool isSilenced() const { return anyOn(Question::Silenced); }
    bool cantRestoreHP() const { return anyOn(Question::CantRestoreHp); }
    bool cantRestoreSP() const { return anyOn(Question::CantRestoreSp); }
    bool cantBeAttacked() const { return anyOn(Question::CantBeAttacked); }
    double getDamageModifier(double damage, bool percentage);
    double getDimaDropChange(std::optional<double> value);
    double getPlayerExpChange(std::optional<double> value);
    double getDjinnExpChange(std::optional<double> value);
    double getSoulOnAttack(std::optional<double> value, bool isCritical);
    double getOrbHPRegenPercentage(std::optional<double> value);
    double getOrbSPRegenPercentage(std::optional<double> value);
    bool isCriticalAttack(bool isCritical);
    int getBleededLv() const;

    // ---- frame and pause --------------------------------------------------------------
    // Nothing on and no flash showing (most of a crowd, most frames): no step to take.
    bool enterFrame(Creature& creature, double timeMs) {
        return activeItems_.empty() && flashes_.empty() ? false : stepItems(creature, timeMs);
    }
    // Asks the memory for the list of the items on, then (once it has come) for
    // the items the next frame step reads; changes nothing.
    void prefetchList() const { __builtin_prefetch(activeItems_.data()); }
    // What an item going on or off writes.
    void prefetchRows() const { __builtin_prefetch(&onRows_); }
    void prefetchFrame() const {
        for (const auto* it : activeItems_) __builtin_prefetch(it);
    }
    // Then the effects of the items whose next step reaches them, their
    // skeletons, the pictures those place, and last the pictures they have
    // made (a slot that changes its picture shows one of them).
    void prefetchEffects() const;
    void prefetchRigs() const;
    void prefetchShown() const;
    void prefetchMade() const;
    void pause();
    void resume();

    // An item of the container went on or off (the item tells it).
    void noteActive(size_t row, bool on) {
        const uint64_t bit = uint64_t{1} << row;
        onRows_ = on ? onRows_ | bit : onRows_ & ~bit;
    }

    StatusList::StatusItem* item(const std::string& statusName) const;
    // The item of a table row when it is on; null otherwise.
    StatusList::StatusItem* activeAt(size_t row) const;
    const std::vector<std::string>& activeStatus() const { return active_; }
    // The statuses now on, in the order they were first set (probe, tests).
    std::vector<std::string> activeNames() const;
    void holdResistFlash(std::unique_ptr<Tools::BonefxWrapper> flash);
    size_t resistFlashCount() const { return flashes_.size(); }

    // The group lists.
    static const std::vector<std::string>& group(const std::string& listName);
    static const std::vector<std::string>& names();

private:
    // The frame step of the items on and the flashes.
    bool stepItems(Creature& creature, double timeMs);
    Fields::World& world_;
    // What every frame reads, first and together: one line of the status block.
    std::vector<StatusList::StatusItem*> activeItems_; // the statuses on, as items, for the frame step
    std::vector<std::unique_ptr<Tools::BonefxWrapper>> flashes_;
    // A bit for each table row whose item is on: the group questions read it.
    uint64_t onRows_ = 0;
    // The groups asked about every frame, each as the bits of its rows: filled
    // by the first container made, before any can be asked.
    enum class Question : uint8_t { Paralyzed, Immobilized, Silenced, CantRestoreHp, CantRestoreSp, CantBeAttacked, Count };
    static inline std::array<uint64_t, static_cast<size_t>(Question::Count)> questionRows_{};
    // Every item on is on the list of those set: with none set, none is on.
    bool anyOn(Question q) const { return !active_.empty() && (onRows_ & questionRows_[static_cast<size_t>(q)]) != 0; }
    template <class Fn> double sum(uint8_t listGroup, std::optional<double> value, Fn fn);
    template <class Fn> void eachSteppingEffect(Fn fn) const;

    // The items made so far, in table order. An item is made on its first use, so a
    // creature that never wears a status carries none of the fifty-odd items.
    std::vector<std::pair<std::string, StatusList::StatusItem*>> made() const;
    StatusList::StatusItem* make(size_t row) const;
    mutable std::vector<std::unique_ptr<StatusList::StatusItem>> slots_; // by table row
    std::vector<std::string> active_;
    std::map<std::string, std::map<std::string, json>> modifiers_;
    std::vector<std::pair<std::string, json>> attackBuffs_, defendBuffs_;
};

} // namespace Script::Game::Creatures::Component
