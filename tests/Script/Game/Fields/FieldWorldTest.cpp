// The field's world: what the field knows it answers itself; a neighbour
// that is not there yet gets the least answer and one log line, and once a
// neighbour fills its slot the world answers through it.
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Fields/AllyManager.h"
#include "Script/Game/FakeWorld.h"
#include "Script/Game/FieldFixture.h"

namespace fieldtest {

using Script::Game::Fields::SceneKind;

namespace {
size_t linesWith(const std::string& part) {
    size_t n = 0;
    for (auto& l : platform::log().lines())
        if (l.message.find(part) != std::string::npos) ++n;
    return n;
}
} // namespace

TEST_F(FieldTest, TheWorldReadsTheSceneKindAndThePeriodOfTheField) {
    auto& world = field->world();
    EXPECT_EQ(world.sceneKind(), SceneKind::None);
    ASSERT_TRUE(enter("Tutorial-soul", "Battle"));
    EXPECT_EQ(world.sceneKind(), SceneKind::Battle);
    EXPECT_EQ(field->probe()["type"], "Battle") << "the probe spells the kind by its name";
    field->changePeriod("night", true);
    EXPECT_TRUE(world.isNight());
    field->changePeriod("noon", true);
    EXPECT_FALSE(world.isNight());
    EXPECT_EQ(world.layer("sorted"), field->layer("sorted"));
    EXPECT_EQ(world.layer("nowhere"), nullptr);
}

TEST_F(FieldTest, AMissingNeighbourGivesTheLeastAnswerAndSaysSoOnce) {
    auto& world = field->world();
    platform::data().put("Test.World.stats", nlohmann::ordered_json::object());
    Script::Game::Creature someone(world, "", "", "Test.World.sprite", "Test.World.stats", true);
    EXPECT_EQ(world.player(), field->Player.get()); // the hero fills its slot when the field makes it
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(world.hud().isStatusIconAvailable("poisoned"));
        EXPECT_FALSE(world.hud().tutorialState("ontutorial-attack"));
        EXPECT_FALSE(world.hud().isSummoning());
        EXPECT_EQ(world.hud().behindHUD(), nullptr);
        EXPECT_FALSE(world.djinn().skillValue("odgovor", 1).has_value());
        world.hud().closeSummonPad();
    }
    EXPECT_EQ(linesWith("World: no HUD yet; status icons are not shown"), 1u);
    // The hero's djinn roster fills its slot with the hero.
    EXPECT_EQ(&world.djinn(), static_cast<Script::Game::Fields::DjinnSide*>(field->Player->DjinnHandler.get()));
    // The field's own enemy manager and sparks fill their slots.
    EXPECT_EQ(&world.sparks(), static_cast<Script::Game::Fields::SparkSide*>(field->SparkManager.get()));
    EXPECT_EQ(&world.creatureManagers(),
              static_cast<Script::Game::Fields::CreatureManagersSide*>(field->EnemyManager.get()));
    EXPECT_EQ(platform::log().errorCount(), 0u);
}

TEST_F(FieldTest, ANeighbourThatFillsItsSlotAnswersFromThen) {
    auto& world = field->world();
    testworld::FakeHud hud;
    testworld::FakeDjinn djinn;
    djinn.skills[{"izliv", 1}] = 1.25;
    hud.summoning = true;
    world.hudSlot = &hud;
    world.djinnSlot = &djinn;
    EXPECT_TRUE(world.hud().isSummoning());
    EXPECT_EQ(world.djinn().skillValue("izliv", 1), 1.25);
    world.hudSlot = nullptr; // the neighbour went away
    EXPECT_FALSE(world.hud().isSummoning());
    world.djinnSlot = nullptr;
}

TEST_F(FieldTest, StatusSoundsReachTheMediaManager) {
    ASSERT_TRUE(enter("Tutorial-soul", "Battle"));
    field->world().playSound("poisoned");
    // No sound files exist: the media manager names the one it was asked to play.
    EXPECT_TRUE(logged("Sound effect file missing, silent: Audio/sfx/status-effect/poisoned.mp3"));
}

} // namespace fieldtest

namespace fieldtest {

TEST_F(FieldTest, TestCreaturesSpawnOnlyKindsOfTheData) {
    ASSERT_TRUE(enter("Tutorial-soul", "Battle"));
    for (const char* bad : {"", "../../etc/passwd", "Scorpion", "no-such-kind"}) {
        auto reply = Script::scene.dispatchEvent("testSpawnCreature", {{"kind", bad}});
        EXPECT_FALSE(reply.value("spawned", true)) << bad;
    }
    EXPECT_EQ(field->TestCreatures->size(), 0u);
    auto reply = Script::scene.dispatchEvent("testSpawnCreature",
                                             {{"kind", "scorpion"}, {"x", 300}, {"y", 200}, {"statuses", {"stunned"}}});
    EXPECT_TRUE(reply.value("spawned", false));
    auto probe = field->TestCreatures->probe();
    ASSERT_EQ(probe.size(), 1u);
    EXPECT_EQ(probe[0]["statuses"], nlohmann::json::array({"stunned"}));
    // A map change takes them away with the map.
    field->clearMap();
    EXPECT_EQ(field->TestCreatures->size(), 0u);
}

// The allies read in place are the allies the field's manager holds, as the
// copy names them, after each change of the list.
TEST_F(FieldTest, TheAlliesReadInPlaceAreTheManagersOwn) {
    ASSERT_TRUE(enter("Tutorial-soul", "Battle"));
    ASSERT_TRUE(field->AllyManager);
    auto& battle = field->world().battle();
    EXPECT_TRUE(battle.alliesInPlace().empty());
    for (const char* name : {"goltas", "jameel"}) {
        auto* a = field->AllyManager->joinAlly(name);
        ASSERT_TRUE(a) << name;
        field->AllyManager->addAlly(*a);
        EXPECT_EQ(battle.alliesInPlace(), battle.allies());
    }
    ASSERT_EQ(battle.alliesInPlace().size(), 2u);
    field->AllyManager->removeAll();
    EXPECT_EQ(battle.alliesInPlace(), battle.allies());
    EXPECT_TRUE(battle.alliesInPlace().empty());
}

} // namespace fieldtest
