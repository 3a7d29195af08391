// Breakables: one hit breaks them, they fade away and spill their content;
// an item breakable's item counts as taken only once it is picked up.
#include <gtest/gtest.h>

#include "Script/Game/Creatures/Breakable.h"
#include "Script/Game/DroppedItem.h"
#include "Script/Game/FieldFixture.h"
#include "Script/Game/Fields/DroppedItemManager.h"
#include "Script/Game/Fields/ItemManager.h"
#include "platform/Random.h"

namespace {

using nlohmann::ordered_json;

// Enters the Tutorial field, places breakables through its ItemManager and hits them directly.
// What they spill is read back from the DroppedItemManager.
class BreakableTest : public fieldtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // A fatal failure here keeps the test body from running, so the tests can rely on the
        // field being there.
        ASSERT_TRUE(enter("Tutorial"));
    }
    // Turns ms into frames at 60 a second, rounded up so the run is never too short: 1700 ms is
    // 102 frames.
    void runMs(double ms) { frames(static_cast<int>(std::ceil(ms * 60 / 1000))); }
    Script::Game::Creatures::Breakable* add(const ordered_json& data) {
        // Area, section and the id inside data together make the breakable's id, such as
        // "Tutorial-1-3".
        ordered_json r{{"section", "1"}, {"name", "Wood-Barrel"}, {"x", 300}, {"y", 300}, {"width", 40}, {"height", 40}, {"data", data}};
        return field->ItemManager->addBreakable("Tutorial", r);
    }
    std::vector<Script::Game::DroppedItem*> drops() { return field->DroppedItemManager->usedItems(); }
};

TEST_F(BreakableTest, OneHitBreaksItAndItFadesAway) {
    auto* b = add({{"type", "item"}, {"id", 3}, {"itemName", "hot-water"}, {"itemCount", 1}, {"itemDropCount", 1}});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->id, "Tutorial-1-3");
    EXPECT_EQ(field->world().battle().breakables().size(), 1u) << "the hit checker sees it";
    EXPECT_TRUE(b->getHit(1));
    EXPECT_TRUE(b->isDead());
    // No frame has run since the hit, so the content falls at once and does not wait for the fade.
    ASSERT_EQ(drops().size(), 1u);
    EXPECT_EQ(drops()[0]->name, "hot-water");
    runMs(1700);
    EXPECT_NEAR(b->group->alpha, 0, 1e-6);
    EXPECT_TRUE(b->willRemoved());
    EXPECT_FALSE(b->getHit(1)) << "broken once";
}

TEST_F(BreakableTest, AnUnpickedItemComesBackAndAPickedOneDoesNot) {
    const ordered_json data{{"type", "item"}, {"id", 4}, {"itemName", "hot-water"}, {"itemCount", 1}, {"itemDropCount", 1}};
    add(data)->getHit(1);
    ASSERT_EQ(drops().size(), 1u);
    EXPECT_TRUE(field->ItemManager->isBreakableActive("Tutorial-1-4")) << "not taken while it lies there";
    runMs(61000);
    EXPECT_TRUE(drops().empty()) << "expired";
    add(data)->getHit(1);
    ASSERT_EQ(drops().size(), 1u) << "the next visit gives it again";
    auto* d = drops()[0];
    // The event names the item by its address as a number. The cast to PickupItem comes first
    // because a base class pointer can differ from the pointer to the whole object.
    const auto key = reinterpret_cast<uintptr_t>(static_cast<Script::Game::Fields::PickupItem*>(d->group.get()));
    Script::scene.dispatchEvent("releaseItem", {{"object", key}});
    EXPECT_FALSE(field->ItemManager->isBreakableActive("Tutorial-1-4"));
    add(data)->getHit(1);
    EXPECT_TRUE(drops().empty()) << "picked up once, given once";
}

TEST_F(BreakableTest, GoldBreakablesRollForNothingPilesOrOne) {
    const ordered_json data{{"type", "gold"}, {"goldRange", {70, 100}}, {"itemDropCount", 3}};
    struct Case {
        double roll;
        // Each roll aims at the middle of one of 101 equal steps, clear of rounding. The pairs
        // 80/81 and 97/98 sit on both sides of a border: nothing up to 80, three piles from 81 to
        // 97, one from 98.
        size_t piles;
    } cases[] = {{80.5 / 101, 0}, {81.5 / 101, 3}, {97.5 / 101, 3}, {98.5 / 101, 1}};
    for (auto& c : cases) {
        // Takes away the last case's piles, so the count starts from zero.
        field->DroppedItemManager->remove();
        // The first value decides the outcome; the others spread later draws from the bottom to
        // the top of their range.
        platform::rng().setSequence({c.roll, 0.0, 0.5, 0.999});
        add(data)->getHit(1);
        platform::rng().clearSequence();
        EXPECT_EQ(drops().size(), c.piles) << c.roll;
        for (auto* d : drops()) {
            EXPECT_EQ(d->name, "gold");
            EXPECT_GE(d->amount, 70);
            EXPECT_LE(d->amount, 100);
        }
    }
}

TEST_F(BreakableTest, ABadRecordIsRefusedWithALine) {
    // Complete enough to name and place a barrel, but with no data entry to say what it holds.
    ordered_json r{{"section", "1"}, {"name", "Wood-Barrel"}, {"x", 1}, {"y", 1}};
    EXPECT_FALSE(field->ItemManager->addBreakable("Tutorial", r));
    EXPECT_TRUE(logged("without a data record"));
}

} // namespace
