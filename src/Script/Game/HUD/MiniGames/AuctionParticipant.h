#pragma once
// One of the four bidders the game plays at the auction: its row's limits,
// and for each auction the name it goes by and its limits raised by the
// auction item's popularity.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Text/AuctionList.h"

namespace Script::Game::HUDParts::MiniGames {

class AuctionParticipant {
public:
    // Whole numbers uniform in [m, n]; the game's generator unless a test hands in its own.
    using Draw = std::function<long(long, long)>;

    explicit AuctionParticipant(const Text::AuctionBidderRow& row, Draw draw = nullptr);

    void setItem(const nlohmann::json& item, const Text::AuctionBonus& bonus);
    // (bids, the bid; 0 when not bidding).
    std::pair<bool, double> getBid(double price);
    bool wantToParticipate(double price);

    double maxPercent = 0, bidIncrement = 0, participateProbability = 0;
    std::vector<std::string> nameBank;
    std::string displayName;
    double currentMaxPercent = 0, currentBidIncrement = 0, currentProbability = 0;
    double startingPrice = 0, currentMaximumBid = 0;

private:
    Draw draw_;
};

} // namespace Script::Game::HUDParts::MiniGames
