/*
 * Decides whether one bidder tops a given price, and with what bid. setItem has to come before
 * getBid, since it fills the current limits from the row plus the bonus; until then the maximum
 * bid is 0 and any positive price is declined. getBid tests that limit first, so a bidder priced
 * out draws no random number.
 */
#include "Script/Game/HUD/MiniGames/AuctionParticipant.h"

#include "platform/Random.h"

namespace Script::Game::HUDParts::MiniGames {

AuctionParticipant::AuctionParticipant(const Text::AuctionBidderRow& row, Draw draw)
    : maxPercent(row.maxPercent), bidIncrement(row.bidIncrement), participateProbability(row.participateProbability),
      nameBank(row.displayName), draw_(std::move(draw)) {
    if (!draw_) draw_ = [](long m, long n) { return platform::rng().random(m, n); };
}

void AuctionParticipant::setItem(const nlohmann::json& item, const Text::AuctionBonus& bonus) {
    if (!nameBank.empty()) displayName = nameBank[static_cast<size_t>(draw_(1, static_cast<long>(nameBank.size())) - 1)];
    currentMaxPercent = maxPercent + bonus.maxPercent;
    currentBidIncrement = bidIncrement + bonus.bidIncrement;
    currentProbability = participateProbability + bonus.participateProbability;
    startingPrice = item.value("startingPrice", 0.0);
    currentMaximumBid = currentMaxPercent / 100 * startingPrice;
}

bool AuctionParticipant::wantToParticipate(double price) {
    const double r = static_cast<double>(draw_(1, 100));
    const double span = currentMaximumBid - startingPrice;
    // Interest fades as the price climbs: from 100 with a maximum of 200, a price of 150 gives
    // 0.3, so a probability of 80 drops to 56.
    const double lowered = span > 0 ? 0.6 * (price - startingPrice) / span : 0;
    return r <= currentProbability * (1 - lowered);
}

std::pair<bool, double> AuctionParticipant::getBid(double price) {
    if (price + currentBidIncrement > currentMaximumBid) return {false, 0};
    if (!wantToParticipate(price)) return {false, 0};
    return {true, price + currentBidIncrement};
}

} // namespace Script::Game::HUDParts::MiniGames
