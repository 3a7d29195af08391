// The default enemy behaviour and the enemy's own rules: states frame by
// frame, re-targeting while chasing, death steps and their reports.
#include <cmath>

#include "../Fields/CombatFixture.h"

#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Setting/BattleSetting.h"
#include "platform/DataModules.h"

namespace combattest {
namespace {

// Plays small battles frame by frame and checks how enemies choose their states and targets, how
// they die and what they report. A test places the player, spawns enemies, advances time, then
// reads the state machine, the selected target, the scene events counted by name and the records
// they carried. Where a list of events is checked, the earlier ones are cleared just before the
// kill or hit, so the spawn's own events do not mix in. The later tests turn to the manager: bad
// kinds, malformed data or event fields, and the pool that enemies return to.
class EnemyBehaviour : public CombatTest {};

// States are read once after each frame, so the lists show the state a frame ends in. The player
// first stands 2680 units away, then 180, which is enough to be seen but not attacked. Leaving
// patrol passes through idle, so the chase and its target appear only in the second frame.
TEST_F(EnemyBehaviour, AnIdleLastsOneFrameAndSpottingFromPatrolTakesTwo) {
    player->setPosition(3000, 300); // out of sight
    Enemy* e = spawn("bandit", 320, 300);
    ASSERT_TRUE(e);
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        frame();
        seen.push_back(e->fsm->current());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"patrol", "patrol", "patrol"}));
    player->setPosition(500, 300); // in sight, out of reach
    seen.clear();
    for (int i = 0; i < 2; ++i) {
        frame();
        seen.push_back(e->fsm->current());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"idle", "chase"}));
    EXPECT_EQ(e->selectedTarget, player.get());
}

// The ally joins only after the player has been selected, so the switch can come from nothing but
// a new pick. The ally is 100 units from the bandit at x 320, the player 200. The frame that
// entered the chase is not counted: the switch comes on the fifth frame after it.
TEST_F(EnemyBehaviour, TheTargetIsPickedAgainOnEveryFifthMovementFrame) {
    player->setPosition(520, 300);
    Enemy* e = spawn("bandit", 320, 300);
    frame();
    ASSERT_EQ(e->fsm->current(), "chase");
    ASSERT_EQ(e->selectedTarget, player.get());
    Dummy ally(sides, "ally");
    ally.show({420, 300});
    sides.battleSide.theAllies = {&ally};
    int switchedAt = 0;
    for (int movement = 1; movement <= 10 && !switchedAt; ++movement) {
        // Set before each frame because only movement frames count; otherwise the loop number and
        // the enemy's own count could drift apart.
        e->readyMove = true; // every frame may move
        frame();
        if (e->selectedTarget == &ally) switchedAt = movement;
    }
    EXPECT_EQ(switchedAt, 5);
    // The list holds a pointer to a local, so it is emptied before the ally goes out of scope.
    sides.battleSide.theAllies.clear();
}

// A kind's enemies share their state tables, not their counts: each picks its
// target again on its own fifth movement frame, however many chase beside it.
TEST_F(EnemyBehaviour, EachEnemyOfACrowdCountsItsOwnMovementFrames) {
    player->setPosition(520, 300);
    std::vector<Enemy*> crowd;
    // The three start level in x and 10 units apart in y, so that all of them are chasing the
    // player after the same first frame.
    for (double y : {300.0, 310.0, 290.0}) crowd.push_back(spawn("bandit", 320, y));
    frame();
    for (Enemy* e : crowd) {
        ASSERT_EQ(e->fsm->current(), "chase");
        ASSERT_EQ(e->selectedTarget, player.get());
    }
    Dummy ally(sides, "ally");
    ally.show({420, 300});
    sides.battleSide.theAllies = {&ally};
    // Holds the first movement frame on which each enemy switched, 0 meaning not yet. One count
    // shared by the three would rise by three a frame and reach five during the second frame,
    // giving 2 for the middle enemy instead of 5.
    std::vector<int> switchedAt(crowd.size(), 0);
    for (int movement = 1; movement <= 10; ++movement) {
        for (Enemy* e : crowd) e->readyMove = true;
        frame();
        for (size_t i = 0; i < crowd.size(); ++i)
            if (!switchedAt[i] && crowd[i]->selectedTarget == &ally) switchedAt[i] = movement;
    }
    EXPECT_EQ(switchedAt, (std::vector<int>{5, 5, 5}));
    sides.battleSide.theAllies.clear();
}

