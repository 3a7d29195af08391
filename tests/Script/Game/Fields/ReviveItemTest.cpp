// The revive item is spent only when someone is revived: used from the
// pause menu, while the ally manager answers no scene event, it still revives.
#include <gtest/gtest.h>

#include "Script/Game/Creatures/Players/PlayerFixture.h"
#include "Script/Game/Fields/ItemManager.h"

namespace {

using Script::Game::Fields::ItemManager;
using Script::Game::Fields::SlotRecord;

// The fight's side with a count of allies that a revive brings back.
struct ReviveBattle : testworld::FakeBattle {
    int revivable = 0, asked = 0;
    int reviveAllies() override {
        ++asked;
        return revivable;
    }
};
struct ReviveWorld : testworld::FakeWorld {
    ReviveBattle fight;
    Script::Game::Fields::BattleSide& battle() override { return fight; }
};

class ReviveItem : public playertest::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        sides.thePlayer = player.get();
        sides.kind = world.kind;
        bag = std::make_unique<ItemManager>();
        bag->setWorld(&sides);
        for (auto& s : bag->items) s = SlotRecord::empty();
        bag->directAcquireItem(1, SlotRecord::item("phoenix-down", 2, 1), false);
    }
    void TearDown() override {
        bag.reset();
        PlayerFixture::TearDown();
    }
    ReviveWorld sides;
    std::unique_ptr<ItemManager> bag;
};

TEST_F(ReviveItem, WithNobodyToReviveTheItemIsNotSpent) {
    EXPECT_FALSE(bag->useItem(*bag->slot(1), true));
    EXPECT_EQ(sides.fight.asked, 1);
    EXPECT_EQ(bag->slot(1)->num, 2);
}

TEST_F(ReviveItem, AReviveSpendsOne) {
    sides.fight.revivable = 1;
    EXPECT_TRUE(bag->useItem(*bag->slot(1), true));
    EXPECT_EQ(bag->slot(1)->num, 1);
}

} // namespace
