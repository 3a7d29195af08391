// The hero's skills: levels, purchases and resets, the checks and SP of a
// use, the overlay standing in for the hero, the moves' figures, pause and
// resume, the skill damage rules and bad save records.
#include "Script/Game/Creatures/Players/PlayerFixture.h"

#include <cmath>

#include "Script/Boid/LQProximityDatabase.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Text/NewGameState.h"
#include "Text/SkillList.h"

using namespace playertest;
using Script::Game::Creature;
using Script::Game::Creatures::Players::SkillHandler;

namespace {

// A still enemy the chain and the strikes can find in the proximity grid.
struct Dummy : Creature {
    explicit Dummy(Script::Game::Fields::World& world)
        : Creature(world, "Image/Enemy/scorpion/scorpion-shadow.png", "Image/Enemy/scorpion/sprite.png",
                   "Image.Enemy.scorpion.sprite", "Image.Enemy.scorpion.stats") {
        name = "dummy";
        setType("enemy");
        // The same id that withGrid reports as the current section.
        section = "1";
        stats->reset(3);
        initializeBoidVariables();
    }
};

// Fixture for these tests: it writes levels and SP straight into the hero's data, so a test can
// reach any skill state without buying or earning it. The enemies it makes belong to the fixture
// and last until TearDown.
class Skills : public PlayerFixture {
protected:
    SkillHandler& skills() { return *player->SkillHandler; }
    // Writes the level directly and then refreshes what is derived from it, such as damage bonuses
    // and modifiers. No ability points are taken, and an id outside the skill list is accepted
    // too, which the refusal test needs.
    void setLevel(const std::string& id, int level) {
        skills().skills[id] = level;
        skills().updateSkillStats(*player, id);
    }
    void setSp(double sp) {
        player->stats->variableStats["sp"] = sp;
    }
    // True if the sound was played at least once since world.sounds was last cleared; order and
    // count are ignored.
    bool heard(const std::string& sound) const {
        return std::find(world.sounds.begin(), world.sounds.end(), sound) != world.sounds.end();
    }
    // Frames until the skill has ended (at most `limit`).
    bool runSkillOut(int limit = 900) {
        // The state is checked before each frame, so no frame runs when no skill is active. The
        // result is then true as well, which is why callers first assert that use() succeeded.
        for (int i = 0; i < limit && skills().isOnSkill(); ++i) frame();
        return !skills().isOnSkill();
    }
    // Installs the grid in the shared Boid database, so it is called before the hero is placed and
    // enemies are added. Tests that don't search for targets through the grid leave it out.
    void withGrid() {
        db = Script::Boid::LQProximityDatabase::create(2000, 2000, 20, 20);
        db->currentSection = [] { return Script::Boid::SectionId("1"); };
        Script::Boid::Boid::database() = db;
    }
    // Adds an enemy to the layer and shows it idle at x, y. The returned reference stays valid
    // when more enemies are added: growing the vector moves the pointers, not the creatures.
    Dummy& enemyAt(double x, double y) {
        dummies.push_back(std::make_unique<Dummy>(world));
        dummies.back()->insertTo(*layer);
        dummies.back()->show({x, y, "idle"});
        return *dummies.back();
    }
    // The order matters. The dummies hold a reference to the world, so they go before the base
    // class tears its side down. The shared database is cleared last, or the next test would start
    // with this test's grid.
    void TearDown() override {
        dummies.clear();
        PlayerFixture::TearDown();
        Script::Boid::Boid::database().reset();
    }
    std::shared_ptr<Script::Boid::LQProximityDatabase> db;
    std::vector<std::unique_ptr<Dummy>> dummies;
    std::shared_ptr<platform::Group> layer = platform::newGroup();
};

// ---- the table's figures ---------------------------------------------------------------------

TEST_F(Skills, XSlashAtLevelOneCostsThirtySpAndCoolsDownForFiveSeconds) {
    setLevel("x-slash", 1);
    EXPECT_EQ(skills().getSpCost("x-slash"), 30);
    EXPECT_EQ(skills().getCooldownTime("x-slash"), 5000);
    // The value is a factor on the base time: 5000 ms x 0.8 = 4000 ms.
    world.djinnSide.skills[{"estel", 3}] = 0.8;
    EXPECT_EQ(skills().getCooldownTime("x-slash"), 4000) << "estel's third skill shortens every cooldown";
    EXPECT_EQ(skills().getSpCost("battle-art"), std::nullopt) << "a passive skill is never paid for";
}

// Levels 1 to 5 cost 2 points each and levels 6 and 7 cost 3 each, so level 7 returns 10 + 6 = 16.
// A level written by setLevel counts as paid for, unlike the starting levels in the next test.
TEST_F(Skills, ResettingXSlashAtLevelSevenReturnsWhatWasPaid) {
    standOnBattleMap();
    setLevel("x-slash", 7);
    const int before = player->playerStats->abilityPoint;
    EXPECT_EQ(skills().resetAllSkill(*player), 16) << "2 x 5 + 3 x 2";
    EXPECT_EQ(skills().getLevel("x-slash"), 0) << "back at once at level 0: the hero's level is 1 or more";
    EXPECT_EQ(player->playerStats->abilityPoint, before) << "the caller adds the refund";
}

// Levels granted by the new game state are free and must stay out of the refund. Otherwise each
// reset would turn them into points that could be spent again.
TEST_F(Skills, RepeatedResetsMintNoPointsFromFreeLevels) {
    Text::NewGameState::set("skills", {{Text::NewGameState::text("gameMode", "menu"), {{"x-slash", 3}}}});
    // The start state is set first because the new hero takes its skill levels from it when built.
    // The old hero is destroyed before the new one exists, and world.thePlayer must then be
    // pointed at the new object or it would dangle.
    player.reset();
    player = std::make_unique<Player>(world);
    world.thePlayer = player.get();
    ASSERT_EQ(skills().getLevel("x-slash"), 3);
    player->playerStats->abilityPoint = 4;
    ASSERT_TRUE(skills().upgrade(*player, "x-slash"));
    EXPECT_EQ(skills().resetAllSkill(*player), 2) << "only level 4 was bought";
    EXPECT_EQ(skills().resetAllSkill(*player), 0) << "a second reset has nothing to give back";
}

// Level -1 is locked, 0 is unlocked but not learnt, and 1 or more is learnt. A dependency counts
// only from level 1.
TEST_F(Skills, ADependentSkillUnlocksOnlyOnceItsDependencyIsLearnt) {
    // High enough for moon-blade, which unlocks further down at this same hero level; until then
    // x-slash alone holds it back.
    player->playerStats->baseStats["level"] = 10;
    setLevel("x-slash", 0);
    skills().update(*player);
    EXPECT_EQ(skills().getLevel("moon-blade"), -1) << "x-slash at level 0 is not learnt";
    player->playerStats->abilityPoint = 2;
    // No update() follows this purchase, so upgrade() itself must unlock the skills that depend on
    // the one bought. The two points are exactly the price of level 1.
    ASSERT_TRUE(skills().upgrade(*player, "x-slash"));
    EXPECT_EQ(skills().getLevel("moon-blade"), 0);
    EXPECT_EQ(player->playerStats->abilityPoint, 0);
    EXPECT_EQ(player->playerStats->specialAttack["x-slash"].add, 10) << "level 1 gives its damage bonus";
    EXPECT_FALSE(skills().upgrade(*player, "moon-blade")) << "no points left: nothing bought";
    EXPECT_EQ(skills().getLevel("moon-blade"), 0);
}

TEST_F(Skills, ArmMasterInstallsItsModifierAlreadyAtLevelZero) {
    setLevel("arm-master", 0);
    // This check has to come before the lookups below, since operator[] would create a missing
    // modifier and hide its absence.
    ASSERT_TRUE(player->playerStats->modifiers.count("arm-master-modifier"));
    EXPECT_EQ(player->playerStats->modifiers["arm-master-modifier"].add["atk"], 0);
    setLevel("arm-master", 5);
    EXPECT_DOUBLE_EQ(player->playerStats->modifiers["arm-master-modifier"].mul["atk"], 0.1);
}

// ---- a use ------------------------------------------------------------------------------------

TEST_F(Skills, AUseWithExactlyTheCostLeavesNoSpAndShowsTheOverlay) {
    standOnBattleMap();
    setLevel("x-slash", 1);
    // Exactly the price of level 1, so the comparison with the cost must accept equality. The next
    // test takes the other side of the limit with 29.
    setSp(30);
    ASSERT_TRUE(skills().use("x-slash"));
    EXPECT_EQ(player->stats->getSP(), 0);
    EXPECT_TRUE(skills().isOnSkill());
    EXPECT_TRUE(skills().sprite->isVisible);
    EXPECT_FALSE(player->sprite->isVisible) << "the overlay stands in for the hero";
    EXPECT_TRUE(player->stats->unaffected);
    EXPECT_EQ(skills().getSpriteSequence(), "x-slash-left");
    EXPECT_TRUE(heard("open-skill"));
    EXPECT_FALSE(skills().use("x-slash")) << "one skill at a time";
    ASSERT_TRUE(runSkillOut());
    EXPECT_TRUE(player->sprite->isVisible);
    EXPECT_FALSE(player->stats->unaffected);
    EXPECT_TRUE(skills().effect.empty()) << "both x-slash effects are gone by the end";
    EXPECT_TRUE(skills().trans.empty());
    // The strike count outlives the skill, so it can still be read here after the overlay has
    // gone.
    EXPECT_GE(skills().strikes, 1);
}

TEST_F(Skills, OneSpShortBlinksTheBarAndStartsNothing) {
    standOnBattleMap();
    setLevel("x-slash", 1);
    setSp(29);
    EXPECT_FALSE(skills().use("x-slash"));
    EXPECT_EQ(world.hudSide.spBarBlinks, 1);
    EXPECT_TRUE(heard("not-enough-sp"));
    EXPECT_FALSE(skills().isOnSkill());
    EXPECT_EQ(player->stats->getSP(), 29);
}

TEST_F(Skills, RefusedUsesChangeNothing) {
    standOnBattleMap();
    // Far more than any cost here, so a refusal can't come from a lack of SP. That is the refusal
    // that blinks the bar and plays a sound; the ones below must stay silent.
    setSp(500);
    struct Case {
        const char* what;
        std::string skill;
        int level;
        const char* status; // silenced ("snaked") or paralyzed ("stunned")
    };
    for (const Case& c : {Case{"not bought", "x-slash", 0, nullptr}, Case{"locked", "x-slash", -1, nullptr},
                          Case{"passive", "battle-art", 3, nullptr}, Case{"silenced", "x-slash", 1, "snaked"},
                          Case{"paralyzed", "x-slash", 1, "stunned"}, Case{"no such skill", "spin-attack", 1, nullptr}}) {
        setLevel(c.skill, c.level);
        if (c.status) player->setStatus(c.status, {{"duration", 5000}});
        // Cleared after the level and status are set, so that only sounds made by use() itself are
        // counted.
        world.sounds.clear();
        EXPECT_FALSE(skills().use(c.skill)) << c.what;
        EXPECT_FALSE(skills().isOnSkill()) << c.what;
        EXPECT_EQ(player->stats->getSP(), 500) << c.what;
        // The blink count isn't reset between cases, so it has to stay at 0 through the whole
        // loop.
        EXPECT_EQ(world.hudSide.spBarBlinks, 0) << c.what;
        EXPECT_TRUE(world.sounds.empty()) << c.what;
        // Without this the silence would carry over into the paralyzed case, which would then be
        // refused for the wrong reason.
        if (c.status) player->removeStatus(c.status);
    }
}

// Death is put off while a skill runs: hp is already 0 during the frame below, yet the overlay
// keeps playing. No extra frame runs after the skill ends, so the fall must begin as part of that
// ending.
TEST_F(Skills, AHeroKilledDuringASkillFallsWhenItEnds) {
    standOnBattleMap();
    setLevel("x-slash", 1);
    setSp(100);
    ASSERT_TRUE(skills().use("x-slash"));
    player->stats->variableStats["hp"] = 0;
    frame();
    EXPECT_TRUE(skills().isOnSkill()) << "the skill plays on";
    ASSERT_TRUE(runSkillOut());
    EXPECT_EQ(player->getState(), "die");
}

TEST_F(Skills, APauseFreezesTheOverlayAndWhatTheSkillStarted) {
    standOnBattleMap();
    setLevel("mirage", 1);
    setSp(500);
    ASSERT_TRUE(skills().use("mirage"));
    // Stops at the first frame with a copy on screen. The extra frame after the size check lets
    // the copy's slide get under way, so the pause catches it in motion.
    for (int i = 0; i < 200 && skills().copy.empty(); ++i) frame();
    ASSERT_EQ(skills().copy.size(), 1u) << "level 1 makes one copy";
    frame();
    player->pause();
    const int entry = skills().sprite->frameIndex();
    const double copyY = skills().copy[0]->y;
    // Long enough for a running overlay or slide to move on visibly, so unchanged values show that
    // both have stopped.
    runMs(1000);
    EXPECT_EQ(skills().sprite->frameIndex(), entry);
    EXPECT_DOUBLE_EQ(skills().copy[0]->y, copyY) << "the copy's slide waits";
    EXPECT_TRUE(world.battleSide.mirages.empty()) << "no ally while paused";
    player->resume();
    ASSERT_TRUE(runSkillOut());
    // The ally appears only once the resumed skill has run on, and just one appears, so the pause
    // neither lost it nor doubled it.
    ASSERT_EQ(world.battleSide.mirages.size(), 1u);
    EXPECT_DOUBLE_EQ(world.battleSide.mirages[0]["y"].get<double>(), player->getY() + 25) << "copy 1 goes below";
    EXPECT_TRUE(skills().copy.empty());
}

TEST_F(Skills, MirageAtLevelFourMakesTwoAlliesBelowAndAbove) {
    standOnBattleMap();
    setLevel("mirage", 4);
    setSp(500);
    ASSERT_TRUE(skills().use("mirage"));
    ASSERT_TRUE(runSkillOut());
    ASSERT_EQ(world.battleSide.mirages.size(), 2u);
    // The hero stands at y 100: the first copy goes 25 below to 125, the second 25 above to 75.
    EXPECT_DOUBLE_EQ(world.battleSide.mirages[0]["y"].get<double>(), 125);
    EXPECT_DOUBLE_EQ(world.battleSide.mirages[1]["y"].get<double>(), 75);
    const auto& stats = world.battleSide.mirages[0]["stats"];
    EXPECT_DOUBLE_EQ(stats["atk"].get<double>(), player->stats->get("atk") * 0.5);
    EXPECT_DOUBLE_EQ(stats["acc"].get<double>(), player->stats->get("acc")) << "accuracy is copied unchanged";
}

// ---- the moves -----------------------------------------------------------------------------------

TEST_F(Skills, ADashCoversPointZeroOneTwoTimesDistanceSquaredInTwiceDistanceMs) {
    standOnBattleMap();
    setLevel("dash", 1); // 90 units
    setSp(100);
    ASSERT_TRUE(skills().use("dash"));
    // The impulse is handed to the hero during a frame, not inside use(), so one frame must run
    // before it can be found.
    frame();
    // Points into the hero's impulse container, so it is read before the next frame can change
    // that container.
    const Script::Boid::Impulse* dash = nullptr;
    for (auto& [k, imp] : player->incomingImpulse)
        if (k == "moveOnDash") dash = &imp;
    ASSERT_TRUE(dash);
    const double speed = std::hypot(dash->vector.x, dash->vector.y);
    EXPECT_DOUBLE_EQ(speed, 540) << "6 x distance per second";
    EXPECT_GT(dash->vector.x, 0) << "along the heading: facing increasing x";
    // Worked through for 90 units: 540 units per second for 180 ms gives 97.2, and 0.012 x 8100
    // gives 97.2 as well. The distance covered is therefore a little more than the nominal 90.
    EXPECT_NEAR(speed * 180 / 1000, 0.012 * 90 * 90, 1e-9) << "over 2 x 90 ms";
    EXPECT_TRUE(player->status->is("dashed"));
    ASSERT_TRUE(runSkillOut());
}

TEST_F(Skills, ADashThroughAnEnemyTurnsTheHeroBackAndStunsWithBattleArt) {
    standOnBattleMap();
    setLevel("dash", 1);
    setLevel("battle-art", 2);
    setSp(100);
    Dummy& e = enemyAt(150, 100);
    ASSERT_TRUE(skills().use("dash"));
    // The return value says whether the contact blocks the hero: false lets the dash through, true
    // stops it.
    EXPECT_FALSE(skills().preCollision("enemy", &e)) << "the hero passes through enemies";
    EXPECT_FALSE(skills().preCollision("random-object", nullptr)) << "and objects";
    EXPECT_TRUE(skills().preCollision("background", nullptr)) << "walls stop a dash";
    ASSERT_TRUE(runSkillOut());
    EXPECT_FALSE(player->isHeadingLeft) << "the side flips; left stays left";
    EXPECT_EQ(player->SpriteHandler->heads, "left");
    EXPECT_TRUE(e.status->is("stunned"));
}

TEST_F(Skills, ChainSliceWithNobodyInRangeLandsBesideItsStart) {
    withGrid();
    standOnBattleMap(300, 300);
    setLevel("chain-slice", 1);
    setSp(500);
    enemyAt(700, 300); // 400 away: outside the 300 radius
    ASSERT_TRUE(skills().use("chain-slice"));
    bool sawEnd = false;
    for (int i = 0; i < 300 && skills().isOnSkill(); ++i) {
        frame();
        if (skills().getSpriteSequence() == "chain-end") sawEnd = true;
        // rfind with position 0 can only match at the start of the string, so npos means the
        // sequence name doesn't begin with chain-step.
        EXPECT_EQ(skills().getSpriteSequence().rfind("chain-step", 0), std::string::npos) << "no step is taken";
    }
    EXPECT_TRUE(sawEnd);
    // Started at 300, so the landing spot is 20 units to the side.
    EXPECT_DOUBLE_EQ(player->getX(), 320);
    EXPECT_EQ(skills().strikes, 0);
}

TEST_F(Skills, ChainSliceAlternatesBetweenTwoEnemiesWithoutRepeatingAStep) {
    withGrid();
    standOnBattleMap(300, 300);
    setLevel("chain-slice", 2); // four steps
    setSp(500);
    // Both are inside the 300 radius: this one is 100 from the hero, the other about 144. They
    // stand about 82 apart, so each can be reached from the other.
    Dummy& a = enemyAt(400, 300);
    Dummy& b = enemyAt(420, 380);
    ASSERT_TRUE(skills().use("chain-slice"));
    std::vector<int> struck;
    std::vector<int> steps;
    for (int i = 0; i < 600 && skills().isOnSkill(); ++i) {
        frame();
        // A target of 0 means none is chosen yet. An entry is added when the target or the step
        // changes. A chain step repeating both would go unrecorded and leave fewer than four
        // entries, so the size check below catches it.
        if (skills().chainPinpointTarget && (struck.empty() || struck.back() != skills().chainPinpointTarget ||
                                             steps.back() != skills().lastStep)) {
            struck.push_back(skills().chainPinpointTarget);
            steps.push_back(skills().lastStep);
        }
        if (!skills().isOnSkill()) break;
    }
    ASSERT_EQ(struck.size(), 4u);
    for (size_t i = 1; i < struck.size(); ++i) {
        EXPECT_NE(struck[i], struck[i - 1]) << "the chain bounces between the two";
        EXPECT_NE(steps[i], steps[i - 1]) << "the step never repeats";
    }
    // Which of the two comes first is left open; only the alternation is required.
    EXPECT_TRUE(struck[0] == a.id || struck[0] == b.id);
}

TEST_F(Skills, SwordDanceAtLevelOneStrikesAlternateHalvesWithoutALoop) {
    withGrid();
    standOnBattleMap(300, 300);
    setLevel("sword-dance", 1);
    setSp(500);
    Dummy& a = enemyAt(340, 300);
    Dummy& b = enemyAt(300, 360);
    const double hpA = a.stats->getHP(), hpB = b.stats->getHP();
    ASSERT_TRUE(skills().use("sword-dance"));
    // Starts with the sequence shown right after use(); the loop then adds one entry per change. A
    // looping middle sequence would therefore show up as an extra entry between the dance and its
    // end.
    std::vector<std::string> shown{skills().getSpriteSequence()};
    for (int i = 0; i < 900 && skills().isOnSkill(); ++i) {
        frame();
        if (skills().isOnSkill() && skills().getSpriteSequence() != shown.back())
            shown.push_back(skills().getSpriteSequence());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"sword-dance-left", "sword-end"}));
    EXPECT_EQ(skills().strikes, 6) << "five strikes in the dance, one as it ends";
    EXPECT_LT(a.stats->getHP(), hpA);
    // Each strike skips half the targets, so both enemies losing hp shows that the halves really
    // swap.
    EXPECT_LT(b.stats->getHP(), hpB) << "each strike hits every second target, the next the others";
}

