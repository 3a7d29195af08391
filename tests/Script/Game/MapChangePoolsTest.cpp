// A map change empties the effect and projectile pools and the skeletal
// caches, and leaves one ready instance of each effect the new map preloads.
#include "FieldFixture.h"

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/Fields/MapReader.h"
#include "Script/Tools/BonefxWrapper.h"

using namespace fieldtest;
using Script::scene;
using Script::Game::Creatures::Component::DisplayEffect;
using Script::Game::Creatures::Component::Projectile;
using Script::Game::Fields::MapReader;
using Script::Tools::BonefxWrapper;

namespace {

class MapChangePools : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        DisplayEffect::removeAll();
        Projectile::removeAll();
        BonefxWrapper::clearPreloadBonefxStatus();
        scene.LoadingScreen = Script::Game::LoadingScreen::load();
        // A town to travel to: the tutorial's table under the town kind.
        platform::data().put("Image.City.TestTown.TestTown", *platform::data().get("Image.Battle.Tutorial.Tutorial"));
    }
    void TearDown() override {
        DisplayEffect::removeAll();
        Projectile::removeAll();
        BonefxWrapper::clearPreloadBonefxStatus();
        FieldTest::TearDown();
        platform::data().clearCache();
    }
    void changeMap(const std::string& target, const std::string& type) {
        auto reply = scene.dispatchEvent("changeMap", {{"target", target}, {"type", type}});
        ASSERT_FALSE(reply.value("refused", true)) << target;
        frames(30);
        ASSERT_EQ(scene.current, target);
        ASSERT_FALSE(scene.LoadingScreen->isShown());
    }
    // One parked instance for each name, and nothing else pooled among `others`.
    static void expectReady(const std::vector<std::string>& names, const std::vector<std::string>& others) {
        for (auto& n : names) EXPECT_EQ(DisplayEffect::parkedCount(n), 1u) << n;
        for (auto& n : others) EXPECT_FALSE(DisplayEffect::hasPool(n)) << n;
    }
};

TEST_F(MapChangePools, EachMapChangeClearsThePoolsAndPreloadsForTheNewMap) {
    const auto& battle = MapReader::preloads(Script::Game::Fields::SceneKind::Battle);
    ASSERT_EQ(battle.size(), 23u);
    ASSERT_EQ(MapReader::preloads(Script::Game::Fields::SceneKind::City), std::vector<std::string>{"dirt"});
    std::vector<std::string> battleOnly(battle.begin() + 1, battle.end());

    ASSERT_TRUE(enter("Tutorial"));
    expectReady(battle, {});

    // What the fight left: an effect and a projectile still in use, a skeletal effect cached, a stray pool.
    auto spark = DisplayEffect::get("hit-spark");
    auto stray = DisplayEffect::get("stray-effect");
    auto arrow = Projectile::get(field->world(), "test-arrow");
    { BonefxWrapper vfx(Script::Tools::BonefxParams::named("vfx1")); }
    ASSERT_GT(BonefxWrapper::atlasCacheSize(), 0u);

    changeMap("TestTown", "City");
    EXPECT_TRUE(spark->isRemoved());
    EXPECT_TRUE(stray->isRemoved());
    EXPECT_TRUE(arrow->isRemoved());
    EXPECT_EQ(Projectile::parkedCount("test-arrow"), 0u);
    EXPECT_EQ(BonefxWrapper::atlasCacheSize(), 0u);
    expectReady({"dirt"}, battleOnly); // a town preloads only the dust
    EXPECT_FALSE(DisplayEffect::hasPool("stray-effect"));

    changeMap("Tutorial-soul", "Battle");
    expectReady(battle, {"stray-effect"});
}

// A fight's first landed blow reads no number sheet: the battle's map read has read them all.
TEST_F(MapChangePools, ABattleReadsItsHitNumbersWithItsMapATownDoesNot) {
    const char* numbers[] = {"damage", "critical-damage", "hitted", "critical-hitted"};
    ASSERT_TRUE(enter("TestTown", "City"));
    for (const char* k : numbers) EXPECT_FALSE(field->PopUpInfo->sheetRead(k)) << k;
    changeMap("Tutorial", "Battle");
    for (const char* k : numbers) EXPECT_TRUE(field->PopUpInfo->sheetRead(k)) << k;
    EXPECT_FALSE(field->PopUpInfo->sheetRead("miss")) << "a word, not digits";
}

TEST_F(MapChangePools, AStorySceneReadEmptiesThePoolsAndPreloadsNothing) {
    ASSERT_TRUE(enter("Tutorial"));
    auto held = DisplayEffect::get("hit-sword");
    ASSERT_TRUE(field->MapReader->readEventMap("Tutorial-soul", Script::Game::Fields::SceneKind::Battle, std::nullopt, "night"));
    EXPECT_TRUE(held->isRemoved());
    for (auto& n : MapReader::preloads(Script::Game::Fields::SceneKind::Battle)) EXPECT_FALSE(DisplayEffect::hasPool(n)) << n;
}

} // namespace
