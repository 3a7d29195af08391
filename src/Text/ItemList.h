#pragma once
// "Text.ItemList": the item table, built once in the language current at that
// moment. Each row keeps its data as written (effects, buffs, resistances,
// what using it does) and gets its static effect text, display name and
// description when the table is built. Rows are read-only, except for the
// message a use leaves (`afterUseString`).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Text {

struct ItemRow {
    using Json = nlohmann::ordered_json;
    std::string id;
    std::string name;
    std::string type;   // collectible, weapon, armor, footwear, ring, amulet, potion, usable, misc
    std::string rarity; // "common" or "rare"
    std::optional<double> buyPrice;
    double cooldown = 0;
    bool cursed = false;
    std::string effectDesc, displayName, description;
    Json raw; // the row as written
    mutable std::string afterUseString;

    const Json& effects() const;
    const Json& use() const;
    bool isEquipment() const;
    // The effect text of equipment, compared with what is worn: `stats` holds
    // the change of each extended stat; `origin` is "items", "shop", "equip" or
    // "equipItems". Rows without a builder give their static text.
    std::string getEffectDesc(const std::map<std::string, double>& stats, const std::string& origin) const;
};

class ItemList {
public:
    static const ItemList& instance();
    static void reset();

    // The row of an id (exactly as written, capitals included), or null.
    const ItemRow* row(const std::string& id) const;
    bool contains(const std::string& id) const { return row(id) != nullptr; }
    // Every id whose type is `type`.
    std::vector<std::string> GetAllItemNameWithType(const std::string& type) const;
    const std::vector<std::string>& ids() const { return order_; }
    std::string lang;

private:
    ItemList();
    std::map<std::string, ItemRow> rows_;
    std::vector<std::string> order_;
};

// The rank of a stat in effect texts (atk 1 ... cri 6); 0 for the others.
int statComparator(const std::string& stat);
// The dictionary word of one of the six ranked stats; "" for any other.
std::string statWord(const std::string& stat);

} // namespace Text
