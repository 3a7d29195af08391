/*
 * Holds the item table and writes the effect texts of items. The single list is built on first use
 * and lives in a slot that a reset empties, so the next use builds it anew. Building copies each
 * record whole, resolves its static sentence through the dictionary and takes names and
 * descriptions from the localized selector. Equipment texts that compare with worn gear are
 * composed later, on request, from the copied record.
 */
#include "Text/ItemList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Text {

namespace {
using Json = nlohmann::ordered_json;

// Holding a pointer rather than the list itself is what lets reset destroy the table and instance
// make a new one.
std::unique_ptr<ItemList>& slot() {
    static std::unique_ptr<ItemList> p;
    return p;
}

// Static because callers receive a reference, which must outlive the call.
const Json& emptyObject() {
    static const Json e = Json::object();
    return e;
}

// Numbers stay numbers so that SentenceArg writes them in shortest form; joinPieces would turn
// them into an empty text.
SentenceArg argOf(const Json& a) {
    if (a.is_number()) return SentenceArg(a.get<double>());
    return SentenceArg(joinPieces(a));
}

// Gives an empty text when there is no usable key, which covers rows without an effectDesc: the
// constructor passes null for those.
std::string sentenceOf(const Json& desc) {
    if (!desc.is_object() || !desc.contains("key") || !desc["key"].is_string()) return "";
    const std::string key = desc["key"].get<std::string>();
    if (key.empty()) return "";
    std::vector<SentenceArg> args;
    if (desc.contains("args") && desc["args"].is_array())
        for (auto& a : desc["args"]) args.push_back(argOf(a));
    return D().longText(key, args);
}

std::string oneDecimal(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// One stat line of an effect text: the word, the row's amount, and the change.
std::string statPart(const std::string& stat, double amount, double change, const std::string& origin) {
    // Amount 5 with change 2 ends in "/c[6]5 /s[+]/c[7]2.0/c[0]". The sign is carried by the /s
    // mark alone, hence the absolute value of the change.
    std::string s = statWord(stat) + " /c[6]" + shortestNumber(amount);
    if (change > 0) return s + " /s[+]/c[7]" + oneDecimal(std::fabs(change)) + "/c[0]";
    if (change < 0) return s + " /s[-]/c[8]" + oneDecimal(std::fabs(change)) + "/c[0]";
    // With no change, the two equip origins show the bare amount; the other origins add the "="
    // mark and a zero.
    if (origin == "equip" || origin == "equipItems") return s + "/c[0]";
    return s + " /s[=]/c[3]0/c[0]";
}

// Takes a fraction: 0.25 becomes "/c[6]25/c[0]%".
std::string percentPart(double fraction) { return "/c[6]" + shortestNumber(fraction * 100) + "/c[0]%"; }

// Adds two values per status, the chance and then the word, so the sentence needs two placeholders
// for each. The chance is the first parameter, or 0 when that is not a number.
void buffParts(const Json& buffs, std::vector<SentenceArg>& out) {
    if (!buffs.is_object()) return;
    for (auto& [status, params] : buffs.items()) {
        double chance = params.is_array() && !params.empty() && params[0].is_number() ? params[0].get<double>() : 0;
        out.emplace_back("/c[6]" + shortestNumber(chance) + "/c[0]");
        out.emplace_back("/c[6]" + D().words(status) + "/c[0]");
    }
}
} // namespace

int statComparator(const std::string& stat) {
    static const std::map<std::string, int> rank{{"atk", 1}, {"def", 2}, {"sty", 3}, {"acc", 4}, {"eva", 5}, {"cri", 6}};
    auto it = rank.find(stat);
    return it == rank.end() ? 0 : it->second;
}

std::string statWord(const std::string& stat) {
    static const std::map<std::string, std::string> words{{"atk", "attack"},   {"def", "defense"}, {"sty", "style"},
                                                          {"acc", "accuracy"}, {"eva", "evasion"}, {"cri", "critical"}};
    auto it = words.find(stat);
    return it == words.end() ? std::string() : D().words(it->second);
}

// Gives a shared empty record when there is none, so callers can search the result without a null
// check.
const Json& ItemRow::effects() const {
    auto it = raw.find("effects");
    return it != raw.end() && it->is_object() ? *it : emptyObject();
}

const Json& ItemRow::use() const {
    auto it = raw.find("use");
    return it != raw.end() && it->is_object() ? *it : emptyObject();
}

bool ItemRow::isEquipment() const {
    return type == "weapon" || type == "armor" || type == "footwear" || type == "ring" || type == "amulet";
}

// Collects the values in a fixed order: resistance, added stats by rank, multipliers, then buffs.
// The dictionary fills placeholders by position, so changing this order puts values in the wrong
// places of the sentence.
std::string ItemRow::getEffectDesc(const std::map<std::string, double>& stats, const std::string& origin) const {
    auto b = raw.find("builder");
    if (b == raw.end() || !b->is_object()) return effectDesc;
    const std::string form = b->value("form", "standard");
    const std::string sentence = b->value("sentence", "");
    if (form == "fixed") return D().longText(sentence);
    if (form == "fixedArg") return D().longText(sentence, {SentenceArg(b->value("arg", ""))});
    std::vector<SentenceArg> parts;
    if (form == "resist") {
        auto sm = raw.find("statusModifier");
        if (sm != raw.end() && sm->is_object())
            parts.emplace_back(percentPart((*sm)["data"].value("resistPercentage", 0.0)));
    }
    const Json& fx = effects();
    std::vector<std::pair<std::string, double>> adds;
    if (fx.contains("add") && fx["add"].is_object())
        for (auto& [k, v] : fx["add"].items())
            if (v.is_number()) adds.emplace_back(k, v.get<double>());
    // Orders the stats as atk, def, sty, acc, eva, cri whatever the record says. Unranked stats
    // have rank 0 and come first, and the stable sort keeps their written order.
    std::stable_sort(adds.begin(), adds.end(),
                     [](auto& a, auto& c) { return statComparator(a.first) < statComparator(c.first); });
    for (auto& [stat, amount] : adds) {
        auto d = stats.find(stat);
        // A stat missing from the given changes counts as unchanged.
        parts.emplace_back(statPart(stat, amount, d == stats.end() ? 0 : d->second, origin));
    }
    if (form != "statsOnly" && fx.contains("mul") && fx["mul"].is_object())
        for (auto& [k, v] : fx["mul"].items())
            if (v.is_number()) parts.emplace_back(percentPart(v.get<double>()));
    // The form decides which buff list is read; forms other than these two add no buffs.
    if (form == "standard") buffParts(raw.value("possBuffs", Json::object()), parts);
    if (form == "defend") buffParts(raw.value("defendBuffs", Json::object()), parts);
    return D().longText(sentence, parts);
}

const ItemList& ItemList::instance() {
    auto& p = slot();
    if (!p) p.reset(new ItemList());
    return *p;
}

// References and rows obtained earlier are destroyed with the list and must be fetched again.
void ItemList::reset() { slot().reset(); }

// Taking the language from the dictionary, not from the script global, keeps the table in step
// with the sentences it is built from.
ItemList::ItemList() : lang(D().lang) {
    auto table = platform::data().get("Text.ItemList");
    if (!table || !table->is_object()) {
        platform::log().warning("Text.ItemList is missing or not a record; the item table is empty");
        return;
    }
    auto& texts = ItemListLocalized::instance();
    for (auto& [id, j] : table->items()) {
        if (!j.is_object()) {
            platform::log().warning("Text.ItemList: \"" + id + "\" is not a row; left out");
            continue;
        }
        platform::JsonReader<Json> in(j, "Text.ItemList." + id);
        ItemRow r;
        r.id = id;
        // A full copy, since effects, use and getEffectDesc read it long after the table is built.
        r.raw = j;
        r.name = in["name"].text(id);
        r.type = in["type"].text("misc");
        r.rarity = in["rarity"].text("common");
        // Stays empty without a price in the table, so "no price" differs from a price of 0.
        if (in["buyPrice"].exists()) r.buyPrice = in["buyPrice"].number(1, 0, 1e9);
        r.cooldown = in["cooldown"].number(0, 0, 1e9);
        r.cursed = in["cursed"].flag(false);
        r.effectDesc = sentenceOf(j.value("effectDesc", Json()));
        // Selects the item for the field lambda below, which reads from the shared selector.
        texts.setItem(id);
        auto field = [&](const char* f) {
            auto v = texts.getField(f);
            return v && v->is_string() ? v->get<std::string>() : std::string("$ITEMLIST$");
        };
        r.description = field("description");
        r.displayName = field("displayName");
        // The map sorts by id, so this list is what preserves the table's order for ids and
        // GetAllItemNameWithType.
        order_.push_back(id);
        rows_.emplace(id, std::move(r));
    }
}

// Returns null without logging; the pointer lasts until reset.
const ItemRow* ItemList::row(const std::string& id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : &it->second;
}

std::vector<std::string> ItemList::GetAllItemNameWithType(const std::string& type) const {
    std::vector<std::string> out;
    // The at call cannot miss, because the constructor puts each id in both containers.
    for (auto& id : order_)
        if (rows_.at(id).type == type) out.push_back(id);
    return out;
}

} // namespace Text
