// The bag: stacking, gold, discards, using, cooldowns, equipment, sorting,
// and the save record with its repairs.
#include <gtest/gtest.h>

#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Players/PlayerFixture.h"
#include "Script/Game/Fields/ItemManager.h"
#include "Text/ItemList.h"
#include "Text/Localized.h"

namespace {

using Script::Game::Fields::ItemManager;
using Script::Game::Fields::SlotRecord;
using Script::Game::Fields::SlotRef;

// Each test gets its own bag, tied to the fixture's world, with all slots empty and no gold.
// Capacity is left as the constructor sets it. Tests lay out a case by writing to the bag's fields
// or by `put`, then call the method under test.
class ItemManagerTest : public playertest::PlayerFixture {
protected:
    std::unique_ptr<ItemManager> bag;
    void SetUp() override {
        PlayerFixture::SetUp();
        Text::resetTextSelectors();
        bag = std::make_unique<ItemManager>();
        bag->setWorld(&world);
        for (auto& s : bag->items) s = SlotRecord::empty();
        bag->gold = 0;
    }
    void TearDown() override {
        // The bag goes first, so it does not outlive the world whose address it was given.
        bag.reset();
        PlayerFixture::TearDown();
    }
    // Slots count from 1. The record goes straight into the given slot, so the test decides the
    // layout instead of the stacking rules of acquireItem.
    void put(int index, const std::string& name, double num) { bag->directAcquireItem(index, SlotRecord::item(name, num, 1), false); }
    // Occupies the slots still empty up to capacity and leaves the others alone, so it has to come
    // after a case's `put` calls. The filler must differ from the item being picked up, or its
    // stacks of 1 would offer room in a bag meant to be full.
    void fill(const std::string& name = "snake-skin") {
        for (int i = 1; i <= bag->capacity; ++i)
            if (bag->slot(i)->isEmpty()) put(i, name, 1);
    }
    // Lists the occupied slots in bag order without their numbers, so gaps between stacks do not
    // show. Where the place matters, ask slot().
    std::vector<std::pair<std::string, double>> stacks() const {
        std::vector<std::pair<std::string, double>> out;
        for (auto& s : bag->items)
            if (!s->isEmpty()) out.emplace_back(s->name, s->num);
        return out;
    }
    // Searches every line logged so far, so a loop over cases has to clear the log before each
    // one.
    bool logged(const std::string& part) const {
        for (auto& l : platform::log().lines())
            if (l.message.find(part) != std::string::npos) return true;
        return false;
    }
};

using Stacks = std::vector<std::pair<std::string, double>>;

// With 97 in a stack and 5 picked up, 2 bring the stack to 99 and the other 3 open a new slot. In
// a full bag a pick-up with `single` off is all or nothing: 98 and 5 more stay 98, although one
// would have fitted.
TEST_F(ItemManagerTest, StacksFillFirstAndNeverPass99) {
    struct Case {
        const char* what;
        Stacks before;
        bool fullBag;
        double count;
        bool single;
        bool result;
        Stacks after; // the first stacks, before any filler
    } cases[] = {
        {"150 into an empty bag", {}, false, 150, false, true, {{"red-pot1", 99}, {"red-pot1", 51}}},
        {"a stack with room takes a non-single pick-up in a full bag", {{"red-pot1", 50}}, true, 2, false, true, {{"red-pot1", 52}}},
        {"a single pick-up tops up in a full bag", {{"red-pot1", 50}}, true, 1, true, true, {{"red-pot1", 51}}},
        {"a full stack in a full bag refuses", {{"red-pot1", 99}}, true, 1, true, false, {{"red-pot1", 99}}},
        {"more than the room in a full bag refuses whole", {{"red-pot1", 98}}, true, 5, false, false, {{"red-pot1", 98}}},
        {"stacks overflow into a new slot", {{"red-pot1", 97}}, false, 5, false, true, {{"red-pot1", 99}, {"red-pot1", 3}}},
    };
    for (auto& c : cases) {
        for (auto& s : bag->items) s = SlotRecord::empty();
        int i = 1;
        for (auto& [n, num] : c.before) put(i++, n, num);
        if (c.fullBag) fill();
        EXPECT_EQ(bag->acquireItem("red-pot1", c.count, 5.0, false, c.single), c.result) << c.what;
        Stacks pots;
        for (auto& s : stacks())
            if (s.first == "red-pot1") pots.push_back(s);
        EXPECT_EQ(pots, c.after) << c.what;
    }
}

// With `single` on, what fits is stored, and `result` is still false when something is left over.
// With 90 in a stack and one empty slot, 150 bring 9 into the stack and 99 into the slot: `stored`
// is 108 and 42 stay with the caller.
TEST_F(ItemManagerTest, WhatFindsNoRoomIsLeftWithTheCallerAndTheAnswerSaysWhatWasStored) {
    struct Case {
        const char* what;
        Stacks before; // then the bag is filled but for `free` slots
        int free;
        double count;
        bool single;
        double stored;
        Stacks after;
    } cases[] = {
        {"150 into one empty slot", {}, 1, 150, true, 99, {{"red-pot1", 99}}},
        {"a stack's room, then one empty slot", {{"red-pot1", 90}}, 1, 150, true, 108, {{"red-pot1", 99}, {"red-pot1", 99}}},
        {"a stack's room in a full bag", {{"red-pot1", 90}}, 0, 20, true, 9, {{"red-pot1", 99}}},
        {"no room at all", {}, 0, 5, true, 0, {}},
    };
    // The events go through the shared scene, which outlives this test's bag, so the bag has to
    // listen first and be taken off again at the end.
    bag->listen();
    for (auto& c : cases) {
        for (auto& s : bag->items) s = SlotRecord::empty();
        int i = 1;
        for (auto& [n, num] : c.before) put(i++, n, num);
        fill();
        // Slots are freed from the top of the capacity downwards, so the stacks laid from slot 1
        // stay.
        for (int k = 0; k < c.free; ++k) bag->deleteItem(bag->capacity - k);
        auto r = Script::scene.dispatchEvent("acquireItem", {{"item", "red-pot1"}, {"count", c.count}, {"single", c.single}});
        // The fallbacks differ from the expected values, so an answer lacking `result` or `stored`
        // fails.
        EXPECT_FALSE(r.value("result", true)) << c.what;
        EXPECT_EQ(r.value("stored", -1.0), c.stored) << c.what;
        Stacks pots;
        for (auto& s : stacks())
            if (s.first == "red-pot1") pots.push_back(s);
        EXPECT_EQ(pots, c.after) << c.what;
    }
    bag->unlisten();
}

TEST_F(ItemManagerTest, UnknownItemsAndEquipmentStacks) {
    EXPECT_FALSE(bag->acquireItem("no-such-thing", 1));
    EXPECT_TRUE(logged("\"no-such-thing\" names no item"));
    EXPECT_TRUE(bag->acquireItem("kris", 2));
    EXPECT_EQ(stacks(), (Stacks{{"kris", 1}, {"kris", 1}})) << "equipment stacks to one";
}

// 999990 and 50 would make 1000040, which is cut to 999999. acquireGold with a negative quantity
// stops at 0, while payGold and discardItem refuse a sum larger than the purse and take nothing.
// Discarding without a number takes all of it.
TEST_F(ItemManagerTest, GoldStaysBetweenZeroAndTheCap) {
    bag->acquireGold(999990);
    bag->acquireGold(50);
    EXPECT_EQ(bag->getGold(), 999999);
    bag->gold = 100;
    bag->acquireGold(-250);
    EXPECT_EQ(bag->getGold(), 0) << "a negative quantity larger than the purse stops at 0";
    bag->gold = 100;
    EXPECT_FALSE(bag->payGold(101));
    EXPECT_EQ(bag->getGold(), 100);
    EXPECT_FALSE(bag->discardItem("gold", 101.0));
    EXPECT_TRUE(bag->discardItem("gold", 40.0));
    EXPECT_EQ(bag->getGold(), 60);
    EXPECT_TRUE(bag->discardItem("gold", std::nullopt));
    EXPECT_EQ(bag->getGold(), 0);
}

// The two slots hold 7 together, so 8 are refused and slot 9 keeps its 4. Asking for 5 empties
// slot 9 and takes the fifth from slot 2, leaving 2 there.
TEST_F(ItemManagerTest, DiscardTakesFromTheLastSlotFirst) {
    put(2, "fang", 3);
    put(9, "fang", 4);
    EXPECT_FALSE(bag->discardItem("fang", 8.0));
    EXPECT_EQ(bag->slot(9)->num, 4);
    EXPECT_TRUE(bag->discardItem("fang", 5.0));
    EXPECT_TRUE(bag->slot(9)->isEmpty());
    EXPECT_EQ(bag->slot(2)->num, 2);
    EXPECT_TRUE(bag->discardItem("fang", std::nullopt));
    EXPECT_TRUE(bag->slot(2)->isEmpty());
}

TEST_F(ItemManagerTest, EventsAnswerInsideTheDispatch) {
    bag->listen();
    auto r = Script::scene.dispatchEvent("acquireItem", {{"item", "fang"}, {"count", 3}, {"isNewItem", false}});
    EXPECT_TRUE(r.value("result", false));
    Script::scene.dispatchEvent("acquireGold", {{"quantity", 70}});
    EXPECT_EQ(bag->getGold(), 70);
    r = Script::scene.dispatchEvent("discardItem", {{"itemName", "fang"}, {"num", 4}});
    EXPECT_FALSE(r.value("result", true));
    bag->unlisten();
}

TEST_F(ItemManagerTest, UsingAPotionTakesOneAndStartsItsCooldown) {
    player->stats->variableStats["hp"] = player->stats->getFullHP() - 50;
    // This record was never put in the bag: useItem takes the unit from the record it is given,
    // while the cooldown is looked up by item id.
    auto pot = SlotRecord::item("red-pot1", 2, 0);
    EXPECT_TRUE(bag->useItem(*pot, true));
    EXPECT_EQ(pot->num, 1);
    EXPECT_EQ(player->stats->getHP(), player->stats->getFullHP());
    EXPECT_EQ(Text::ItemList::instance().row("red-pot1")->afterUseString, Text::D().longText("ItemList69"));
    ASSERT_TRUE(bag->getCooldown("red-pot1", false));
    // The cooldown is given as the share already passed: 0 right after use and 0.5 after 5000 ms,
    // so it lasts ten seconds. An item that is not cooling down gives an empty optional, which is
    // why presence is checked before the value.
    EXPECT_NEAR(*bag->getCooldown("red-pot1", false), 0, 1e-9);
    // HP is lowered again so that full HP cannot be the reason for the refusal that follows.
    player->stats->variableStats["hp"] = 1;
    EXPECT_FALSE(bag->useItem(*pot, true)) << "cooldown per item id";
    EXPECT_FALSE(bag->getCooldown("red-pot2", false)) << "another potion has its own";
    runMs(5000);
    EXPECT_NEAR(*bag->getCooldown("red-pot1", false), 0.5, 0.01);
    bag->finishAllCoolDown();
    EXPECT_FALSE(bag->getCooldown("red-pot1", false));
    EXPECT_TRUE(bag->useItem(*pot, true));
    EXPECT_TRUE(pot->deleted) << "the last unit empties the record";
}

TEST_F(ItemManagerTest, WhereAndWhenAnItemMayBeUsed) {
    auto pot = SlotRecord::item("red-pot1", 3, 0);
    EXPECT_FALSE(bag->useItem(*pot, true)) << "full HP";
    world.kind = Script::Game::Fields::SceneKind::City;
    // HP is low now, so only the place can refuse the potion.
    player->stats->variableStats["hp"] = 10;
    EXPECT_FALSE(bag->useItem(*pot, true)) << "battle-only potion in a town";
    auto reset = SlotRecord::item("stat-reset-potion", 1, 0);
    EXPECT_TRUE(bag->useItem(*reset, true));
    auto mat = SlotRecord::item("fang", 1, 0);
    EXPECT_FALSE(bag->useItem(*mat, true)) << "a material is not usable";
    EXPECT_EQ(pot->num, 3);
}

TEST_F(ItemManagerTest, SkillsUseTheSkillHandler) {
    SlotRecord skill;
    skill.name = "x-slash";
    skill.isSkill = true;
    skill.num = 1;
    EXPECT_FALSE(bag->useSkill(skill)) << "no skill runs in the least skill handler";
    auto pot = SlotRecord::item("red-pot1", 1, 0);
    EXPECT_FALSE(bag->useSkill(*pot));
}

// Sorting also merges: 4 and 5 potions become one stack of 9, so five occupied slots end as four.
// Where rarity is equal, the stacks here keep the order of their former slots.
TEST_F(ItemManagerTest, SortByRareDescendingPutsCommonFirstAndEmptiesLast) {
    put(1, "kris", 1);          // rare weapon
    put(3, "red-pot1", 4);      // common potion
    put(5, "hard-skin", 2);     // rare misc
    put(7, "snake-skin", 1);    // common misc
    put(8, "red-pot1", 5);      // merges into slot 3's stack
    bag->sortBy("rare", false);
    EXPECT_EQ(stacks(), (Stacks{{"red-pot1", 9}, {"snake-skin", 1}, {"kris", 1}, {"hard-skin", 2}}));
    // The loop runs to MAX_SLOT rather than `capacity`, so slots beyond the bag's present size are
    // checked too.
    for (int i = 5; i <= ItemManager::MAX_SLOT; ++i) EXPECT_TRUE(bag->slot(i)->isEmpty()) << i;
}

TEST_F(ItemManagerTest, AssignQuickSlotHandsTheVeryRecord) {
    put(4, "remedy", 2);
    // The record is fetched first because the assignment empties the slot. Pointers are compared:
    // the caller gets the same record, not a copy, and the bag no longer holds it.
    auto record = bag->slot(4);
    EXPECT_EQ(bag->assignQuickSlot(4), record);
    EXPECT_TRUE(bag->slot(4)->isEmpty());
    put(5, "fang", 1);
    EXPECT_FALSE(bag->assignQuickSlot(5)) << "not usable";
}

TEST_F(ItemManagerTest, RingsWornTwiceAndReplacedLeaveNoTrace) {
    put(1, "Poison-ring", 1);
    put(2, "Poison-ring", 1);
    put(3, "stone-ring", 1);
    // Read before anything is worn, so the check is on the difference: two poison rings add 4
    // together. Each also puts its own modifier on `poisoned`, so the same kind worn twice must
    // count as two.
    const double sty = player->stats->getExtended("sty");
    auto first = bag->equipItem("ring", 1, "ring-1", nullptr);
    auto second = bag->equipItem("ring", 2, "ring-2", nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(player->stats->getExtended("sty"), sty + 4);
    EXPECT_EQ(player->status->getModifiers("poisoned").size(), 2u);
    EXPECT_TRUE(bag->slot(1)->isEmpty());
    // The last argument is the ring being replaced. Its effects have to come off with it, so one
    // poison modifier remains, that of the ring still worn as ring-1.
    auto worn = bag->equipItem("ring", 3, "ring-2", second);
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->name, "stone-ring");
    EXPECT_EQ(bag->slot(3), second) << "the replaced ring goes to the bag slot";
    EXPECT_EQ(player->status->getModifiers("poisoned").size(), 1u);
    EXPECT_FALSE(bag->equipItem("weapon", 3, "weapon", nullptr)) << "slot 3 holds a ring, not a weapon";
    auto answer = bag->unequipItem(first, "ring-1", std::nullopt);
    EXPECT_TRUE(std::get<bool>(answer));
    EXPECT_TRUE(player->status->getModifiers("poisoned").empty());
}

TEST_F(ItemManagerTest, CursedRingsStayOnInBattleOnly) {
    put(1, "ring-of-the-undead", 1);
    auto cursed = bag->equipItem("ring", 1, "ring-1", nullptr);
    ASSERT_TRUE(cursed);
    auto answer = bag->unequipItem(cursed, "ring-1", std::string("deleted"));
    ASSERT_TRUE(std::holds_alternative<std::string>(answer));
    EXPECT_EQ(std::get<std::string>(answer), "cursed");
    put(2, "stone-ring", 1);
    // Putting another ring on the same finger would also take the cursed one off, so equipItem has
    // to give null here as well.
    EXPECT_FALSE(bag->equipItem("ring", 2, "ring-1", cursed)) << "nor replaced";
    world.kind = Script::Game::Fields::SceneKind::City;
    EXPECT_TRUE(std::get<bool>(bag->unequipItem(cursed, "ring-1", std::nullopt)));
}

TEST_F(ItemManagerTest, SaveAndLoadKeepTheRecordAsWritten) {
    put(1, "fang", 7);
    put(3, "kris", 1);
    bag->gold = 1234;
    bag->capacity = 30;
    bag->openSearchable("Tutorial-s1");
    bag->openBreakable("Tutorial-1-b2");
    nlohmann::ordered_json saved;
    bag->save(saved);
    const auto& r = saved["ItemManager"];
    std::vector<std::string> keys;
    for (auto& [k, v] : r.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"gold", "items", "capacity", "openSearchables", "openBreakables"}));
    // All 60 slots are written, although capacity is 30 and only two are filled. The JSON type
    // keeps keys in the order written, so key order counts in the comparison of the two dumps
    // below.
    EXPECT_EQ(r["items"].size(), 60u);
    ItemManager other;
    other.load(saved);
    nlohmann::ordered_json again;
    other.save(again);
    EXPECT_EQ(again.dump(), saved.dump());
    EXPECT_FALSE(other.isBreakableActive("Tutorial-1-b2"));
}

