#pragma once
// The bag (60 shared slot records, the first `capacity` usable), gold, the
// cooldowns of items and quick-slot skills, using consumables, wearing and
// taking off equipment, sorting, and the sets of opened search spots and
// broken breakables. Answers "acquireItem", "acquireGold", "acquireRuby" and
// "discardItem" synchronously, inside the sender's dispatch.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/SlotRecord.h"
#include "platform/Timers.h"

namespace Text { struct ItemRow; }

namespace Script::Game {
class Creature;
namespace Creatures { class Player; class Breakable; }
class Searchable;
} // namespace Script::Game

namespace Script::Game::Fields {

class World;

// What an item type allows.
struct ItemType {
    std::string behaviour; // "usable", "collectible", "equipment", "misc"
    int maxStack = 99;
    double sellFraction = 0;
    int group = 4;
    int subType = 10;
    static const ItemType& of(const std::string& type);
};

class ItemManager : public FieldManager {
public:
    using json = nlohmann::json;
    using ojson = nlohmann::ordered_json;
    static constexpr const char* kName = "ItemManager";
    static constexpr int MAX_SLOT = 60;
    static constexpr long long MAX_GOLD = 999999;
    static constexpr int MAX_STACK = 99;
    static constexpr int MIN_CAPACITY = 15;

    // The new-game state of the build settings.
    ItemManager();
    ~ItemManager() override;
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    // The world the player, the scene kind and the sounds are read from (the field's).
    void setWorld(World* world) { world_ = world; }
    // Registers the four event listeners on the scene.
    void listen();
    void unlisten();
    void newGame();

    std::array<SlotRef, MAX_SLOT> items;
    int capacity = MIN_CAPACITY;
    long long gold = 0;
    std::set<std::string> openSearchables, openBreakables;

    // ---- the events, also called directly ------------------------------------------
    // {item, count = 1, time = now, isNewItem, single} -> true when the whole count was stored.
    bool acquireItem(const std::string& name, double count, std::optional<double> time = std::nullopt,
                     bool isNewItem = false, bool single = false);
    // The same, answering how many units were stored: what finds no room is
    // left with the caller (on the ground, in the quick slot, in the prize).
    double storeItem(const std::string& name, double count, std::optional<double> time = std::nullopt,
                     bool isNewItem = false, bool single = false);
    void acquireGold(double quantity);
    // Pays `amount` when the purse holds it; false and nothing paid otherwise.
    bool payGold(long long amount);
    bool acquireRuby(double quantity);
    bool discardItem(const std::string& itemName, std::optional<double> num);

    // ---- bag operations ---------------------------------------------------------------
    bool isFull() const;
    int countSpace() const;
    void addSlot();
    void directAcquireItem(int index, const SlotRef& record, bool isSetTime);
    bool deleteItem(int index);
    void mergeOrSwapItem(int origin, int target);
    bool mergeItem(const SlotRef& target, const SlotRef& origin);
    std::string is(const SlotRecord& record) const;
    bool is(const SlotRecord& record, const std::string& behaviour) const { return is(record) == behaviour; }
    bool isRare(const std::string& name) const;
    int maxStack(const std::string& name) const;
    double getPrice(const std::string& type) const { return ItemType::of(type).sellFraction; }
    long long getGold() const { return gold; }
    double getRuby() const;
    SlotRef assignQuickSlot(int index);
    void sortBy(const std::string& criteria, bool asc);
    // 1-based slot index; null out of range.
    SlotRef slot(int index) const;

    // ---- using -------------------------------------------------------------------------
    bool useItem(SlotRecord& record, bool immediate = false);
    bool useSkill(const SlotRecord& record);

    // ---- equipment ------------------------------------------------------------------------
    // The record now worn, or null when refused.
    SlotRef equipItem(const std::string& type, int index, const std::string& tag, const SlotRef& swap);
    // true, the record now worn in its place, "cursed", or false.
    using UnequipAnswer = std::variant<bool, SlotRef, std::string>;
    UnequipAnswer unequipItem(const SlotRef& record, const std::string& tag, std::optional<std::variant<int, std::string>> index);
    void swapEquipItem(const std::string& originTag, const std::string& targetTag, const SlotRef& origin, const SlotRef& target);

    // ---- cooldowns -------------------------------------------------------------------------
    void startCooldown(const std::string& name, double ms);
    void stopCooldown(const std::string& name);
    void finishAllCoolDown();
    std::optional<double> getCooldown(const std::string& name, bool isSkill) const;

    // ---- search spots and breakables (the map reader's calls) --------------------------------
    std::vector<std::unique_ptr<Searchable>> searchables;
    // The section's breakables; the hit checker reads them.
    std::vector<std::unique_ptr<Creatures::Breakable>> breakables;
    void addSearchable(const std::string& mapName, const ojson& record, bool isEvent = false);
    // The caller marks the record broken through the breakable's onBroken.
    Creatures::Breakable* addBreakable(const std::string& mapName, const ojson& record);
    void removeAllBreakables();
    bool openSearchable(const std::string& id) { return openSearchables.insert(id).second; }
    // A picked-up drop of a search spot ("<spot>#<entry>[.<n>]").
    bool openBreakable(const std::string& id) { return openBreakables.insert(id).second; }
    bool isSearchableActive(const std::string& id) const { return !openSearchables.count(id); }
    bool isBreakableActive(const std::string& id) const { return !openBreakables.count(id); }

    // ---- field-manager protocol ----------------------------------------------------------------
    void removeAll() override;
    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt) override;
    void pause() override;
    void resume() override;
    void save(ojson& savedState) const;
    void load(const ojson& loadedState);
    ojson probe() const;

    static double now();

private:
    struct Cooldown {
        double duration = 0;
        platform::TimerHandle timer;
    };
    Creatures::Player* player() const;
    bool isBattle() const;
    bool hudTutorial(const std::string& id) const;
    void refuseFullBar(const std::string& sentence, bool hp, bool sp);
    void applyUse(const Text::ItemRow& row, Creature& target, bool immediate);
    void takeOff(const SlotRecord& record, const std::string& tag);
    void putOn(const SlotRecord& record, const std::string& tag);
    void keepBars(double hpFraction, double spFraction);
    std::map<std::string, Cooldown> cooldowns_;
    std::vector<int> listeners_;
    World* world_ = nullptr;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Fields
