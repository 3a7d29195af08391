// The djinn roster: slots, costs, experience and level-ups, the end of a
// summon and what a save keeps.
#include "Script/Game/Creatures/Djinns/DjinnFixture.h"

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Text/DjinnList.h"

using namespace djinntest;

namespace {

// Adds nothing to the fixture. Unlike in Attacks no djinn is owned beforehand, so each test
// decides which one takes slot 1.
class Roster : public DjinnFixture {};

// Owning and being slotted are separate: azalea is available after own but not active, and index 2
// stays empty until setActive asks for a place.
TEST_F(Roster, OwningFillsTheFirstFreeSlotButAzaleaWaits) {
    own("ziv");
    own("arxa");
    own("azalea");
    EXPECT_EQ(roster().activeDjinns[0], "ziv");
    EXPECT_EQ(roster().activeDjinns[1], "arxa");
    EXPECT_EQ(roster().activeDjinns[2], "");
    EXPECT_TRUE(roster().isAvailable("azalea"));
    EXPECT_FALSE(roster().isActive("azalea"));
    // Deactivating slot 2 leaves it empty; the next djinn goes there.
    EXPECT_TRUE(roster().setActive("arxa", false));
    EXPECT_EQ(roster().activeDjinns[1], "");
    // Taking out a djinn that is in no slot changes nothing and is reported with false.
    EXPECT_FALSE(roster().setActive("arxa", false));
    EXPECT_TRUE(roster().setActive("azalea", true));
    // azalea goes to the gap at index 1, not behind the last one used.
    EXPECT_EQ(roster().activeDjinns[1], "azalea");
    // An unknown djinn is refused and says so.
    EXPECT_EQ(roster().setAvailable("nobody"), nullptr);
    EXPECT_FALSE(roster().isAvailable("nobody"));
}

TEST_F(Roster, StolenSlotsComeBackWithoutGaps) {
    own("ziv");
    own("aslan");
    own("arxa");
    roster().setActive("aslan", false); // {ziv, "", arxa, "", "", ""}
    roster().setMissing(true);
    for (auto& s : roster().activeDjinns) EXPECT_EQ(s, "");
    // The return closes the gap aslan left: arxa stood at index 2 when the slots were taken and
    // comes back at index 1.
    roster().setMissing(false);
    EXPECT_EQ(roster().activeDjinns[0], "ziv");
    EXPECT_EQ(roster().activeDjinns[1], "arxa");
    EXPECT_EQ(roster().activeDjinns[2], "");
}

TEST_F(Roster, SkillValuesOnlyWhileSlotted) {
    Djinn& ziv = own("ziv");
    // Skills are numbered from 1 in the calls but from 0 in the array, so skill 3 reads
    // skillsLevel[2], here level 4, which gives 28.
    ziv.djinnStats->skillsLevel = {1, 1, 4};
    auto v = roster().getSkillConfig("ziv", 3);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, 28);
    EXPECT_EQ(roster().skillValue("ziv", 3), 28);
    roster().setActive("ziv", false);
    // ziv is still owned here; being out of the slots is enough to get an empty optional instead
    // of a value.
    EXPECT_FALSE(roster().getSkillConfig("ziv", 3).has_value());
}

// The cost falls with the level of skill 2: alev asks 17 at level 1, 14 at level 6 and 12 at level
// 10. The later calls show that a change of skillsLevel counts at once, with nothing to refresh.
TEST_F(Roster, SummonCostsFollowTheLoweringSkill) {
    Djinn& alev = own("alev");
    EXPECT_EQ(roster().getSummonCost("alev"), 17);
    alev.djinnStats->skillsLevel = {1, 6, 1};
    EXPECT_EQ(roster().getSummonCost("alev"), 14);
    alev.djinnStats->skillsLevel = {10, 10, 3};
    EXPECT_EQ(roster().getSummonCost("alev"), 12);
    // The table's extremes: zelen at skill-2 level 10, estel at level 1.
    own("zelen").djinnStats->skillsLevel = {1, 10, 1};
    EXPECT_EQ(roster().getSummonCost("zelen"), 4);
    EXPECT_EQ(roster().getSummonCost("estel"), 20) << "an unowned djinn costs what its row says at level 1";
}

