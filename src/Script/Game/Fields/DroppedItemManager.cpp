/*
 * Rolls loot from the enemy tables, lays it and the contents of chests on the field as drops, and
 * takes drops back once they are picked up or run out. Requests and chests both end in drop(),
 * pick-up and expiry both end in releaseItem(). A drop is owned by used_ while it lies on the
 * field and by the pool of its name afterwards, so drop() reuses an old object before it makes a
 * new one. Pause, event and overlay state reach the drops already lying and are applied again to
 * each new one.
 */
#include "Script/Game/Fields/DroppedItemManager.h"

#include <cmath>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/DroppedItem.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/ItemManager.h"
#include "Script/Game/Fields/QuestManager.h"
#include "Script/Scene.h"
#include "Text/EnemyList.h"
#include "Text/ItemList.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace Script::Game::Fields {

using json = nlohmann::json;

DroppedItemManager::DroppedItemManager() = default;

// The handlers capture this object, so they leave the scene before the drops are destroyed.
DroppedItemManager::~DroppedItemManager() {
    unlisten();
    removeAll();
}

void DroppedItemManager::listen() {
    // A second call while listeners are registered does nothing; otherwise one event would be
    // answered twice. unlisten() empties the list, after which listen() works again.
    if (!listeners_.empty()) return;
    auto on = [this](const char* event, platform::EventBus::Listener fn) {
        listeners_.push_back({event, scene.addEventListener(event, std::move(fn))});
    };
    on("requestItem", [this](json& e) {
        platform::JsonReader<json> in(e, "requestItem event");
        Request r;
        r.object = in["object"].isText() ? in["object"].text() : "";
        r.x = in["x"].number(0);
        r.y = in["y"].number(0);
        r.level = in["level"].exists() ? in["level"].integer(1, 0, 1000) : 1;
        r.isSteal = in["isSteal"].exists() && in["isSteal"].flag(false);
        in["stolenItems"].forEachItem([&](size_t, const platform::JsonReader<json>& s) {
            if (s.isText()) r.stolenItems.push_back(s.text());
        });
        r.goldMultiplier = in["goldMultiplier"].exists() ? in["goldMultiplier"].number(1, 0, 1000) : 1;
        r.chanceMultiplier = in["chanceMultiplier"].exists() ? in["chanceMultiplier"].number(1, 0, 1000) : 1;
        r.goldOnly = in["goldOnly"].exists() && in["goldOnly"].flag(false);
        e["result"] = requestItem(r);
    });
    on("releaseItem", [this](json& e) {
        // The sender names a drop by the address of its group, sent as an unsigned number. The
        // cast to PickupItem comes before the conversion because a base part of an object can have
        // another address than the whole.
        const auto key = e.contains("object") && e["object"].is_number_unsigned() ? e["object"].get<uintptr_t>() : 0;
        for (auto& d : used_)
            if (reinterpret_cast<uintptr_t>(static_cast<PickupItem*>(d->group.get())) == key) {
                // Picked up: a breakable's one-time item is now taken for good.
                if (!d->uniqueBreakable.empty() && scene.Field && scene.Field->ItemManager)
                    scene.Field->ItemManager->openBreakable(d->uniqueBreakable);
                // releaseItem() erases the entry from used_, so d must not be touched afterwards
                // and the loop must not go on; hence the breakable is handled first and the return
                // follows at once.
                releaseItem(d.get());
                return;
            }
        scene.log("BUG 00197", "a drop that is not on the field", std::to_string(key));
    });
    on("dropChestItems", [this](json& e) {
        platform::JsonReader<json> in(e, "dropChestItems event");
        // drop() appends to used_, so the entries from this index on are the ones this chest adds.
        // With 3 drops lying and 2 added, indexes 3 and 4 get the id, and picking up either one
        // opens the breakable.
        const size_t before = used_.size();
        dropChestItems(e.value("items", json::array()), in["x"].number(0), in["y"].number(0),
                       in["radius"].exists() ? in["radius"].number(20, 0, 1000) : 20);
        if (in["uniqueId"].isText())
            for (size_t i = before; i < used_.size(); ++i) used_[i]->uniqueBreakable = in["uniqueId"].text();
    });
}