// The player is only 80 units away, nearer than the 180 at which a bandit spots him from its own
// section, so distance cannot explain the missing target. The enemy keeps patrolling for all
// twenty frames.
TEST_F(EnemyBehaviour, AnEnemyOfAnotherSectionNeverFindsATarget) {
    player->setPosition(400, 300);
    Enemy* e = manager->addEnemy("2", "bandit", 320, 300);
    frames(20);
    EXPECT_EQ(e->selectedTarget, nullptr);
    EXPECT_EQ(e->fsm->current(), "patrol");
}

TEST_F(EnemyBehaviour, ATargetInReachIsAttackedAndADeadOneIsLost) {
    player->setPosition(350, 300); // inside the reach box of 55 x 40
    Enemy* e = spawn("bandit", 320, 300);
    frames(3);
    EXPECT_EQ(e->fsm->current(), "attack");
    EXPECT_TRUE(e->isState("attack"));
    // The flag is set directly, with no hit and no death events, so the enemy has to notice the
    // dead target itself on its next frame.
    player->dead = true;
    frame();
    EXPECT_EQ(e->fsm->current(), "idle");
}

TEST_F(EnemyBehaviour, ADeathReportsInOrderAndTheBodyGoesAfterItsDelays) {
    // The delays come from the settings in use, so the checks follow a change of those values.
    const auto s = Setting::BattleSetting::values();
    Enemy* e = spawn();
    frame();
    events.clear();
    // Taken before the hit, since the later steps are all measured from the moment of death.
    const double t0 = now();
    EXPECT_TRUE(e->getHit(10000));
    // The whole list is compared, so an extra, missing or swapped report fails. One kill sends
    // achievementEvent twice.
    EXPECT_EQ(events, (std::vector<std::string>{"displayPopUpInfo", "addDungeonScore", "addOrb", "achievementEvent",
                                                "achievementEvent", "taskQuestTrigger"}));
    EXPECT_EQ(records["taskQuestTrigger"][0]["enemy"], "bandit");
    EXPECT_EQ(records["taskQuestTrigger"][0]["category"], "kill");
    // Each delay is checked just before and just after it is due. A margin of 20 ms is a little
    // more than one frame at 60 per second, so the step has a frame in which to happen.
    runUntil(t0 + s.removeBodyDelay - 20);
    EXPECT_EQ(count("requestItem"), 0);
    runUntil(t0 + s.removeBodyDelay + 20);
    ASSERT_EQ(count("requestItem"), 1);
    EXPECT_EQ(records["requestItem"][0]["object"], "bandit");
    EXPECT_EQ(records["requestItem"][0]["level"], 1);
    // The body leaves after both delays and a further 1000 ms. At that point it is only marked
    // with willRemoved; the enemy stays in the manager's count until removeEnemy is called.
    runUntil(t0 + s.removeBodyDelay + s.addOrbDelay + 1000 - 20);
    EXPECT_FALSE(e->group->willRemoved);
    runUntil(t0 + s.removeBodyDelay + s.addOrbDelay + 1000 + 40);
    EXPECT_TRUE(e->group->willRemoved);
    EXPECT_EQ(count("somethingRemoved"), 1);
    // Still counted until the field takes it out.
    EXPECT_EQ(manager->countEnemies({{"section", "1"}}), 1);
    EXPECT_EQ(manager->countEnemies({{"section", "1"}, {"isDead", false}}), 0);
    manager->removeEnemy(e->group.get());
    EXPECT_EQ(manager->countEnemies(), 0);
    // Removal gives the enemy back to its kind's pool, from where a later spawn can take it.
    EXPECT_EQ(Enemy::Instances().freeCount("bandit"), 1u);
}