TEST_F(Roster, SkillExperienceRisesOneLevelAtATime) {
    Script::Game::Creatures::Djinns::Stats s("Image.Djinn.ziv.stats");
    s.skillsLevel[2] = 9;
    // Level 9 needs 55 points. 54 + 3 = 57 reaches it, and the 2 left over are carried into level
    // 10.
    s.skillsExp[2] = 54;
    EXPECT_TRUE(s.gainEXP(3));
    EXPECT_EQ(s.skillsLevel[2], 10);
    EXPECT_EQ(s.skillsExp[2], 2);
    // Level 10 is the last: points are still added, 2 + 100 = 102, but no level follows, and
    // levelUpExp has no next price to give.
    EXPECT_FALSE(s.gainEXP(100));
    EXPECT_EQ(s.skillsLevel[2], 10);
    EXPECT_EQ(s.skillsExp[2], 102);
    EXPECT_FALSE(s.levelUpExp().has_value());
    // 15, 20 ... 55 from level 1 to 10.
    Script::Game::Creatures::Djinns::Stats t("Image.Djinn.ziv.stats");
    double total = 0;
    for (int l = 1; l < 10; ++l) {
        t.skillsLevel[2] = l;
        // The optional can be read without a check because the loop stops at level 9. The nine
        // prices average 35, which makes 315.
        total += *t.levelUpExp();
    }
    EXPECT_EQ(total, 315);
}

TEST_F(Roster, ASummonPaysItsSoulsAndGivesExperience) {
    standOnBattleMap();
    own("ziv");
    Djinn& aslan = own("aslan");
    own("arxa");
    // Exactly the price, so a summon that takes the last soul must still be allowed.
    player->playerStats->soul = 12; // aslan costs 12
    nlohmann::json e{{"target", 2}, {"isStart", true}};
    Script::scene.dispatchEvent("summonDjinn", e);
    ASSERT_EQ(roster().summoned(), &aslan);
    EXPECT_EQ(player->playerStats->soul, 0);
    // The summoned djinn earns 3 points and each of the others in the slots 1.
    EXPECT_EQ(aslan.djinnStats->skillsExp[2], 3);
    EXPECT_EQ(roster().djinns["ziv"]->djinnStats->skillsExp[2], 1);
    EXPECT_EQ(roster().djinns["arxa"]->djinnStats->skillsExp[2], 1);
    EXPECT_TRUE(roster().cooldownLeft("aslan").has_value());
    EXPECT_TRUE(player->isState("summon-djinn"));
    EXPECT_EQ(world.hudSide.summonPadsClosed, 1);
    // A second summon while one is out is refused; so is one the hero cannot pay.
    Script::scene.dispatchEvent("summonDjinn", e);
    EXPECT_EQ(player->playerStats->soul, 0);
    for (int i = 0; i < 1200 && aslan.isOut(); ++i) frame();
    // One soul short. The refusal must leave no trace: the souls stay at 9, no cooldown starts,
    // and ziv keeps only the 1 point it got from aslan's summon.
    player->playerStats->soul = 9; // ziv costs 10
    nlohmann::json zivEvent{{"target", 1}, {"isStart", true}};
    Script::scene.dispatchEvent("summonDjinn", zivEvent);
    EXPECT_EQ(roster().summoned(), nullptr);
    EXPECT_EQ(player->playerStats->soul, 9);
    EXPECT_FALSE(roster().cooldownLeft("ziv").has_value());
    EXPECT_EQ(roster().djinns["ziv"]->djinnStats->skillsExp[2], 1);
}

// Summons ziv and starts its end effect by hand once its start effect is over.
class EndEffect : public DjinnFixture {
protected:
    // Points into the roster, which keeps the djinn; the fixture does not free it.
    Djinn* d = nullptr;
    // The clock when end() was called. The tests pass it to firstAt so that events from the
    // summon's start are not mistaken for those of its end.
    double endAt = 0;
    // The 10 souls are ziv's exact price. A failed ASSERT here keeps the test body from running,
    // so the tests can rely on d being set and in its attack phase.
    void SetUp() override {
        DjinnFixture::SetUp();
        standOnBattleMap();
        d = &own("ziv");
        player->playerStats->soul = 10;
        nlohmann::json e{{"target", 1}, {"isStart", true}};
        Script::scene.dispatchEvent("summonDjinn", e);
        ASSERT_EQ(roster().summoned(), d);
        for (int i = 0; i < 200 && d->phase == "start"; ++i) frame();
        ASSERT_EQ(d->phase, "attack");
    }
    // The time is taken before the effect starts, because its first frame already acts inside
    // showEffect. firstAt accepts events sent at that same moment.
    void end() {
        endAt = platform::frameClock().nowMs();
        d->showEffect("end");
    }
    void runOut() {
        for (int i = 0; i < 400 && d->isOut(); ++i) frame();
        ASSERT_FALSE(d->isOut());
    }
};

