#pragma once
// The special-shop rows of one game: which rows the slot still offers, and
// the receipt of the last purchase saved with it. Prices and amounts always
// come from the settings, so a slot edited by hand can change neither.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Script::PlatformSpecific {

struct SpecialShopRow {
    std::string itemName;
    double itemNum = 1;
    std::string priceType = "ruby";
    double priceNum = 0;
    std::string productType = "consumable";
    bool available = true;

    nlohmann::ordered_json toJson() const;
};

class IAPPSpecialShopItems {
public:
    static constexpr const char* kKey = "IAPPSpecialShopItems";

    std::vector<SpecialShopRow> items;
    // The purchase whose goods this game holds last (0: none yet).
    long long receipt = 0;

    // The shipped rows (`SPECIAL_SHOP_ITEMS`), in their order; rows the settings
    // get wrong are left out with one log line.
    static std::vector<SpecialShopRow> settingsRows();

    void init() { createNew(); }
    void createNew();
    SpecialShopRow* getItem(const std::string& itemName);
    // Marks a non-consumable row taken; false when the slot has no such row.
    bool purchase(const std::string& itemName);

    void save(nlohmann::ordered_json& savedTable) const;
    // A row the settings do not know, or anything but a true/false `available`,
    // is refused with one log line; the slot's rows never change a price.
    void load(const nlohmann::ordered_json& loadedTable);
};

} // namespace Script::PlatformSpecific