// All rows load into the same bag, so load must replace the earlier state completely: after the
// row that ends at capacity 30, the next names none and expects 15. Capacity goes in steps of 15:
// 3 is raised to 15, 75 lowered to 60, and 40 rounded down to 30. Gold written as text is logged
// either way, but "1200" is still read while "lots" becomes 0.
TEST_F(ItemManagerTest, ABrokenSaveIsRepairedSlotBySlot) {
    struct Case {
        const char* what;
        nlohmann::ordered_json record;
        long long gold;
        int capacity;
        Stacks stacks;
        const char* logPart;
    } cases[] = {
        {"unknown item", {{"gold", 5}, {"capacity", 15}, {"items", {{{"name", "ghost"}, {"num", 1}}, {{"name", "fang"}, {"num", 2}}}}},
         5, 15, {{"fang", 2}}, "\"ghost\" names no item"},
        {"negative count", {{"gold", 5}, {"items", {{{"name", "fang"}, {"num", -3}}, {{"name", "remedy"}, {"num", 1}}}}},
         5, 15, {{"remedy", 1}}, "has the count -3"},
        {"count above 99", {{"gold", 5}, {"items", {{{"name", "fang"}, {"num", 150}}, {{"name", "remedy"}, {"num", 2}}}}}, 5, 15,
         {{"fang", 99}, {"remedy", 2}}, "fang has 150 in one stack; 99 are kept"},
        {"a stack of 1e308", {{"gold", 5}, {"items", {{{"name", "remedy"}, {"num", 1e308}}, {{"name", "fang"}, {"num", 3}}}}}, 5, 15,
         {{"remedy", 99}, {"fang", 3}}, "remedy has 1e+308 in one stack; 99 are kept"},
        {"capacity too small", {{"gold", 5}, {"capacity", 3}, {"items", nlohmann::ordered_json::array()}}, 5, 15, {}, "capacity"},
        {"capacity too large", {{"gold", 5}, {"capacity", 75}}, 5, 60, {}, "capacity"},
        {"capacity between tabs", {{"gold", 5}, {"capacity", 40}}, 5, 30, {}, "not a whole number of tabs"},
        {"gold not a number", {{"gold", "lots"}, {"items", {{{"name", "fang"}, {"num", 1}}}}}, 0, 15, {{"fang", 1}}, "gold is the text"},
        {"gold as digits", {{"gold", "1200"}}, 1200, 15, {}, "gold is the text"},
        {"gold below zero", {{"gold", -40}}, 0, 15, {}, "gold"},
        {"items not a list", {{"gold", 1}, {"items", "x"}}, 1, 15, {}, "\"items\" is not a list"},
        {"items as a record", {{"gold", 1}, {"items", {{"0", {{"name", "fang"}, {"num", 1}}}}}}, 1, 15, {},
         "\"items\" is not a list; the bag is left empty"},
    };
    for (auto& c : cases) {
        platform::log().clear();
        nlohmann::ordered_json state{{"ItemManager", c.record}};
        bag->load(state);
        EXPECT_EQ(bag->gold, c.gold) << c.what;
        EXPECT_EQ(bag->capacity, c.capacity) << c.what;
        EXPECT_EQ(stacks(), c.stacks) << c.what;
        EXPECT_TRUE(logged(c.logPart)) << c.what;
    }
}

} // namespace
