// The auction's rules with numbers: which auction item can be offered, the
// player's bid options, the bidders' decisions, and the saved list that is
// taken or refused.
#include <functional>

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

TEST_F(AuctionRules, ASavedListIsTakenAndEachBadRowRefusedAlone) {
    Text::AuctionList list;
    const std::size_t rows = list.item.size();
    json saved = list.item;
    saved[0]["status"] = "sold";
    saved[0]["price"] = 150;
    std::string problem;
    ASSERT_TRUE(list.replaceWith(saved, problem)) << problem;
    EXPECT_TRUE(problem.empty()) << problem;
    EXPECT_TRUE(list.hasSold("scripture"));

    {
        Text::AuctionList fresh;
        EXPECT_FALSE(fresh.replaceWith(json{{"item", 1}}, problem)) << "not a list";
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(fresh.item.size(), rows) << "the list is kept as it was";
    }
    struct Bad {
        const char* what;
        std::function<void(json&)> spoil;
        std::size_t rowsKept; // a row refused or missing is the auction's own again
        const char* told;
    };
    const Bad bad[] = {
        {"an item that does not exist", [](json& l) { l[2]["name"] = "dragon-egg"; }, rows, "1 row refused"},
        {"an unknown status", [](json& l) { l[1]["status"] = "stolen"; }, rows, "auction item 2 (\""},
        {"a row without a name", [](json& l) { l[3].erase("name"); }, rows, "auction item 4 has no name"},
        {"a row twice", [](json& l) { l[1] = l[0]; }, rows, "one more copy of it"},
        {"20,000 more copies of a row",
         [](json& l) {
             const json first = l[0];
             for (int i = 0; i < 20000; ++i) l.push_back(first);
         },
         rows, "20000 rows refused and the others kept"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        Text::AuctionList fresh;
        json spoilt = saved;
        b.spoil(spoilt);
        std::string why;
        ASSERT_TRUE(fresh.replaceWith(spoilt, why));
        EXPECT_NE(why.find(b.told), std::string::npos) << why;
        EXPECT_EQ(fresh.item.size(), b.rowsKept);
        EXPECT_TRUE(fresh.hasSold("scripture")) << "the sound rows are kept";
        for (auto& r : fresh.item) EXPECT_NE(r.value("status", std::string()), "stolen");
    }
}

} // namespace
