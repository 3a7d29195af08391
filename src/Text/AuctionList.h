#pragma once
// "Text.AuctionList": the auction items in table order, the four bidders and
// the popularity bonus. One list per game scene: the statuses change as
// auction items are sold, and a save carries the whole list.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Text {

struct AuctionBidderRow {
    std::string key; // "man1" ...
    double maxPercent = 0, bidIncrement = 0, participateProbability = 0;
    std::vector<std::string> displayName; // the three names in the current language
};

struct AuctionBonus {
    double maxPercent = 0, bidIncrement = 0, participateProbability = 0;
};

class AuctionList {
public:
    // Read from the data module, every auction item as written there.
    AuctionList();

    // One of the rows that can be offered at this level (available, the level
    // reached, its dependent sold to anyone), drawn with `random(1, n)`; null when none can.
    nlohmann::json* getAuctionItem(double playerLevel, const std::function<int(int, int)>& random);
    bool sellItem(const std::string& name);
    bool hasSold(const std::string& name) const;
    nlohmann::json* find(const std::string& name);
    AuctionBonus bonus(const std::string& popularity) const;

    // A saved list replaces the one held, each bad row refused alone (told in
    // `problem`) and a row it lacks kept as held; false (and the list kept)
    // when it is no list.
    bool replaceWith(const nlohmann::json& saved, std::string& problem);

    nlohmann::json item = nlohmann::json::array();
    std::vector<AuctionBidderRow> npc;

private:
    nlohmann::json bonus_ = nlohmann::json::object();
};

} // namespace Text