// A kill's records are sent from the room of the last kill's: each listener still
// reads what a new record would hold, whatever a listener wrote into the last one.
TEST_F(EnemyBehaviour, EachKillsRecordsHoldOnlyThatKillWhateverListenersWroteIntoTheLast) {
    const char* kinds[] = {"addDungeonScore", "addOrb", "achievementEvent", "taskQuestTrigger", "requestItem",
                           "somethingRemoved"};
    // These replies stand for listeners that write into the event they receive. Two of the events
    // also carry an object of their own, config and params, so those get a stray member inside as
    // well as at the top.
    for (const char* e : kinds) replies[e] = {{"result", {{"answer", 1}}}, {"scribbled", true}};
    replies["addOrb"]["config"] = {{"x", -1}, {"scribbled", true}};
    replies["achievementEvent"]["params"] = {{"enemyName", "nobody"}, {"scribbled", true}};
    // Covers the whole course of a death, both delays and the last 1000 ms, with 600 ms to spare,
    // so the first kill has sent its last record before the second begins.
    const double s = Setting::BattleSetting::values().removeBodyDelay + Setting::BattleSetting::values().addOrbDelay + 1600;
    Enemy* first = spawn("bandit", 320, 300);
    // Another kind, place and level than the first, so a value left over from the first kill would
    // show.
    Enemy* second = spawn("scorpion", 420, 340, 2);
    frame();
    for (Enemy* e : {first, second}) {
        EXPECT_TRUE(e->getHit(10000));
        runMs(s);
    }
    // The keys each record held, its members' too.
    auto shape = [](const nlohmann::json& r) {
        // Keys are compared because the values rightly differ between two kills. A member is
        // written with its parent, so a config holding x yields "config" and "config.x", and a
        // stray "config.scribbled" would make the two lists unequal.
        std::vector<std::string> keys;
        for (auto& [k, v] : r.items()) {
            keys.push_back(k);
            if (v.is_object())
                for (auto& [m, _] : v.items()) keys.push_back(k + "." + m);
        }
        return keys;
    };
    for (const char* e : kinds) {
        ASSERT_GE(records[e].size(), 2u) << e;
        const auto& last = records[e].back();
        EXPECT_EQ(shape(last), shape(records[e].front())) << e << ": " << last.dump();
        EXPECT_EQ(last["name"], e);
    }
    EXPECT_EQ(records["addOrb"].back()["config"]["x"], second->getX());
    EXPECT_EQ(records["taskQuestTrigger"].back()["enemy"], "scorpion");
    EXPECT_EQ(records["requestItem"].back()["object"], "scorpion");
    EXPECT_EQ(records["requestItem"].back()["level"], 2);
    const auto& kills = records["achievementEvent"];
    // Two achievement events for each of two kills, so indices 2 and 3 belong to the scorpion.
    ASSERT_EQ(kills.size(), 4u);
    EXPECT_EQ(kills[2]["params"]["achievementName"], "DUN_4_KILL_MONSTER");
    EXPECT_EQ(kills[3]["params"]["achievementName"], "DUN_5_KILL_SOLDIER");
    EXPECT_EQ(kills[3]["params"]["enemyName"], "scorpion");
}

TEST_F(EnemyBehaviour, AnEnemyDiesOncePerShowingWhateverEndsItsHold) {
    // The hold is kept in two places, the battle's flag and the manager's, and the test changes
    // them together.
    sides.battleSide.onSummon = true;
    manager->setOnSummon(true);
    Enemy* e = spawn();
    frame();
    events.clear();
    EXPECT_TRUE(e->getHit(10000));
    EXPECT_EQ(count("addDungeonScore"), 1);
    EXPECT_EQ(count("addOrb"), 0); // waits for the summon to end
    sides.battleSide.onSummon = false;
    manager->setOnSummon(false);
    // From here on come further ways to end a hold or to kill: an event, a second summon, killAll
    // and a direct die(). The enemy's death is already paid for, so the orb and quest counts must
    // stay at one.
    manager->setOnEvent(true);
    manager->setOnEvent(false);
    manager->setOnSummon(true);
    manager->setOnSummon(false);
    manager->killAll();
    e->die();
    EXPECT_EQ(count("addOrb"), 1);
    EXPECT_EQ(count("taskQuestTrigger"), 1);
    runMs(Setting::BattleSetting::values().removeBodyDelay + 100);
    EXPECT_EQ(count("requestItem"), 1);
}