void DroppedItemManager::unlisten() {
    for (auto& [n, id] : listeners_) scene.removeEventListener(n, id);
    listeners_.clear();
}

// Returns 0 when the chance roll fails. With chanceMultiplier 1 a roll of 1 to 10 out of 100
// passes; goldOnly skips the chance altogether.
long DroppedItemManager::randomGold(int level, double chanceMultiplier, double goldMultiplier, bool goldOnly) const {
    const long r = platform::rng().random(1, 100);
    if (!(static_cast<double>(r) <= 10 * chanceMultiplier) && !goldOnly) return 0;
    // Level 10 gives floor(15) + 6 = 21 at most and 21 / 3 = 7 at least. The multiplier is applied
    // after the roll and the result rounded down, so a small multiplier can still bring it to 0.
    const long maxDrop = static_cast<long>(std::floor(level * 1.5)) + GOLD_DROP_LIMIT;
    const long minDrop = std::max(1L, maxDrop / 3);
    return static_cast<long>(std::floor(static_cast<double>(platform::rng().random(minDrop, maxDrop)) * goldMultiplier));
}

// Each row of the table gets its own roll. A kill can yield several items, quest goods included
// while their quest is active; a steal yields at most one and passes over what was already stolen.
// An unknown enemy yields nothing.
std::vector<std::string> DroppedItemManager::randomEnemyDropItem(const std::string& name, bool isSteal,
                                                                 const std::vector<std::string>& stolenItems,
                                                                 double chanceMultiplier) const {
    std::vector<std::string> out;
    const auto* row = Text::EnemyList::instance().row(name);
    if (!row) return out;
    std::vector<std::pair<std::string, double>> table;
    if (isSteal) {
        if (row->stealableItem)
            for (auto& e : *row->stealableItem)
                if (std::find(stolenItems.begin(), stolenItems.end(), e.first) == stolenItems.end()) table.push_back(e);
    } else {
        table = row->droppedItem;
    }
    if (!isSteal)
        for (auto& e : row->questGoods)
            if (scene.Field && scene.Field->QuestManager && scene.Field->QuestManager->isActiveQuestItem(e.first)) table.push_back(e);
    for (auto& [id, percent] : table) {
        const long r = platform::rng().random(1, 100);
        // A 25 percent row with chanceMultiplier 2 passes on rolls 1 to 50. In a steal the first
        // row that passes wins, so the order of the table matters.
        if (static_cast<double>(r) <= percent * chanceMultiplier && !(isSteal && !out.empty())) out.push_back(id);
    }
    return out;
}

DroppedItem* DroppedItemManager::drop(const std::string& name, double quantity, double x, double y, double radius) {
    auto& pool = pools_[name];
    std::unique_ptr<DroppedItem> d;
    if (!pool.empty()) {
        d = std::move(pool.front());
        pool.pop_front();
    } else {
        d = std::make_unique<DroppedItem>(name);
    }
    d->amount = quantity;
    d->uniqueBreakable.clear();
    // An expired drop may still be among the things the player could take. It is removed there
    // before it goes to the pool, and the player picks a new candidate only if it was listed.
    d->onExpire = [this](DroppedItem& item) {
        if (scene.Field && scene.Field->Player) {
            auto& taken = scene.Field->Player->takeItem;
            if (taken.erase(item.group.get())) scene.Field->Player->checkNextItem();
        }
        releaseItem(&item);
    };
    // A pooled drop comes back without the field's present state, so overlay, pause and event mode
    // are all set again here.
    d->setColorOverlay(overlay[0], overlay[1], overlay[2], overlay[3]);
    d->show(x, y, radius);
    if (isPaused) d->pause();
    if (onEvent_) d->setOnEvent(true);
    used_.push_back(std::move(d));
    return used_.back().get();
}

// Moves a drop from the field to its pool. The object stays alive for reuse, and false means it
// was not in used_.
bool DroppedItemManager::releaseItem(const DroppedItem* item) {
    for (auto it = used_.begin(); it != used_.end(); ++it) {
        if (it->get() != item) continue;
        auto d = std::move(*it);
        used_.erase(it);
        d->dispose();
        // Event mode and pause are undone before pooling, so that the next drop() starts from a
        // neutral object.
        d->setOnEvent(false);
        d->resume();
        pools_[d->name].push_back(std::move(d));
        return true;
    }
    scene.log("BUG 00197", "a drop that is not on the field");
    return false;
}

