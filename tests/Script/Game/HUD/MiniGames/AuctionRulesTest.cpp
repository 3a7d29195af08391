// The auction's rules with numbers: which auction item can be offered, the
// player's bid options, the bidders' decisions, and the saved list that is
// taken or refused.
#include <gtest/gtest.h>

#include "Script/Game/HUD/MiniGames/Auction.h"
#include "Script/Game/HUD/MiniGames/AuctionParticipant.h"
#include "Script/Globals.h"
#include "Text/AuctionList.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"

namespace {

using Script::Game::HUDParts::MiniGames::Auction;
using Script::Game::HUDParts::MiniGames::AuctionParticipant;
using json = nlohmann::json;

class AuctionRules : public ::testing::Test {
protected:
    void SetUp() override {
        Script::lang = std::string("1");
        Text::resetTextSelectors();
    }
    void TearDown() override { platform::data().clearCache(); }
    // A bidder of the data's rows, set up for an auction item of the data.
    static AuctionParticipant bidder(Text::AuctionList& list, size_t index, const std::string& itemName, AuctionParticipant::Draw draw) {
        AuctionParticipant p(list.npc.at(index), std::move(draw));
        const json* item = list.find(itemName);
        p.setItem(*item, list.bonus(item->value("popularity", "")));
        return p;
    }
};

TEST_F(AuctionRules, BiddersBidOnlyUnderTheirMaximumAndLessOftenAsThePriceRises) {
    struct Case {
        size_t bidder;
        const char* item;
        double price;
        long roll; // 0: no draw may be made
        bool bids;
        double amount;
    } cases[] = {
        {0, "scripture", 106, 67, true, 111}, // man1 tops out at 111; threshold 100 x (1 - 0.6 x 6 / 11), about 67.3
        {0, "scripture", 106, 68, false, 0},
        {0, "scripture", 107, 0, false, 0},    // past the maximum: out without a draw
        {1, "canaan-seed", 1300, 69, true, 1330}, // threshold 80 x (1 - 0.6 x 300 / 1400), about 69.7
        {1, "canaan-seed", 1300, 70, false, 0},
        {3, "vibrant-light", 500, 100, true, 570}, // man4 on a high lot: chance 100, step 70
    };
    Text::AuctionList list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        SCOPED_TRACE(c.price);
        int draws = 0;
        auto p = bidder(list, c.bidder, c.item, [&](long m, long n) {
            if (n == 100) ++draws;
            return n == 100 ? c.roll : m;
        });
        auto [bids, amount] = p.getBid(c.price);
        EXPECT_EQ(bids, c.bids);
        EXPECT_DOUBLE_EQ(amount, c.amount);
        EXPECT_EQ(draws, c.roll ? 1 : 0);
    }
}

TEST_F(AuctionRules, TheBidOptionsStopAtTheFirstStepOutOfReachWithAllTheGoldLast) {
    struct Case {
        double price, gold;
        const char* options;
    } cases[] = {
        {100, 120, "Fold 101 110 120"},
        {100, 110, "Fold 101 110"}, // the gold is a step: nothing added
        {100, 100, "Fold"},         // all the gold is not above the price
        {100, 1000, "Fold 101 110 150"},
        {205, 260, "Fold 206 215 255"}, // every step affordable: all the gold is not offered
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        std::string joined;
        for (const auto& o : Auction::bidOptions(c.price, 100, c.gold, "Fold")) {
            if (!joined.empty()) joined += ' ';
            joined += o;
        }
        EXPECT_EQ(joined, c.options);
    }
}

TEST_F(AuctionRules, AnAuctionItemIsOfferedWhenAvailableAtItsLevelAndAfterItsDependentIsSold) {
    Text::AuctionList list;
    auto first = [](int, int) { return 1; };
    auto name = [&](double level) {
        json* r = list.getAuctionItem(level, first);
        return r ? r->value("name", "") : std::string("none");
    };
    EXPECT_EQ(name(99), "scripture") << "every other auction item waits for the scripture";
    EXPECT_TRUE(list.sellItem("scripture"));
    EXPECT_EQ(name(16), "none");
    EXPECT_EQ(name(17), "vibrant-light");
    for (const char* n : {"vibrant-light", "venom-dagger", "Cold-ring", "Seal-of-Nebo", "canaan-seed"}) list.sellItem(n);
    EXPECT_EQ(name(60), "Glyph-of-Manaf");
    list.sellItem("Glyph-of-Manaf"); // sold to anyone: the vest follows
    EXPECT_EQ(name(59), "none");
    EXPECT_EQ(name(60), "rare-vest");
    list.sellItem("rare-vest");
    EXPECT_EQ(name(100), "none");
    EXPECT_FALSE(list.sellItem("no-such-item"));
    EXPECT_FALSE(list.hasSold("no-such-item"));
}

TEST_F(AuctionRules, ASavedListIsTakenWholeOrRefusedWithTheListKept) {
    Text::AuctionList list;
    json saved = list.item;
    saved[0]["status"] = "sold";
    saved[0]["price"] = 150;
    std::string problem;
    ASSERT_TRUE(list.replaceWith(saved, problem)) << problem;
    EXPECT_TRUE(list.hasSold("scripture"));

    struct Bad {
        const char* what;
        json list;
    };
    json unknown = saved, badStatus = saved, noName = saved, twice = saved, copies = json::array();
    unknown[2]["name"] = "dragon-egg";
    badStatus[1]["status"] = "stolen";
    noName[3].erase("name");
    twice[1] = saved[0]; // a row of the auction, once more than it has it
    for (int i = 0; i < 20000; ++i) copies.push_back(saved[0]);
    const Bad bad[] = {{"not a list", json{{"item", 1}}}, {"an item that does not exist", unknown},
                       {"an unknown status", badStatus}, {"a row without a name", noName},
                       {"a row twice", twice}, {"20,000 copies of a row", copies}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        Text::AuctionList fresh;
        std::string why;
        EXPECT_FALSE(fresh.replaceWith(b.list, why));
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(fresh.hasSold("scripture")) << "the list is kept as it was";
    }
}

} // namespace
