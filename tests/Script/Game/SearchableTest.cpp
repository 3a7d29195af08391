// Search spots on the Tutorial map: a search scatters the contents and opens
// the spot for good, in the save, whatever is left lying.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/DroppedItem.h"
#include "Script/Game/FieldFixture.h"
#include "Script/Game/Fields/DroppedItemManager.h"
#include "Script/Game/Fields/ItemManager.h"
#include "Script/Game/Searchable.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Fields/DungeonManager.h"
#include "Script/Game/Fields/MapTable.h"
#include "platform/DataModules.h"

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

TEST_F(SearchableTest, ASearchedSpotStaysOpenAfterAReloadThoughItsLootWasLeftLying) {
    record["open"] = {{"type", "random-object"}, {"name", "chest-open"}, {"x", 400}, {"y", 300}};
    record["close"] = {{"type", "random-object"}, {"name", "chest-close"}, {"x", 400}, {"y", 300}};
    spot().action(*field->Player);
    ordered_json saved;
    bag().save(saved);
    field->DroppedItemManager->remove(); // nothing picked up; the map is left
    bag().load(saved);
    auto& again = spot();
    EXPECT_FALSE(again.isActive());
    ASSERT_TRUE(again.open && again.close);
    EXPECT_TRUE(again.open->isVisible) << "the open picture";
    EXPECT_FALSE(again.close->isVisible);
    again.action(*field->Player);
    EXPECT_TRUE(drops().empty()) << "the loot left lying is not handed out again";
}

TEST_F(SearchableTest, AnEarlierSaveThatRecordedEachTakenDropGivesOnlyTheRest) {
    bag().openSearchables = {"Tutorial-3#0", "Tutorial-3#1.0"}; // the gold and one potion were taken
    auto& s = spot();
    ASSERT_TRUE(s.isActive());
    s.action(*field->Player);
    EXPECT_EQ(dropNames(), (std::multiset<std::string>{"red-pot1:1"}));
    EXPECT_FALSE(spot().isActive());
}

TEST_F(SearchableTest, TheOpenedSetSurvivesASaveAndIsPerSlot) {
    spot().action(*field->Player);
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

namespace {

// The chests laid in the dungeons, each read with its own room: the shut chest is drawn, the hero who
// walks up to it is offered the search, and the action button scatters its gold and potion around him,
// shows it open and records it, so the chest no longer offers anything.
class DungeonChests : public fieldtest::FieldTest {};

TEST_F(DungeonChests, EachIsOfferedWhereTheHeroStandsAtItAndTheActionButtonSearchesIt) {
    size_t chests = 0;
    for (const auto& entry : std::filesystem::directory_iterator(platform::data().root() / "Image" / "Battle")) {
        const std::string map = entry.path().filename().string();
        auto table = Script::Game::Fields::MapTables::instance().get("Battle", map);
        if (!table) continue;
        for (const auto& record : table->searchable) {
            SCOPED_TRACE(map + " room " + record.section);
            ++chests;
            ASSERT_TRUE(enter(map, "Battle", record.section));
            auto& bag = *field->ItemManager;
            Searchable* chest = nullptr;
            for (auto& s : bag.searchables)
                if (s->id == map + "-" + record.raw.value("id", std::string())) chest = s.get();
            ASSERT_NE(chest, nullptr) << "the chest is read with its room";
            ASSERT_TRUE(chest->close && chest->open);
            EXPECT_TRUE(chest->close->isVisible);
            EXPECT_FALSE(chest->open->isVisible);
            auto& hero = *field->Player;
            field->DungeonManager->cancel(); // no foe comes at the hero while he stands at it
            hero.teleport("", "", chest->getX(), chest->getY() + 20);
            frames(3);
            // The weapon drawn on entering the room first.
            for (int i = 0; i < 600 && !hero.isEnableToAction(); ++i) frame();
            ASSERT_TRUE(hero.isEnableToAction());
            EXPECT_TRUE(hero.CollisionHandler->actionIndicatorStack.contains(chest->group.get())) << "the search is offered";
            ASSERT_EQ(hero.actionIndicator.get(), chest->group.get());
            EXPECT_EQ(hero.actionIndicator->sensorState(), "eye");
            const auto dropped = [&] {
                std::multiset<std::string> names;
                for (auto* d : field->DroppedItemManager->usedItems()) names.insert(d->name);
                return names;
            };
            const auto before = dropped();
            hero.playerAction({{"data", {{"phase", "ended"}}}});
            const auto after = dropped();
            EXPECT_EQ(after.count("gold"), before.count("gold") + 1);
            EXPECT_EQ(after.count("red-pot1"), before.count("red-pot1") + 1);
            EXPECT_FALSE(chest->isActive());
            EXPECT_TRUE(bag.openSearchables.count(chest->id));
            EXPECT_TRUE(chest->open->isVisible);
            EXPECT_FALSE(chest->close->isVisible);
        }
    }
    EXPECT_GE(chests, 20u);
}

} // namespace
