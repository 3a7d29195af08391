// The merchant page: prices with and without torbar, buying into the bag and
// what the description shows after, taking a prize whole in take-only mode.
#include "PauseMenuFixture.h"

#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Creatures/NPCs/TalkRules.h"
#include "Script/Game/Fields/NPCManager.h"
#include "Script/Game/Fields/QuestManager.h"
#include "Script/Game/QuestSystem/Quest.h"
#include "Text/ItemList.h"
#include "Text/ShopList.h"
#include "platform/DataModules.h"

namespace pausetest {
namespace {

using Script::PlatformSpecific::BackButton;

class MerchantTest : public PauseMenuTest {
protected:
    // Opens the shop as the game does, by the event "pause" and then a display request that names
    // the tab and carries the stock. Each entry of goods is an object with a "name"; the n-th
    // entry lands in shop().slots[n - 1].
    void openShop(const json& goods) {
        scene.dispatchEvent("pause");
        menu->displayPauseMenu({{"tab", "ItemShop"}, {"shopData", {{"items", goods}}}});
    }
    PM::ShopSlot& shop() { return *menu->shopSlot; }
};

// A seller's word, then his shop with nothing over it, and his farewell only
// once the shop has closed; play stays stopped while the shop is open.
TEST_F(MerchantTest, TheSellersShopOpensAfterHisLineAndHisFarewellAfterTheShop) {
    const std::string keeper = "tariq-potion1";
    auto row = Script::Game::Creatures::NPCs::TalkRules::shopOf(keeper);
    ASSERT_TRUE(row);
    auto* seller = field->NPCManager->addNPC("man-1", json{{"alias", keeper}, {"x", 500}, {"y", 400}});
    ASSERT_TRUE(seller);
    // Events already recorded are dropped here, so the check for "resume" further down counts only
    // what the talk and the shop send.
    sent.clear();
    seller->talk(field->Player->name, field->Player->getX(), field->Player->getY());
    ASSERT_TRUE(hud->Dialog->isOpen());
    EXPECT_FALSE(menu->isOpen()) << "the shop waits for the seller's line";
    ASSERT_TRUE(tapThroughLines());
    ASSERT_TRUE(menu->isOpen());
    EXPECT_EQ(menu->currentTab, "ItemShop");
    EXPECT_FALSE(hud->Dialog->isOpen()) << "nothing is said behind the open shop";
    EXPECT_EQ(sentCount("resume"), 0) << "play stands still while the shop is open";
    // One route of the back button both reports "pause" and closes the shop, and that closing is
    // what brings up the farewell.
    EXPECT_EQ(BackButton::get()->route(), "pause");
    EXPECT_FALSE(menu->isOpen());
    ASSERT_TRUE(hud->Dialog->isOpen()) << "the farewell follows the shop";
    EXPECT_EQ(hud->Dialog->probe()["npc"], keeper);
    EXPECT_TRUE(tapThroughLines());
}

TEST_F(MerchantTest, TorbarLowersTheBuyPriceButNeverToNothing) {
    const auto& pot = *Text::ItemList::instance().row("red-pot2");
    EXPECT_EQ(PM::ShopSlot::getBuyPrice(pot), 15);
    auto& djinn = *field->Player->DjinnHandler;
    // Grants torbar and also puts it in a slot; the next line makes sure it is active before a
    // lowered price is expected.
    scene.dispatchEvent("debugDjinn", {{"grant", {"torbar"}}, {"slots", {"ziv", "torbar"}}});
    ASSERT_TRUE(djinn.isActive("torbar"));
    // 15 x 0.93 is 13.95, and the fraction is cut off rather than rounded, which gives 13.
    EXPECT_EQ(PM::ShopSlot::getBuyPrice(pot), 13) << "floor(15 x 0.93)";
    // Cutting off the fraction would turn a price of 1 into 0.93 and then 0; the lower limit of 1
    // keeps such an item from being free.
    EXPECT_EQ(PM::ShopSlot::getBuyPrice(*Text::ItemList::instance().row("kris")), 1) << "a buy costs at least 1";
    EXPECT_EQ(PM::ItemSlot::sellPrice("red-pot2"), 3) << "selling is never discounted";
    openShop({{{"name", "red-pot2"}}});
    // The open shop must show the same lowered price as the static getBuyPrice, so that the player
    // pays what the slot says.
    EXPECT_EQ(shop().slots[0]->price(), 13);
}

TEST_F(MerchantTest, BuyingIntoAnEmptyBagSlotPaysAndStacks) {
    items->gold = 20;
    openShop({{{"name", "red-pot1"}}, {{"name", "dirk"}}});
    EXPECT_FALSE(shop().slots[2]->live()) << "a shop of two leaves the other slots empty";
    // The slots of the shop and the bag page are counted from 0, but items->slot() from 1: the
    // drop on itemSlot->slots[0] concerns items->slot(1).
    drag(*shop().slots[0]->testHit, *menu->itemSlot->slots[0]->testHit);
    slide(3, "ok");
    EXPECT_EQ(hud->PopUp->popUpKind(), "info") << "3 x 8 is more than 20 gold";
    answer("ok");
    // A refused buy leaves the bag entry empty, so the second try starts from the same state with
    // the same 20 gold.
    EXPECT_TRUE(items->slot(1)->isEmpty());
    drag(*shop().slots[0]->testHit, *menu->itemSlot->slots[0]->testHit);
    slide(2, "ok");
    EXPECT_EQ(items->slot(1)->name, "red-pot1");
    EXPECT_EQ(items->slot(1)->num, 2);
    // Two potions at 8 cost 16, and 20 - 16 leaves 4; the refused try took nothing.
    EXPECT_EQ(items->gold, 4);
    // The record is not cleared between the two tries, so this total covers the refused one as
    // well.
    EXPECT_EQ(sentCount("taskQuestTrigger"), 2);
}

TEST_F(MerchantTest, ABuyDroppedOnAnotherItemDescribesWhatIsNowInThatSlot) {
    items->gold = 1000;
    put(1, "red-pot1", 3);
    openShop({{{"name", "dirk"}}});
    drag(*shop().slots[0]->testHit, *menu->itemSlot->slots[0]->testHit);
    // The dirk is bought through a plain yes, with no slider for a number as the potions have.
    answer("yes");
    EXPECT_EQ(items->slot(2)->name, "dirk") << "the purchase goes to the first empty entry";
    // The description follows the slot the finger let go over, entry 1, which still holds the
    // potions, and not the dirk that went to entry 2.
    EXPECT_EQ(menu->descriptionPanel->title->text, Text::ItemList::instance().row("red-pot1")->displayName);
}

TEST_F(MerchantTest, TakeOnlyModeOffersOnlyTheWholeStack) {
    put(1, "dirk", 1);
    put(2, "red-pot1", 10);
    open("Item");
    // The goods are laid beside the ordinary Item page by direct calls, without the ItemShop tab;
    // the false selects taking instead of trading, and update then fills the slots.
    menu->shopSlot->show(*menu->page("Item"), false);
    menu->shopSlot->update(json::array({{{"name", "blue-pot1"}, {"num", 5}}}));
    // Onto a stack of another item: one confirmation for the whole stack, no slider.
    drag(*shop().slots[0]->testHit, *menu->itemSlot->slots[1]->testHit);
    frames(2);
    EXPECT_EQ(hud->PopUp->popUpKind(), "confirmation");
    answer("yes");
    // Entry 2 held ten red potions; after the yes it holds the five blue ones, so the prize takes
    // over the very slot it was dropped on.
    EXPECT_EQ(items->slot(2)->name, "blue-pot1");
    EXPECT_EQ(items->slot(2)->num, 5);
    // A prize can be taken once: its shop slot must be empty after the swap.
    EXPECT_FALSE(shop().slots[0]->live());
}

TEST_F(MerchantTest, StockNamingNoItemIsLoggedAndLeftOutTheRestSold) {
    // In the shop table: the row goes, its neighbours stay; a keeper of no shop is no shopkeeper.
    nlohmann::ordered_json goods = nlohmann::ordered_json::array();
    for (auto* n : {"red-pot1", "no-such-thing", "dirk"}) goods.push_back({{"name", n}});
    // The data must be replaced before the local table below is built from it. The keeper
    // "lost-keeper" points at "no-shop", which has no row among the shops.
    platform::data().put("Text.ShopList",
                         nlohmann::ordered_json{{"shops", {{"test-shop", {{"name", "test-shop"}, {"items", goods}}}}},
                                                {"npcs", {{"test-keeper", {{"shop", "test-shop"}}}, {"lost-keeper", {{"shop", "no-shop"}}}}}});
    Text::ShopList table;
    ASSERT_TRUE(table.shop("test-shop"));
    // The known items close up in their old order, with no gap where the unknown name stood.
    EXPECT_EQ(table.shop("test-shop")->items, (std::vector<std::string>{"red-pot1", "dirk"}));
    EXPECT_TRUE(logged("(\"no-such-thing\") names no item; it is not sold"));
    EXPECT_TRUE(table.isShop("test-keeper"));
    EXPECT_FALSE(table.isShop("lost-keeper"));
    // In the stock an event hands over: that slot stays empty, the others are priced.
    openShop({{{"name", "no-such-thing"}}, {{"name", "dirk"}}});
    // Unlike the table above, stock from an event keeps its positions: the unknown first entry
    // leaves slots[0] empty and the dirk stays in slots[1].
    EXPECT_FALSE(shop().slots[0]->live());
    ASSERT_TRUE(shop().slots[1]->live());
    EXPECT_EQ(shop().slots[1]->live()->name, "dirk");
    // The log counts entries from 1, so entry 1 is slots[0].
    EXPECT_TRUE(logged("Merchant: the stock entry 1 names no item"));
}

// What the field's quests read of the world, for a quest made by the test.
struct QuestWorld : Script::Game::QuestSystem::TaskContext {
    // The answer is 0 whatever the test puts in the bag, so this world never reports the quest's
    // 30 potions as collected.
    int countItem(const std::string&) const override { return 0; }
    int playerLevel() const override { return 1; }
    std::string currentMap() const override { return "Tutorial"; }
    // Text and name lookups give back their own key, so the quest needs no real wording.
    std::string words(const std::string& k) const override { return k; }
    std::string enemyName(const std::string& k) const override { return k; }
    std::string itemName(const std::string& i) const override { return i; }
    std::string placeName(const std::string& p) const override { return p; }
    std::string lang() const override { return "1"; }
    std::string sentence(const std::string& key, const std::vector<std::string>&) const override { return key; }
    double clockMs() const override { return 0; }
};

class QuestItemTest : public MerchantTest {
protected:
    void SetUp() override {
        MerchantTest::SetUp();
        // An active quest whose task asks for 30 red potions.
        nlohmann::ordered_json row{{"name", "test-quest"},
                                   {"tasks", {{{"name", "t"}, {"category", "get"}, {"items", {{"red-pot1", 30}}}}}}};
        // The quest is built on the fixture's own world, which therefore has to outlive it.
        auto quest = std::make_shared<Script::Game::QuestSystem::Quest>(row, world);
        quest->take(false);
        // The quest is entered straight into the active list under its name, the same key that
        // TearDown erases.
        field->QuestManager->active["test-quest"] = quest;
        ASSERT_TRUE(field->QuestManager->isActiveQuestItem("red-pot1"));
    }
    void TearDown() override {
        // Erased while the field still stands, since the base TearDown runs next, and before the
        // member world is destroyed with the fixture.
        field->QuestManager->active.erase("test-quest");
        MerchantTest::TearDown();
    }
    // A refusal is an "info" pop-up, where an allowed swap would ask with a "confirmation". It is
    // answered here so that the next drag does not meet an open pop-up.
    void expectRefusal() {
        frames(2);
        EXPECT_EQ(hud->PopUp->popUpKind(), "info");
        answer("ok");
    }
    QuestWorld world;
};

TEST_F(QuestItemTest, TheMerchantsBinAndTheQuickSlotsDiscardRefuseWhatAQuestNeeds) {
    put(1, "red-pot1", 10);
    open("Item");
    menu->shopSlot->show(*menu->page("Item"), false);
    menu->shopSlot->update(json::array({{{"name", "blue-pot1"}, {"num", 5}}}));
    // A prize dropped onto the stack the quest needs: refused, both kept.
    drag(*shop().slots[0]->testHit, *menu->itemSlot->slots[0]->testHit);
    expectRefusal();
    EXPECT_EQ(items->slot(1)->name, "red-pot1");
    EXPECT_EQ(items->slot(1)->num, 10);
    ASSERT_TRUE(shop().slots[0]->live());
    EXPECT_EQ(shop().slots[0]->live()->name, "blue-pot1");

    // A quick slot of it dragged onto the bag's bin: refused, the slot kept.
    menu->shopSlot->hide();
    // quickSlot->slots[1] is the second place of the ring, read back below as hud->quickSlot(2).
    drag(*menu->itemSlot->slots[0]->testHit, *menu->quickSlot->slots[1]->testHit);
    ASSERT_TRUE(hud->quickSlot(2));
    drag(*menu->quickSlot->slots[1]->testHit, *menu->itemSlot->bin);
    expectRefusal();
    ASSERT_TRUE(hud->quickSlot(2)) << "the quest's potions were thrown away";
    EXPECT_EQ(hud->quickSlot(2)->num, 10);
}

TEST_F(MerchantTest, EveryShopkeeperOpensAShopOfAtMostEightKnownItems) {
    const auto& list = Text::ShopList::instance();
    // Both counts are exact, so adding or removing a keeper or a shop means changing them here
    // too.
    EXPECT_EQ(list.npcs.size(), 67u);
    EXPECT_EQ(list.shops.size(), 67u);
    for (auto& [alias, row] : list.npcs) {
        auto found = list.getShop(alias);
        ASSERT_TRUE(found) << alias;
        EXPECT_GE(found->second->items.size(), 2u) << alias;
        // Eight is the most a shop may hold; a longer list fails under its keeper's alias.
        EXPECT_LE(found->second->items.size(), 8u) << alias;
        EXPECT_TRUE(row.beforeShop[0].contains("text")) << alias;
        // The first line before the shop must be real text, not the bare "$SHOP-LIST$" mark.
        EXPECT_NE(row.beforeShop[0].value("text", ""), "$SHOP-LIST$") << alias;
    }
    EXPECT_FALSE(list.getShop(""));
    // A shop's key and its name may differ: the row found under the food3 key carries the food2
    // name.
    EXPECT_EQ(list.shop("food3-shop-zuhal")->name, "food2-shop-zuhal");
}

} // namespace
} // namespace pausetest
