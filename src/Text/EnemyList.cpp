/*
 * Keeps the enemy table in memory and fills it on the first question asked of it. Every query
 * first makes sure the load has run; the load merges the loot and flags of the module
 * "Text.EnemyList" with texts from the localized selector. A reload only forgets the rows, and the
 * next query reads them again in the language then current.
 */
#include "Text/EnemyList.h"

#include "Text/Localized.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Text {

namespace {
using Json = nlohmann::ordered_json;

// Keeps the table's order. A bad entry is dropped alone and the rest stay; anything but a record
// gives an empty list.
std::vector<std::pair<std::string, double>> chances(const Json& j, const std::string& kind, const char* field) {
    std::vector<std::pair<std::string, double>> out;
    if (!j.is_object()) return out;
    for (auto& [item, percent] : j.items()) {
        if (!percent.is_number()) {
            platform::log().warning("Text.EnemyList: " + kind + "." + field + "." + item + " is not a number; skipped");
            continue;
        }
        out.emplace_back(item, percent.get<double>());
    }
    return out;
}

std::optional<std::string> text(const std::optional<Json>& v) {
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}
} // namespace

EnemyList& EnemyList::instance() {
    static EnemyList t;
    return t;
}

// Destroys the rows, so pointers handed out by row are invalid from here on.
void EnemyList::reload() {
    loaded_ = false;
    rows_.clear();
}

void EnemyList::load() {
    // Set before the read, so a missing table is reported once and not read again at each query
    // until a reload.
    loaded_ = true;
    rows_.clear();
    auto module = platform::data().get("Text.EnemyList");
    if (!module || !module->is_object()) {
        platform::log().warning("Text.EnemyList is missing or not a record; no enemy kind has a row");
        return;
    }
    auto& loc = EnemyListLocalized::instance();
    for (auto& [kind, r] : module->items()) {
        if (!r.is_object()) {
            platform::log().warning("Text.EnemyList: row " + kind + " is not a record; skipped");
            continue;
        }
        EnemyRow row;
        row.name = kind;
        row.resizeable = r.value("resizeable", false);
        row.isBoss = r.value("isBoss", false);
        row.droppedItem = chances(r.value("droppedItem", Json::object()), kind, "droppedItem");
        // Left empty when the key is absent, which stays distinct from a list with no items in it.
        if (r.contains("stealableItem")) row.stealableItem = chances(r["stealableItem"], kind, "stealableItem");
        row.questGoods = chances(r.value("questGoods", Json::object()), kind, "questGoods");
        // Must come before the getField calls, which read the enemy the shared selector holds.
        loc.setEnemy(kind);
        row.displayName = text(loc.getField("displayName")).value_or("ENEMYLIST");
        row.bossName = text(loc.getField("bossName"));
        row.bookDetails = text(loc.getField("bookDetails"));
        row.bossBookDetails = text(loc.getField("bossBookDetails"));
        rows_[kind] = std::move(row);
    }
}

const EnemyRow* EnemyList::row(const std::string& kind) {
    if (!loaded_) load();
    auto it = rows_.find(kind);
    if (it == rows_.end()) {
        platform::log().once(platform::LogLevel::Warning, "enemy-row:" + kind, "Text.EnemyList has no row for " + kind);
        return nullptr;
    }
    return &it->second;
}

// Does not log, unlike row.
bool EnemyList::has(const std::string& kind) {
    if (!loaded_) load();
    return rows_.count(kind) > 0;
}

// The kinds come sorted by name, as the map holds them, not in table order.
std::vector<std::string> EnemyList::kinds() {
    if (!loaded_) load();
    std::vector<std::string> out;
    for (auto& [k, r] : rows_) out.push_back(k);
    return out;
}

} // namespace Text