TEST_F(EndEffect, TheWorldComesBackAt700AndTheHUDAt1100) {
    EXPECT_EQ(world.battleSide.holds, std::vector<bool>{true});
    EXPECT_TRUE(player->stats->unaffected);
    EXPECT_TRUE(world.hudSide.summoning);
    end();
    // No frame has been run since end(), so this must have happened within the call itself.
    EXPECT_FALSE(world.hudSide.summoning) << "the end's first frame leaves summon mode";
    runOut();
    const double frameMs = 1000.0 / 60;
    double back = firstAt("summonDjinn", endAt, false);
    // firstAt gives -1 when no such event was sent, which has to be ruled out before the
    // difference means anything.
    ASSERT_GE(back, 0);
    // Events go out on whole frames. 700 ms is 42 frames and 1100 ms is 66, so rounding can push
    // either to the next frame; the tolerance is therefore one frame.
    EXPECT_NEAR(back - endAt, 700, frameMs + 1e-6);
    double hud = firstAt("displayHUD", endAt, std::nullopt, "default");
    EXPECT_NEAR(hud - endAt, 1100, frameMs + 1e-6);
    EXPECT_EQ(world.battleSide.holds, (std::vector<bool>{true, false}));
    EXPECT_FALSE(player->stats->unaffected);
    EXPECT_TRUE(player->isState("stand")) << player->getState();
    EXPECT_FALSE(roster().isOnSummon);
}

TEST_F(EndEffect, ASkippedEighthFrameStillGivesTheWorldBackOnce) {
    // A smoke "end" of five entries never shows frame 8.
    auto& smoke = *d->summonEffects.smoke;
    auto sequences = smoke.sequences(); // a sheet of its own: the shared one stays whole
    for (auto& s : sequences)
        if (s.name == "end") s.frames.resize(5);
    // Only the list of sequences is replaced; the sheet's own frames are handed back as they were.
    smoke.setSheet(smoke.sheetFrames(), std::move(sequences));
    end();
    runOut();
    int ends = 0;
    // The event that started the summon carries isStart true and is not counted, so 1 means the
    // world was given back exactly once.
    for (auto& s : log) ends += s.name == "summonDjinn" && !s.event.value("isStart", true);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(player->isState("stand"));
}

TEST_F(EndEffect, AnEndDuringAFullPauseArrivesAfterTheResume) {
    end();
    player->pause();
    // Called directly, so the test does not depend on the effect reaching that frame while paused.
    // The call must be remembered: its event arrives and the hero stands again only after the
    // resume and one frame.
    roster().giveWorldBack(); // what frame 8 does
    EXPECT_LT(firstAt("summonDjinn", endAt, false), 0) << "nobody listens during the pause";
    EXPECT_FALSE(player->isState("stand"));
    player->resume();
    frame();
    EXPECT_GE(firstAt("summonDjinn", endAt, false), 0);
    EXPECT_TRUE(player->isState("stand"));
}

TEST_F(EndEffect, APauseHoldsTheEffectWhereItStands) {
    end();
    // Well before the 700 ms at which the world comes back, so the pause falls in the middle of
    // the effect.
    runMs(300);
    const int at = d->summonEffects.smoke->frameIndex();
    player->pause();
    runMs(2000);
    EXPECT_EQ(d->summonEffects.smoke->frameIndex(), at);
    EXPECT_TRUE(d->isOut());
    player->resume();
    runOut();
}

