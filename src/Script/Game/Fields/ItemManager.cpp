/*
 * Keeps the player's bag, gold, worn equipment, item and skill cooldowns, and the field's search
 * spots and breakables. Goods come in through scene events or direct calls and end in storeItem,
 * which tops up stacks before it opens empty slots. Slots are numbered from 1 for callers, and the
 * array holds a record in every place, an empty one where nothing lies, so the code reads slots
 * without null checks. Using an item or skill spends it first and then starts a cooldown kept by
 * name, which blocks further use until its timer ends. Equipping moves a record between the bag
 * and the hero, whose modifiers are filed under the tag and item name, so putOn and takeOff must
 * build the same ids. save and load carry the bag and the opened sets, while cooldowns are left
 * out of the record.
 */
#include "Script/Game/Fields/ItemManager.h"

#include "Script/Game/Searchable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Script/Game/Creatures/Breakable.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SlotButtons.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PauseMenus/ItemSlot.h"
#include "Script/Game/HUD/PauseMenus/QuickSlot.h"
#include "Script/Tools/Utils.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"
#include "Text/Localized.h"
#include "Text/NewGameState.h"
#include "platform/Clock.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/JsonBuild.h"

namespace Script::Game::Fields {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace {
// Names that useItem refuses outside a battle, unless the HUD is in the "ontutorial-item"
// tutorial. A usable item that is not listed here can be used in any scene.
const std::set<std::string>& usableOnBattleOnly() {
    static const std::set<std::string> s{
        "red-pot1",   "red-pot2",     "red-pot3",     "red-pot4",   "red-pot5",   "red-pot6",       "blue-pot1",
        "blue-pot2",  "blue-pot3",    "blue-pot4",    "blue-pot5",  "blue-pot6",  "antidote",       "paper-amulet",
        "hot-water",  "cold-water",   "eyedrops",     "remedy",     "phoenix-down", "elixir1",      "elixir2",
        "Roasted-Meat", "Roasted-MeatX", "Bitter-Sage", "Bitter-SageX", "Sour-fruit", "Sour-fruitX", "Dried-Sycamore",
        "Chili",      "ChiliX",       "vibrant-light"};
    return s;
}
bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
bool isHpRecoverer(const std::string& n) { return startsWith(n, "red-pot"); }
bool isSpRecoverer(const std::string& n) { return startsWith(n, "blue-pot"); }
bool isElixir(const std::string& n) { return n == "elixir1" || n == "elixir2"; }

// Null for a name the item table does not know; callers test for it before they read type, rarity
// or effects.
const Text::ItemRow* rowOf(const std::string& name) { return Text::ItemList::instance().row(name); }

// Event fields are read leniently: an absent key, a value of another type, and an infinite or NaN
// number all give the fallback, so a malformed event cannot throw here or put NaN into a count.
double number(const json& e, const char* key, double fallback) {
    auto it = e.find(key);
    return it != e.end() && it->is_number() && std::isfinite(it->get<double>()) ? it->get<double>() : fallback;
}
bool flag(const json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_boolean() && it->get<bool>();
}
std::string text(const json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

// An unknown type falls back to the "misc" row, so callers get a valid reference without a check.
// The table is static, which keeps that reference good after the call.
const ItemType& ItemType::of(const std::string& type) {
    static const std::map<std::string, ItemType> table{
        {"collectible", {"collectible", 99, 0, 1, 1}}, {"potion", {"usable", 99, 0.25, 2, 2}},
        {"usable", {"usable", 99, 0.25, 2, 3}},        {"weapon", {"equipment", 1, 0.4, 3, 4}},
        {"armor", {"equipment", 1, 0.4, 3, 5}},        {"footwear", {"equipment", 1, 0.4, 3, 6}},
        {"ring", {"equipment", 1, 0.4, 3, 7}},         {"amulet", {"equipment", 1, 0.4, 3, 8}},
        {"material", {"misc", 99, 0.35, 4, 9}},        {"misc", {"misc", 99, 0.1, 4, 10}}};
    auto it = table.find(type);
    return it == table.end() ? table.at("misc") : it->second;
}

// Time stamp for records, taken from the field's play timer. It is 0 while there is no field or
// timer, as can happen when the constructor fills the bag.
double ItemManager::now() {
    if (scene.Field && scene.Field->PlayTimer) return static_cast<double>(scene.Field->PlayTimer->now());
    return 0;
}

// Starting from a new game means items holds no null record from the first moment on; isFull, save
// and sortBy dereference every slot they visit and rely on it.
ItemManager::ItemManager() { newGame(); }

// The timers' callbacks capture this manager, so each one still running is cancelled before the
// members go.
ItemManager::~ItemManager() {
    unlisten();
    for (auto& [n, c] : cooldowns_)
        if (c.timer) platform::timers().cancel(c.timer);
}

void ItemManager::newGame() {
    gold = std::clamp<long long>(static_cast<long long>(Text::NewGameState::number("gold", 0)), 0, MAX_GOLD);
    // value() returns a copy, whose life the const reference extends to the end of the function;
    // without an "items" entry the list is empty and so is each slot.
    const auto& list = Text::NewGameState::get().value("items", ojson::array());
    for (int i = 0; i < MAX_SLOT; ++i) {
        SlotRef r;
        if (list.is_array() && static_cast<size_t>(i) < list.size()) {
            std::string problem, repaired;
            // The state is ordered JSON and SlotRecord reads the plain kind, hence the trip
            // through text. Unlike load, the messages about a bad record are not reported here.
            r = SlotRecord::fromJson(json::parse(list[static_cast<size_t>(i)].dump()), problem, repaired);
            // A starting item without its own time counts as acquired now, which matters to the
            // "new" sort order.
            if (r && !list[static_cast<size_t>(i)].contains("time")) r->time = now();
        }
        items[static_cast<size_t>(i)] = r ? r : SlotRecord::empty();
    }
    // The whole list is placed first, across all MAX_SLOT places; capacity only limits which of
    // them the storing code fills later.
    capacity = MIN_CAPACITY;
    openSearchables.clear();
    openBreakables.clear();
    searchables.clear();
    breakables.clear();
}

// A second call does nothing while listeners are held, so an event is not handled twice. The
// handlers write their answers into the event's own record, where the sender can read them after
// the dispatch.
void ItemManager::listen() {
    if (!listeners_.empty()) return;
    listeners_.push_back(scene.addEventListener("acquireItem", [this](json& e) {
        const double count = number(e, "count", 1);
        const double stored = storeItem(text(e, "item"), count,
                                        e.contains("time") ? std::optional<double>(number(e, "time", now())) : std::nullopt,
                                        flag(e, "isNewItem"), flag(e, "single"));
        // "stored" is the amount that found a place and "result" says whether all of it did. With
        // 120 sent and room for 99, stored is 99 and result is false.
        e["stored"] = stored;
        e["result"] = count >= 1 && stored >= std::floor(count);
        // However an item comes (a drop, a clear's reward, a scene), a quest that wants it recounts.
        if (stored > 0) scene.dispatchEvent("taskQuestTrigger", {{"category", "get"}, {"item", text(e, "item")}});
    }));
    listeners_.push_back(scene.addEventListener("acquireGold", [this](json& e) { acquireGold(number(e, "quantity", 0)); }));
    listeners_.push_back(scene.addEventListener("acquireRuby", [this](json& e) { e["result"] = acquireRuby(number(e, "quantity", 0)); }));
    // Test tooling: a breakable from a record, on the map now shown.
    listeners_.push_back(scene.addEventListener("testAddBreakable", [this](json& e) {
        if (e.contains("record") && e["record"].is_object()) e["result"] = addBreakable(scene.current, ojson::parse(e["record"].dump())) != nullptr;
    }));
    listeners_.push_back(scene.addEventListener("discardItem", [this](json& e) {
        std::optional<double> num;
        // Without a numeric "num" the optional stays empty, and discardItem then throws away
        // everything of that name instead of a counted part.
        if (e.contains("num") && e["num"].is_number()) num = e["num"].get<double>();
        e["result"] = discardItem(text(e, "itemName"), num);
    }));
}

void ItemManager::unlisten() {
    // The names stand in the same order as the pushes in listen, because handles are matched to
    // them by position. A listener added there needs its name here at the same place, and the
    // bound of 5 raised.
    static const char* names[] = {"acquireItem", "acquireGold", "acquireRuby", "testAddBreakable", "discardItem"};
    for (size_t i = 0; i < listeners_.size() && i < 5; ++i) scene.removeEventListener(names[i], listeners_[i]);
    listeners_.clear();
}

// Takes the 1-based index and gives null outside 1 to MAX_SLOT. It does not look at capacity, so
// slots the player has not opened yet can be reached too. The returned reference is the bag's own
// record, so changes through it change the bag.
SlotRef ItemManager::slot(int index) const {
    return index >= 1 && index <= MAX_SLOT ? items[static_cast<size_t>(index - 1)] : SlotRef();
}

// A name without a table row gets the general MAX_STACK; a known one gets the limit of its type,
// 99 for a potion and 1 for a weapon.
int ItemManager::maxStack(const std::string& name) const {
    const auto* row = rowOf(name);
    return row ? ItemType::of(row->type).maxStack : MAX_STACK;
}

bool ItemManager::isRare(const std::string& name) const {
    const auto* row = rowOf(name);
    return row && row->rarity == "rare";
}

// The behaviour word of the item's type, such as "usable" or "equipment"; empty when the name has
// no row.
std::string ItemManager::is(const SlotRecord& record) const {
    const auto* row = rowOf(record.name);
    return row ? ItemType::of(row->type).behaviour : std::string();
}

// ---- acquiring ---------------------------------------------------------------------------

bool ItemManager::acquireItem(const std::string& name, double count, std::optional<double> time, bool isNewItem,
                              bool single) {
    // True only when the whole floored count was stored. A false answer does not mean nothing
    // happened: the part that fitted stays in the bag, so a caller that must not lose the rest
    // should ask storeItem for the amount.
    return count >= 1 && storeItem(name, count, time, isNewItem, single) >= std::floor(count);
}

// Stores up to count units and returns how many found a place. They go to matching quick slots
// (new items only), then to stacks in the bag, then to empty slots. With a limit of 99, a stack of
// 95 and 10 units coming in, 4 top up the stack and 6 open a new slot.
double ItemManager::storeItem(const std::string& name, double count, std::optional<double> time, bool isNewItem,
                              bool single) {
    if (name.empty() || !rowOf(name)) {
        platform::log().warning("ItemManager: \"" + name + "\" names no item of the item table; not stored");
        return 0;
    }
    // Written as a negated comparison so that NaN is refused along with zero, negatives and
    // fractions below 1.
    if (!(count >= 1)) return 0;
    count = std::floor(count);
    // In a full bag the item is taken only if its stacks can hold all of it, so nothing is split.
    // With single set this test is skipped, and whatever fits is stored. A bag with even one empty
    // slot also skips it, and may then store only a part.
    if (!single && isFull()) {
        // A stack of the item with room still takes it: only a bag without either refuses.
        int room = 0;
        for (int i = 1; i <= capacity; ++i)
            if (auto& s = items[static_cast<size_t>(i - 1)]; !s->isEmpty() && s->name == name) room += std::max(0, maxStack(name) - static_cast<int>(s->num));
        if (room < count) return 0;
    }
    // A loose record carries the units through the steps below; its num is what is still to be
    // placed.
    auto unit = SlotRecord::item(name, count, time.value_or(now()));
    if (isNewItem && scene.HUD) {
        const bool second = scene.HUD->Actions && scene.HUD->Actions->slotBtns &&
                            scene.HUD->Actions->slotBtns->showsSecondHalf();
        for (int k = 0; k < 8 && unit->num > 0; ++k) {
            // Walks all eight quick slots once, beginning with the half on display. With the
            // second half shown, k from 0 to 7 gives slots 5, 6, 7, 8, 1, 2, 3, 4; otherwise it
            // gives 1 to 8.
            int q = (second ? 4 : 0) + k;
            q = q % 8 + 1;
            auto qs = scene.HUD->quickSlot(q);
            // mergeItem has already changed both records, so the HUD is handed the slot again to
            // take in the new count.
            if (qs && mergeItem(qs, unit)) scene.HUD->setQuickSlot(q, qs);
        }
    }
    const int limit = maxStack(name);
    for (int i = 1; i <= capacity && unit->num > 0; ++i) {
        auto& s = items[static_cast<size_t>(i - 1)];
        // A skill record can bear the same name as an item, and must not be counted up as a stack
        // of it.
        if (s->isEmpty() || s->name != name || s->isSkill) continue;
        // The outer max keeps a stack that is already over its limit from giving a negative take,
        // which would move units back out of it.
        const double take = std::max(0.0, std::min(unit->num, limit - s->num));
        s->num += take;
        unit->num -= take;
        // A topped-up stack takes the newer of the two times, so it ranks as fresh when sorted by
        // "new".
        s->time = std::max(s->time, unit->time);
    }
    // What is left goes to empty slots, never more than a stack's limit in one.
    while (unit->num > 0) {
        SlotRef* free = nullptr;
        for (int i = 1; i <= capacity && !free; ++i)
            if (items[static_cast<size_t>(i - 1)]->isEmpty()) free = &items[static_cast<size_t>(i - 1)];
        // No empty slot within capacity is left. The loop ends with units still in hand, and the
        // return value leaves them out.
        if (!free) break;
        const double take = std::min<double>(unit->num, limit);
        // The empty slot's record is filled in place rather than replaced, so each field an
        // earlier item may have left behind, deleted and isSkill among them, has to be set again.
        auto& s = **free;
        s.name = name;
        s.num = take;
        s.time = unit->time;
        s.deleted = false;
        s.isSkill = false;
        unit->num -= take;
    }
    return count - std::max(0.0, unit->num);
}

void ItemManager::acquireGold(double quantity) {
    if (!std::isfinite(quantity)) return;
    const double sum = static_cast<double>(gold) + std::trunc(quantity);
    gold = static_cast<long long>(std::clamp(sum, 0.0, static_cast<double>(MAX_GOLD)));
}

// All or nothing: a price above the purse leaves the gold untouched, and a negative amount is
// refused because it would add gold.
bool ItemManager::payGold(long long amount) {
    if (amount < 0 || amount > gold) return false;
    gold -= amount;
    return true;
}

// Rubies are kept by the IAP manager, not in this bag. A change it accepts is written to the
// independent save at once instead of waiting for the next save of the game.
bool ItemManager::acquireRuby(double quantity) {
    if (!scene.IAPPManager || !scene.IAPPManager->acquireRuby(quantity)) return false;
    if (scene.IndependentSave) scene.IndependentSave->save();
    return true;
}

double ItemManager::getRuby() const {
    return scene.IAPPManager ? scene.IAPPManager->shownRuby() : 0;
}

// Throws away num of an item, or all of it when num is empty. "gold" and "ruby" are handled by
// name before the bag is looked at. A counted discard is all or nothing, while an uncounted one
// answers true even if nothing was there.
bool ItemManager::discardItem(const std::string& itemName, std::optional<double> num) {
    if (itemName == "gold") {
        if (!num) {
            gold = 0;
            return true;
        }
        return *num >= 0 && payGold(static_cast<long long>(*num));
    }
    // Spending is a negative acquisition, so it also passes through the ruby save. Rubies need a
    // number: without one the answer is false and none are taken.
    if (itemName == "ruby") return num && acquireRuby(-*num);
    if (!num) {
        for (auto& s : items)
            if (!s->isEmpty() && s->name == itemName) {
                s->deleted = true;
                s->num = 0;
            }
        return true;
    }
    // Totalling first makes sure that a request the bag cannot meet changes no slot.
    double total = 0;
    for (int i = MAX_SLOT; i >= 1; --i)
        if (auto& s = items[static_cast<size_t>(i - 1)]; !s->isEmpty() && s->name == itemName && s->num > 0) total += s->num;
    if (total < *num) return false;
    double owed = *num;
    // Takes from the last slot towards the first. With 5 in slot 2, 3 in slot 9 and 4 to discard,
    // slot 9 is emptied and slot 2 keeps 4.
    for (int i = MAX_SLOT; i >= 1 && owed > 0; --i) {
        auto& s = items[static_cast<size_t>(i - 1)];
        if (s->isEmpty() || s->name != itemName || s->num <= 0) continue;
        if (s->num <= owed) {
            owed -= s->num;
            deleteItem(i);
        } else {
            s->num -= owed;
            owed = 0;
        }
    }
    return true;
}

// ---- bag operations ------------------------------------------------------------------------

bool ItemManager::isFull() const { return countSpace() <= 0; }

// Counts free slots within capacity only; items lying beyond it do not count as used.
int ItemManager::countSpace() const {
    int used = 0;
    for (int i = 1; i <= capacity; ++i)
        if (!items[static_cast<size_t>(i - 1)]->isEmpty()) ++used;
    return capacity - used;
}

// Opens 15 more slots, up to MAX_SLOT. load rounds capacity down to a multiple of 15, so another
// step here would have to change that as well.
void ItemManager::addSlot() {
    capacity = std::min(MAX_SLOT, capacity + 15);
    scene.log("Item Manager Capacity: " + std::to_string(capacity));
}

// Replaces whatever the slot held, without merging and without regard to capacity. The bag keeps
// the caller's record itself, so the new time is also visible to the caller.
void ItemManager::directAcquireItem(int index, const SlotRef& record, bool isSetTime) {
    if (index < 1 || index > MAX_SLOT || !record) return;
    if (isSetTime) record->time = now();
    items[static_cast<size_t>(index - 1)] = record;
}

// Marks the record instead of replacing it; its name and time stay until storeItem or another item
// takes the slot over.
bool ItemManager::deleteItem(int index) {
    auto s = slot(index);
    if (!s || s->isEmpty()) return false;
    s->deleted = true;
    s->num = 0;
    return true;
}

// Pours origin into target as far as the stack limit allows. With a limit of 99, 95 and 10 become
// 99 and 6, while 40 and 10 become 50 and an origin marked deleted. False means neither record was
// changed: different names, a skill, an empty side, the same record twice, or a target already
// full.
bool ItemManager::mergeItem(const SlotRef& target, const SlotRef& origin) {
    if (!target || !origin || target == origin || target->name != origin->name) return false;
    if (target->isSkill || origin->isSkill || target->isEmpty() || origin->isEmpty()) return false;
    const int limit = maxStack(target->name);
    if (target->num >= limit) return false;
    const double sum = target->num + origin->num;
    target->time = std::max(target->time, origin->time);
    if (sum > limit) {
        target->num = limit;
        origin->num = sum - limit;
    } else {
        target->num = sum;
        origin->num = 0;
        origin->deleted = true;
    }
    return true;
}

// Dropping a stack on a compatible one merges them, with any excess staying at the origin. In the
// other cases, including a full target, the two slots trade places; moving to an empty slot is
// such a trade.
void ItemManager::mergeOrSwapItem(int origin, int target) {
    auto o = slot(origin), t = slot(target);
    if (!o || !t) return;
    if (!mergeItem(t, o)) std::swap(items[static_cast<size_t>(origin - 1)], items[static_cast<size_t>(target - 1)]);
}

// Hands the record itself over to the quick slot. The bag gets a fresh empty one in its place,
// because otherwise both would hold the same record and the item would show up twice.
SlotRef ItemManager::assignQuickSlot(int index) {
    auto s = slot(index);
    if (!s || s->isEmpty() || !is(*s, "usable") || s->num <= 0) return nullptr;
    items[static_cast<size_t>(index - 1)] = SlotRecord::empty(now());
    return s;
}

// First gathers the stacks of each item into the earliest ones, then orders the slots. Both steps
// cover all MAX_SLOT places, and empty ones end up last whichever way asc points.
void ItemManager::sortBy(const std::string& criteria, bool asc) {
    for (int i = 0; i < MAX_SLOT; ++i) {
        if (items[static_cast<size_t>(i)]->isEmpty()) continue;
        for (int j = i + 1; j < MAX_SLOT; ++j)
            if (!items[static_cast<size_t>(j)]->isEmpty() && items[static_cast<size_t>(j)]->name == items[static_cast<size_t>(i)]->name)
                mergeItem(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
    }
    auto typeOf = [](const SlotRecord& r) {
        const auto* row = rowOf(r.name);
        return ItemType::of(row ? row->type : "misc");
    };
    auto rarity = [](const SlotRecord& r) {
        const auto* row = rowOf(r.name);
        return row && row->rarity == "rare" ? 1 : 2;
    };
    std::stable_sort(items.begin(), items.end(), [&](const SlotRef& a, const SlotRef& b) {
        if (a->isEmpty() != b->isEmpty()) return b->isEmpty();
        // Two empty slots must compare as equal, or the comparison would break the strict ordering
        // std::stable_sort requires.
        if (a->isEmpty()) return false;
        const auto ta = typeOf(*a), tb = typeOf(*b);
        double ka = 0, kb = 0;
        // Rare items have the key 1 and all others 2, so an ascending sort puts the rare ones
        // first.
        if (criteria == "rare") ka = rarity(*a), kb = rarity(*b);
        else if (criteria == "new") ka = a->time, kb = b->time;
        else ka = ta.group, kb = tb.group;
        if (ka != kb) return asc ? ka < kb : ka > kb;
        // Ties on rarity or time fall back to the type group. Only a descending "new" sort turns
        // the group order round as well; subtype and name after it keep ascending in every mode.
        if (criteria != "type" && ta.group != tb.group) return criteria == "new" && !asc ? ta.group > tb.group : ta.group < tb.group;
        if (ta.subType != tb.subType) return ta.subType < tb.subType;
        return a->name < b->name;
    });
}

// ---- using -------------------------------------------------------------------------------------

Creatures::Player* ItemManager::player() const {
    // The world's player comes first, and is null if that creature is not a Player; without a
    // world, the field's player is used. Callers have to expect null.
    if (world_) return dynamic_cast<Creatures::Player*>(world_->player());
    return scene.Field ? scene.Field->Player.get() : nullptr;
}

bool ItemManager::isBattle() const {
    return (world_ ? world_->sceneKind() : scene.type) == SceneKind::Battle;
}

bool ItemManager::hudTutorial(const std::string& id) const { return scene.HUD && scene.HUD->isTutorialState(id); }

// Tells the player that a full bar makes the item pointless. While paused this is a pop-up,
// otherwise an event that blinks the bars named by hp and sp. Nothing has been spent at this
// point.
void ItemManager::refuseFullBar(const std::string& sentence, bool hp, bool sp) {
    if (isPaused) {
        if (scene.HUD && scene.HUD->PopUp)
            scene.HUD->PopUp->showInfo(Text::D().longText(sentence),
                                       [](const std::string&) { Tools::Utils::checkSignal(HUDParts::PopUp::INFO); });
        return;
    }
    scene.dispatchEvent("blinkBar", {{"hp", hp}, {"sp", sp}});
}

// Uses one unit of a stack and answers whether it was spent. Every refusal comes before the count
// goes down, so a refused item costs nothing and starts no cooldown.
bool ItemManager::useItem(SlotRecord& record, bool immediate) {
    const auto* row = rowOf(record.name);
    if (record.isEmpty() || !row || ItemType::of(row->type).behaviour != "usable" || record.num <= 0) return false;
    // Cooldowns go by name, so a second stack of the same item is blocked as well.
    if (cooldowns_.count(record.name)) return false;
    if (usableOnBattleOnly().count(record.name) && !isBattle() && !hudTutorial("ontutorial-item")) return false;
    auto* hero = player();
    if (!hero) return false;
    auto* st = hero->status.get();
    const bool fullHp = hero->stats->getHP() >= hero->stats->getFullHP();
    const bool fullSp = hero->stats->getSP() >= hero->stats->getFullSP();
    if (isHpRecoverer(record.name)) {
        if (st && st->cantRestoreHP()) return false;
        if (fullHp) return refuseFullBar("ItemSlot12", true, false), false;
    } else if (isSpRecoverer(record.name)) {
        if (st && st->cantRestoreSP()) return false;
        if (fullSp) return refuseFullBar("ItemSlot13", false, true), false;
    } else if (isElixir(record.name)) {
        if (st && (st->cantRestoreHP() || st->cantRestoreSP())) return false;
        if (fullHp && fullSp) return refuseFullBar("ItemSlot14", true, true), false;
    }
    // A revive item is spent only on a revive: with the game paused nobody answers a scene event.
    const bool revives = row->use().value("kind", "") == "reviveAllies";
    // reviveAllies does the reviving as part of this test, and an answer of 0 means nobody was
    // brought back. The item is then kept, which is why this stands above the decrement.
    if (revives && (!world_ || world_->battle().reviveAllies() == 0)) return false;
    record.num -= 1;
    record.deleted = record.num <= 0;
    if (!revives) applyUse(*row, *hero, immediate);
    // The use may have given the hero something new that runs, such as a status; pausing his
    // statuses again holds it along with the rest of the stopped game.
    if (hero->isPaused && hero->status) hero->status->pause();
    if (row->type == "potion" && world_) {
        // A potion also works on the living allies of the battle, apart from those named "mirage",
        // at the cost of the one unit already taken.
        for (auto* ally : world_->battle().allies())
            if (ally && !ally->isDead() && ally->name != "mirage") applyUse(*row, *ally, immediate);
    }
    if (row->type == "potion" && world_) world_->playSound("potion");
    startCooldown(record.name, row->cooldown);
    return true;
}

// Carries out the row's "use" record on one target, picking the branch by its "kind", and then
// shows the item's effects. For a potion useItem calls it for the hero first and then for each
// ally.
void ItemManager::applyUse(const Text::ItemRow& row, Creature& target, bool immediate) {
    const auto& use = row.use();
    const std::string kind = use.value("kind", "");
    auto message = [&](const ojson& desc) {
        if (!desc.is_object()) return;
        std::vector<Text::SentenceArg> args;
        if (desc.contains("args"))
            for (auto& a : desc["args"]) args.emplace_back(a.is_number() ? Text::SentenceArg(a.get<double>()) : Text::SentenceArg(Text::joinPieces(a)));
        // The sentence is stored on the shared table row, so a later use of the item overwrites
        // it. The restore and elixir branches write it for the hero alone, since the allies' calls
        // come afterwards and would replace his numbers with theirs.
        row.afterUseString = Text::D().longText(desc.value("key", ""), args);
    };
    // Passes a change of a bar to the target's stats. An add or mul of 0 is left out of the record
    // instead of being sent as zero.
    auto gainVar = [&](const char* stat, double add, double mul, bool imm) {
        json v = json::object();
        if (add) v["add"] = add;
        if (mul) v["mul"] = mul;
        json data{{"category", "var"}, {"value", {{stat, v}}}};
        if (imm) data["immediate"] = true;
        target.updateStats(data);
    };
    const bool isHero = target.getType() == "player";
    // Works out what the bar will show for the sentence. With 150.2 of 200, a gain of 40 gives 191
    // (rounded up) and a gain of 60 gives the full 200. It must run before gainVar, or the gain
    // would be counted twice.
    auto projected = [&](const char* stat, double amount) {
        const double full = std::string(stat) == "hp" ? target.stats->getFullHP() : target.stats->getFullSP();
        double n = target.stats->getVariable(stat) + amount;
        n = n > full ? full : std::ceil(n);
        return std::pair<double, double>{n, full};
    };
    if (kind == "restore") {
        const std::string stat = use.value("stat", "hp");
        const double amount = use.value("amount", 0.0);
        auto [n, t] = projected(stat.c_str(), amount);
        gainVar(stat.c_str(), amount, 0, immediate);
        if (isHero) {
            const bool hp = stat == "hp";
            if (n == t) row.afterUseString = Text::D().longText(hp ? "ItemList69" : "ItemList71");
            else row.afterUseString = Text::D().longText(hp ? "ItemList70" : "ItemList72", {Text::SentenceArg(n), Text::SentenceArg(t)});
        }
    } else if (kind == "elixir") {
        // The share of one half here has to agree with the 0.5 sent through gainVar below, or the
        // sentence would name other values than the bars get.
        auto [hn, ht] = projected("hp", target.stats->getFullHP() / 2);
        auto [sn, stt] = projected("sp", target.stats->getFullSP() / 2);
        // Whether a bar was full is also noted before the gains, because afterwards a bar that has
        // just been filled would look the same as one that needed nothing.
        const bool hpFull = target.stats->getHP() >= ht, spFull = target.stats->getSP() >= stt;
        gainVar("hp", 0, 0.5, immediate);
        gainVar("sp", 0, 0.5, immediate);
        if (isHero) {
            using A = Text::SentenceArg;
            if (hpFull && spFull) row.afterUseString = Text::D().longText("ItemList76");
            else if (hpFull) row.afterUseString = Text::D().longText("ItemList78", {A(sn), A(stt)});
            else if (spFull) row.afterUseString = Text::D().longText("ItemList77", {A(hn), A(ht)});
            else row.afterUseString = Text::D().longText("ItemList75", {A(hn), A(ht), A(sn), A(stt)});
        }
    } else if (kind == "fill") {
        // A "notImmediate" mark in the row overrules the caller's wish for an immediate gain.
        for (auto& s : use.value("stats", ojson::array()))
            if (s.is_string()) gainVar(s.get<std::string>().c_str(), 0, 1, immediate && !use.value("notImmediate", false));
        message(use.value("message", ojson()));
    } else if (kind == "cure") {
        for (auto& s : use.value("statuses", ojson::array()))
            if (s.is_string() && target.status && target.status->is(s.get<std::string>())) target.removeStatus(s.get<std::string>());
        message(use.value("message", ojson()));
    } else if (kind == "status") {
        target.setStatus(use.value("status", ""), json::parse(use.value("params", ojson::object()).dump()));
        message(use.value("message", ojson()));
    } else if (kind == "fillSoul") {
        // Gains just the gap up to the cap, so soul of 30 under a cap of 100 gets 70. Targets that
        // are not the player are left alone.
        if (auto* hero = dynamic_cast<Creatures::Player*>(&target); hero && hero->playerStats)
            hero->playerStats->gainSoul(hero->playerStats->soulCap() - hero->playerStats->soul);
    } else if (kind == "resetStats") {
        if (auto* hero = dynamic_cast<Creatures::Player*>(&target); hero && hero->playerStats) hero->playerStats->resetAllStat();
    } else if (kind == "resetSkills") {
        if (auto* hero = dynamic_cast<Creatures::Player*>(&target); hero && hero->playerStats) hero->playerStats->resetAllSkill();
    }
    const auto& fx = row.effects();
    // Only potions and other usables read effects() as visual effects with a position. For
    // equipment putOn reads the same field as stat modifiers, so the type test must stay.
    if (row.type == "potion" || row.type == "usable")
        for (auto& [name, place] : fx.items()) {
            Creatures::Component::EffectConfig at;
            if (place.is_object()) {
                at.x = place.value("x", 0.0);
                at.y = place.value("y", 0.0);
            }
            target.displayEffect(name, at);
        }
}

// The skill handler has the last word on whether the skill goes off, and a refused skill starts no
// cooldown. Skills share the cooldown map with items, keyed by name.
bool ItemManager::useSkill(const SlotRecord& record) {
    if (record.isEmpty() || !record.isSkill || cooldowns_.count(record.name)) return false;
    auto* hero = player();
    if (!hero || !hero->SkillHandler) return false;
    if (!hero->SkillHandler->use(record.name)) return false;
    startCooldown(record.name, hero->SkillHandler->getCooldownTime(record.name));
    return true;
}

// ---- cooldowns -----------------------------------------------------------------------------------

void ItemManager::startCooldown(const std::string& name, double ms) {
    // An earlier timer for the name must go first; left running, it would fire in the middle of
    // the new cooldown and erase it.
    stopCooldown(name);
    // Zero, negative and NaN durations mean no cooldown at all, which also keeps getCooldown from
    // dividing by zero.
    if (!(ms > 0)) return;
    Cooldown c;
    c.duration = ms;
    c.timer = platform::timers().performWithDelay(
        ms, [this, name](const platform::TimerEvent&) { stopCooldown(name); }, 1, life_);
    // An item can be used from the pause menu, so a timer born during a pause has to stand still
    // like the others until resume.
    if (isPaused) platform::timers().pause(c.timer);
    cooldowns_[name] = c;
    // The pause menu's slots holding the item draw their covers again.
    if (scene.HUD && scene.HUD->PauseMenu && scene.HUD->PauseMenu->itemSlot) {
        // Comes after the entry is in the map, so that a slot asking getCooldown for its cover
        // finds the new cooldown.
        scene.HUD->PauseMenu->itemSlot->setCooldownItems(name);
        scene.HUD->PauseMenu->quickSlot->setCooldownItems(name);
    }
}

void ItemManager::stopCooldown(const std::string& name) {
    auto it = cooldowns_.find(name);
    if (it == cooldowns_.end()) return;
    if (it->second.timer) platform::timers().cancel(it->second.timer);
    // name must not be read after this erase: finishAllCoolDown passes the key that lives inside
    // the erased entry.
    cooldowns_.erase(it);
}

void ItemManager::finishAllCoolDown() {
    while (!cooldowns_.empty()) stopCooldown(cooldowns_.begin()->first);
}

// How much of the cooldown has passed, from 0 just after the start to 1 at its end; empty when
// there is none. With a duration of 8000 and 2000 left, the answer is 0.75.
std::optional<double> ItemManager::getCooldown(const std::string& name, bool isSkill) const {
    if (isSkill) {
        auto* hero = player();
        if (hero && hero->SkillHandler) {
            const auto cost = hero->SkillHandler->getSpCost(name);
            // A skill the hero lacks the SP for is reported as 0, the same as one that has only
            // just begun to cool, even if no cooldown is running.
            if (cost && *cost > hero->stats->getSP()) return 0.0;
        }
    }
    auto it = cooldowns_.find(name);
    if (it == cooldowns_.end()) return std::nullopt;
    const auto& t = it->second.timer;
    // A paused timer's fireAt does not move with the clock, so the remainder noted at the pause is
    // used instead.
    const double left = t->paused ? t->leftWhenPaused : t->fireAt - platform::frameClock().nowMs();
    return std::clamp(1 - left / it->second.duration, 0.0, 1.0);
}

void ItemManager::pause() {
    FieldManager::pause();
    for (auto& [n, c] : cooldowns_) platform::timers().pause(c.timer);
}

void ItemManager::resume() {
    for (auto& [n, c] : cooldowns_) platform::timers().resume(c.timer);
    FieldManager::resume();
}

// ---- equipment -----------------------------------------------------------------------------------

void ItemManager::takeOff(const SlotRecord& record, const std::string& tag) {
    auto* hero = player();
    const auto* row = rowOf(record.name);
    if (!hero || !row) return;
    const std::string id = tag + "-" + record.name;
    hero->stats->removeModifier(id, hero);
    if (hero->status) {
        hero->status->removeModifier(id);
        // Numbered modifiers count from 1 without gaps, as putOn files them, so the first number
        // not found ends the search.
        for (int n = 1; hero->status->removeModifier(id + "-" + std::to_string(n)); ++n) {}
        hero->status->removeEquipmentBuff(record.name);
        const std::string first = record.name + "-ed", second = first + "-2";
        // The second stage goes before the first. With two of the same item worn, taking one off
        // removes "-ed-2" and leaves "-ed" for the one still on.
        if (hero->status->isStatusAvailable(second) && hero->status->is(second)) hero->removeStatus(second);
        else if (hero->status->isStatusAvailable(first) && hero->status->is(first)) hero->removeStatus(first);
    }
    if (hero->playerStats) hero->playerStats->equipments.erase(tag);
}

// Gives the hero the item's stat modifiers, status modifiers, equipment buffs and "-ed" status,
// and notes it under its tag. Whatever is added here needs its counterpart in takeOff, or it would
// outlast the item.
void ItemManager::putOn(const SlotRecord& record, const std::string& tag) {
    auto* hero = player();
    const auto* row = rowOf(record.name);
    if (!hero || !row) return;
    const std::string id = tag + "-" + record.name;
    hero->stats->addModifier(id, Creatures::Component::StatsModifier::fromJson(json::parse(row->effects().dump())), hero);
    if (hero->status) {
        const auto& raw = row->raw;
        if (auto sm = raw.find("statusModifier"); sm != raw.end()) {
            // A list of status modifiers is filed as id-1, id-2 and so on, a single one under the
            // plain id; takeOff tries both forms.
            if (sm->is_array())
                for (size_t i = 0; i < sm->size(); ++i) hero->status->addModifier(id + "-" + std::to_string(i + 1), json::parse((*sm)[i].dump()));
            else hero->status->addModifier(id, json::parse(sm->dump()));
        }
        if (raw.contains("possBuffs") || raw.contains("defendBuffs"))
            hero->status->addEquipmentBuff(record.name, json::parse(raw.value("possBuffs", ojson()).dump()),
                                           json::parse(raw.value("defendBuffs", ojson()).dump()));
        const std::string first = record.name + "-ed", second = first + "-2";
        // The first copy of an item sets its "-ed" status; when that is already on, a second copy
        // moves on to "-ed-2". Items for which no such status is available set none.
        if (hero->status->isStatusAvailable(first) && !hero->status->is(first)) hero->setStatus(first);
        else if (hero->status->is(first) && hero->status->isStatusAvailable(second) && !hero->status->is(second)) hero->setStatus(second);
    }
    if (hero->playerStats) {
        auto r = record.toJson();
        // Worn equipment counts as one piece, whatever count the bag's record had.
        r["num"] = 1;
        hero->playerStats->equipments[tag] = r;
    }
}

// Sets HP and SP after a change of equipment has moved their maximum. In battle each bar keeps its
// share: 60 of 100 is 0.6, which becomes 90 when the maximum rises to 150. Outside battle both are
// filled. The shares must be taken before the change.
void ItemManager::keepBars(double hpFraction, double spFraction) {
    auto* hero = player();
    if (!hero) return;
    auto& v = hero->stats->variableStats;
    const double fullHp = hero->stats->getFullHP(), fullSp = hero->stats->getFullSP();
    if (isBattle()) {
        v["hp"] = std::min(fullHp, std::round(fullHp * hpFraction));
        v["sp"] = std::min(fullSp, std::round(fullSp * spFraction));
    } else {
        v["hp"] = fullHp;
        v["sp"] = fullSp;
    }
    if (hero->playerStats) {
        hero->playerStats->resetHpRegen();
        hero->playerStats->resetSpRegen();
    }
    hero->updateHUD();
}

// Puts on the item from slot index and lays the one worn so far, swap, into that same slot, so no
// free space is needed. Returns the record now worn, or null with nothing changed. A cursed swap
// cannot come off during a battle.
SlotRef ItemManager::equipItem(const std::string& type, int index, const std::string& tag, const SlotRef& swap) {
    const auto* swapRow = swap ? rowOf(swap->name) : nullptr;
    if (swap && !swap->isEmpty() && swapRow && swapRow->cursed && isBattle()) return nullptr;
    auto s = slot(index);
    const auto* row = s ? rowOf(s->name) : nullptr;
    if (!s || s->isEmpty() || !row || row->type != type || s->num <= 0) return nullptr;
    auto* hero = player();
    const double hpF = hero && hero->stats->getFullHP() > 0 ? hero->stats->getHP() / hero->stats->getFullHP() : 1;
    const double spF = hero && hero->stats->getFullSP() > 0 ? hero->stats->getSP() / hero->stats->getFullSP() : 1;
    // The old item must come off before the new one goes on. If both have the same name their ids
    // are equal, and the reverse order would strip what was just added and erase the tag's entry.
    if (swap && !swap->isEmpty()) takeOff(*swap, tag);
    putOn(*s, tag);
    items[static_cast<size_t>(index - 1)] = swap && !swap->isEmpty() ? swap : SlotRecord::empty(now());
    keepBars(hpF, spF);
    return s;
}

// Takes a worn item off. The answer is "cursed", true or false, or the record now worn if another
// item took its place. Without an index it goes wherever the bag has room, and a number names its
// slot.
ItemManager::UnequipAnswer ItemManager::unequipItem(const SlotRef& record, const std::string& tag,
                                                    std::optional<std::variant<int, std::string>> index) {
    const auto* row = record ? rowOf(record->name) : nullptr;
    if (record && !record->isEmpty() && row && row->cursed && isBattle()) return std::string("cursed");
    if (!record || record->isEmpty()) return false;
    auto* hero = player();
    const double hpF = hero && hero->stats->getFullHP() > 0 ? hero->stats->getHP() / hero->stats->getFullHP() : 1;
    const double spF = hero && hero->stats->getFullSP() > 0 ? hero->stats->getSP() / hero->stats->getFullSP() : 1;
    bool answer = false;
    if (index && std::holds_alternative<std::string>(*index)) {
        // Of the text values only "deleted" succeeds: the item comes off without being put in the
        // bag.
        answer = std::get<std::string>(*index) == "deleted";
    } else if (!index) {
        answer = acquireItem(record->name, std::max(1.0, record->num), record->time);
    } else {
        const int i = std::get<int>(*index);
        auto s = slot(i);
        if (s && !s->isEmpty() && row) {
            // Dropping worn equipment on an occupied slot means wearing what lies there. equipItem
            // does the whole exchange, including takeOff and the bars, so both returns here skip
            // the steps below.
            if (auto worn = equipItem(row->type, i, tag, record)) return worn;
            return false;
        }
        // Here capacity does matter: a worn item may not be laid into a slot that is not open yet.
        if (s && i <= capacity) {
            items[static_cast<size_t>(i - 1)] = record;
            answer = true;
        }
    }
    // The hero loses the item's powers only once it has found a place, so a full bag leaves it
    // worn and working.
    if (answer) {
        takeOff(*record, tag);
        keepBars(hpF, spF);
    }
    return answer;
}

// Exchanges two worn items between their tags, for example two ring places. The existing modifiers
// are moved to new ids rather than built again from the table, so the bag, the statuses and the
// equipment buffs are not touched.
void ItemManager::swapEquipItem(const std::string& originTag, const std::string& targetTag, const SlotRef& origin,
                                const SlotRef& target) {
    auto* hero = player();
    if (!hero) return;
    auto move = [&](const SlotRef& r, const std::string& from, const std::string& to) {
        if (!r || r->isEmpty()) return;
        const std::string a = from + "-" + r->name, b = to + "-" + r->name;
        // The removed modifier is handed back through m, and is added again only if there was one
        // under the old id.
        if (Creatures::Component::StatsModifier m; hero->stats->removeModifier(a, hero, &m)) hero->stats->addModifier(b, m, hero);
        if (hero->status) {
            if (auto m = hero->status->removeModifier(a)) hero->status->addModifier(b, *m);
            for (int n = 1;; ++n) {
                auto m = hero->status->removeModifier(a + "-" + std::to_string(n));
                if (!m) break;
                hero->status->addModifier(b + "-" + std::to_string(n), *m);
            }
        }
    };
    ojson saved;
    // Copied beforehand because both entries are erased below before they are written crosswise; a
    // tag with no saved entry falls back to the record itself.
    if (hero->playerStats) saved = hero->playerStats->equipments;
    move(origin, originTag, targetTag);
    move(target, targetTag, originTag);
    if (hero->playerStats) {
        auto& eq = hero->playerStats->equipments;
        eq.erase(originTag);
        eq.erase(targetTag);
        if (origin && !origin->isEmpty()) eq[targetTag] = saved.value(originTag, origin->toJson());
        if (target && !target->isEmpty()) eq[originTag] = saved.value(targetTag, target->toJson());
    }
}

// ---- search spots and breakables ---------------------------------------------------------------------

void ItemManager::addSearchable(const std::string& mapName, const ojson& record, bool isEvent) {
    if (!record.is_object()) {
        platform::log().warning("ItemManager: a searchable of " + mapName + " is not a record; skipped");
        return;
    }
    auto s = std::make_unique<Searchable>(mapName, record, isEvent);
    // The manager's present tint is applied at once, so a spot added after a colour change matches
    // the scene.
    s->setColorOverlay(overlay[0], overlay[1], overlay[2], overlay[3]);
    searchables.push_back(std::move(s));
}

// The returned pointer is a loan: the breakables list owns the object, and it stays valid until
// removeAllBreakables or newGame clears that list. Null means there was no world or no usable
// record.
Creatures::Breakable* ItemManager::addBreakable(const std::string& mapName, const ojson& record) {
    if (!world_ || !record.is_object() || !record.contains("data") || !record["data"].is_object()) {
        platform::log().warning("ItemManager: a breakable of " + mapName + " without a data record; not placed");
        return nullptr;
    }
    auto b = std::make_unique<Creatures::Breakable>(*world_, mapName, record);
    b->show(mapName, record);
    world_->somethingAdded("sorted", b->group);
    b->setColorOverlay(overlay[0], overlay[1], overlay[2], overlay[3]);
    breakables.push_back(std::move(b));
    return breakables.back().get();
}

void ItemManager::removeAllBreakables() {
    // Every breakable gets its notice before the first one is removed, and the objects are
    // destroyed only after both passes.
    for (auto& b : breakables) b->willRemoved(true);
    for (auto& b : breakables) b->remove();
    breakables.clear();
}

void ItemManager::setColorOverlay(double r, double g, double b, std::optional<double> a) {
    FieldManager::setColorOverlay(r, g, b, a);
    // Passes on the manager's stored overlay rather than the arguments, since a may be empty;
    // addBreakable and addSearchable read the same values.
    for (auto it = breakables.rbegin(); it != breakables.rend(); ++it)
        (*it)->setColorOverlay(overlay[0], overlay[1], overlay[2], overlay[3]);
    for (auto& s : searchables) s->setColorOverlay(overlay[0], overlay[1], overlay[2], overlay[3]);
}

void ItemManager::removeAll() {
    searchables.clear();
    removeAllBreakables();
}

// ---- save and load ----------------------------------------------------------------------------------

void ItemManager::save(ojson& savedState) const {
    // Writes every slot, empty ones too, because load puts an entry back by its position in the
    // list.
    ojson r = ojson::object();
    r["gold"] = gold;
    ojson list = ojson::array();
    for (auto& s : items) list.push_back(s->toJson());
    r["items"] = list;
    r["capacity"] = capacity;
    r["openSearchables"] = platform::flagsOf(openSearchables);
    r["openBreakables"] = platform::flagsOf(openBreakables);
    savedState[kName] = r;
}

void ItemManager::load(const ojson& loadedState) {
    // Without a record for this manager the present state stays as it is, which is what newGame
    // set up if nothing has changed it since.
    if (!loadedState.is_object() || !loadedState.contains(kName)) return;
    const ojson& rec = loadedState[kName];
    platform::JsonReader<ojson> in(rec, "ItemManager record");
    if (!in.isObject()) {
        platform::log().warning("ItemManager record is not a record; the bag is left empty");
    }
    if (in["gold"].isText()) {
        // A number written as text is read as that number; anything else is 0.
        const std::string t = in["gold"].text();
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        // The whole text must be a number. "1200.7" gives 1200, "-5" is raised to 0, and "12abc"
        // or an empty text gives 0.
        const bool whole = !t.empty() && end && *end == 0 && std::isfinite(v);
        gold = whole ? static_cast<long long>(std::clamp(std::trunc(v), 0.0, static_cast<double>(MAX_GOLD))) : 0;
        platform::log().warning("ItemManager record: gold is the text \"" + t + "\"; " + std::to_string(gold) + " is used");
    } else {
        gold = in["gold"].integer<long long>(0, 0, MAX_GOLD);
    }
    long long cap = in["capacity"].integer<long long>(MIN_CAPACITY, MIN_CAPACITY, static_cast<long long>(MAX_SLOT));
    if (cap % 15) {
        platform::log().warning("ItemManager record: capacity " + std::to_string(cap) + " is not a whole number of tabs; " +
                                std::to_string(cap - cap % 15) + " is used");
        // Cuts the capacity down to whole steps of 15, so 50 becomes 45.
        cap -= cap % 15;
    }
    capacity = static_cast<int>(cap);
    // Every slot is reset first, so a list shorter than the bag leaves empty records behind it and
    // nothing of the earlier bag survives.
    for (auto& s : items) s = SlotRecord::empty();
    if (in["items"].exists() && !in["items"].isArray())
        platform::log().warning("ItemManager record: \"items\" is not a list; the bag is left empty");
    size_t pastTheBag = 0; // said once with their number, not once each
    in["items"].forEachItem([&](size_t i, const platform::JsonReader<ojson>& e) {
        if (i >= static_cast<size_t>(MAX_SLOT)) {
            ++pastTheBag;
            return;
        }
        const std::string where = "ItemManager record: items[" + std::to_string(i) + "]";
        std::string problem, repaired;
        auto r = SlotRecord::fromJson(json::parse(e.json().dump()), problem, repaired);
        // Has to come before the checks below, which read r->time and store r in the bag; a null
        // would break the rule that every slot holds a record.
        if (!r) r = SlotRecord::empty();
        if (!repaired.empty() && problem.empty()) platform::log().warning(where + ": " + repaired);
        if (!problem.empty()) platform::log().warning(where + ": " + problem + "; the slot is emptied");
        // A record with a problem loses its item but keeps its time. One that was merely repaired
        // goes on to the checks on name and count.
        if (!problem.empty()) r = SlotRecord::empty(r->time);
        if (!r->isEmpty()) {
            if (!rowOf(r->name)) {
                platform::log().warning(where + ": \"" + r->name + "\" names no item; the slot is emptied");
                r = SlotRecord::empty(r->time);
            } else if (!(r->num >= 1) || r->num != std::floor(r->num)) {
                platform::log().warning(where + ": " + r->name + " has the count " + Text::shortestNumber(r->num) +
                                        "; the slot is emptied");
                r = SlotRecord::empty(r->time);
            } else if (r->num > maxStack(r->name)) {
                // More than a stack holds was never the game's: one full stack is kept, not a bag full of them.
                const int limit = maxStack(r->name);
                platform::log().warning(where + ": " + r->name + " has " + Text::shortestNumber(r->num) +
                                        " in one stack; " + std::to_string(limit) + " are kept");
                r->num = limit;
            }
            // A record in the bag is a plain item. Left marked as a skill it could not be merged,
            // and storeItem would pass over it when topping up stacks.
            r->isSkill = false;
            r->quickSlot = 0;
        }
        items[i] = r;
    });
    if (pastTheBag)
        platform::log().warning("ItemManager record: " + std::to_string(pastTheBag) + " entr" +
                                (pastTheBag == 1 ? "y" : "ies") + " past the bag's " + std::to_string(MAX_SLOT) +
                                " slots (items[" + std::to_string(MAX_SLOT) + "] on); dropped");
    auto readSet = [&](const char* key, std::set<std::string>& out) {
        out.clear();
        if (in[key].exists() && !in[key].isObject()) {
            platform::log().warning(std::string("ItemManager record: \"") + key + "\" is not a record; it is left empty");
            return;
        }
        in[key].forEachMember([&](const std::string& k, const platform::JsonReader<ojson>& v) {
            // Only members whose flag reads true enter the set; a false or unreadable one counts
            // as not opened.
            if (v.flag(false)) out.insert(k);
        });
    };
    readSet("openSearchables", openSearchables);
    readSet("openBreakables", openBreakables);
}

// A snapshot of the state for inspection, not a save: empty slots are left out and the others
// carry their 1-based index, and live values such as cooldowns and breakables' HP are included.
ojson ItemManager::probe() const {
    ojson r = ojson::object();
    r["gold"] = gold;
    r["capacity"] = capacity;
    r["space"] = countSpace();
    ojson slots = ojson::array();
    for (int i = 1; i <= MAX_SLOT; ++i) {
        auto& s = items[static_cast<size_t>(i - 1)];
        if (!s->isEmpty()) slots.push_back({{"index", i}, {"name", s->name}, {"num", s->num}, {"time", s->time}});
    }
    r["items"] = slots;
    ojson cds = ojson::object();
    // Asked as an item even for skills, so the figure is the timer's progress and not the 0 that
    // stands for too little SP.
    for (auto& [n, c] : cooldowns_) cds[n] = getCooldown(n, false).value_or(0);
    r["cooldowns"] = cds;
    ojson br = ojson::array();
    for (auto& b : breakables)
        br.push_back({{"name", b->name}, {"id", b->id}, {"x", b->getX()}, {"y", b->getY()}, {"broken", b->broken},
                      {"alpha", b->group ? b->group->alpha : 0}, {"hp", b->stats->getHP()}});
    r["breakables"] = br;
    ojson sp = ojson::array();
    for (auto& x : searchables) sp.push_back({{"id", x->id}, {"x", x->getX()}, {"y", x->getY()}, {"active", x->isActive()}});
    r["searchables"] = sp;
    ojson os = ojson::array(), ob = ojson::array();
    for (auto& id : openSearchables) os.push_back(id);
    for (auto& id : openBreakables) ob.push_back(id);
    r["openSearchables"] = os;
    r["openBreakables"] = ob;
    return r;
}

} // namespace Script::Game::Fields