json DroppedItemManager::requestItem(const Request& r) {
    auto items = randomEnemyDropItem(r.object, r.isSteal, r.stolenItems, r.chanceMultiplier);
    double goldChance = r.chanceMultiplier;
    // A steal gives either an item or gold: 100 makes the limit 1000, which any roll meets, and 0
    // makes it 0, which none does. goldOnly overrides both.
    if (r.isSteal) goldChance = items.empty() ? 100 : 0;
    const long gold = randomGold(r.level, goldChance, r.goldMultiplier, r.goldOnly);
    if (gold > 0) drop("gold", static_cast<double>(gold), r.x, r.y, DroppedItem::BOUNDARY);
    // Cleared only after the gold roll, because a steal looks at whether items came up. The answer
    // then lists no items either.
    if (r.goldOnly) items.clear();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (*it == "ruby") drop("ruby", 1, r.x, r.y, DroppedItem::BOUNDARY);
        else drop(*it, 1, r.x, r.y, DroppedItem::BOUNDARY);
    }
    return {{"gold", gold}, {"drop", items}};
}

void DroppedItemManager::dropChestItems(const json& items, double x, double y, double radius) {
    if (!items.is_array()) return;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->is_object() || !it->contains("name") || !(*it)["name"].is_string()) continue;
        const std::string name = (*it)["name"].get<std::string>();
        // A missing num counts as 1 and an unusable one as 0, which drops nothing. Gold and ruby
        // become one drop carrying the whole amount; other items become one drop apiece, so 150 of
        // them are cut to 99.
        const auto n = platform::integerIn((*it).value("num", json(1)), 0, 999999).value_or(0);
        if (name == "gold" || name == "ruby") {
            if (n > 0) drop(name, static_cast<double>(n), x, y, radius);
        } else if (!Text::ItemList::instance().contains(name)) {
            // A chest naming an item the game does not have gives nothing rather than a pick-up of nothing.
            platform::log().warning("DroppedItemManager: a chest names the item \"" + name + "\", which has no item row; nothing dropped");
        } else {
            for (long long i = 0; i < std::min<long long>(n, 99); ++i) drop(name, 1, x, y, radius);
        }
    }
}

// The pointers are borrowed; the manager keeps ownership.
std::vector<DroppedItem*> DroppedItemManager::usedItems() const {
    std::vector<DroppedItem*> out;
    for (auto& d : used_) out.push_back(d.get());
    return out;
}

// Sends every lying drop to its pool, from the back so that no entries have to shift. removeAll()
// instead destroys the drops and the pools.
void DroppedItemManager::remove() {
    while (!used_.empty()) releaseItem(used_.back().get());
}

void DroppedItemManager::removeAll() {
    used_.clear();
    pools_.clear();
}

void DroppedItemManager::pause() {
    FieldManager::pause();
    for (auto& d : used_) d->pause();
}

void DroppedItemManager::resume() {
    FieldManager::resume();
    for (auto& d : used_) d->resume();
}

void DroppedItemManager::setOnEvent(bool flag) {
    // Remembered so that drops made later in the event get the same mode.
    onEvent_ = flag;
    for (auto& d : used_) d->setOnEvent(flag);
}

void DroppedItemManager::setColorOverlay(double r, double g, double b, std::optional<double> a) {
    FieldManager::setColorOverlay(r, g, b, a);
    for (auto& d : used_) d->setColorOverlay(overlay[0], overlay[1], overlay[2], overlay[3]);
}

nlohmann::ordered_json DroppedItemManager::probe() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& d : used_) {
        nlohmann::ordered_json j{{"name", d->name}, {"quantity", d->amount}, {"x", d->group->x}, {"y", d->group->y},
                                 {"alpha", d->group->alpha}, {"blinking", d->blinking}};
        if (auto t = d->timeLeft()) j["timeLeft"] = *t;
        list.push_back(j);
    }
    return {{"drops", list}};
}

} // namespace Script::Game::Fields
