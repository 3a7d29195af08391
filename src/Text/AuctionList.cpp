/*
 * Holds the auction's item rows as JSON and decides which of them can be offered. The constructor
 * fills item, npc and bonus_ from the data module; after that sellItem() changes a row's status,
 * and getAuctionItem() and hasSold() read it back, so selling one row can open the rows that
 * depend on it. replaceWith() checks a saved list against the rows held at that moment, so the
 * object must have been built from the data before a save is applied.
 */
#include "Text/AuctionList.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "Text/ItemList.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace Text {

using json = nlohmann::json;

AuctionList::AuctionList() {
    auto module = platform::data().get("Text.AuctionList");
    if (!module || !module->is_object()) {
        platform::log().warning("Text.AuctionList is missing or not a record; nothing is auctioned");
        return;
    }
    // The loader hands out ordered JSON while this class keeps the plain type, so the module is
    // converted through its text. The copy also lets the statuses change without touching the
    // loader's record.
    const json m = json::parse(module->dump());
    if (m.contains("item") && m["item"].is_array()) item = m["item"];
    if (m.contains("popularityBonus") && m["popularityBonus"].is_object()) bonus_ = m["popularityBonus"];
    auto& names = AuctionListLocalized::instance();
    if (m.contains("npc") && m["npc"].is_object())
        for (auto& [key, row] : m["npc"].items()) {
            if (!row.is_object()) continue;
            AuctionBidderRow b;
            b.key = key;
            // These defaults stand in for keys the row lacks; a bidder given none of them gets
            // 100, 1 and 0.
            b.maxPercent = row.value("maxPercent", 100.0);
            b.bidIncrement = row.value("bidIncrement", 1.0);
            b.participateProbability = row.value("participateProbability", 0.0);
            auto list = names.getAuctionNPCField(key, "displayName");
            if (list && list->is_array())
                for (auto& n : *list)
                    if (n.is_string()) b.displayName.push_back(n.get<std::string>());
            // A bidder without names in this language still bids, under its row's key.
            if (b.displayName.empty()) {
                platform::log().warning("Text.AuctionList: the bidder " + key + " has no display names in this language");
                b.displayName.push_back(key);
            }
            npc.push_back(std::move(b));
        }
}

// Returns the first row of that name as a pointer into item. It ends when replaceWith() installs a
// new list.
json* AuctionList::find(const std::string& name) {
    for (auto& r : item)
        if (r.is_object() && r.value("name", std::string()) == name) return &r;
    return nullptr;
}

// Looks at the first row of the name, as find() does. An unknown name counts as not sold, so a row
// that depends on one is not offered.
bool AuctionList::hasSold(const std::string& name) const {
    for (auto& r : item)
        if (r.is_object() && r.value("name", std::string()) == name) return r.value("status", std::string()) == "sold";
    return false;
}

// False means that no row has this name; selling a row that is already sold returns true again.
bool AuctionList::sellItem(const std::string& name) {
    json* r = find(name);
    if (!r) return false;
    (*r)["status"] = "sold";
    return true;
}

json* AuctionList::getAuctionItem(double playerLevel, const std::function<int(int, int)>& random) {
    std::vector<json*> offered;
    for (auto& r : item) {
        // A row without a status is not offered, while one without a minLevel is open from level
        // 0.
        if (r.value("status", std::string()) != "available" || r.value("minLevel", 0.0) > playerLevel) continue;
        // An absent dependent becomes null here, which is not a string and so sets no condition.
        const json dep = r.value("dependent", json());
        if (dep.is_string() && !hasSold(dep.get<std::string>())) continue;
        offered.push_back(&r);
    }
    if (offered.empty()) return nullptr;
    const int n = static_cast<int>(offered.size());
    // A single candidate is taken without calling random. The clamp keeps the index inside the
    // list whatever the function returns: with 3 rows, an answer of 7 picks the third.
    const int k = n == 1 ? 1 : random(1, n);
    return offered[static_cast<size_t>(std::clamp(k, 1, n) - 1)];
}

// An unknown popularity gives a bonus of zeros, as does each key its record lacks.
AuctionBonus AuctionList::bonus(const std::string& popularity) const {
    AuctionBonus b;
    if (!bonus_.contains(popularity) || !bonus_[popularity].is_object()) return b;
    const json& r = bonus_[popularity];
    b.maxPercent = r.value("maxPercent", 0.0);
    b.bidIncrement = r.value("bidIncrement", 0.0);
    b.participateProbability = r.value("participateProbability", 0.0);
    return b;
}