TEST_F(EnemyBehaviour, KillAllKillsOnlyTheLivingAndPaysForEachOnce) {
    Enemy* dying = spawn("bandit", 320, 300);
    Enemy* living = spawn("scorpion", 340, 300);
    dying->getHit(10000);
    // Drops the events of the bandit's own death, so the one addOrb counted next is the
    // scorpion's.
    events.clear();
    manager->killAll({{"withoutExp", false}, {"withoutItem", false}});
    EXPECT_EQ(count("addOrb"), 1);
    // The sum equals the scorpion's experience alone: the bandit that was already dying adds
    // nothing through killAll.
    EXPECT_DOUBLE_EQ(sides.battleSide.exp, living->stats->exp);
    // Both flags: no experience, no loot, no followers.
    Enemy* third = spawn("bandit", 360, 300);
    manager->killAll({{"withoutExp", true}, {"withoutItem", true}});
    EXPECT_TRUE(third->dontRespawnOther);
    EXPECT_DOUBLE_EQ(sides.battleSide.exp, living->stats->exp);
    runMs(Setting::BattleSetting::values().removeBodyDelay + 100);
    EXPECT_EQ(count("requestItem"), 2); // the first two; the third drops nothing
}

TEST_F(EnemyBehaviour, RetaliationRollsOnEveryCountedHitAndOnlyBelowThePercentage) {
    const auto s = Setting::BattleSetting::values();
    player->setPosition(3000, 300);
    Enemy* e = spawn("armadillo", 320, 300, 30);
    ASSERT_TRUE(e->getRetaliateAttack());
    int retaliated = 0;
    for (int hit = 1; hit <= 3 * s.retaliateNumber; ++hit) {
        // A hit sound roll, then (on a counted hit) the retaliation roll: exactly the percentage, never below.
        platform::rng().setSequence({roll(2, 1, 4), roll(static_cast<long>(s.retaliatePercentage))});
        e->stats->unaffected = false;
        e->getHit(1);
        retaliated += e->isState("attack-2") ? 1 : 0;
        e->setState("idle");
    }
    EXPECT_EQ(retaliated, 0);
    // The count starts over after every retaliateNumber hits even when the roll fails. With a
    // number of 4, twelve hits would make three counted ones and end at 0, which the next loop
    // relies on to meet its counted hit on the last pass.
    EXPECT_EQ(e->retaliateCounter, 0);
    platform::rng().clearSequence();
    // One roll below the percentage on the counted hit retaliates.
    for (int hit = 1; hit <= s.retaliateNumber; ++hit) {
        platform::rng().setSequence({roll(2, 1, 4), roll(1)});
        e->stats->unaffected = false;
        e->getHit(1);
    }
    EXPECT_TRUE(e->isState("attack-2"));
    EXPECT_TRUE(e->stats->unaffected);
}

TEST_F(EnemyBehaviour, DeadKindsAndUnknownKindsAreNotSpawned) {
    platform::log().clear();
    EXPECT_EQ(manager->addEnemy("1", "no-such-kind", 0, 0), nullptr);
    // Asked for twice on purpose: both calls return null, but the kind is logged only the first
    // time.
    EXPECT_EQ(manager->addEnemy("1", "no-such-kind", 0, 0), nullptr);
    int lines = 0;
    for (auto& l : platform::log().lines()) lines += l.message.find("no-such-kind") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(manager->countEnemies(), 0);
}

