/*
 * Drives whole creatures through display, states, attacks, throws, movement and hits, on made-up
 * data. The fixture stores a descriptor and stats under module names, which TestCreature loads,
 * and collects the collision checks and pop-ups that creatures send through the scene. runMs moves
 * the clock, timers and sprites, and the sprites' reports set off attacks, throws and follow-ups.
 * The clock, data, scene and random source are shared by the whole process, so the fixture sets
 * them up and clears its listeners and random sequence.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Timers.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"
#include "Script/Game/FakeWorld.h"
#include "Script/Scene.h"

using namespace Script::Game;
using nlohmann::ordered_json;
using Script::scene;

namespace {
// Every sequence runs at 100 ms an entry, so the times in the tests read as entries: 250 ms is
// inside entry 3. "idle" and "walk" have no loopCount and repeat, the others play once. The throw
// at 12 is listed before the one at 8, so a test can see that the throws get sorted.
ordered_json testDescriptor() {
    return ordered_json::parse(R"({
      "sheet": {"frames": []},
      "sequenceData": [
        {"name": "idle", "start": 1, "count": 4, "time": 400},
        {"name": "walk", "start": 5, "count": 4, "time": 400},
        {"name": "hit", "start": 9, "count": 3, "time": 300, "loopCount": 1},
        {"name": "die", "start": 12, "count": 3, "time": 300, "loopCount": 1},
        {"name": "attack", "start": 15, "count": 6, "time": 600, "loopCount": 1},
        {"name": "shoot", "start": 1, "count": 12, "time": 1200, "loopCount": 1}
      ],
      "relativeX": {"idle": 4, "attack": 10},
      "relativeY": {"idle": -30, "attack": -32},
      "hitBoundary": {"x": -20, "y": -60, "width": 40, "height": 67},
      "attackBoundaries": {"attack": {"x": 0, "y": -40, "width": 50, "height": 30},
                           "attack5": {"x": 10, "y": -40, "width": 80, "height": 30}},
      "attackFrame": {"attack": {"3": 0, "5": 2}},
      "moveOnSequence": {"attack": {"2": {"x": 10, "y": -1}}},
      "throwFrame": {"shoot": {"12": {"sequence": "stone", "point": {"x": 20, "y": -36}},
                               "8": {"sequence": "stone", "point": {"x": 20, "y": -36}, "config": {"atk": 3}}}}
    })");
}

// Keeps the last velocity it was given and moves nothing, so positions change only when a test or
// the creature sets them.
struct StepBody : Script::Boid::PhysicsBody {
    Script::Boid::Vector last;
    void setLinearVelocity(double vx, double vy) override { last.set(vx, vy); }
};

// Records throws instead of launching projectiles, and counts over-damage calls.
struct TestCreature : Creature {
    explicit TestCreature(Script::Game::Fields::World& world, const std::string& statsModule = "Test.Creature.stats")
        : Creature(world, "Image/Enemy/test-kind/test-kind-shadow.png", "Image/Enemy/test-kind/sprite.png",
                   "Test.Creature.sprite", statsModule) {
        name = "test-kind";
        setType("enemy");
        stats->reset(1);
        initializeBoidVariables();
    }
    std::vector<nlohmann::json> throws;
    int overDamage = 0;
    void shootThrow(const Script::Game::Creatures::ThrowRecord& r, const nlohmann::json& config, bool) override {
        throws.push_back({{"sequence", r.sequence}, {"config", config}});
    }
    void onOverDamage() override { ++overDamage; }
    using Creature::initializeBoidVariables;
};

struct CreatureTest : ::testing::Test {
    std::vector<nlohmann::json> checks, popUps;
    testworld::FakeWorld world;
    void SetUp() override {
        // Each test starts at frame 0 with 60 frames a second, so its times do not depend on the
        // tests before it.
        platform::frameClock().setFps(60);
        platform::frameClock().setFrame(0);
        // Stored before any creature is made, since the constructor is given only the module
        // names.
        platform::data().put("Test.Creature.sprite", testDescriptor());
        platform::data().put("Test.Creature.stats",
                             ordered_json::parse(R"({"extendedStats": {"fullhp": 1000, "def": 0},
                                                    "otherStats": {"movementSpeed": 120}})"));
        scene.addEventListener("checkBoundaryCollision", [this](nlohmann::json& e) { checks.push_back(e); });
        scene.addEventListener("displayPopUpInfo", [this](nlohmann::json& e) { popUps.push_back(e); });
    }
    void TearDown() override {
        // The listeners hold a pointer to this fixture. Left in the scene, they would be called
        // after it is gone.
        scene.removeEventListeners("checkBoundaryCollision");
        scene.removeEventListeners("displayPopUpInfo");
        platform::rng().clearSequence();
    }
    // Advances the clocks frame by frame (timers and sprites).
    void runMs(double ms) {
        // One frame is 16.67 ms, so 250 ms takes 15 frames. The small margin in the loop keeps a
        // rounding error from adding another. Timers run before sprites in each frame.
        double end = platform::frameClock().nowMs() + ms;
        while (platform::frameClock().nowMs() < end - 1e-9) {
            platform::frameClock().setFrame(platform::frameClock().frame() + 1);
            double now = platform::frameClock().nowMs();
            platform::timers().update(now);
            platform::advanceSprites(now);
        }
    }
};
} // namespace

TEST_F(CreatureTest, DisplayIsBuiltFromTheDescriptor) {
    TestCreature c{world};
    c.show({100, 200, "idle"});
    ASSERT_TRUE(c.sprite);
    EXPECT_DOUBLE_EQ(c.sprite->xScale, 0.67);
    // Stand-in frames are the hit box once drawn at 0.67.
    EXPECT_NEAR(c.sprite->width() * 0.67, 40, 1e-9);
    EXPECT_NEAR(c.sprite->height() * 0.67, 67, 1e-9);
    EXPECT_EQ(c.sprite->standInKind, "enemy");
    EXPECT_EQ(c.sprite->x, 4);
    EXPECT_EQ(c.sprite->y, -30);
    // animated: shadow, then sprite, then the facing mark.
    ASSERT_GE(c.animated->numChildren(), 3u);
    EXPECT_EQ(c.animated->children()[0], c.shadow);
    EXPECT_EQ(c.animated->children()[1], c.sprite);
    EXPECT_EQ(c.shadow->kind(), std::string("circle")); // no shadow file: the stand-in ellipse
    EXPECT_EQ(c.sprite->label, "test-kind");
    EXPECT_EQ(c.radius, 40 * 0.25); // the shadow's width
    EXPECT_EQ(c.maxSpeed, 120);
    // The force limit is twice the speed limit: 2 * 120.
    EXPECT_EQ(c.maxForce, 240);
    EXPECT_EQ(c.getX(), 100);
    EXPECT_TRUE(c.group->isVisible);
    // A living creature can be found by its id.
    EXPECT_EQ(Creature::byId(c.id), &c);
}

// The art faces left: going right (isHeadingLeft) is drawn mirrored, from the first frame on.
TEST_F(CreatureTest, HeadingMirrorsTheAnimatedGroup) {
    TestCreature c{world};
    c.show({0, 0, "idle"});
    EXPECT_TRUE(c.isHeadingLeft);
    EXPECT_EQ(c.animated->xScale, -1) << "born going right, drawn facing left";
    c.velocity.set(10, 0);
    c.setMoveHeading();
    EXPECT_TRUE(c.isHeadingLeft);
    c.velocity.set(-10, 0);
    c.setMoveHeading(); // exactly -10 does not turn
    EXPECT_TRUE(c.isHeadingLeft);
    c.velocity.set(-11, 0);
    c.setMoveHeading();
    EXPECT_FALSE(c.isHeadingLeft);
    EXPECT_EQ(c.animated->xScale, 1);
    // While the heading is held, even a direct call to turn does nothing.
    c.persistHeading = true;
    c.headingLeft();
    EXPECT_FALSE(c.isHeadingLeft);
    c.persistHeading = false;
    c.headingLeft();
    EXPECT_EQ(c.animated->xScale, -1);
    // A picture turned by a pose of its own (a song's sway) is drawn the heading's way at the next turn.
    c.animated->xScale = 1;
    // The heading is left already, so it is turned away and back to make a real turn happen.
    c.headingRight();
    c.headingLeft();
    EXPECT_EQ(c.animated->xScale, -1);
}

TEST_F(CreatureTest, StatesAndTheirFallbacks) {
    TestCreature c{world};
    c.show({0, 0, "idle"});
    EXPECT_TRUE(c.setState("walk"));
    runMs(250); // into entry 3
    int frame = c.sprite->frameIndex();
    EXPECT_GT(frame, 1);
    c.setState("walk"); // same state keeps its frame
    EXPECT_EQ(c.sprite->frameIndex(), frame);
    // The third value is the entry to start from, counted from 1. Giving it restarts a state that
    // is already playing.
    c.setState("walk", {{}, {}, 1});
    EXPECT_EQ(c.sprite->frameIndex(), 1);
    c.setState("walk", {{}, {}, 40}); // out of range: logged, the last entry
    EXPECT_EQ(c.sprite->frameIndex(), 4);
    // Counted beforehand, so the test can tell that the fallback to "idle" was logged.
    size_t warnings = platform::log().lines().size();
    EXPECT_TRUE(c.setState("no-such-state"));
    EXPECT_EQ(c.getState(), "idle");
    EXPECT_GT(platform::log().lines().size(), warnings);
    c.removeSprite();
    // Without a sprite there is nothing to play: setting a state reports failure, and asking for
    // it gives an empty name instead of failing.
    EXPECT_FALSE(c.setState("walk"));
    EXPECT_EQ(c.getState(), "");
    EXPECT_FALSE(c.isState("idle"));
}

TEST_F(CreatureTest, AttackEntriesCheckWithThisCreaturesOwnBox) {
    TestCreature a{world}, b{world};
    a.show({0, 0, "idle"});
    b.show({0, 0, "idle"});
    StepBody body;
    a.setState("attack");
    runMs(250); // entries 1..3 of 100 ms
    // Entry 3 began at 200 ms and is the first with an attack frame, so there has been one check.
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0]["source"], a.id);
    EXPECT_EQ(checks[0]["dashVal"], 0); // knock-back 0 still checks
    ASSERT_TRUE(a.attackBoundary);
    EXPECT_EQ(a.attackBoundary->width, 50);
    // This one starts 250 ms after the first, so the two are in different entries of the same
    // sequence.
    b.setState("attack");
    runMs(200); // a reaches 5, b reaches 3
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(a.attackBoundary->width, 80); // "attack5" wins over "attack"
    EXPECT_EQ(b.attackBoundary->width, 50); // the other of the kind keeps its own
    // The first creature reaches entry 5 at 400 ms, the other its entry 3 at 450 ms. The second
    // check is therefore the first creature's, with the 2 given for entry 5.
    EXPECT_EQ(checks[1]["dashVal"], 2);
    // The lunge of entry 2, mirrored for a creature facing decreasing x.
    EXPECT_TRUE(a.hasImpulse("moveOnAttack"));
    // The shared descriptor still answers 50 for entry 4: the box of 80 was kept by the creature
    // and not written back.
    EXPECT_EQ(a.sheet->attackBoundaryFor("attack", 4)->width, 50);
}

// A listener before the creature's own may have turned its sprite to another
// sequence: the entries read are those of the sequence the report is of.
TEST_F(CreatureTest, ASpriteReportReadsTheEntriesOfItsOwnSequence) {
    TestCreature c{world};
    c.show({0, 0, "idle"});
    StepBody body;
    ASSERT_EQ(c.getState(), "idle");
    struct Case {
        const char* shown;
        const char* reported;
        int frame;
        bool checks, lunges;
    } cases[] = {
        {"idle", "attack", 3, true, false},  // shown idle, reported attack: attack's entry 3
        {"idle", "attack", 2, false, true},  // attack's lunge
        {"attack", "idle", 3, false, false}, // shown attack, reported idle: idle has none
        {"attack", "attack", 5, true, false},
        {"attack", "walk", 5, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.shown) + " / " + k.reported + " " + std::to_string(k.frame));
        c.setState(k.shown);
        // Paused, so the sprite sends no reports of its own beside the one made by hand below.
        c.sprite->pause();
        ASSERT_EQ(c.getState(), k.shown);
        // Emptied after the state is set, so that only the report under the test counts.
        checks.clear();
        c.incomingImpulse.clear();
        c.spriteEvent({"next", k.frame, k.reported});
        EXPECT_EQ(checks.size(), k.checks ? 1u : 0u);
        EXPECT_EQ(c.hasImpulse("moveOnAttack"), k.lunges);
    }
}

TEST_F(CreatureTest, FollowUpsRunOnlyOnTheEndedReportOfTheirSequence) {
    TestCreature c{world};
    c.show({0, 0, "idle"});
    bool sentinel = false;
    c.setState("hit");
    c.setStateAfterFinish("hit", "walk", [&] { sentinel = true; });
    // "hit" plays once in 300 ms, so 350 ms is past its end. The follow-up then sets "walk", runs
    // its callback and is cleared.
    runMs(350);
    EXPECT_EQ(c.getState(), "walk");
    EXPECT_TRUE(sentinel);
    EXPECT_FALSE(c.nextState);

    // A looping sequence reports its last entry as "next": dropped, no switch.
    c.setState("idle");
    c.setStateAfterFinish("idle", "hit");
    // Past the 400 ms of one round, so the last entry has been reported and the sequence has
    // started again.
    runMs(450);
    EXPECT_EQ(c.getState(), "idle");
    EXPECT_FALSE(c.nextState);

    // A follow-up for another sequence is dropped at this one's last entry.
    c.setState("hit");
    c.setStateAfterFinish("die", "walk");
    runMs(350);
    // With its follow-up dropped, the creature stays in the ended sequence until another state is
    // set.
    EXPECT_EQ(c.getState(), "hit");
    EXPECT_TRUE(c.isSequenceEnded);
    EXPECT_FALSE(c.nextState);
}

TEST_F(CreatureTest, ThrowsAimPerCreatureAndNeedALivingTarget) {
    TestCreature thrower{world}, player{world};
    thrower.show({0, 0, "idle"});
    player.show({300, 100, "idle"});
    world.thePlayer = &player;
    thrower.setState("shoot");
    ASSERT_TRUE(thrower.targetData);
    ASSERT_EQ(thrower.targetData->size(), 2u);
    EXPECT_EQ((*thrower.targetData)[0].throwFrame, 8);
    // The aim is taken 7 entries ahead of the throw: 8 - 7 = 1 and 12 - 7 = 5. The list is in
    // order of the throw's entry, though the data names 12 first.
    EXPECT_EQ((*thrower.targetData)[0].targetFrame, 1);
    EXPECT_EQ((*thrower.targetData)[1].targetFrame, 5);
    // Long enough for all twelve entries. Having a player in the world is not enough; the thrower
    // must have selected a target.
    runMs(1250); // no selected target: nothing flies
    EXPECT_TRUE(thrower.throws.empty());

    thrower.selectedTarget = &player;
    // Setting a state that is already on keeps its frame, so "idle" comes between to start the
    // throw sequence from its first entry.
    thrower.setState("idle");
    thrower.setState("shoot");
    runMs(450); // aim of the first throw taken at entry 1, of the second at entry 5
    // Moved after both aims are taken, at entries 1 and 5, and before the first throw at entry 8.
    // A throw that aimed only on release would show 500.
    player.setPosition(500, 100);
    runMs(800);
    ASSERT_EQ(thrower.throws.size(), 2u);
    double half = player.spriteHalfHeight();
    EXPECT_EQ(thrower.throws[0]["config"]["target"]["x"], 300);
    // The aim is at the middle of the sprite: the target's y less half of the sprite's height.
    EXPECT_EQ(thrower.throws[0]["config"]["target"]["y"], 100 - half);
    // The value given with the throw in the data goes along with the aimed point.
    EXPECT_EQ(thrower.throws[0]["config"]["atk"], 3);
    EXPECT_EQ(thrower.throws[1]["config"]["target"]["x"], 300); // aimed at entry 5, before the move
    EXPECT_FALSE(thrower.targetData);                              // dropped after the last throw
    // The shared descriptor never learns an aimed point.
    EXPECT_FALSE(thrower.sheet->isThrowFrame("shoot", 8)->config.contains("target"));
}

TEST_F(CreatureTest, KnockBackAndScriptedWalks) {
    TestCreature c{world};
    c.show({100, 100, "idle"});
    auto body = std::make_shared<StepBody>();
    c.group->physicsBody = body;
    // A push from the creature's own position has no direction, and dividing by that zero distance
    // must not happen. The push of strength 0 below is dropped too.
    c.thrownAway(100, 100, 5); // from its own position: nothing
    EXPECT_FALSE(c.hasImpulse("thrownAway"));
    c.thrownAway(90, 100, 0);
    EXPECT_FALSE(c.hasImpulse("thrownAway"));
    c.thrownAway(90, 100, 5);
    ASSERT_TRUE(c.hasImpulse("thrownAway"));
    // The source is to the left at 90, so the push goes right. A strength of 5 gives 50.
    EXPECT_EQ(c.incomingImpulse[0].second.vector.x, 50);

    bool arrived = false;
    c.walkOnEvent(200, 100, [&] { arrived = true; });
    EXPECT_EQ(c.getState(), "walk");
    // The target lies straight to the right, so the whole speed of 120 is along x.
    EXPECT_EQ(c.velocity.x, 120);
    // Placed one unit short of the target, so that a single frame is enough to arrive, call back
    // and drop the target.
    c.setPosition(199, 100);
    c.enterFrame(platform::frameClock().nowMs() + 16);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(c.onTarget);
    c.runOnEvent(0, 100, [] {});
    // Running doubles the walking limit: 2 * 120.
    EXPECT_EQ(c.maxSpeed, 240);
    c.stopMove();
    EXPECT_EQ(c.getState(), "idle");
    EXPECT_EQ(c.velocity.magnitude(), 0);
}

// ---- the hit pipeline ----------------------------------------------------------------

TEST_F(CreatureTest, BossDamageCapOverTheHistory) {
    TestCreature boss{world};
    boss.show({0, 0, "idle"});
    boss.initializeDamageHistory();
    boss.damageHistory = std::vector<double>{0, 200, 180, 100}; // 480 in the three slots before
    // The limit is half of the full 1000 HP. With 480 already taken, 500 - 480 leaves 20 of this
    // hit of 100.
    EXPECT_FALSE(boss.getHit(100));
    EXPECT_EQ(boss.stats->getHP(), 980); // cut to 20
    EXPECT_EQ(boss.overDamage, 1);
    // The current slot records the damage really taken, not the 100 that was asked for.
    EXPECT_EQ((*boss.damageHistory)[0], 20);
    ASSERT_FALSE(popUps.empty());
    EXPECT_EQ(popUps.back()["config"]["point"], 20);
    // A history already past the limit cuts the hit to 0, never heals.
    boss.damageHistory = std::vector<double>{600};
    // Here 500 - 600 is below zero. Taken as it is, it would add 100 HP.
    boss.getHit(50);
    EXPECT_EQ(boss.stats->getHP(), 980);
    // The history rolls every 800 ms.
    boss.damageHistory = std::vector<double>{7};
    // One roll opens a new slot of 0 at the front and moves the 7 to the next place.
    runMs(800);
    ASSERT_EQ(boss.damageHistory->size(), 2u);
    EXPECT_EQ((*boss.damageHistory)[1], 7);
    EXPECT_EQ((*boss.damageHistory)[0], 0);
}

TEST_F(CreatureTest, CapWithAFractionalLimit) {
    // Stored under a name of its own, so the stats that the other tests use keep their 1000.
    platform::data().put("Test.Creature.stats1001", ordered_json::parse(R"({"extendedStats": {"fullhp": 1001}})"));
    TestCreature c(world, "Test.Creature.stats1001");
    c.show({0, 0, "idle"});
    c.initializeDamageHistory();
    c.getHit(600);
    // Half of 1001 is 500.5. The hit of 600 is cut to that and takes 501 HP, so the fraction is
    // rounded up.
    EXPECT_EQ(c.stats->getHP(), 1001 - 501);
}

TEST_F(CreatureTest, PoisonTicksAreNonFatalOnce) {
    TestCreature c{world};
    c.show({0, 0, "idle"});
    c.stats->variableStats["hp"] = 5;
    HitConfig tick;
    tick.nonFatal = true;
    // A light hit brings no reaction, which is why the state stays "idle" below.
    tick.light = true;
    // 10 on 5 HP would kill, so the tick stops at 1 and reports no death. From 1 HP the same tick
    // does kill and returns true.
    EXPECT_FALSE(c.getHit(10, nullptr, &tick));
    EXPECT_EQ(c.stats->getHP(), 1);
    EXPECT_EQ(c.getState(), "idle"); // no reaction
    EXPECT_TRUE(c.getHit(10, nullptr, &tick));
    EXPECT_EQ(c.stats->getHP(), 0);

    // With directDie (the player): 1 HP left; at exactly 1 HP the next tick kills.
    TestCreature p{world};
    p.setType("player");
    p.show({0, 0, "idle"});
    p.stats->variableStats["hp"] = 5;
    tick.directDie = true;
    EXPECT_FALSE(p.getHit(10, nullptr, &tick));
    EXPECT_EQ(p.stats->getHP(), 1);
    EXPECT_TRUE(p.getHit(10, nullptr, &tick));
    // The death is shown although the tick is light: that flag holds back the hit reaction, not
    // the "die" state here.
    EXPECT_EQ(p.getState(), "die");
}

TEST_F(CreatureTest, ReactionsStatusesAndFlags) {
    TestCreature c{world};
    c.show({0, 0, "idle"});
    Script::Game::Creatures::BuffRecord stunned{"stunned", {}}, constricted{"constricted", {}};
    c.getHit(10, &stunned);
    EXPECT_EQ(c.getState(), "hit");
    ASSERT_TRUE(c.nextState);
    // The reaction leaves a follow-up behind that will return the creature to "idle" when "hit"
    // has played.
    EXPECT_EQ(*c.nextState->after, "idle");
    c.setState("idle");
    c.getHit(10, &constricted);
    EXPECT_EQ(c.getState(), "idle"); // the status suppresses the reaction

    HitConfig noChange;
    // With state changes barred, a hit beyond the remaining HP empties it but must not start
    // "die".
    noChange.canChangeState = false;
    noChange.isCritical = true;
    auto& sounds = world.sounds;
    sounds.clear(); // the statuses' own sounds
    popUps.clear();
    c.getHit(2000, nullptr, &noChange);
    EXPECT_EQ(c.stats->getHP(), 0);
    EXPECT_NE(c.getState(), "die");
    // The critical sound is played alone, without a second sound for the same hit.
    EXPECT_EQ(sounds, std::vector<std::string>{"critical-attack"});
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_EQ(popUps[0]["type"], "critical-damage");

    // Invulnerable: nothing at all.
    TestCreature inv{world};
    inv.show({0, 0, "idle"});
    inv.stats->extendedStats["eva"] = 9999;
    popUps.clear();
    // No damage, no death and no pop-up: the hit ends before any of its effects.
    EXPECT_FALSE(inv.getHit(50));
    EXPECT_EQ(inv.stats->getHP(), 1000);
    EXPECT_TRUE(popUps.empty());
}

TEST_F(CreatureTest, TutorialAttackSparesThePlayerButStillReacts) {
    TestCreature p{world};
    p.setType("player");
    p.show({0, 0, "idle"});
    // The flag spares only a creature of type "player". The enemy below takes its 30 and falls to
    // 970.
    world.hudSide.tutorial["ontutorial-attack"] = true;
    p.getHit(30);
    EXPECT_EQ(p.stats->getHP(), 1000);
    EXPECT_EQ(p.getState(), "hit");
    EXPECT_EQ(popUps.size(), 1u);
    TestCreature e{world};
    e.show({0, 0, "idle"});
    e.getHit(30);
    EXPECT_EQ(e.stats->getHP(), 970);
}

TEST_F(CreatureTest, HitTintShowsThenGivesWayToTheFieldTint) {
    TestCreature c{world};
    c.show({0, 0, "idle"});
    Script::Game::Creatures::Component::ColorModifier::Params field;
    // This tint stays for as long as it is set, while that of a hit ends by itself. Both may be on
    // at once, and the hit's is shown first.
    field.name = "Field";
    field.type = "Field";
    field.rgba = {0.5, 0.5, 0.7, 1};
    c.setColorModifier(std::make_shared<Script::Game::Creatures::Component::ColorModifier>(field));
    EXPECT_DOUBLE_EQ(c.sprite->fill.b, 0.7);
    c.getHit(1);
    // The hit's green of 0.4 replaces the field's 0.5 at once.
    EXPECT_DOUBLE_EQ(c.sprite->fill.g, 0.4);
    // By now the hit's tint is over, and the field's must come back on both the sprite and the
    // shadow.
    runMs(250);
    EXPECT_DOUBLE_EQ(c.sprite->fill.b, 0.7);
    EXPECT_DOUBLE_EQ(c.shadow->fill.b, 0.7);
}

TEST_F(CreatureTest, UpdateStatsFromItems) {
    TestCreature c{world};
    c.show({0, 0, "idle"});
    c.stats->variableStats["hp"] = 100;
    c.updateStats(nlohmann::json::parse(R"({"category": "var", "value": {"hp": {"add": 50, "mul": 0.1}}})"));
    // The share is taken of the full HP, not of the present one: 100 + 50 + 0.1 * 1000 = 250.
    EXPECT_EQ(c.stats->getHP(), 250);
    c.updateStats(nlohmann::json::parse(R"({"category": "modifier", "add": "ring", "modifier": {"add": {"def": 4}}})"));
    EXPECT_EQ(c.stats->get("def"), 4);
    // The modifier is taken away by the name it was added under, which brings the value back to 0.
    c.updateStats(nlohmann::json::parse(R"({"category": "modifier", "remove": "ring"})"));
    EXPECT_EQ(c.stats->get("def"), 0);
}

TEST_F(CreatureTest, CreaturesOfOneKindShareTheirSheetButPlayApart) {
    TestCreature a{world}, b{world};
    a.show({0, 0, "idle"});
    b.show({50, 0, "idle"});
    // Compares the pointers: both sprites use one sheet, so what a sprite is playing must be kept
    // in the sprite.
    EXPECT_EQ(a.sprite->sheet(), b.sprite->sheet());
    a.setState("attack");
    runMs(250);
    EXPECT_EQ(a.getState(), "attack");
    EXPECT_EQ(b.getState(), "idle");
    EXPECT_EQ(b.sprite->sequences().size(), 6u);
    // Taking one creature away must leave the shared sheet usable for the other.
    a.remove();
    EXPECT_EQ(b.sprite->sequence(), "idle");
}

TEST_F(CreatureTest, MissingDescriptorStandsInWithAStill) {
    platform::data().put("Test.Creature.statsOnly", ordered_json::parse(R"({})"));
    Creature c(world, "", "Image/Enemy/none/sprite.png", "Image.Enemy.no-such-kind.sprite", "Test.Creature.statsOnly");
    c.stats->reset(1);
    c.show({10, 10, "walk"});
    EXPECT_EQ(c.getState(), "idle");
    // The still is put on the clock like any sprite, so frames must pass without trouble.
    runMs(100);
    EXPECT_TRUE(c.isDead() == false);
    c.remove();
    EXPECT_TRUE(c.group->isRemoved());
}

TEST_F(CreatureTest, ACreatureDestroyedInALayerIsNeverCalledBack) {
    // Lives outside the inner block, so the pictures put in it outlast the creature.
    auto layer = platform::newGroup();
    int other = 0;
    {
        TestCreature c{world};
        c.insertTo(*layer);
        c.show({0, 0, "walk"});
        other = c.id;
    }
    // The id was copied before the end of the block. The creature must be out of the register, or
    // a late lookup would return a dangling pointer.
    EXPECT_EQ(Creature::byId(other), nullptr);
    runMs(500); // its sprite is still in the layer and on the clock
    // The creature's end does not clear the layer: both children it put there remain, and their
    // reports must no longer reach it.
    EXPECT_EQ(layer->numChildren(), 2u);
}