TEST_F(Roster, LevelUpTextsFollowEachOtherInSlotOrder) {
    standOnBattleMap();
    Djinn& ziv = own("ziv");
    Djinn& arxa = own("arxa");
    // One point short of the 15 that level 1 needs. ziv gets 1 as a bystander and ends at 0; arxa
    // gets 3 for its own summon, reaches 17 and keeps 2.
    ziv.djinnStats->skillsExp[2] = 14;  // +1 reaches 15
    arxa.djinnStats->skillsExp[2] = 14; // +3
    player->playerStats->soul = 6;
    Djinn* d = summonAndRun(2);
    ASSERT_EQ(d, &arxa);
    EXPECT_EQ(ziv.djinnStats->skillsLevel[2], 2);
    EXPECT_EQ(ziv.djinnStats->skillsExp[2], 0);
    EXPECT_EQ(arxa.djinnStats->skillsLevel[2], 2);
    EXPECT_EQ(arxa.djinnStats->skillsExp[2], 2);
    // arxa's passive defence follows the new level.
    EXPECT_DOUBLE_EQ(player->stats->modifiers["arxa-skill-3"].mul["def"], 0.015);
    ASSERT_TRUE(roster().levelUpText) << roster().probe().dump();
    EXPECT_EQ(roster().probe()["levelUpText"], "Ziv Level Up!!") << roster().probe().dump();
    // The three steps bracket one text's time: at 2950 ms ziv's still stands, at 3010 arxa's has
    // replaced it, and 3000 ms later the queue is empty and nothing is shown.
    runMs(2950);
    EXPECT_EQ(roster().probe()["levelUpText"], "Ziv Level Up!!");
    runMs(60);
    EXPECT_EQ(roster().probe()["levelUpText"], "Arxa Level Up!!");
    runMs(3000);
    EXPECT_TRUE(roster().probe()["levelUpText"].is_null());
}

TEST_F(Roster, ALevelUpGlyphTheFontLacksIsSkippedByCharacterNotByByte) {
    standOnBattleMap();
    // Emptied first, so that the counts below cover this one text.
    platform::log().clear();
    roster().queueLevelUp.push_back("zíma");
    roster().createLevelUpText();
    EXPECT_EQ(roster().probe()["levelUpText"], "Zíma Level Up!!");
    int named = 0, broken = 0;
    for (auto& l : platform::log().lines()) {
        if (l.message.find("has no glyph") == std::string::npos) continue;
        // In UTF-8 this letter takes two bytes. Read byte by byte it would give two broken halves;
        // read by character it is named whole, and once.
        named += l.message.find("\"í\"") != std::string::npos;
        broken += l.message.find("\xEF\xBF\xBD") != std::string::npos; // a replaced half character
    }
    EXPECT_EQ(named, 1);
    EXPECT_EQ(broken, 0);
}

TEST_F(Roster, ASaveKeepsTheRosterAsWritten) {
    own("ziv");
    Djinn& fuj = own("fuj");
    own("azalea");
    fuj.djinnStats->skillsLevel = {3, 2, 7};
    fuj.djinnStats->skillsExp = {1, 2, 13};
    fuj.djinnStats->currentSkill = 1;
    // Slots count from 1 here: ziv in the first and fuj in the second change places.
    roster().swap(1, 2);
    nlohmann::ordered_json rec = nlohmann::ordered_json::object();
    roster().save(rec);
    EXPECT_EQ(rec["activeDjinns"], (nlohmann::ordered_json{"fuj", "ziv", "", "", "", ""}));
    EXPECT_EQ(rec["stolenDjinns"], nlohmann::ordered_json::array());
    // load gets a copy, so rec remains what was written and can be compared with the second save.
    auto copy = rec;
    // A fresh roster loaded from it writes the same record.
    roster().setActive("fuj", false);
    // Together with the lost slot above, this makes the roster differ from the record, so the
    // equality below can only come from load.
    fuj.djinnStats->skillsLevel = {1, 1, 1};
    roster().load(copy);
    nlohmann::ordered_json again = nlohmann::ordered_json::object();
    roster().save(again);
    // An ordered_json object keeps its keys in the order they were added and compares them in it,
    // so save must also write the keys in the same order each time.
    EXPECT_EQ(again, rec);
    // Written in alphabetical order, though they were owned as ziv, fuj, azalea.
    EXPECT_EQ(again["djinns"], (nlohmann::ordered_json{"azalea", "fuj", "ziv"}));
    EXPECT_EQ(again["djinnStats"]["fuj"],
              nlohmann::ordered_json::parse(R"({"currentSkill": 1, "skillsExp": [1, 2, 13], "skillsLevel": [3, 2, 7]})"));
    EXPECT_EQ(fuj.djinnStats->skillsLevel, (std::array<int, 3>{3, 2, 7}));
    // Stolen slots are kept as written too, and come back in their order.
    roster().setMissing(true);
    nlohmann::ordered_json stolen = nlohmann::ordered_json::object();
    roster().save(stolen);
    EXPECT_EQ(stolen["stolenDjinns"], (nlohmann::ordered_json{"fuj", "ziv", "", "", "", ""}));
    EXPECT_EQ(stolen["activeDjinns"], (nlohmann::ordered_json{"", "", "", "", "", ""}));
    auto stolenCopy = stolen;
    // Gives the slots back before loading, so that the stolen state has to come from the record.
    roster().setMissing(false);
    roster().load(stolenCopy);
    nlohmann::ordered_json reloaded = nlohmann::ordered_json::object();
    roster().save(reloaded);
    EXPECT_EQ(reloaded, stolen);
    roster().setMissing(false);
    EXPECT_EQ(roster().activeDjinns[0], "fuj");
    EXPECT_EQ(roster().activeDjinns[1], "ziv");
}