bool AuctionList::replaceWith(const json& saved, std::string& problem) {
    problem.clear();
    if (!saved.is_array()) {
        problem = "the auction item list is not a list";
        return false;
    }
    static const std::set<std::string> popularities{"low", "medium", "high"};
    // A saved list holds the rows of the list held (the data's), each as often as there.
    std::map<std::string, int> left;
    // Counts how often each name may still be taken; two held rows of one name give 2. The same
    // counters later tell which held rows the save lacked.
    for (auto& r : item)
        if (r.is_object() && r.contains("name") && r["name"].is_string()) ++left[r["name"].get<std::string>()];
    // A bad row is refused alone: one that names nothing of the auction, or one more copy of
    // a row, is dropped; one out of shape is the held row again. The other rows are kept.
    json taken = json::array();
    std::size_t refused = 0;
    std::string first;
    auto refuse = [&](const std::string& why) {
        // Only the first reason is kept for the message, while the count covers all refusals.
        if (refused++ == 0) first = why;
    };
    for (size_t i = 0; i < saved.size(); ++i) {
        const json& r = saved[i];
        const std::string at = "auction item " + std::to_string(i + 1);
        if (!r.is_object() || !r.contains("name") || !r["name"].is_string()) {
            refuse(at + " has no name");
            continue;
        }
        const std::string name = r["name"];
        // This test comes before left[name] is touched, so names that are no item add no counters
        // to the map.
        if (!ItemList::instance().contains(name)) {
            refuse(at + " (\"" + platform::clipped(platform::validUtf8(name), 40) + "\") names no item");
            continue;
        }
        // Each accepted name uses up one copy. With two held rows and three saved ones the counter
        // reads 2, 1, then 0, and the third is refused. It may end below zero, which the loop over
        // the held rows treats as nothing left.
        if (left[name]-- <= 0) {
            refuse(at + " (\"" + name + "\") is no row of the auction, or one more copy of it");
            continue;
        }
        auto number = [&](const char* k, double lo, double hi) {
            return r.contains(k) && r[k].is_number() && std::isfinite(r[k].get<double>()) && r[k].get<double>() >= lo &&
                   r[k].get<double>() <= hi;
        };
        // A missing field and one of the wrong type both become an empty text, which the checks
        // below refuse.
        const std::string status = r.value("status", json()).is_string() ? r["status"].get<std::string>() : "";
        const std::string pop = r.value("popularity", json()).is_string() ? r["popularity"].get<std::string>() : "";
        if (!number("startingPrice", 1, 1e9) || !number("minLevel", 0, 1e6) || !popularities.count(pop) ||
            (status != "available" && status != "sold") || (r.contains("dependent") && !r["dependent"].is_string())) {
            refuse(at + " (\"" + name + "\") has a field out of shape");
            // find() cannot return null here: the counter was above zero, so item holds a row of
            // this name, and item is not replaced until the end. The copy is already counted as
            // used, so it is not added a second time below.
            taken.push_back(*find(name));
            continue;
        }
        taken.push_back(r);
        // A price no bid can reach costs the price alone: the row, sold or not, is kept without a bid.
        if (r.contains("price") && !number("price", -1, 1e12)) {
            refuse(at + " (\"" + name + "\") has a price " +
                   platform::clipped(r["price"].dump(-1, ' ', false, json::error_handler_t::replace), 40) + "; it has no bid");
            taken.back()["price"] = -1;
        }
    }
    // A row of the auction the saved list lacks is as the list held it.
    for (auto& r : item)
        if (r.is_object() && r.contains("name") && r["name"].is_string() && left[r["name"].get<std::string>()]-- > 0)
            taken.push_back(r);
    // The new list is built aside because find() and the loops above still read the held one. Rows
    // the save lacked now stand at the end, after the saved rows in their saved order.
    item = std::move(taken);
    // Refused rows do not make the call fail: the result is true with problem filled, for example
    // "2 rows refused and the others kept (auction item 1 has no name, ...)".
    if (refused)
        problem = std::to_string(refused) + (refused == 1 ? " row" : " rows") + " refused and the others kept (" + first +
                  (refused > 1 ? ", ..." : "") + ")";
    return true;
}

} // namespace Text
