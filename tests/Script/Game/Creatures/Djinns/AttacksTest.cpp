// The attacks' figures: counts, radii, statuses and durations of the djinn at
// the skill levels their rows give, and that every summon ends.
#include "Script/Game/Creatures/Djinns/DjinnFixture.h"

#include "Script/Game/Creatures/Component/Status.h"
#include "Text/DjinnList.h"

using namespace djinntest;

namespace {

// A creature of the tutorial's enemy kind standing where a test puts it.
struct Target : Script::Game::Creature {
    // Both sides use the same scorpion sprite and stats: enemyAt keeps the default type and allyAt
    // passes "ally". The position is given at construction, so the distances a test works out from
    // x and y hold before the first frame runs.
    Target(Script::Game::Fields::World& w, double x, double y, const std::string& type = "enemy")
        : Creature(w, "", "", "Image.Enemy.scorpion.sprite", "Image.Enemy.scorpion.stats") {
        name = "scorpion";
        setType(type);
        stats->reset(1);
        show({x, y, "idle"});
    }
    int hits = 0;
    double taken = 0;
    // Counts the call before handing it to the base, so a hit that Creature::getHit turns down
    // still shows in hits. The tests thus count strikes delivered, not damage done.
    bool getHit(double point, const Script::Game::BuffRecord* buff, const Script::Game::HitConfig* config) override {
        ++hits;
        taken += point;
        return Creature::getHit(point, buff, config);
    }
};

class Attacks : public DjinnFixture {
protected:
    // Owns the creatures, while the battle side's lists hold bare pointers to them. Each has its
    // own allocation, so the references enemyAt and allyAt return stay valid as the vector grows.
    std::vector<std::unique_ptr<Target>> targets;
    // The hero's place (100, 100) is the origin of the distances in the tests. ziv is owned before
    // any other djinn so that it takes slot 1 and leaves slot 2 to the one under test.
    void SetUp() override {
        DjinnFixture::SetUp();
        standOnBattleMap(100, 100);
        own("ziv");
    }
    // The lists of bare pointers are emptied before the creatures are freed, and the creatures go
    // before the base fixture ends, because each was built with a reference to its world.
    void TearDown() override {
        world.battleSide.theEnemies.clear();
        world.battleSide.theAllies.clear();
        targets.clear();
        DjinnFixture::TearDown();
    }
    // Appends, so the order of calls is the order in theEnemies; the estel test counts its
    // positions by it.
    Target& enemyAt(double x, double y) {
        targets.push_back(std::make_unique<Target>(world, x, y));
        world.battleSide.theEnemies.push_back(targets.back().get());
        return *targets.back();
    }
    Target& allyAt(double x, double y) {
        targets.push_back(std::make_unique<Target>(world, x, y, "ally"));
        world.battleSide.theAllies.push_back(targets.back().get());
        return *targets.back();
    }
    // Puts the djinn in slot 2 beside ziv (slot 1) at the given skill levels and summons it.
    Djinn& summon(const std::string& id, std::array<int, 3> levels = {1, 1, 1}) {
        // ziv is owned since SetUp; another djinn is granted here and takes the first free slot. A
        // test that summons a second kind must empty slot 2 first, or the event would call the one
        // still sitting there.
        Djinn& d = id == "ziv" ? *roster().djinns["ziv"] : own(id);
        roster().setActive(id, true); // azalea waits outside the slots until asked
        d.djinnStats->skillsLevel = levels;
        // Refilled at each call and well above what a summon costs (estel's 20 is the highest in
        // the roster tests), so none is refused for lack of souls.
        player->playerStats->soul = 100;
        // Slots in the event count from 1 while activeDjinns counts from 0: slot 2 here is
        // activeDjinns[1] elsewhere.
        const int slot = id == "ziv" ? 1 : 2;
        nlohmann::json e{{"target", slot}, {"isStart", true}};
        Script::scene.dispatchEvent("summonDjinn", e);
        EXPECT_EQ(roster().summoned(), &d) << id;
        return d;
    }
    // Frames until the djinn is free again; the attack's probe as last seen while it was out.
    nlohmann::json runOut(Djinn& d, int limit = 4000) {
        nlohmann::json last;
        // The limit turns a summon that hangs into a failed check below instead of an endless
        // loop.
        for (int i = 0; i < limit && d.isOut(); ++i) {
            // Read before the frame runs, so the result is the attack as it stood just before the
            // frame that freed the djinn. If the djinn was not out at all, it stays null and a
            // comparison with a figure fails.
            last = d.probe()["attack"];
            frame();
        }
        EXPECT_FALSE(d.isOut()) << d.name << " never ended";
        EXPECT_TRUE(player->isState("stand")) << player->getState();
        return last;
    }
    // Frames until the djinn's end effect starts; the time it did.
    double runToEnd(Djinn& d, int limit = 4000) {
        // The loop also stops when the djinn is freed or the limit is reached, so the phase has to
        // be checked afterwards to know that the end effect was really seen.
        for (int i = 0; i < limit && d.isOut() && d.phase != "end"; ++i) frame();
        EXPECT_EQ(d.phase, "end") << d.name;
        return platform::frameClock().nowMs();
    }
};

TEST_F(Attacks, AynAtLevelOneFiresElevenArrows) {
    Djinn& d = summon("ayn");
    auto last = runOut(d);
    EXPECT_EQ(last["arrows"], 11);
}

// Four enemies stand within reach, so each volley finds targets: 18 shots over 6 volleys make 3 a
// volley. The 9 orbs are half of the 18.
TEST_F(Attacks, ZivAtLevelOneFiresEighteenShotsInSixVolleys) {
    for (int i = 0; i < 4; ++i) enemyAt(150 + 20 * i, 100);
    Djinn& d = summon("ziv");
    auto last = runOut(d);
    EXPECT_EQ(last["volleys"], 6);
    EXPECT_EQ(last["shots"], 18);
    EXPECT_EQ(last["orbs"], 9);
}

TEST_F(Attacks, ZivWithNobodyAroundShootsNothingAndStillEnds) {
    // ziv stands at (150, 109) and the enemy at (651, 109), exactly 501 away.
    enemyAt(100 + 50 + 501, 109); // beyond 500 of ziv, who stands 50 ahead and 9 lower
    Djinn& d = summon("ziv", {1, 2, 1});
    auto last = runOut(d);
    EXPECT_EQ(last["shots"], 0);
    // Skill 2 at level 2 gives 21, whose half is cut to 10. The orbs come from that figure and not
    // from the shots, which are 0 here.
    EXPECT_EQ(last["orbs"], 10) << "half of 21, at most 10";
}

// azalea is at (150, 109), so the first two enemies, at x 420 and x -121, stand 270 and 271 away
// on opposite sides. The limit itself still counts as inside.
TEST_F(Attacks, AzaleaAtLevelTenPoisonsAt270ButNotAt271) {
    // azalea stands 50 ahead of the hero and 9 lower.
    Target& in = enemyAt(150 + 270, 109);
    Target& out = enemyAt(150 - 271, 109);
    // Only 100 away, so the radius cannot be what spares it; the 1000 added to its evasion must
    // be.
    Target& evasive = enemyAt(150, 109 + 100);
    evasive.stats->addModifier("test-eva", Script::Game::Creatures::Component::StatsModifier::fromJson(
                                               {{"add", {{"eva", 1000}}}}));
    Djinn& d = summon("azalea", {1, 10, 1});
    runOut(d);
    EXPECT_TRUE(in.status->is("poisoned"));
    EXPECT_FALSE(out.status->is("poisoned"));
    EXPECT_FALSE(evasive.status->is("poisoned")) << "evasion 800 or more is never poisoned";
}

// Measured from the hero at (100, 100), not from alev: 400 to the right is still inside, 300 up is
// inside, 401 to the left is outside. That leaves the 2 that the probe counts.
TEST_F(Attacks, AlevBleedsEveryEnemyWithin400OfTheHero) {
    Target& a = enemyAt(100 + 400, 100);
    Target& b = enemyAt(100, 100 - 300);
    Target& far = enemyAt(100 - 401, 100);
    Djinn& d = summon("alev");
    auto last = runOut(d);
    EXPECT_EQ(last["bled"], 2);
    EXPECT_TRUE(a.status->is("bleeded"));
    EXPECT_TRUE(b.status->is("bleeded"));
    EXPECT_FALSE(far.status->is("bleeded"));
}

TEST_F(Attacks, ArxaProtectsTheHeroWhenItsEndBeginsAndKeepsItsShields) {
    Djinn& d = summon("arxa");
    // Stops at the first frame of the end effect, so the status is checked at that moment and not
    // merely after the summon.
    runToEnd(d);
    EXPECT_TRUE(player->status->is("protected"));
    EXPECT_EQ(d.states->probe()["shields"], 4);
    runOut(d);
    // At the next summon the same shields stand again at full alpha.
    roster().clearAllCooldown();
    summon("arxa");
    frame();
    for (auto& c : d.animated->children()) {
        // rfind from position 0 can match only at the start of the name, so this picks the shields
        // out of the other children by their prefix.
        if (c->name.rfind("shield-", 0) == 0) {
            EXPECT_DOUBLE_EQ(c->alpha, 1) << c->name;
        }
    }
    runOut(d);
}

TEST_F(Attacks, ZimaAtLevelOneStrikesThriceWithNoAttackAndFreezes) {
    Djinn& d = summon("zima", {1, 3, 1});
    // Counts the collision checks sent with zima as their source. An event without a source reads
    // as -1 and is left out.
    const auto strikes = [&] {
        int n = 0;
        for (auto& e : sent["checkBoundaryCollision"]) n += e.value("source", -1) == d.id;
        return n;
    };
    for (int i = 0; i < 600 && d.getState() != "attack-loop"; ++i) frame();
    EXPECT_DOUBLE_EQ(d.stats->get("atk"), 0) << "the multiplier -1 brings its attack to 0";
    auto buff = d.inflictBuff();
    // Fatal, because the next lines read through the optional.
    ASSERT_TRUE(buff.has_value());
    EXPECT_EQ(buff->name, "freezed");
    EXPECT_EQ(buff->data.value("duration", 0.0), 7000) << "skill 2 at level 3";
    runToEnd(d);
    // Checked as the end begins: the three strikes must be out before the djinn starts to leave.
    EXPECT_EQ(strikes(), 3);
    EXPECT_EQ(d.states->probe()["spikes"], 10);
    runOut(d);
}

TEST_F(Attacks, SirajBurstsAndStrikesTwiceWithItsBurnChance) {
    Djinn& d = summon("siraj", {1, 4, 1});
    auto last = runOut(d);
    int strikes = 0;
    // The whole summon has been run by now, so a strike sent during the end effect would be
    // counted too.
    for (auto& e : sent["checkBoundaryCollision"]) strikes += e.value("source", -1) == d.id;
    EXPECT_EQ(strikes, 2);
    EXPECT_EQ(last["bursts"], 2);
    EXPECT_EQ(d.stats->other("possBuffs")["burned"][0], 66) << "skill 2 at level 4";
}

TEST_F(Attacks, UstaPullsOnlyTheEnemiesFoundWhenItAppears) {
    // usta stands 100 ahead of the hero; skill 2 at level 1 pulls within 180.
    Target& near = enemyAt(200 + 170, 100);
    Target& far = enemyAt(200 + 190, 100);
    Djinn& d = summon("usta");
    // One frame is enough for the search: near is 170 away and far 190 against a reach of 180, so
    // one target is kept. Both are moved only afterwards, near to 400 away and far to 10.
    frame();
    EXPECT_EQ(d.states->probe()["targets"], 1);
    near.group->x = 600; // walking off after the search does not free it
    far.group->x = 210;  // nor does coming near get the other pulled
    for (int i = 0; i < 600 && d.getState() != "suck"; ++i) frame();
    EXPECT_TRUE(near.hasImpulse("ustaSuck"));
    EXPECT_FALSE(far.hasImpulse("ustaSuck"));
    runOut(d);
}

// The helpers: each gives the hero (or its side) a status at its moment.
struct Helper {
    const char* id;
    const char* status;
};

// The five statuses differ, so one left over from an earlier helper cannot satisfy a later check.
TEST_F(Attacks, EachHelperGivesItsStatus) {
    for (Helper h : {Helper{"fuj", "concealed"}, Helper{"izliv", "bloodthirsted"}, Helper{"odgovor", "assured"},
                     Helper{"vabette", "tuned"}, Helper{"temiz", "immunized"}}) {
        SCOPED_TRACE(h.id);
        roster().clearAllCooldown();
        // Frees slot 2 for the next helper. With fuj still in it, izliv would land in slot 3 and
        // the event for slot 2 would call fuj again.
        if (roster().activeDjinns[1] != "") roster().setActive(roster().activeDjinns[1], false);
        Djinn& d = summon(h.id);
        runToEnd(d);
        EXPECT_TRUE(player->status->is(h.status));
        runOut(d);
    }
}

TEST_F(Attacks, FujConcealsTheHeroFromTheFirstFrame) {
    summon("fuj");
    frame();
    EXPECT_TRUE(player->status->is("concealed"));
}

TEST_F(Attacks, VabetteTunesOnlyWhenTheSongEnds) {
    Djinn& d = summon("vabette");
    for (int i = 0; i < 600 && d.getState() != "attack-loop"; ++i) frame();
    ASSERT_EQ(d.getState(), "attack-loop");
    // The two checks, at 3900 and 4100 ms after the loop state was first seen, put the end of the
    // song at about 4 seconds.
    runMs(3900);
    EXPECT_FALSE(player->status->is("tuned"));
    runMs(200);
    EXPECT_TRUE(player->status->is("tuned"));
    runOut(d);
}

TEST_F(Attacks, TemizImmunizesTheHeroAndTheLivingAllies) {
    Target& a = allyAt(60, 100);
    Target& b = allyAt(140, 100);
    Target& dead = allyAt(100, 140);
    // The dead ally stays in theAllies, so the attack itself has to pass over it. The count of 3
    // is the hero and the two living allies.
    dead.isDead(true);
    Djinn& d = summon("temiz");
    auto last = runOut(d);
    EXPECT_EQ(last["immunized"], 3);
    EXPECT_TRUE(player->status->is("immunized"));
    EXPECT_TRUE(a.status->is("immunized"));
    EXPECT_TRUE(b.status->is("immunized"));
    EXPECT_FALSE(dead.status->is("immunized"));
}

TEST_F(Attacks, IzlivLooses64BatsAndLeavesWithTheFirst) {
    Djinn& d = summon("izliv");
    auto last = runOut(d);
    EXPECT_EQ(last["bats"], 64);
    EXPECT_DOUBLE_EQ(d.group->relativeY, 0) << "its depth offset is cleared";
}

TEST_F(Attacks, ZelenAtLevelTenFillsHPAndLevantRestoresItsShareOfSP) {
    player->stats->variableStats["hp"] = 1;
    Djinn& zelen = summon("zelen", {10, 1, 1});
    runOut(zelen);
    runMs(3000); // the fill is gradual
    EXPECT_DOUBLE_EQ(player->stats->getHP(), player->stats->getFullHP());

    // Empties slot 2 so that levant can take it.
    roster().setActive("zelen", false);
    player->stats->variableStats["sp"] = 0;
    Djinn& levant = summon("levant");
    runOut(levant);
    runMs(3000);
    const double full = player->stats->getFullSP();
    // The share is 30% of the full SP plus 100, capped at full: with a full SP of 200 it is 160,
    // with 100 it is 100. At least that much is asked for, less a little for rounding.
    EXPECT_GE(player->stats->getSP(), std::min(full, 0.3 * full + 100) - 1e-6);
}

TEST_F(Attacks, HashibasStormLasts15000AtLevelOne) {
    enemyAt(200, 100);
    Djinn& d = summon("hashiba");
    auto probe = [&] { return d.states->probe(); };
    for (int i = 0; i < 600 && !probe()["isOnSandstorm"].get<bool>(); ++i) frame();
    ASSERT_TRUE(probe()["isOnSandstorm"].get<bool>());
    const double began = platform::frameClock().nowMs();
    runOut(d);
    EXPECT_TRUE(probe()["isOnSandstorm"].get<bool>()) << "the storm outlives the summon";
    // Takes off the time the summon itself used, so this stops 14900 ms after the storm was first
    // seen. The 200 ms that follow reach 15100, which brackets the 15000.
    runMs(began + 14900 - platform::frameClock().nowMs());
    EXPECT_TRUE(probe()["isOnSandstorm"].get<bool>());
    runMs(200);
    EXPECT_FALSE(probe()["isOnSandstorm"].get<bool>());
    EXPECT_GE(probe()["ticks"].get<int>(), 14);
}

TEST_F(Attacks, HashibasStormDoesNotCountSummonModeAndStopsWithTheSlot) {
    Target& t = enemyAt(200, 100);
    t.stats->variableStats["hp"] = 1e6; // it outlives the storm
    Djinn& d = summon("hashiba");
    for (int i = 0; i < 600 && !d.states->probe()["isOnSandstorm"].get<bool>(); ++i) frame();
    runOut(d);
    runMs(1100);
    EXPECT_TRUE(t.status->is("blinded"));
    world.hudSide.summoning = true; // the hero opens summon mode
    const double hp = t.stats->getHP();
    // Longer than the storm's whole 15000 ms, so it would be over by the end of this run if its
    // time went on.
    runMs(20000);
    EXPECT_TRUE(d.states->probe()["isOnSandstorm"].get<bool>()) << "its time does not run in summon mode";
    EXPECT_DOUBLE_EQ(t.stats->getHP(), hp) << "nobody is hurt meanwhile";
    world.hudSide.summoning = false;
    runMs(2500);
    EXPECT_LT(t.stats->getHP(), hp);
    // Leaving the slot ends the storm at once; no frame is run before the check.
    roster().setActive("hashiba", false);
    EXPECT_FALSE(d.states->probe()["isOnSandstorm"].get<bool>());
}

// Each pass takes every third position, starting one further along: 1, 4, 7, then 2, 5.
TEST_F(Attacks, EstelStrikesAThirdOfItsListEachPassThenThundersOnAll) {
    std::vector<Target*> seven;
    for (int i = 0; i < 7; ++i) seven.push_back(&enemyAt(200 + 30 * i, 100));
    Djinn& d = summon("estel");
    for (int i = 0; i < 600 && d.getState() != "attack-loop"; ++i) frame();
    ASSERT_EQ(d.getState(), "attack-loop");
    // Pass 1 struck positions 1, 4 and 7.
    std::vector<int> hits;
    for (auto* t : seven) hits.push_back(t->hits);
    EXPECT_EQ(hits, (std::vector<int>{1, 0, 0, 1, 0, 0, 1}));
    frame(); // no pass before the loop's first pass ends
    runMs(200); // pass 2 strikes 2 and 5
    // The counters on the targets add up over the passes, so the second list holds pass 1 and pass
    // 2 together.
    hits.clear();
    for (auto* t : seven) hits.push_back(t->hits);
    EXPECT_EQ(hits, (std::vector<int>{1, 1, 0, 1, 1, 0, 1}));
    auto last = runOut(d, 1200);
    EXPECT_EQ(last["thunderStrikes"], 7);
}

TEST_F(Attacks, AFullPauseHoldsEstelsThunder) {
    Target& t = enemyAt(200, 100);
    Djinn& d = summon("estel");
    for (int i = 0; i < 400 && d.getState() != "attack-loop"; ++i) frame();
    ASSERT_EQ(d.getState(), "attack-loop");
    player->pause();
    const int hits = t.hits;
    runMs(8000);
    EXPECT_EQ(t.hits, hits) << "nothing strikes while the game is paused";
    EXPECT_TRUE(d.isOut());
    player->resume();
    auto last = runOut(d);
    // With one enemy on the field, the thunder held back by the pause strikes once after the
    // resume.
    EXPECT_EQ(last["thunderStrikes"], 1);
}

TEST_F(Attacks, VazdiinsFourCyclonesStartTheEndOnce) {
    // The cyclones fan out ahead of vazdiin, who stands 70 behind the hero and 40 lower.
    Target& t = enemyAt(100 - 70 + 150, 100 + 40 - 30);
    Djinn& d = summon("vazdiin");
    int ends = 0;
    for (int i = 0; i < 4000 && d.isOut(); ++i) {
        const bool wasEnding = d.phase == "end";
        frame();
        // Counts only the change into the end phase, not the frames spent in it, so a cyclone that
        // started the end anew after it was left would raise the count to 2.
        ends += !wasEnding && d.phase == "end";
    }
    EXPECT_FALSE(d.isOut());
    EXPECT_EQ(ends, 1);
    int backs = 0;
    // An event without isStart is taken as a start, so only those that say false count as giving
    // the world back.
    for (auto& s : log) backs += s.name == "summonDjinn" && !s.event.value("isStart", true);
    EXPECT_EQ(backs, 1) << "the world is given back once";
    EXPECT_GE(t.hits, 1);
    EXPECT_TRUE(t.hasImpulse("vazdiin") || t.hits > 0);
}

TEST_F(Attacks, TorbarRobsUpToItsSkillOneCount) {
    for (int i = 0; i < 5; ++i) enemyAt(100 + 40 * i, 130);
    Djinn& d = summon("torbar");
    auto last = runOut(d, 8000);
    // Five enemies stand ready, so the 2 comes from the skill and not from a lack of targets.
    EXPECT_EQ(last["targets"], 2) << "skill 1 at level 1";
}

TEST_F(Attacks, EveryOwnableDjinnEndsItsSummon) {
    enemyAt(200, 100);
    enemyAt(80, 140);
    for (const auto& id : Text::DjinnList::instance().ids()) {
        const auto* row = Text::DjinnList::instance().row(id);
        // Rows without full are passed over, and ziv too, since it holds slot 1 and has its own
        // tests above.
        if (!row->full || id == "ziv") continue;
        SCOPED_TRACE(id);
        roster().clearAllCooldown();
        // The djinn of the previous round must leave slot 2, because summon addresses that slot
        // for all but ziv.
        if (roster().activeDjinns[1] != "") roster().setActive(roster().activeDjinns[1], false);
        Djinn& d = summon(id);
        runOut(d, 6000);
        EXPECT_FALSE(roster().isOnSummon);
    }
}

} // namespace