TEST_F(Roster, ABadSaveIsLoggedAndMended) {
    own("ziv");
    nlohmann::ordered_json rec = nlohmann::ordered_json::parse(R"({
        "activeDjinns": ["ziv", "ghost", "alev", "", "", "", "zelen"],
        "djinns": ["ziv", "ghost", "alev", "zelen"],
        "djinnStats": {"alev": {"currentSkill": 9, "skillsExp": [0, 0, 5], "skillsLevel": [11, 2, 3]}}
    })");
    // Emptied right before the load, so that the lines found afterwards come from it.
    platform::log().clear();
    roster().load(rec);
    EXPECT_EQ(roster().activeDjinns[0], "ziv");
    // The unknown name leaves its slot empty and the rest do not move up: alev keeps index 2.
    EXPECT_EQ(roster().activeDjinns[1], "");
    EXPECT_EQ(roster().activeDjinns[2], "alev");
    EXPECT_FALSE(roster().isActive("zelen")) << "the seventh slot is dropped";
    // Losing the seventh slot does not cost the djinn itself, since the list of owned ones names
    // zelen too.
    EXPECT_TRUE(roster().isAvailable("zelen"));
    EXPECT_FALSE(roster().isAvailable("ghost"));
    auto& s = *roster().djinns["alev"]->djinnStats;
    // Values out of range are brought to the nearest limit instead of dropping the record: level
    // 11 becomes 10 and skill 9 becomes 3.
    EXPECT_EQ(s.skillsLevel, (std::array<int, 3>{10, 2, 3}));
    EXPECT_EQ(s.currentSkill, 3);
    EXPECT_GE(warnings(), 4u);
}

} // namespace

namespace {

// Adds nothing to the fixture; it gives the preload test a suite name of its own.
class RosterPreload : public DjinnFixture {};

// The warm-up of the heavy atlases shows a sequence each of them has: the pause
// menu's closing preloads them, and a missing sequence was said in the log every time.
TEST_F(RosterPreload, TheHeavyAtlasesWarmUpWithASequenceTheyHave) {
    own("ziv");
    own("siraj");
    // The log is not cleared here, so its length marks where the lines of the preload begin.
    const size_t before = platform::log().lines().size();
    roster().preloadDjinn();
    for (size_t i = before; i < platform::log().lines().size(); ++i)
        EXPECT_EQ(platform::log().lines()[i].message.find("has no sequence"), std::string::npos)
            << platform::log().lines()[i].message;
    // A preload that did nothing would leave the log quiet as well, so both pools must also exist.
    EXPECT_TRUE(Script::Game::Creatures::Component::DisplayEffect::hasPool("ziv-rasengan"));
    EXPECT_TRUE(Script::Game::Creatures::Component::DisplayEffect::hasPool("siraj-fire"));
}

} // namespace
