// Spawning rules, the trigger mechanism and the counts that gate the map.
#include "CombatFixture.h"

namespace combattest {
namespace {

class EnemyManagerTest : public CombatTest {
protected:
    // Builds a trigger record for section 1 with n level 1 bandits standing 20 apart from x 400.
    // The extra fields are written last, so they can add conditions or replace a default, as the
    // section "9" of a later test does.
    nlohmann::ordered_json wave(const std::string& id, nlohmann::ordered_json extra, int n = 1) {
        nlohmann::ordered_json t = {{"triggerID", id}, {"section", "1"}};
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (int i = 0; i < n; ++i)
            list.push_back({{"name", "bandit"}, {"x", 400 + 20 * i}, {"y", 300}, {"minLevel", 1}, {"maxLevel", 1},
                            {"section", "1"}});
        t["enemies"] = list;
        for (auto& [k, v] : extra.items()) t[k] = v;
        return t;
    }
    // Counts the lines in the whole log that contain the text. A test that expects an exact number
    // has to clear the log first.
    int logLines(const std::string& part) const {
        int n = 0;
        for (auto& l : platform::log().lines()) n += l.message.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(EnemyManagerTest, LevelsFollowTheirRanges) {
    struct Case {
        // The first pair holds absolute levels and the second is added to the player's level. At
        // player level 98 the offsets 0 to 5 reach 98 to 103 and are cut to 99; at level 2 the
        // offsets -5 to -3 fall below 1 and are raised to it.
        std::optional<int> minL, maxL, minR, maxR;
        int playerLevel, lo, hi;
    } cases[] = {
        {std::nullopt, std::nullopt, 0, 5, 98, 98, 99},         // relative levels stop at 99
        {std::nullopt, std::nullopt, -5, -3, 2, 1, 1},          // and never go below 1
        {-4, 0, std::nullopt, std::nullopt, 50, 1, 1},          // absolute bounds below 1 are raised
        {120, 120, std::nullopt, std::nullopt, 1, 120, 120},    // absolute levels above 99 stay
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 40, 1, 1},
    };
    for (auto& c : cases) {
        sides.battleSide.level = c.playerLevel;
        // The level may be any in its range, so one enemy would prove little. Twenty give a wrong
        // bound a good chance to show.
        for (int i = 0; i < 20; ++i) {
            Enemy* e = manager->addEnemy("1", "bandit", 0, 0, c.minL, c.maxL, c.minR, c.maxR);
            ASSERT_TRUE(e);
            EXPECT_GE(e->level, c.lo);
            EXPECT_LE(e->level, c.hi);
        }
    }
}

TEST_F(EnemyManagerTest, PlacedEnemiesSpawnOncePerMapLoad) {
    manager->addPlacedEnemy({{"name", "bandit"}, {"x", 10}, {"y", 10}, {"section", "1"}});
    manager->addPlacedEnemy({{"name", "bandit"}, {"x", 10}, {"y", 10}, {"section", "2"}});
    manager->addEnemiesOnSection("1");
    // Entering the section a second time must not add its bandit again.
    manager->addEnemiesOnSection("1");
    EXPECT_EQ(manager->countEnemies({{"section", "1"}}), 1);
    manager->addEnemiesOnSection("2");
    EXPECT_EQ(manager->countEnemies(), 2);
    // Clearing the map drops the placed records along with the living enemies, so entering a
    // section afterwards brings nobody.
    manager->removeAll();
    manager->addEnemiesOnSection("1");
    EXPECT_EQ(manager->countEnemies(), 0);
}

TEST_F(EnemyManagerTest, AConditionWaveComesASecondAfterItsTriggerFires) {
    manager->addTrigger(wave("w1", {{"enemyRemainder", 0}}, 2));
    // No enemy is on the map yet, so a remainder of 0 is met at the first check.
    manager->nextConditionTrigger();
    EXPECT_TRUE(manager->conditionTriggers["1"]["w1"]->triggered);
    // Until the wave comes the section is not clear.
    EXPECT_EQ(manager->noEnemiesLeft({{"section", "1"}}), 1);
    // Stops just short of the second; the next 100 ms carry the clock to 1050 ms and past it.
    runMs(950);
    EXPECT_EQ(manager->countEnemies(), 0);
    runMs(100);
    EXPECT_EQ(manager->countEnemies(), 2);
    // The section's own entry goes with its last trigger. The test asks with count because
    // indexing the map would create the entry again.
    EXPECT_FALSE(manager->conditionTriggers.count("1"));
}

TEST_F(EnemyManagerTest, PrevChainsWavesAndAWaitArmsOnlyOnce) {
    manager->addTrigger(wave("w1", {{"enemyRemainder", 0}}));
    // The 500 ms wait is measured from the spawn of w1, so w2 stays inactive until then, even
    // though its remainder of 0 would already be met.
    manager->addTrigger(wave("w2", {{"prev", "w1"}, {"fromLastSpawn", 500}, {"enemyRemainder", 0}}));
    manager->nextConditionTrigger();
    EXPECT_FALSE(manager->conditionTriggers["1"]["w2"]->isActive); // w1 still pending
    runMs(1050);
    ASSERT_EQ(manager->countEnemies(), 1);
    EXPECT_TRUE(manager->conditionTriggers["1"]["w2"]->isActive); // armed when w1 spawned
    runMs(600);
    // The wait ended with an enemy left: it waits for the remainder, with no new wait.
    EXPECT_FALSE(manager->conditionTriggers["1"]["w2"]->triggered);
    // The used wait is cleared, which keeps later checks from starting it again. From here only
    // the number of enemies left decides.
    EXPECT_FALSE(manager->conditionTriggers["1"]["w2"]->fromLastSpawn);
    // The hit kills the bandit, but it stays in the manager's list while dying, so the remainder
    // is still 1.
    manager->enemies[0]->getHit(10000);
    manager->nextConditionTrigger();
    EXPECT_FALSE(manager->conditionTriggers["1"]["w2"]->triggered); // dying still counts
    // Taking the enemy off the list runs the trigger check by itself; no call to
    // nextConditionTrigger follows.
    manager->removeEnemy(manager->enemies[0]->group.get());
    EXPECT_TRUE(manager->conditionTriggers["1"]["w2"]->triggered);
}

TEST_F(EnemyManagerTest, ACollisionTriggersStepsAreTheManagersOwn) {
    manager->addTrigger(wave("c1", {{"area", {{"x", 0}, {"y", 0}, {"width", 50}, {"height", 50}}}}));
    // The touch does not spawn at once. The wave comes in timed steps, and the trigger is removed
    // in a step after the spawn, which is why the test advances 120 ms twice.
    manager->triggerCollisionEnemy("1", "c1");
    manager->pause();
    runMs(500);
    EXPECT_EQ(manager->countEnemies(), 0); // paused with the manager
    manager->resume();
    runMs(120);
    EXPECT_EQ(manager->countEnemies(), 1);
    runMs(120);
    EXPECT_FALSE(manager->collisionTriggers.count("1"));
    // A touch just before the map is cleared spawns nothing into the next map.
    manager->addTrigger(wave("c2", {{"area", {{"x", 0}, {"y", 0}, {"width", 50}, {"height", 50}}}}));
    manager->triggerCollisionEnemy("1", "c2");
    manager->removeAll();
    runMs(500);
    EXPECT_EQ(manager->countEnemies(), 0);
    // The steps still waiting must be cancelled by removeAll, not merely ignored when they fire.
    EXPECT_EQ(platform::timers().activeCount(), 0u);
}

TEST_F(EnemyManagerTest, AWaveThatEndsBeforeItArrivesStillGivesTheHUDBack) {
    nlohmann::ordered_json t = wave("c1", {{"area", {{"x", 0}, {"y", 0}, {"width", 50}, {"height", 50}}},
                                           {"approach", true}});
    // Gives the bandit a point to walk to, far enough from x 400 that it is still on its way after
    // 120 ms.
    t["enemies"][0]["approach"] = {{"x", 900}, {"y", 300}};
    manager->addTrigger(t);
    manager->triggerCollisionEnemy("1", "c1");
    ASSERT_EQ(records["displayHUD"].size(), 1u);
    EXPECT_EQ(records["displayHUD"][0]["mode"], "hide");
    runMs(120);
    ASSERT_EQ(manager->countEnemies(), 1);
    EXPECT_TRUE(manager->enemies[0]->approaching);
    // Killed before it arrives, so the arrival cannot be what restores the HUD. The death has to
    // send the second displayHUD, or the HUD would stay hidden.
    manager->enemies[0]->getHit(10000);
    ASSERT_EQ(records["displayHUD"].size(), 2u);
    EXPECT_EQ(records["displayHUD"][1]["mode"], "default");
}

TEST_F(EnemyManagerTest, NoEnemiesLeftCountsTriggersOncePerSection) {
    manager->addTrigger(wave("c1", {{"area", {{"x", 0}, {"y", 0}, {"width", 5}, {"height", 5}}}}));
    manager->addTrigger(wave("c2", {{"area", {{"x", 0}, {"y", 0}, {"width", 5}, {"height", 5}}}}));
    manager->addTrigger(wave("w1", {{"enemyRemainder", 0}, {"fromLastSpawn", 99999}}));
    spawn();
    auto left = [&](nlohmann::json q) { return manager->noEnemiesLeft(q); };
    // One enemy and three triggers give 3 and not 4, so triggers in the same section are not each
    // counted. With triggers excluded only the enemy remains.
    EXPECT_EQ(left({{"section", "1"}}), 3);
    EXPECT_EQ(left({{"section", "1"}, {"excludeTriggers", true}}), 1);
    EXPECT_EQ(left(nlohmann::json::object()), 3);
    auto e = Script::scene.dispatchEvent("noEnemiesLeft", {{"section", "2"}});
    EXPECT_EQ(e["count"], 0);
}

TEST_F(EnemyManagerTest, BadRecordsAreSkippedOrRepairedWithOneLine) {
    // The check for unknown sections needs this list; the "9" used below is not in it.
    manager->sections = {"1", "2"};
    platform::log().clear();
    manager->addTrigger(wave("ghost", {{"section", "9"}}));
    EXPECT_FALSE(manager->conditionTriggers.count("9"));
    EXPECT_EQ(logLines("names a section"), 1);

    manager->addTrigger(wave("neg", {{"enemyRemainder", -3}}));
    EXPECT_EQ(manager->conditionTriggers["1"]["neg"]->enemyRemainder, 0);
    EXPECT_EQ(logLines("negative enemy count"), 1);

    nlohmann::ordered_json upside = wave("up", {{"enemyRemainder", 0}});
    upside["enemies"][0]["minLevel"] = 5;
    upside["enemies"][0]["maxLevel"] = 2;
    // These two extra entries are broken in different ways, and each must be left out with its own
    // line while the first entry stays in the wave.
    upside["enemies"].push_back({{"name", "bandit"}}); // no position
    upside["enemies"].push_back("not a record");
    manager->addTrigger(upside);
    auto& entries = manager->conditionTriggers["1"]["up"]->enemies;
    ASSERT_EQ(entries.size(), 1u);
    // The swapped bounds are put in order, 5 and 2 becoming 2 and 5, so the enemy is kept.
    EXPECT_EQ(entries[0].minLevel, 2);
    EXPECT_EQ(entries[0].maxLevel, 5);
    EXPECT_EQ(logLines("upside down"), 1);
    EXPECT_EQ(logLines("without a kind or a position"), 1);
    EXPECT_EQ(logLines("not a record"), 1);
}

} // namespace
} // namespace combattest