TEST_F(EnemyBehaviour, AKindWithMalformedDataIsSkippedWithOneLineAndTheOthersStillSpawn) {
    // Modules of the right name and the wrong shape, one kind each.
    struct Case {
        std::string kind, module;
        nlohmann::ordered_json value;
    } cases[] = {
        {"scorpion", "Image.Enemy.scorpion.stats", "not a record"},
        {"scorpion", "Image.Enemy.scorpion.stats", {{"otherStats", {{"chaseSpeed", {{"min", "soon"}}}}}}},
        {"scorpion", "Image.Enemy.scorpion.stats", {{"otherStats", {{"maxRadius", 3000}, {"movementSpeed", -5}}}}},
        {"scorpion", "Image.Enemy.scorpion.stats", {{"extendedStats", {{"fullhp", "many"}}}}},
        {"scorpion", "Image.Enemy.scorpion.sprite", {{"sequences", 5}}},
        {"scorpion", "Image.Enemy.scorpion.sprite", nlohmann::ordered_json::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module + " = " + c.value.dump());
        // Loaded data is dropped before the broken module goes in, so the spawn reads the new
        // value and the previous case leaves nothing behind.
        platform::data().clearCache();
        platform::data().put(c.module, c.value);
        // The hit checker was built on the manager, so it goes first and is made again once the
        // new manager exists.
        hits.reset();
        manager = std::make_unique<Script::Game::Fields::EnemyManager>(sides);
        hits = std::make_unique<Script::Game::Fields::HitChecker>(sides, *manager);
        platform::log().clear();
        Enemy* e = manager->addEnemy("1", c.kind, 300, 300, 1, 1);
        // Either outcome is accepted: the kind may be refused, or spawned with repaired values.
        // The log line is required in both cases.
        if (e) {
            // Repaired: a living enemy with whole numbers.
            EXPECT_GT(e->stats->getFullHP(), 0);
            EXPECT_TRUE(std::isfinite(e->maxSpeed));
        }
        int named = 0;
        for (auto& l : platform::log().lines()) named += l.message.find(c.module) != std::string::npos;
        EXPECT_GE(named, 1) << "no line names the module";
        EXPECT_EQ(platform::log().errorCount(), 0u);
        platform::FrameEvent ev{0, 1, 1000.0 / 60};
        for (int i = 0; i < 5; ++i) manager->enterFrame(ev);
        EXPECT_NE(manager->addEnemy("1", "bandit", 320, 300, 1, 1), nullptr) << "the battle goes on";
    }
}

TEST_F(EnemyBehaviour, EventFieldsOfTheWrongKindAreNamedAndTheDefaultsKept) {
    Enemy* e = spawn();
    platform::log().clear();
    EXPECT_NO_THROW(manager->callEnemyFunction({{"object", e->id}, {"func", "getHit"},
                                                {"params", {2, {{"name", 5}, {"data", 1}}, nlohmann::json::object()}}}));
    EXPECT_NO_THROW(manager->callEnemyFunction({{"object", e->id}, {"func", "die"}, {"params", {{{"noItems", "yes"}}}}}));
    // A flag of the wrong kind does not stop the call: the enemy still dies.
    EXPECT_TRUE(e->isDead());
    EXPECT_NO_THROW(manager->killAll({{"withoutExp", 1}}));
    EXPECT_NO_THROW(manager->returnFromHex({{"enemyName", "bandit"}, {"enemyLv", "ten"}, {"isDungeonBoss", "no"}}, 300, 300, 0.5));
    int named = 0;
    for (auto& l : platform::log().lines())
        named += l.message.find("is not true or false") != std::string::npos || l.message.find("is not a number") != std::string::npos;
    // The four are noItems, withoutExp, enemyLv and isDungeonBoss, wrong as flags or as a number.
    EXPECT_EQ(named, 4);
}

TEST_F(EnemyBehaviour, PoolsHandOutTheOldestFirst) {
    Enemy* a = spawn();
    Enemy* b = spawn();
    manager->removeEnemy(a->group.get());
    manager->removeEnemy(b->group.get());
    // The first one returned is the first handed out again; a last-in, first-out pool would give b
    // here. The size of 2 then shows that the pool also counts enemies in use and that no third
    // was made.
    EXPECT_EQ(spawn(), a);
    EXPECT_EQ(spawn(), b);
    EXPECT_EQ(Enemy::Instances().size(), 2u);
    manager->removeAll();
    EXPECT_EQ(Enemy::Instances().size(), 0u);
    EXPECT_EQ(Enemy::counter, Enemy::COUNTER_START);
}

} // namespace
} // namespace combattest
