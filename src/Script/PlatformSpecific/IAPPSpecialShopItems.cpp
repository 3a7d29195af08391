/*
 * Keeps one game's special-shop rows and the receipt of its last saved purchase. Rows are built
 * from the settings first, then load() lays the slot's availability over them by name, so a saved
 * price or amount is never read back. purchase() changes only that availability, and save() writes
 * rows and receipt under one key.
 */
#include "Script/PlatformSpecific/IAPPSpecialShopItems.h"

#include <limits>

#include "Script/Game/Fields/DroppedNames.h"
#include "Setting/SettingModule.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::PlatformSpecific {

using json = nlohmann::ordered_json;

json SpecialShopRow::toJson() const {
    return {{"itemName", itemName}, {"itemNum", itemNum},         {"priceType", priceType},
            {"priceNum", priceNum}, {"productType", productType}, {"available", available}};
}

std::vector<SpecialShopRow> IAPPSpecialShopItems::settingsRows() {
    std::vector<SpecialShopRow> rows;
    const json& module = Setting::settingModule("Setting.IAPPSetting");
    auto list = platform::JsonReader(module, "Setting.IAPPSetting")["SPECIAL_SHOP_ITEMS"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto r = list[i];
        SpecialShopRow row;
        row.itemName = r["itemName"].text();
        row.itemNum = r["itemNum"].number(1, 0, 1e9);
        row.priceType = r["priceType"].text("ruby");
        row.priceNum = r["priceNum"].number(0, 0, 1e9);
        row.productType = r["productType"].text("consumable");
        // A missing price type reads as "ruby" and passes, while a missing price reads as 0 and
        // drops the row.
        if (row.itemName.empty() || (row.priceType != "ruby" && row.priceType != "gold") || row.priceNum <= 0) {
            platform::log().warning("Setting.IAPPSetting: special-shop row " + std::to_string(i + 1) +
                                    " has no name, currency or price; it is not offered");
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void IAPPSpecialShopItems::createNew() {
    items = settingsRows();
    receipt = 0;
}

// The pointer goes into `items`, so createNew() or load() makes it invalid.
SpecialShopRow* IAPPSpecialShopItems::getItem(const std::string& itemName) {
    for (auto& r : items)
        if (r.itemName == itemName) return &r;
    return nullptr;
}

bool IAPPSpecialShopItems::purchase(const std::string& itemName) {
    auto* row = getItem(itemName);
    if (!row) return false;
    // A consumable row also returns true, but stays on offer and can be bought again.
    if (row->productType == "non-consumable") row->available = false;
    return true;
}

void IAPPSpecialShopItems::save(json& savedTable) const {
    json rows = json::array();
    for (auto& r : items) rows.push_back(r.toJson());
    json own = {{"items", rows}};
    // A receipt of 0 is written as no key, which load() reads back as 0.
    // IAPPManager::settleJournal compares this number to learn whether the goods reached the slot.
    if (receipt > 0) own["receipt"] = receipt;
    savedTable[kKey] = own;
}

void IAPPSpecialShopItems::load(const json& loadedTable) {
    // Starting from the settings' rows keeps a row on offer when the slot was saved before that
    // row existed.
    createNew();
    auto own = platform::JsonReader(loadedTable, "saveSlot")[kKey];
    if (!own.exists()) return;
    receipt = own["receipt"].integer<long long>(0, 0, std::numeric_limits<long long>::max());
    auto list = own["items"];
    if (!list.isArray()) {
        if (list.exists()) platform::log().warning("The save slot: IAPPSpecialShopItems: the rows are not a list; every row is offered");
        return;
    }
    Game::Fields::DroppedNames refused("The save slot: IAPPSpecialShopItems", "row the game never wrote",
                                       "rows the game never wrote", "refused");
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto r = list[i];
        // A row without a text name is reported by its place, such as items[2] for the third.
        const std::string name = r["itemName"].isText() ? r["itemName"].json().get<std::string>() : "items[" + std::to_string(i) + "]";
        auto* row = getItem(name);
        auto available = r["available"];
        if (!row || !available.isFlag()) {
            refused.add(name);
            continue;
        }
        // Only a row sold once per game can be taken; a consumable one is always offered.
        row->available = row->productType == "non-consumable" ? available.flag(true) : true;
        // A consumable row saved as false is reported as refused, yet the line above has already
        // put it back on offer.
        if (row->productType != "non-consumable" && !available.flag(true)) refused.add(name);
    }
    refused.report();
}

} // namespace Script::PlatformSpecific