TEST_F(Skills, FatalDaggerWithoutATargetHopsTwentyFourUnits) {
    standOnBattleMap();
    setLevel("fatal-dagger", 1);
    setSp(500);
    ASSERT_TRUE(skills().use("fatal-dagger"));
    // Holds a copy, because the impulse may be gone from the hero's container by the time the
    // skill has ended.
    std::optional<Script::Boid::Impulse> hop;
    for (int i = 0; i < 300 && skills().isOnSkill(); ++i) {
        frame();
        for (auto& [k, imp] : player->incomingImpulse)
            if (k == "moveOnDash") hop = imp;
    }
    ASSERT_FALSE(skills().isOnSkill()) << "it ends after its first sequence";
    ASSERT_TRUE(hop);
    // Speed is in units per second and the hop time in milliseconds, hence the division by 1000.
    EXPECT_DOUBLE_EQ(hop->vector.x * SkillHandler::FATAL_HOP_TIME / 1000, 24);
}

// ---- the damage rules -----------------------------------------------------------------------------

TEST_F(Skills, TheFatalPullIsAlwaysCriticalAndTheSwarmHitsForASeventh) {
    standOnBattleMap();
    setLevel("fatal-dagger", 1);
    setSp(500);
    // With no critical rate of its own, a critical hit can come only from the skill's rule.
    player->playerStats->extendedStats["cri"] = 0;
    Dummy& victim = enemyAt(160, 100);
    ASSERT_TRUE(skills().use("fatal-dagger"));
    // The damage rule looks at the sequence the overlay is showing, so setting it by hand selects
    // the swarm or the pull without playing the skill through.
    skills().sprite->setSequence("fatal-disappeared");
    player->playerStats->isOtherFrame = true;
    auto swarm = player->stats->damageTo({"stand", player.get(), &victim});
    EXPECT_FALSE(swarm.isCritical);
    const double base = player->stats->get("atk");
    // The doubling is part of both hits, even though the swarm isn't marked critical. With an atk
    // of 100 and a sty of 10, for example, this is 210 x 2 + 2 + 2 = 424, and the swarm deals 424
    // / 7, about 60.6.
    const double full = (base + 110) * 2 + std::ceil(0.132 * player->stats->get("sty")) + 2;
    EXPECT_NEAR(swarm.atk, full / 7, 1e-9);
    // No frame runs in this test, so the stun doesn't wait for the hit to be played out.
    EXPECT_TRUE(victim.status->is("stunned"));
    skills().sprite->setSequence("fatal-end");
    auto pull = player->stats->damageTo({"stand", player.get(), &victim});
    EXPECT_TRUE(pull.isCritical) << "with a critical rate of 0";
    EXPECT_NEAR(pull.atk, full, 1e-9);
}

