// The final boss's court on the small combat world: the mystery man's planned
// moves and boxes, his djinn call and his last request; the kardinal's ice
// breath, his djinn's switch and a missing djinn sheet; the mayor's egg, his
// gauge, his hiding and his soldiers.
#include "BestiaryFixture.h"

#include <cmath>
#include <set>

#include "platform/DataModules.h"

namespace bestiarytest {
namespace {

// Puts three bosses through their special moves with hand-made sprite events, which stand in for
// the body's own clock while enemies do not think. A helper in each fixture spawns the boss with
// the hero as its target; the tests then deliver events, blows or thrown eggs, let time run, and
// read the outcome from the probe, the enemy list and the log. Many checks come in pairs just
// before and just after a moment, so the runMs() amounts within a test add up and cannot be
// changed one by one.
class MysteryMan : public BestiaryTest {
protected:
    Enemy* man() {
        still = true;
        Enemy* e = spawn("mysteryman", 360, 300);
        if (e) e->selectedTarget = player.get();
        return e;
    }
    static nlohmann::json plan(const Enemy& e) { return e.states->probe(e); }
    // His next attack, with the roll of 1 to 6 that plans the one after it.
    void strike(Enemy& e, long nextRoll) {
        platform::rng().setSequence({roll(nextRoll, 1, 6)});
        e.readyAttack = true;
        e.states->attack(e);
    }
};

// Each strike carries out the move planned before it, while its own roll only shows in the plan.
// So roll 4 fires the first volley and plans a second, roll 1 fires that second one, and roll 2
// finally delivers the blow that roll 1 planned.
TEST_F(MysteryMan, EveryVolleyIsPlannedFromHisOwnReach) {
    Enemy* e = man();
    ASSERT_TRUE(e);
    EXPECT_EQ(plan(*e)["nextMove"], "shot");
    EXPECT_EQ(plan(*e)["reach"], (nlohmann::json{{"x", 180.0}, {"y", 60.0}}));
    strike(*e, 4); // the volley, and another planned
    EXPECT_EQ(e->getState(), "shot");
    EXPECT_EQ(plan(*e)["possBuffs"], (nlohmann::json{{"stunned", {{"chance", 40}}}}));
    // Two volleys in a row must leave the reach at 180; tripling the current value of 180 would
    // have given 540.
    EXPECT_EQ(plan(*e)["reach"], (nlohmann::json{{"x", 180.0}, {"y", 60.0}})) << "not three times the last";
    strike(*e, 1);
    EXPECT_EQ(e->getState(), "shot");
    EXPECT_EQ(plan(*e)["reach"], (nlohmann::json{{"x", 60.0}, {"y", 40.0}}));
    strike(*e, 2);
    EXPECT_EQ(e->getState(), "attack");
    EXPECT_EQ(plan(*e)["possBuffs"], (nlohmann::json{{"bleeded", {{"chance", 40}}}}));
}

TEST_F(MysteryMan, HeCallsHisThreeDjinnOnlyWhileNoneStands) {
    Enemy* e = man();
    ASSERT_TRUE(e);
    Enemy* standing = spawn("djinn", 900, 300);
    // Roll 6 stands for the summon, but the djinn spawned above turns it into a plain attack.
    strike(*e, 6);
    EXPECT_EQ(plan(*e)["nextMove"], "attack") << "a summon while a djinn stands is a strike";
    standing->getHit(1e9);
    // This clears away the man as well as the djinn, so a new one is spawned below with a fresh
    // plan.
    manager->removeAll();
    e = man();
    strike(*e, 6);
    ASSERT_EQ(plan(*e)["nextMove"], "summon");
    // The end of the volley starts the planned summon; strike() above had only fired the shot.
    at(*e, "shot", 32, "ended");
    ASSERT_EQ(e->getState(), "summon");
    EXPECT_TRUE(e->stats->unaffected);
    at(*e, "summon", 5);
    EXPECT_EQ(ofKind("djinn").size(), 0u);
    // Frame 6 brings the djinn, and frame 7 follows to show that later frames bring no more.
    at(*e, "summon", 6);
    at(*e, "summon", 7);
    ASSERT_EQ(ofKind("djinn").size(), 3u) << "three at once, no more";
    std::set<double> ys;
    for (Enemy* d : ofKind("djinn")) ys.insert(d->getY() - e->getY());
    // They stand 30 apart in y. A set drops duplicates, so two djinn in one place would fail here
    // too.
    EXPECT_EQ(ys, (std::set<double>{-15, 15, 45}));
    // The end of the summon draws a roll for the next plan; 1 gives an attack.
    platform::rng().setSequence({roll(1, 1, 6)});
    at(*e, "summon", 10, "ended");
    EXPECT_FALSE(e->stats->unaffected);
    EXPECT_EQ(plan(*e)["nextMove"], "attack");
}

TEST_F(MysteryMan, FiveSecondsAfterHisDeathHeAsksForTheOpeningEventEvenWhenGone) {
    listen({"startEvent"});
    Enemy* e = man();
    ASSERT_TRUE(e);
    e->getHit(1e9);
    ASSERT_TRUE(e->isDying());
    runMs(1000);
    // He is removed while the wait still runs, so the request cannot depend on his being on the
    // field.
    manager->removeAll();
    // 1000 + 3800 is 4800 ms, just short of five seconds; the 400 below makes 5200.
    runMs(3800);
    EXPECT_EQ(count("startEvent"), 0);
    runMs(400);
    EXPECT_EQ(count("startEvent"), 1);
}

class Kardinal : public BestiaryTest {
protected:
    Enemy* kardinal() {
        still = true;
        Enemy* e = spawn("kardinal", 400, 300);
        if (e) e->selectedTarget = player.get();
        return e;
    }
    static nlohmann::json state(const Enemy& e) { return e.states->probe(e); }
    // The duration stays at 8000 whether or not he can freeze; only the chance moves between 100
    // and 0.
    static nlohmann::json freezeChance(double c) { return {{"freezed", {{"chance", c}, {"duration", 8000}}}}; }
};

TEST_F(Kardinal, HisBreathLaysTenShardsAheadOfHimAndFreezesOnlyAtItsEnd) {
    Enemy* e = kardinal();
    ASSERT_TRUE(e);
    e->headingRight(); // facing smaller x
    at(*e, "freeze", 1, "began");
    runMs(120);
    ASSERT_EQ(state(*e)["shards"].size(), 1u);
    EXPECT_EQ(state(*e)["shards"][0]["x"], e->getX() - 30);
    EXPECT_EQ(state(*e)["shards"][0]["y"], e->getY() - 10);
    at(*e, "freeze", 2); // asked again while it breathes: no second trail
    runMs(500);
    EXPECT_EQ(state(*e)["possBuffs"], nlohmann::json::object()) << "no freezing before the last shard";
    // Now 1070 ms in, all ten shards lie there and the chance is up; at 620 ms there was none yet.
    runMs(450);
    EXPECT_EQ(state(*e)["shards"].size(), 10u);
    EXPECT_EQ(state(*e)["possBuffs"], freezeChance(100));
    // The count stays at one although a second freeze event came during the breath.
    EXPECT_EQ(state(*e)["breaths"], 1);
    // At 1370 ms the freezing is over, while the shards still need time to melt.
    runMs(300);
    EXPECT_EQ(state(*e)["possBuffs"], freezeChance(0));
    runMs(400);
    EXPECT_TRUE(state(*e)["shards"].empty()) << "melted and given back";
    EXPECT_EQ(e->effects.size(), 0u);
}

TEST_F(Kardinal, StoryScenesHideAndShowHisDjinn) {
    Enemy* e = kardinal();
    ASSERT_TRUE(e);
    // The story's wish is a plain stat that he acts on when his next sprite event arrives, so an
    // event follows each change.
    e->stats->setOther("zimaOnEvent", "invisible");
    at(*e, "freeze", 1, "began");
    EXPECT_EQ(state(*e)["djinn"]["alpha"], 0.0);
    // A full breath has its ten shards down within 1070 ms, so 1200 would be enough to see one.
    runMs(1200);
    EXPECT_EQ(state(*e)["breaths"], 0) << "no breath while the story holds the djinn back";
    e->stats->setOther("zimaOnEvent", "appear");
    at(*e, "idle", 1);
    EXPECT_EQ(state(*e)["zimaOnEvent"], "visible");
    runMs(700);
    EXPECT_EQ(state(*e)["djinn"]["alpha"], 1.0);
}

TEST_F(Kardinal, WithoutHisDjinnSheetHeSaysSoOnceAndStillBreathesIce) {
    // The empty sheet has to be in place before the first kardinal is spawned.
    platform::data().put("Image.Enemy.kardinal.djinn", nlohmann::ordered_json::object());
    Enemy* e = kardinal();
    Enemy* second = spawn("kardinal", 700, 300);
    ASSERT_TRUE(e && second);
    EXPECT_TRUE(state(*e)["djinn"].is_null());
    // Two kardinals lack the sheet, yet the log holds a single line.
    EXPECT_EQ(linesWith("Image.Enemy.kardinal.djinn is missing"), 1);
    at(*e, "freeze", 1, "began");
    runMs(1100);
    EXPECT_EQ(state(*e)["shards"].size(), 10u);
    // Drops the empty sheet, so that it does not stay behind for other tests.
    platform::data().clearCache();
}

class Mayor : public BestiaryTest {
protected:
    Enemy* mayor() {
        still = true;
        Enemy* e = spawn("mayor", 400, 300, 10);
        if (e) e->selectedTarget = player.get();
        return e;
    }
    static nlohmann::json state(const Enemy& e) { return e.states->probe(e); }
    // Skips the flight of the egg: it asks his behaviour for the listener of such a throw and
    // calls it with the creatures the egg is said to have hit.
    static void egg(Enemy& e, const std::vector<Script::Game::Creature*>& hit) {
        Script::Game::Creatures::ThrowRecord r;
        r.sequence = "mayor-egg";
        auto listener = e.states->throwListener(e, r);
        ASSERT_TRUE(listener);
        listener(hit);
    }
    // Writes HP directly instead of striking him, because blows count towards his hiding.
    static void hp(Enemy& e, double fraction) { e.stats->variableStats["hp"] = fraction * e.stats->getFullHP(); }
};

TEST_F(Mayor, HisEggHatchesOneKingScorpionThenNightScorpionsOnlyWhenHeIsHurt) {
    Enemy* e = mayor();
    ASSERT_TRUE(e);
    egg(*e, {});
    EXPECT_TRUE(ofKind("king-scorpion").empty()) << "an egg that hits nothing hatches nothing";
    egg(*e, {player.get()});
    ASSERT_EQ(ofKind("king-scorpion").size(), 1u);
    EXPECT_TRUE(ofKind("king-scorpion")[0]->isDungeonBoss);
    egg(*e, {player.get()});
    EXPECT_EQ(ofKind("king-scorpion").size(), 1u) << "one king scorpion in his life";
    EXPECT_TRUE(ofKind("night-scorpion").empty()) << "above 70 % of his HP";
    // Exactly 70 % already counts as hurt.
    hp(*e, 0.7);
    egg(*e, {player.get()});
    ASSERT_EQ(ofKind("night-scorpion").size(), 1u);
    // The scorpion's side of the hero depends on the mayor's facing: 30 towards smaller x when he
    // heads left, 30 towards larger x otherwise.
    EXPECT_EQ(ofKind("night-scorpion")[0]->getX(), player->getX() + (e->isHeadingLeft ? -30 : 30));
}

TEST_F(Mayor, LaughsAndHitsPastTheMarkMakeHimHide) {
    struct Case {
        int laughs, hits;
        bool hides;
    };
    // Laughs and hits go into one count. Five hide him, whether 5 + 0 or 4 + 1, and four do not.
    for (const Case& c : {Case{5, 0, true}, Case{4, 1, true}, Case{4, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.laughs << " laughs, " << c.hits << " hits");
        Enemy* e = mayor();
        ASSERT_TRUE(e);
        for (int i = 0; i < c.laughs; ++i) at(*e, "laugh", 8, "ended");
        for (int i = 0; i < c.hits; ++i) at(*e, "hit", 1, "began");
        EXPECT_EQ(e->getState() == "hide", c.hides) << e->getState();
        // Each case starts with a new mayor, whose count has to begin at nothing.
        manager->removeAll();
    }
}

TEST_F(Mayor, HiddenHeCannotBeHitAndComesBackALittleWayOffActingAtOnce) {
    Enemy* e = mayor();
    ASSERT_TRUE(e);
    // Kept from before he hides, to check that the same evasion is given back afterwards.
    const double eva = e->stats->getExtended(Script::Game::Creatures::Component::StatId::Eva);
    for (int i = 0; i < 5; ++i) at(*e, "laugh", 8, "ended");
    ASSERT_EQ(e->getState(), "hide");
    ASSERT_TRUE(until(*e, "hide-after"));
    // The count is cleared as he goes, so the old laughs cannot send him straight back into
    // hiding.
    EXPECT_EQ(state(*e)["laugh"], 0);
    runMs(600);
    ASSERT_TRUE(state(*e)["hide"].get<bool>());
    // Being untouchable is done through evasion, raised to 1000 while he is away.
    EXPECT_EQ(state(*e)["evasion"], 1000.0);
    EXPECT_EQ(state(*e)["alpha"], 0.0);
    const double x = e->getX(), y = e->getY();
    runMs(2600);
    EXPECT_FALSE(state(*e)["hide"].get<bool>());
    EXPECT_EQ(state(*e)["evasion"], eva);
    EXPECT_LE(std::abs(e->getX() - x), 100);
    EXPECT_LE(std::abs(e->getY() - y), 100);
    runMs(700);
    // No roll is queued for this choice, so whichever of his attacks or the laugh comes up is
    // accepted.
    EXPECT_TRUE(e->getState() == "attack2" || e->getState() == "laugh" || e->getState() == "attack1") << e->getState();
}

TEST_F(Mayor, WithoutHisDjinnSheetHeSaysSoOnceAndStillHidesAndComesBack) {
    platform::data().put("Image.Enemy.mayor.djinn", nlohmann::ordered_json::object());
    Enemy* e = mayor();
    ASSERT_TRUE(e && spawn("mayor", 700, 300));
    EXPECT_EQ(linesWith("Image.Enemy.mayor.djinn is missing"), 1);
    for (int i = 0; i < 5; ++i) at(*e, "laugh", 8, "ended");
    ASSERT_TRUE(until(*e, "hide-after"));
    runMs(3200);
    EXPECT_FALSE(state(*e)["hide"].get<bool>());
    EXPECT_NE(e->getState(), "idle") << "back, he acts at once";
    platform::data().clearCache();
}

TEST_F(Mayor, HisSoldiersComeThroughTheDoorThreeSecondsAfterHisCall) {
    Enemy* e = mayor();
    ASSERT_TRUE(e);
    at(*e, "attack1", 1, "began");
    runMs(2900);
    EXPECT_TRUE(ofKind("swordman").empty());
    runMs(200);
    EXPECT_EQ(ofKind("swordman").size(), 2u);
    ASSERT_EQ(ofKind("pikeman").size(), 1u);
    // The door is a fixed place on the map; he himself stands far from it, at 400 by 300.
    EXPECT_EQ(ofKind("pikeman")[0]->getX(), 2144);
    EXPECT_EQ(ofKind("pikeman")[0]->getY(), 216);
}

} // namespace
} // namespace bestiarytest
