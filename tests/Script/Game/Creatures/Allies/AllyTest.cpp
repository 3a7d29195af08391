// An ally on the field: shown beside the hero, fights, falls and is
// revived; the manager's roster, panels and mode switches.
#include "AllyFixture.h"

#include <cmath>

#include "platform/DataModules.h"
#include "platform/Log.h"

#include "Script/Game/Creatures/Component/Status.h"

namespace combattest {
namespace {

class AllyLife : public AllyFight {};

TEST_F(AllyLife, AnAllyIsShownBesideThePlayerAtHisLevelWithFullBars) {
    player->stats->baseStats[StatId::Level] = 6;
    Ally* a = show("jameel");
    EXPECT_EQ(a->stats->getBase(StatId::Level), 6);
    EXPECT_NEAR(a->getX(), player->getX(), 5);
    EXPECT_NEAR(a->getY(), player->getY(), 5);
    EXPECT_GT(a->stats->getFullHP(), 30) << "rescaled to level 6";
    EXPECT_DOUBLE_EQ(a->stats->getHP(), a->stats->getFullHP());
    EXPECT_DOUBLE_EQ(a->stats->getSP(), a->stats->getFullSP());
    EXPECT_EQ(a->getType(), "ally");
    step();
    EXPECT_EQ(a->fsm->current(), "idle");
}

TEST_F(AllyLife, AddingAnAllyAlreadyOnTheFieldKeepsOneEntryAndOnePanel) {
    Ally* a = show("jameel");
    allies->addAlly(*a);
    EXPECT_EQ(allies->allies.size(), 1u);
    EXPECT_EQ(count("addAllyHUD"), 1);
    EXPECT_EQ(count("addMiniAlly"), 1);
}

TEST_F(AllyLife, AMirageEndsOnceWhenItsLifetimeAndItsDeathBothEndIt) {
    Ally* m = show("mirage", Script::Game::Fields::AllyParams::fromJson({{"mirageDuration", 500}}));
    runFor(400);
    m->mirageEnd();
    runFor(2000);
    EXPECT_EQ(count("removeAllyHUD"), 1);
    EXPECT_TRUE(allies->allies.empty());
    EXPECT_FALSE(allies->getJoinedAlly("mirage")) << "the roster entry goes with it";
    EXPECT_EQ(count("checkDungeonProgress"), 0) << "a copy whose lifetime ends reports nothing";
}

TEST_F(AllyLife, AKilledMirageReportsAfterItsDieTimeThenFadesAndLeaves) {
    Ally* m = show("mirage");
    m->getHit(1e6);
    runFor(1400);
    EXPECT_EQ(count("checkDungeonProgress"), 0);
    runFor(200);
    ASSERT_EQ(count("checkDungeonProgress"), 1);
    EXPECT_EQ(records["checkDungeonProgress"][0].value("partyIsDead", ""), "mirage");
    EXPECT_EQ(allies->allies.size(), 1u) << "still fading";
    runFor(1600);
    EXPECT_TRUE(allies->allies.empty());
}

TEST_F(AllyLife, ShowingAgainCancelsTheTimersOfTheEarlierShowing) {
    Ally* a = show("jameel");
    a->waitToAttack();
    a->show({player->getX(), player->getY(), 1, std::nullopt, std::nullopt, {}});
    runFor(400); // beyond jameel's longest attack wait, no enemy in sight
    EXPECT_FALSE(a->readyAttack) << "the earlier attack wait no longer sets the flag";
}

TEST_F(AllyLife, TheAllySeesATargetStrikesItAndItsKillGivesTheHeroExperience) {
    Ally* a = show("jameel");
    platform::rng().clearSequence();
    // Within the strike box already: the unit world does not step the physics that moves walkers.
    Enemy* e = spawn("bandit", a->getX() + 60, a->getY());
    ASSERT_TRUE(e);
    e->stats->variableStats[StatId::HP] = 1;
    e->setOnEvent(true); // stands still
    bool chased = false, attacked = false;
    for (int i = 0; i < 600 && !e->isDying(); ++i) {
        step();
        chased = chased || a->fsm->current() == "chase";
        attacked = attacked || a->isAttack() || a->isSkill();
    }
    EXPECT_TRUE(chased);
    EXPECT_TRUE(attacked);
    EXPECT_TRUE(e->isDying()) << "the ally's blow killed it";
    EXPECT_GT(sides.battleSide.exp, 0) << "an ally's kill counts for the hero";
}

TEST_F(AllyLife, AComboStepThatHitNothingEndsTheComboInItsRecovery) {
    Ally* a = show("jameel");
    step();
    a->states->currentAttack = 1;
    a->states->enableCombo = false;
    a->setState("attack-1");
    runFor(600);
    EXPECT_EQ(a->states->currentAttack, 0);
    EXPECT_NE(a->getState(), "attack-2");
}

TEST_F(AllyLife, SwitchingModesHoldsTheDeadTooUnlessItIsTheSummonSwitch) {
    Ally* alive = show("jameel");
    Ally* fallen = show("goltas");
    fallen->getHit(1e6);
    step();
    allies->switchAllyMode({{"active", false}});
    step();
    EXPECT_EQ(alive->fsm->current(), "waiting");
    EXPECT_EQ(fallen->fsm->current(), "waiting");
    allies->switchAllyMode({{"active", true}});
    step();
    fallen->fsm->setCurrent("die");
    allies->switchAllyMode({{"summon", false}});
    step();
    EXPECT_EQ(alive->fsm->current(), "waiting");
    EXPECT_EQ(fallen->fsm->current(), "die") << "the summon switch holds only the living";
}

TEST_F(AllyLife, ADeadAllyIsRevivedBetweenSectionsButADeadMirageIsNot) {
    Ally* a = show("jameel");
    Ally* m = show("mirage");
    a->getHit(1e6);
    m->getHit(1e6);
    player->setPosition(900, 300);
    allies->resetAlly({std::nullopt, true});
    EXPECT_TRUE(a->isDead()) << "the section's placing skips the dead";
    allies->reviveAlly();
    EXPECT_FALSE(a->isDead());
    EXPECT_DOUBLE_EQ(a->stats->getHP(), a->stats->getFullHP());
    EXPECT_NEAR(a->getX(), 900, 5);
    EXPECT_TRUE(m->dead);
}

TEST_F(AllyLife, TheReviveCallRevivesTheDeadAndAnswersFalseForTheLiving) {
    Ally* a = show("jameel");
    EXPECT_EQ(allies->callAllyFunction({{"object", a->id}, {"func", "revive"}}), false);
    a->getHit(1e6);
    EXPECT_EQ(allies->reviveDead(), 1);
    runFor(1500); // the revive effect's 13 frames, then its 500 ms fade
    EXPECT_FALSE(a->isDead());
    EXPECT_GT(a->stats->getHP(), 0);
    EXPECT_EQ(a->fsm->current(), "idle");
    EXPECT_EQ(count("checkDungeonProgress"), 0) << "the death report was cancelled";
}

// Each ally is drawn from its own sheet through a fight, a death and a revive: not one state
// asks for a picture its sheet lacks (goltas, who has no weapon to draw, rises into his idle).
TEST_F(AllyLife, EveryAllyLivesDiesAndIsRevivedWithoutAStandIn) {
    for (const char* name : {"dunia", "jafar", "goltas"}) {
        SCOPED_TRACE(name);
        platform::log().clear();
        Ally* a = show(name);
        runFor(600);
        a->getHit(1e6);
        EXPECT_EQ(allies->reviveDead(), 1);
        runFor(1500);
        EXPECT_FALSE(a->isDead());
        EXPECT_EQ(a->fsm->current(), "idle");
        for (const auto& l : platform::log().lines()) EXPECT_LT(l.level, platform::LogLevel::Warning) << l.message;
        allies->removeAlly(a->group.get());
    }
}

TEST_F(AllyLife, WhilePausedTheManagerAnswersNoSceneEvent) {
    Ally* a = show("jameel");
    allies->pause();
    nlohmann::json e{{"object", a->id}};
    EXPECT_FALSE(Script::scene.dispatchEvent("callAllyFunction", e).contains("result"));
    allies->resume();
    EXPECT_EQ(Script::scene.dispatchEvent("callAllyFunction", e).value("result", 0), a->id);
}

TEST_F(AllyLife, ClearingTheMapDropsShownAlliesFromTheRosterButKeepsTheNeverShown) {
    show("jameel");
    allies->joinAlly("goltas");
    allies->removeAll();
    EXPECT_TRUE(allies->allies.empty());
    EXPECT_FALSE(allies->getJoinedAlly("jameel"));
    EXPECT_TRUE(allies->getJoinedAlly("goltas"));
}

TEST_F(AllyLife, JameelsBuffPumpsTheHeroAndThePartyButNotAMirage) {
    Ally* j = show("jameel");
    Ally* m = show("mirage");
    step();
    j->states->skill(*j, "buff");
    runFor(1400); // "buff-left" lasts 1267 ms; its frame 12 pumps
    EXPECT_TRUE(player->status->is("pumped"));
    EXPECT_TRUE(j->status->is("pumped"));
    EXPECT_FALSE(m->status->is("pumped"));
    EXPECT_EQ(j->getState(), "idle");
}

TEST_F(AllyLife, AMirageWithNoTargetRoamsAroundTheHeroAndNeverDrags) {
    Ally* m = show("mirage");
    steps(3);
    EXPECT_EQ(m->fsm->current(), "follow") << "entering idle clears the target, so it goes to a new place";
    EXPECT_TRUE(m->allyDescriptor->neverDrags);
    auto [box, vector] = m->allyDescriptor->isDragFrame(*m->sheet, "attack-1-left", 7);
    EXPECT_FALSE(box || vector);
}

TEST_F(AllyLife, AnAllyWhoseStatsLackTheirFiguresIsLoggedAndStandsWithSoundOnes) {
    // A stats row with no extended stats and no other stats at all.
    platform::data().put("Image.Ally.dunia.stats", nlohmann::ordered_json{{"baseStats", {{"level", 1}}}});
    platform::data().put("Image.Ally.dunia.sprite", *platform::data().get("Image.Ally.goltas.sprite"));
    platform::log().clear();
    Ally* a = show("dunia");
    ASSERT_TRUE(a);
    bool logged = false;
    for (const auto& l : platform::log().lines()) logged = logged || l.level >= platform::LogLevel::Warning;
    EXPECT_TRUE(logged);
    EXPECT_GT(a->stats->getFullHP(), 0);
    EXPECT_DOUBLE_EQ(a->stats->getHP(), a->stats->getFullHP());
    EXPECT_GE(a->stats->getFullSP(), 0);
    runFor(3000); // it stands, follows and ticks on its fallback figures
    EXPECT_FALSE(a->isDead());
    EXPECT_TRUE(std::isfinite(a->getX()) && std::isfinite(a->getY()));
    platform::data().clearCache();
}

} // namespace
} // namespace combattest

namespace combattest {
namespace {

// The free place beside the hero takes two draws; their order must not be left to
// the compiler (as two arguments of one call it was, and the party's fights took
// other turns in the clang build): down is drawn first, then across.
TEST_F(AllyLife, TheFreePlaceBesideTheHeroDrawsDownThenAcross) {
    Ally* a = show("jameel");
    platform::rng().setSequence({0.0, 0.999});
    const auto offset = a->states->findFreePosition(*a, nullptr);
    platform::rng().clearSequence();
    EXPECT_DOUBLE_EQ(offset.y, -100) << "the first draw, at the bottom of jameel's box";
    EXPECT_DOUBLE_EQ(offset.x, 100) << "the second draw, at the top of it";
}

} // namespace
} // namespace combattest
