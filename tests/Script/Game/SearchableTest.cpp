// Search spots on the Tutorial map: a search scatters the contents and opens
// the spot; each drop counts as taken only when it is picked up, so what was
// left lying comes back on the next visit and nothing is given twice.
#include <gtest/gtest.h>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/DroppedItem.h"
#include "Script/Game/FieldFixture.h"
#include "Script/Game/Fields/DroppedItemManager.h"
#include "Script/Game/Fields/ItemManager.h"
#include "Script/Game/Searchable.h"

namespace {

using nlohmann::ordered_json;
using Script::Game::Searchable;

class SearchableTest : public fieldtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        ASSERT_TRUE(enter("Tutorial"));
    }
    // A fresh reading of the spot, as on the next visit.
    Searchable& spot(bool isEvent = false) {
        bag().searchables.clear();
        bag().addSearchable("Tutorial", record, isEvent);
        return *bag().searchables.back();
    }
    Script::Game::Fields::ItemManager& bag() { return *field->ItemManager; }
    std::vector<Script::Game::DroppedItem*> drops() { return field->DroppedItemManager->usedItems(); }
    std::multiset<std::string> dropNames() {
        std::multiset<std::string> n;
        for (auto* d : drops()) n.insert(d->name + ":" + std::to_string(static_cast<int>(d->amount)));
        return n;
    }
    void pickUp(Script::Game::DroppedItem* d) {
        const auto key = reinterpret_cast<uintptr_t>(static_cast<Script::Game::Fields::PickupItem*>(d->group.get()));
        Script::scene.dispatchEvent("releaseItem", {{"object", key}});
    }
    ordered_json record{{"id", 3}, {"section", "1"}, {"x", 400}, {"y", 300},
                        {"items", {{{"name", "gold"}, {"num", 100}}, {{"name", "red-pot1"}, {"num", 2}}}}};
};

TEST_F(SearchableTest, ASearchScattersTheContentsAndClosesTheSpotForThisVisit) {
    auto& s = spot();
    EXPECT_EQ(s.id, "Tutorial-3");
    EXPECT_TRUE(s.isActive());
    s.action(*field->Player);
    EXPECT_EQ(dropNames(), (std::multiset<std::string>{"gold:100", "red-pot1:1", "red-pot1:1"}));
    EXPECT_FALSE(s.isActive()) << "searched once";
    s.action(*field->Player);
    EXPECT_EQ(drops().size(), 3u) << "a second press gives nothing";
}

TEST_F(SearchableTest, WhatWasLeftLyingComesBackAndWhatWasTakenDoesNot) {
    spot().action(*field->Player);
    for (auto* d : drops())
        if (d->name == "gold") pickUp(d);
    for (auto* d : drops())
        if (d->name == "red-pot1") {
            pickUp(d);
            break;
        }
    field->DroppedItemManager->remove(); // the last potion expires or the map is left
    EXPECT_TRUE(bag().isSearchableActive("Tutorial-3")) << "not opened while a drop was never taken";
    auto& again = spot();
    ASSERT_TRUE(again.isActive());
    again.action(*field->Player);
    EXPECT_EQ(dropNames(), (std::multiset<std::string>{"red-pot1:1"}));
    pickUp(drops()[0]);
    EXPECT_FALSE(bag().isSearchableActive("Tutorial-3")) << "every drop taken: opened for good";
    EXPECT_FALSE(spot().isActive());
}

TEST_F(SearchableTest, TheOpenedSetSurvivesASaveAndIsPerSlot) {
    spot().action(*field->Player);
    while (!drops().empty()) pickUp(drops().back());
    ordered_json saved;
    bag().save(saved);
    bag().load({{"ItemManager", ordered_json::object()}}); // another slot that never opened it
    EXPECT_TRUE(spot().isActive());
    bag().load(saved);
    EXPECT_FALSE(spot().isActive());
}

TEST_F(SearchableTest, AStorySceneNeverOffersItAndWithoutPicturesTheBalloonIsOverTheHero) {
    auto& s = spot(true);
    ASSERT_TRUE(s.body);
    EXPECT_FALSE(s.body->isActive());
    auto& plain = spot();
    EXPECT_TRUE(plain.body->isActive());
    auto p = plain.group->getPosition();
    EXPECT_EQ(p.parent, field->Player->group.get());
    EXPECT_DOUBLE_EQ(p.y, -field->Player->spriteHeight());
}

} // namespace
