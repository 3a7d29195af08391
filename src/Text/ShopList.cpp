/*
 * Builds two maps in the constructor, shops by id and shopkeepers by alias, and the lookups then
 * only read them. Shops are read first, because a shopkeeper is kept only when the shop it opens
 * is already in the map. Titles, speaker names and dialog lines are resolved during the build, so
 * a later change of language does not reach rows that are already there.
 */
#include "Text/ShopList.h"

#include "Text/Dictionary.h"
#include "Text/ItemList.h"
#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Text {

nlohmann::json ShopRow::toJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto& i : items) list.push_back({{"name", i}});
    // The goods become records, so items "a" and "b" are written as [{"name": "a"}, {"name":
    // "b"}]. The id is not written.
    return {{"name", name}, {"displayName", displayName}, {"items", list}};
}

ShopList::ShopList() {
    auto module = platform::data().get("Text.ShopList");
    if (!module || !module->is_object()) {
        platform::log().warning("Text.ShopList is missing or not a record; no shopkeeper sells anything");
        return;
    }
    platform::JsonReader<nlohmann::ordered_json> in(*module, "Text.ShopList");
    const auto& d = D();
    in["shops"].forEachMember([&](const std::string& id, const platform::JsonReader<nlohmann::ordered_json>& r) {
        ShopRow row;
        row.id = id;
        row.name = r["name"].text(id);
        const std::string kind = r["title"]["kind"].text("name"), key = r["title"]["key"].text("merchant");
        // Any kind other than "word" and "long" ends in the plain name lookup, and only "long"
        // reads the town.
        if (kind == "word") row.displayName = d.words(key);
        else if (kind == "long") row.displayName = d.longOf(key, r["title"]["town"].text());
        else row.displayName = d.name(key);
        r["items"].forEachItem([&](size_t i, const platform::JsonReader<nlohmann::ordered_json>& e) {
            const std::string item = e["name"].text();
            // A row that names no item is left out; the rest of the goods stay.
            if (!ItemList::instance().contains(item)) {
                platform::log().warning("Text.ShopList: " + id + " item " + std::to_string(i + 1) + " (\"" + item +
                                        "\") names no item; it is not sold");
                return;
            }
            row.items.push_back(item);
        });
        shops[id] = std::move(row);
    });
    auto& lines = ShopListLocalized::instance();
    in["npcs"].forEachMember([&](const std::string& alias, const platform::JsonReader<nlohmann::ordered_json>& r) {
        ShopkeeperRow row;
        row.alias = alias;
        row.shop = r["shop"].text();
        // The return leaves just this shopkeeper out, so isShop answers false for the alias; the
        // members after it are still read.
        if (!shops.count(row.shop)) {
            platform::log().warning("Text.ShopList: the shopkeeper " + alias + " opens \"" + row.shop + "\", which is no shop");
            return;
        }
        row.speaker = r["speaker"].text("peddler");
        row.isFemale = r["isFemale"].flag(false);
        // getDialog takes no alias, so the shared lines object must be pointed at this shopkeeper
        // before the loop asks for its lines.
        lines.setShop(alias);
        for (auto* when : {"beforeShop", "afterShop"}) {
            auto t = lines.getDialog(when, 1);
            // Without a line of his own the keeper says the game's default line, not a marker.
            if (!t || *t == "$SHOP-LIST$") {
                platform::log().warning("Text.ShopList: the shopkeeper " + alias + " has no " + when +
                                        " line in language " + lines.lang + "; the default line plays");
                // Only this one line is skipped. A shopkeeper with neither line is still stored,
                // with both arrays empty, and the shop can be opened.
                continue;
            }
            nlohmann::json line{{"name", d.name(row.speaker)}, {"isFemale", row.isFemale}, {"text", *t}};
            (std::string(when) == "beforeShop" ? row.beforeShop : row.afterShop).push_back(line);
        }
        npcs[alias] = std::move(row);
    });
}

std::optional<std::pair<const ShopkeeperRow*, const ShopRow*>> ShopList::getShop(const std::string& alias) const {
    auto it = npcs.find(alias);
    if (it == npcs.end()) return std::nullopt;
    const auto* s = shop(it->second.shop);
    if (!s) return std::nullopt;
    // Both pointers lead into the maps of this list. Map entries do not move when others are
    // added, so they hold until the entry is erased or the list is destroyed.
    return std::make_pair(&it->second, s);
}

const ShopRow* ShopList::shop(const std::string& id) const {
    auto it = shops.find(id);
    return it == shops.end() ? nullptr : &it->second;
}

} // namespace Text
