// The special shop's basket against the ruby wallet: the basket as a whole
// must be paid for by the rubies held, so a checkout buys every entry or none.
#include "PauseMenuFixture.h"

#include "Script/Game/HUD/PauseMenus/SpecialShop.h"
#include "Script/PlatformSpecific/IAPPManager.h"

namespace pausetest {
namespace {

class SpecialShopBasketTest : public PauseMenuTest {
protected:
    void SetUp() override {
        PauseMenuTest::SetUp();
        scene.IAPPManager = std::make_shared<Script::PlatformSpecific::IAPPManager>();
        scene.IAPPManager->init();
        scene.IAPPManager->ruby = 100;
        open("SpecialShop");
        shop = menu->pageAs<PM::SpecialShop>("SpecialShop");
        ASSERT_TRUE(shop);
    }
    // The answer of the basket to the card of `name` on `tab`.
    std::string add(const std::string& tab, const std::string& name) {
        shop->openOn(tab, name);
        const auto& chosen = shop->cards.at(static_cast<size_t>(shop->currentIndex - 1)).entry;
        EXPECT_EQ(chosen.name, name);
        return shop->queryBuy();
    }
    PM::SpecialShop* shop = nullptr;
};

TEST_F(SpecialShopBasketTest, ABasketWorthMoreThanTheWalletIsRefusedAndACheckoutBuysItWhole) {
    struct Step {
        const char* name;
        const char* answer;
        double total;
    };
    // 100 rubies: gold2 is 50, gold1 is 10. Each entry alone fits the wallet;
    // the third gold2 would take the basket to 110.
    const Step steps[] = {
        {"gold2", "success", 50}, {"gold1", "success", 60}, {"gold2", "insufficient", 60},
        {"gold1", "success", 70}, {"gold1", "success", 80}, {"gold1", "success", 90},
        {"gold1", "success", 100}, {"gold1", "insufficient", 100}, // holding exactly the total is enough
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(s.total));
        EXPECT_EQ(add("Dima", s.name), s.answer);
        EXPECT_DOUBLE_EQ(shop->totalBuy, s.total);
    }
    double goldInBasket = 0, price = 0;
    for (const auto& e : shop->listBuy) {
        goldInBasket += e.itemNum;
        price += e.num;
    }
    ASSERT_EQ(shop->listBuy.size(), 6u);
    ASSERT_DOUBLE_EQ(price, shop->totalBuy);

    const double goldBefore = items->getGold();
    shop->buyAll();
    EXPECT_TRUE(shop->listBuy.empty());
    EXPECT_DOUBLE_EQ(items->getGold() - goldBefore, goldInBasket) << "part of the basket was not bought";
    EXPECT_DOUBLE_EQ(items->getRuby(), 0);
}

} // namespace
} // namespace pausetest
