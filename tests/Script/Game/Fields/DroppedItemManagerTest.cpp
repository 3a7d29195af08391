// Loot on the ground: the gold and item rolls, chest contents, and a drop's
// life from its flight to its blinking end.
#include <gtest/gtest.h>

#include "Script/Game/DroppedItem.h"
#include "Script/Game/Fields/DroppedItemManager.h"
#include "Script/Game/FieldFixture.h"
#include "Text/EnemyList.h"
#include "platform/Random.h"

namespace {

using Script::Game::Fields::DroppedItemManager;

class DropsTest : public fieldtest::FieldTest {
protected:
    DroppedItemManager& drops() { return *field->DroppedItemManager; }
    // Turns milliseconds into whole frames at 60 a second, rounded up so that the run is not cut
    // short: 400 ms is 24 frames and 700 ms is 42.
    void runMs(double ms) { frames(static_cast<int>(std::ceil(ms * 60 / 1000))); }
};

TEST_F(DropsTest, GoldFollowsTheLevelFormulaAndTheChance) {
    struct Case {
        const char* what;
        // The numbers the generator hands out, in order: first the chance roll, then the amount. A
        // draw of 0.10 counts as roll 11 and misses ten in a hundred, while 0.19 is roll 20 and
        // still passes once chance 2 has doubled the limit.
        std::vector<double> draws;
        int level;
        double chance;
        // Gold only overrides the roll but does not skip its draw. With {0.99, 0.0} the expected 7
        // is the level 10 minimum, so 0.99 went to the roll and 0.0 to the amount.
        bool goldOnly;
        long gold;
    } cases[] = {
        {"level 10, lowest amount", {0.05, 0.0}, 10, 1, false, 7},
        {"level 10, highest amount", {0.05, 0.999}, 10, 1, false, 21},
        {"level 1, lowest amount", {0.0, 0.0}, 1, 1, false, 2},
        {"level 0, highest amount", {0.0, 0.999}, 0, 1, false, 6},
        {"roll 11 misses the 10 % chance", {0.10}, 10, 1, false, 0},
        {"chance 2 takes roll 20", {0.19, 0.0}, 10, 2, false, 7},
        {"gold only always drops", {0.99, 0.0}, 10, 1, true, 7},
    };
    for (auto& c : cases) {
        platform::rng().setSequence(c.draws);
        EXPECT_EQ(drops().randomGold(c.level, c.chance, 1, c.goldOnly), c.gold) << c.what;
        // Clears what is left of the sequence, so that no case draws numbers meant for the one
        // before.
        platform::rng().clearSequence();
    }
}

TEST_F(DropsTest, AStealTakesOneItemOrGoldNeverBoth) {
    // scorpion: the first stealable id, then gold when every id is stolen.
    const auto* row = Text::EnemyList::instance().row("scorpion");
    // Without this guard an enemy row that lost its stealable items would leave the steal below
    // nothing to choose from.
    ASSERT_TRUE(row && row->stealableItem && !row->stealableItem->empty());
    std::vector<std::string> all;
    for (auto& [id, p] : *row->stealableItem) all.push_back(id);
    // Zeros let every chance roll pass, so more than one item could qualify. The answer must still
    // hold a single item and no gold.
    platform::rng().setSequence({0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    DroppedItemManager::Request r;
    r.object = "scorpion";
    r.isSteal = true;
    auto answer = drops().requestItem(r);
    EXPECT_EQ(answer["drop"].size(), 1u);
    EXPECT_EQ(answer["gold"], 0);
    // With each stealable id marked as stolen, no item is left to give and the request has to turn
    // to gold.
    r.stolenItems = all;
    // A first draw of 0.99 would miss an ordinary gold chance, as the formula test above shows.
    // Gold is expected all the same once the items are used up.
    platform::rng().setSequence({0.99, 0.0});
    answer = drops().requestItem(r);
    EXPECT_TRUE(answer["drop"].empty());
    EXPECT_GT(answer["gold"].get<long>(), 0);
    platform::rng().clearSequence();
}

TEST_F(DropsTest, ChestEntriesBecomeDrops) {
    // The two entries are counted differently: 250 gold lies as one drop carrying the amount,
    // while three potions lie as three separate drops. That makes 1 + 3 = 4 on the ground.
    drops().dropChestItems({{{"name", "gold"}, {"num", 250}}, {{"name", "red-pot1"}, {"num", 3}}}, 100, 100, 20);
    auto lying = drops().usedItems();
    ASSERT_EQ(lying.size(), 4u);
    int pots = 0;
    for (auto* d : lying) {
        if (d->name == "gold") {
            EXPECT_EQ(d->amount, 250);
        }
        pots += d->name == "red-pot1";
    }
    EXPECT_EQ(pots, 3);
}

TEST_F(DropsTest, AChestItemWithoutAnItemRowDropsNothingAndIsLoggedOnce) {
    // The log is not cleared here, so the count taken now marks where this test's own lines begin.
    const size_t before = platform::log().lines().size();
    drops().dropChestItems({{{"name", "no-such-item"}, {"num", 2}}, {{"name", "fang"}, {"num", 1}}}, 100, 100, 20);
    auto lying = drops().usedItems();
    // The unknown name comes first in the list on purpose: the entry after it must still be
    // dropped.
    ASSERT_EQ(lying.size(), 1u);
    EXPECT_EQ(lying[0]->name, "fang");
    int said = 0;
    for (size_t i = before; i < platform::log().lines().size(); ++i)
        said += platform::log().lines()[i].message.find("no-such-item") != std::string::npos;
    // Two pieces were asked for, yet one line is expected, so the message belongs to the entry and
    // not to the piece.
    EXPECT_EQ(said, 1);
}

TEST_F(DropsTest, AnUntakenDropBlinksFromFiftySecondsAndIsGoneAtSixty) {
    auto* d = drops().drop("fang", 1, 200, 200, 20);
    EXPECT_TRUE(d->used);
    // Covers the flight. The wait counts from the landing, so the checks that follow stand at
    // about 49.9, 50.6, 59.6 and 60.6 seconds after the drop was made, on either side of both
    // limits.
    runMs(400);
    EXPECT_TRUE(d->group->isVisible);
    EXPECT_NEAR(d->group->alpha, 1, 1e-9);
    ASSERT_TRUE(d->timeLeft());
    runMs(49500);
    EXPECT_FALSE(d->blinking);
    runMs(700);
    EXPECT_TRUE(d->blinking);
    EXPECT_LT(d->group->alpha, 1);
    runMs(9000);
    EXPECT_EQ(drops().usedItems().size(), 1u);
    runMs(1000);
    EXPECT_TRUE(drops().usedItems().empty()) << "gone 60 s after landing";
    // Reading the drop after it has gone is valid because the manager keeps the object in its
    // pool. A pool that freed its drops would break this line and the comparison below.
    EXPECT_FALSE(d->used);
    auto* again = drops().drop("fang", 1, 200, 200, 20);
    EXPECT_EQ(again, d) << "the pooled drop is reused";
}

TEST_F(DropsTest, AStoryHoldStopsTheWaitButNotABlink) {
    auto* d = drops().drop("fang", 1, 200, 200, 20);
    runMs(400);
    drops().setOnEvent(true);
    // A minute on hold is longer than the whole normal life of a drop, so any time that leaked
    // into the wait would show as a blink or a missing drop.
    runMs(60000);
    EXPECT_FALSE(d->blinking);
    EXPECT_EQ(drops().usedItems().size(), 1u);
    drops().setOnEvent(false);
    runMs(50100);
    EXPECT_TRUE(d->blinking);
    // The second hold begins when the blink is already running. The blink has about ten seconds to
    // go, and 10.5 seconds must finish it in spite of the hold.
    drops().setOnEvent(true);
    runMs(10500);
    EXPECT_TRUE(drops().usedItems().empty());
}

TEST_F(DropsTest, ReleasingADropTwiceIsLoggedAndChangesNothing) {
    auto* d = drops().drop("fang", 1, 200, 200, 20);
    EXPECT_TRUE(drops().releaseItem(d));
    // Emptied between the two releases, so the line looked for below can only come from the second
    // one.
    platform::log().clear();
    EXPECT_FALSE(drops().releaseItem(d));
    EXPECT_TRUE(logged("BUG 00197"));
}

} // namespace

namespace {

// A scorpion's stingers and shells drop only while a quest asks for them: a kill while none
// is wanted draws no more numbers than its loot did, so nothing else in the fight moves.
TEST_F(DropsTest, AQuestsGoodsDropOnlyWhileAnActiveQuestAsksForThem) {
    const auto* row = Text::EnemyList::instance().row("scorpion");
    // The expected lists below index the loot by position and name two quest goods, so the row
    // must have exactly this shape.
    ASSERT_TRUE(row && row->droppedItem.size() == 2 && row->questGoods.size() == 2);
    const std::vector<std::string> loot{row->droppedItem[0].first, row->droppedItem[1].first};
    auto& quests = *field->QuestManager;
    struct Case {
        const char* what;
        std::vector<std::string> wanted;
        std::vector<std::string> dropped;
    } cases[] = {
        {"nothing asked for", {}, loot},
        {"stingers asked for", {"stinger"}, {loot[0], loot[1], "stinger"}},
        {"both asked for", {"stinger", "carpace"}, {loot[0], loot[1], "stinger", "carpace"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::ordered_json items = nlohmann::ordered_json::object();
        for (const auto& w : c.wanted) items[w] = 20;
        // The quest starts by itself through its auto trigger and ends only at an npc, so it stays
        // active during the kill. Its one task asks for 20 of each wanted item.
        nlohmann::ordered_json want{{"name", "want"}, {"isMainQuest", false}, {"activeTrigger", {{"auto", true}}},
                                    {"finishedTrigger", {{"npc", "peddler"}}},
                                    {"tasks", {{{"name", "want1"}, {"category", "get"}, {"items", items}}}}};
        // Replaces the whole quest table before initialize reads it, so no quest of the game or of
        // the previous case can ask for goods.
        quests.rows = {{"want", want}};
        quests.initialize();
        // Each draw a roll that passes; the one after the kill says how many it took.
        platform::rng().setSequence({0.00, 0.01, 0.02, 0.03, 0.04, 0.05});
        EXPECT_EQ(drops().randomEnemyDropItem("scorpion", false, {}, 1), c.dropped);
        // The sequence climbs by 0.01 a draw, so the next number tells how many were used: 0.02
        // after two drops, 0.04 after four. An extra roll for goods nobody wants would shift it.
        EXPECT_DOUBLE_EQ(platform::rng().random(), 0.01 * static_cast<double>(c.dropped.size())) << "numbers drawn";
        platform::rng().setSequence({0.0, 0.0, 0.0});
        // The same enemy is now stolen from, with draws that pass. Quest goods must stay out of
        // the result even while the quest wants them.
        for (const auto& id : drops().randomEnemyDropItem("scorpion", true, {}, 1))
            EXPECT_TRUE(std::find(c.wanted.begin(), c.wanted.end(), id) == c.wanted.end()) << "a steal takes " << id;
        platform::rng().clearSequence();
    }
}

} // namespace
