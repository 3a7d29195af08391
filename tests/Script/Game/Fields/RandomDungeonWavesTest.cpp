// The waves of an encounter map as the story stands: RandomDungeon2 read from its data.
#include "CombatFixture.h"

#include <set>

#include "Script/Game/Fields/MapTable.h"

namespace combattest {
namespace {

class RandomDungeonWaves : public CombatTest {
protected:
    // Hands the manager the map's waves that the story lets in, as the map reader does.
    void load(const std::set<std::string>& started) {
        Script::Game::Fields::MapTables::instance().clear();
        auto t = Script::Game::Fields::MapTables::instance().get("Battle", "RandomDungeon2");
        ASSERT_TRUE(t);
        auto has = [&](const std::string& e) { return started.count(e) > 0; };
        for (const auto& r : t->enemyTrigger)
            if (Script::Game::Fields::passesGate(r.gate, has, "noon")) manager->addTrigger(nlohmann::ordered_json(r.raw));
        manager->nextConditionTrigger();
    }
    int count(const std::string& kind) const {
        int n = 0;
        for (auto* e : manager->enemies) n += e->name == kind;
        return n;
    }
};

// Before the inn's story the wolves and shamans are absent; the early wave, which waits on the
// absent wolves, does not wait at all: it comes a second after the map is entered.
TEST_F(RandomDungeonWaves, FromTheNewGameOnlyTheEarlyWaveComes) {
    load({"Tutorial-Walk"});
    runMs(1050);
    EXPECT_EQ(count("scorpion"), 3);
    EXPECT_EQ(manager->countEnemies(), 3);
}

// From "Golem-End" on, touching the area brings the five wolves; the shamans follow a second
// after the first wolf leaves the field (four or fewer left).
TEST_F(RandomDungeonWaves, FromGolemEndTheWolvesCallTheShamans) {
    load({"Tutorial-Walk", "Inn-Back", "Golem-End"});
    runMs(1500);
    EXPECT_EQ(manager->countEnemies(), 0) << "every other wave waits for the wolves";
    manager->triggerCollisionEnemy("1", "1");
    runMs(300);
    ASSERT_EQ(count("wolf"), 5);
    runMs(1500);
    EXPECT_EQ(count("shaman"), 0);
    manager->enemies[0]->getHit(100000);
    manager->removeEnemy(manager->enemies[0]->group.get());
    runMs(1050);
    EXPECT_EQ(count("shaman"), 5);
    EXPECT_EQ(count("scorpion"), 0) << "the early wave waits for two or fewer";
}

} // namespace
} // namespace combattest