// ---- the save record --------------------------------------------------------------------------------

TEST_F(Skills, ABadSkillRecordIsClampedOrRefusedOneLineEach) {
    ordered_json record = ordered_json::parse(R"({"skills": {
        "x-slash": 3, "dash": 42, "mirage": -7, "moon-blade": "5", "spin-attack": 2, "arm-master": 2.5}})");
    // Drops earlier messages so that the count below covers only this load.
    platform::log().clear();
    skills().load(record);
    EXPECT_EQ(skills().getLevel("x-slash"), 3) << "the rest of the record is kept";
    EXPECT_EQ(skills().getLevel("dash"), 10) << "clamped to the row's maximum";
    EXPECT_EQ(skills().getLevel("mirage"), -1) << "clamped to locked";
    EXPECT_EQ(skills().getLevel("moon-blade"), -1) << "mistyped: locked";
    EXPECT_EQ(skills().getLevel("arm-master"), 2) << "a fraction is cut";
    // The fraction in arm-master is cut without a warning, and the valid x-slash gives none
    // either, so six entries yield four lines.
    EXPECT_EQ(warnings(), 4u) << "dash, mirage, moon-blade, spin-attack";
    ordered_json saved = ordered_json::object();
    skills().save(saved);
    EXPECT_FALSE(saved["skills"].contains("spin-attack"));
    // One entry for each skill in the list, including those the loaded record didn't mention.
    EXPECT_EQ(saved["skills"].size(), Text::SkillList::instance().ids().size());
}

} // namespace
