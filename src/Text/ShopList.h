#pragma once
// "Text.ShopList": every shopkeeper (by alias: an NPC's alias or a hidden
// dialog spot's name) with the shop it opens and its two lines, and every
// shop with its title and goods. Built once, in the language of that moment.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Text/Localized.h"

namespace Text {

struct ShopRow {
    std::string id;
    std::string name;        // as written; two rows hold another shop's id
    std::string displayName; // the localised title
    std::vector<std::string> items;
    // The record "displayPauseMenu" carries as `shopData`.
    nlohmann::json toJson() const;
};

struct ShopkeeperRow {
    std::string alias, shop, speaker;
    bool isFemale = false;
    // Dialog line records {name, isFemale, text}: one each, none where the language lacks it.
    nlohmann::json beforeShop = nlohmann::json::array(), afterShop = nlohmann::json::array();
};

class ShopList : public Selector<ShopList> {
public:
    ShopList();
    // Both rows, or nothing for an alias that is no shopkeeper (no error).
    std::optional<std::pair<const ShopkeeperRow*, const ShopRow*>> getShop(const std::string& alias) const;
    bool isShop(const std::string& alias) const { return npcs.count(alias) > 0; }
    const ShopRow* shop(const std::string& id) const;

    std::map<std::string, ShopkeeperRow> npcs;
    std::map<std::string, ShopRow> shops;
};

} // namespace Text
