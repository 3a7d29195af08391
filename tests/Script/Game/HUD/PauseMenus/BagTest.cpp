// The bag grid and its actions: pages follow the capacity, sales pay what the
// purse can hold, double taps equip and use, drags merge, swap and fill quick
// slots with the very record the roulette shows.
#include "PauseMenuFixture.h"

#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SlotButtons.h"

namespace pausetest {
namespace {

TEST_F(PauseMenuTest, TheBagOpensAsManyPagesAsItsCapacityHolds) {
    const std::pair<int, int> cases[] = {{15, 1}, {30, 2}, {45, 3}, {60, 4}};
    for (auto& [capacity, pages] : cases) {
        items->capacity = capacity;
        EXPECT_EQ(menu->itemSlot->unlockedTabs(), pages) << capacity;
    }
    // A stale saved page count cannot open pages past the capacity.
    items->capacity = 15;
    menu->itemSlot->load(nlohmann::ordered_json{{"unlockedTabs", 4}});
    open("Item");
    menu->itemSlot->moveTab(3);
    menu->itemSlot->hoverPage(0, 0, true, true, true);
    ASSERT_TRUE(menu->itemSlot->tabs[2]);
    auto [x, y] = centre(*menu->itemSlot->tabs[2]);
    touch("began", x, y);
    touch("ended", x, y);
    menu->onCloseClick();
    open("Item");
    EXPECT_EQ(menu->itemSlot->currentIndex, 1) << "a page past the capacity is shown";
    nlohmann::ordered_json saved;
    menu->save(saved);
    EXPECT_EQ(saved["unlockedTabs"], 1);
}

TEST_F(PauseMenuTest, SellingPaysTheSellPriceAndStopsAtAFullPurse) {
    EXPECT_EQ(PM::ItemSlot::sellPrice("red-pot2"), 3) << "a quarter of 15, cut down";
    EXPECT_EQ(PM::ItemSlot::sellPrice("kris"), 1) << "nothing sells for less than 1";
    put(1, "red-pot2", 5);
    scene.dispatchEvent("pause");
    menu->displayPauseMenu({{"tab", "ItemShop"}, {"shopData", {{"items", {{{"name", "red-pot1"}}}}}}});
    auto& slot = *menu->itemSlot->slots[0];
    menu->itemSlot->sellItem(slot);
    slide(3, "sell");
    answer("yes");
    EXPECT_EQ(items->slot(1)->num, 2);
    EXPECT_EQ(items->gold, 9);
    ASSERT_EQ(sentCount("acquireGold"), 1);
    for (auto& [n, e] : sent) {
        if (n == "acquireGold") {
            EXPECT_EQ(e["quantity"], 9);
        }
    }

    // Near the cap only what the purse takes is offered; at the cap the sale is refused.
    items->gold = Script::Game::Fields::ItemManager::MAX_GOLD - 4;
    menu->itemSlot->sellItem(slot);
    frames(2);
    EXPECT_EQ(hud->PopUp->slider.max, 1) << "the slider offers more than the purse can hold";
    answer("no");
    items->gold = Script::Game::Fields::ItemManager::MAX_GOLD;
    menu->itemSlot->sellItem(slot);
    frames(2);
    EXPECT_EQ(hud->PopUp->popUpKind(), "info");
    answer("ok");
    EXPECT_EQ(items->slot(1)->num, 2) << "items went for nothing";
}

TEST_F(PauseMenuTest, DoubleTapsEquipAWeaponAndUseAPotionOnlyBelowFullHp) {
    put(1, "dirk", 1);
    put(2, "red-pot1", 5);
    open("Item");
    doubleTap(*menu->itemSlot->slots[0]->testHit);
    auto* equip = menu->pageAs<PM::Equip>("Equip");
    EXPECT_EQ(menu->currentTab, "Equip");
    ASSERT_TRUE(equip->slots["weapon"]->live());
    EXPECT_EQ(equip->slots["weapon"]->item->name, "dirk");
    EXPECT_TRUE(field->Player->stats->modifiers.count("weapon-dirk"));
    EXPECT_TRUE(items->slot(1)->isEmpty());

    auto& hero = *field->Player->stats;
    doubleTap(*menu->itemSlot->slots[1]->testHit);
    EXPECT_EQ(items->slot(2)->num, 5) << "a potion went at full HP";
    EXPECT_EQ(hud->PopUp->popUpKind(), "info");
    answer("ok");
    hero.variableStats["hp"] = 10;
    doubleTap(*menu->itemSlot->slots[1]->testHit);
    EXPECT_EQ(items->slot(2)->num, 4);
    EXPECT_GT(hero.getHP(), 10);
    EXPECT_EQ(menu->currentTab, "Item");
}

// The hero's save record keeps the quick slots as the player left them, not
// as they were read; a bad saved entry is told once and not carried on.
TEST_F(PauseMenuTest, TheHerosRecordSavesTheQuickSlotsAsThePlayerLeftThem) {
    nlohmann::ordered_json record;
    field->Player->save(record);
    auto quicks = record["Player"]["quicks"];
    quicks["7"] = {{"name", "no-such-thing"}, {"num", 1}, {"time", 0}};
    record["Player"]["quicks"] = quicks;
    const size_t before = platform::log().lines().size();
    field->Player->load(record);
    size_t told = 0;
    for (size_t i = before; i < platform::log().lines().size(); ++i)
        told += platform::log().lines()[i].message.find("Player record: quicks: 1 slot that holds no item or skill dropped (\"7: no-such-thing\")") != std::string::npos;
    EXPECT_EQ(told, 1u);

    put(1, "red-pot1", 5);
    open("Item");
    drag(*menu->itemSlot->slots[0]->testHit, *menu->quickSlot->slots[2]->testHit);
    ASSERT_TRUE(hud->quickSlot(3));
    field->Player->save(record);
    const auto& saved = record["Player"]["quicks"];
    ASSERT_TRUE(saved.contains("3")) << saved.dump();
    EXPECT_EQ(saved["3"]["name"], "red-pot1");
    EXPECT_EQ(saved["3"]["num"], 5);
    EXPECT_FALSE(saved.contains("7"));
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(saved.contains(std::to_string(i)), static_cast<bool>(hud->quickSlot(i))) << "slot " << i;
}

TEST_F(PauseMenuTest, AStackDraggedToAQuickSlotIsTheRecordTheRouletteHolds) {
    put(1, "red-pot1", 60);
    put(2, "red-pot1", 60);
    open("Item");
    auto record = items->slot(1);
    drag(*menu->itemSlot->slots[0]->testHit, *menu->quickSlot->slots[2]->testHit);
    EXPECT_EQ(hud->quickSlot(3), record);
    EXPECT_EQ(hud->Actions->slotBtns->slot(3)->item, record);
    EXPECT_TRUE(items->slot(1)->isEmpty()) << "the stack stayed in the bag too";
    // Onto the same item: the slot fills to 99 and 21 go back to the bag entry it came from.
    drag(*menu->itemSlot->slots[1]->testHit, *menu->quickSlot->slots[2]->testHit);
    EXPECT_EQ(hud->quickSlot(3)->num, 99);
    EXPECT_EQ(items->slot(2)->num, 21);
    // A drop outside every target leaves the stack where it was.
    auto [x, y] = centre(*menu->itemSlot->slots[1]->testHit);
    touch("began", x, y);
    touch("moved", 2, 2);
    touch("ended", 2, 2);
    EXPECT_EQ(items->slot(2)->num, 21);
}

TEST_F(PauseMenuTest, BagDragsMergeUpTo99AndSwapOtherItems) {
    put(1, "red-pot1", 60);
    put(2, "red-pot1", 50);
    put(3, "dirk", 1);
    open("Item");
    auto& s = menu->itemSlot->slots;
    drag(*s[0]->testHit, *s[1]->testHit);
    EXPECT_EQ(items->slot(2)->num, 99);
    EXPECT_EQ(items->slot(1)->num, 11);
    drag(*s[2]->testHit, *s[0]->testHit);
    EXPECT_EQ(items->slot(1)->name, "dirk");
    EXPECT_EQ(items->slot(3)->name, "red-pot1");
}

} // namespace
} // namespace pausetest
