// The achievement rules as the game reports its happenings: percentages,
// the offers a rise makes, what is frozen, the slot's record, and what the
// game network is sent.
#include "Script/Game/Fields/AchievementsProgress.h"

#include "../FieldFixture.h"
#include "Script/PlatformSpecific/AchievementsGN.h"
#include "Text/NewGameState.h"

namespace {

using fieldtest::FieldTest;
using Script::scene;
using json = nlohmann::ordered_json;

// Adds to the field fixture a way to report happenings and a tally of the offers that come back.
// Reports go in as scene events and not as calls to the rules, so the path the game uses is tested
// as well.
class Achievements : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // The rules announce an offer as an event of their own. Counting by name tells a rise in
        // the percentage, which makes an offer, from a recomputation that makes none.
        offerListener = scene.addEventListener("tryToUnlockAchievement", [this](nlohmann::json& e) {
            ++offers[e["params"]["achievementName"].get<std::string>()];
        });
    }
    // The fields are taken by value, so adding the name does not alter the table row they came
    // from.
    void report(const std::string& name, nlohmann::json fields = nlohmann::json::object()) {
        fields["achievementName"] = name;
        scene.dispatchEvent("achievementEvent", {{"params", fields}});
    }
    // A misspelt name does not pass as 0: the missing entry is null, and get<double>() throws on
    // it.
    double percent(const std::string& name) const {
        return field->AchievementsProgress->data[name]["percentComplete"].get<double>();
    }
    // Returns the live record, not a copy, so load() or a later report changes what is seen. Each
    // check asks for it again.
    json& progress(const std::string& name) { return field->AchievementsProgress->data[name]["progressData"]; }

    std::map<std::string, int> offers;
    int offerListener = 0;
};

// Each row reports its happenings in turn: the percentage after each, and how many offers they made.
TEST_F(Achievements, EachRuleRaisesItsPercentageAndOffersOnlyARise) {
    struct Step {
        nlohmann::json fields;
        double percent;
    };
    // Progress and offers carry over from row to row, so each row uses an achievement of its own.
    struct Case {
        const char* name;
        const char* achievement;
        std::vector<Step> steps;
        int offers;
    };
    // Some rows worked out: a best stat of 50 of 99 gives 50.5 %, 40 lowers it to 40.4 % without
    // an offer, and 120 is capped at 100, so two offers in all. A sale of 500 gives 5 %, so the
    // target is 10000. The sale of -5000 stops the total at 0 and not at -4500, which is why the
    // next 50 already gives 0.5 %. One kill is 0.2 %, one of 500.
    const Case cases[] = {
        {"three auction wins of three, a fourth ignored", "MNG_1_MINIGAME_AUCTION",
         {{{}, 100.0 / 3}, {{}, 200.0 / 3}, {{}, 100}, {{}, 100}}, 3},
        {"the same S-rank dungeon twice counts once", "DUN_2_ALL_S_RANK",
         {{{{"dungeonName", "RandomDungeon1"}}, 100.0 / 12}, {{{"dungeonName", "RandomDungeon1"}}, 100.0 / 12},
          {{{"dungeonName", "RandomDungeon2"}}, 200.0 / 12}}, 2},
        {"a repeatable side quest finished again", "STA_3_SIDEQUEST",
         {{{{"questName", "nightjar"}}, 5}, {{{"questName", "nightjar"}}, 5}}, 1},
        {"a stat lowered by a reset follows it down without an offer", "STA_1_99_STAT",
         {{{{"currentMaxStat", 50}}, 5000.0 / 99}, {{{"currentMaxStat", 40}}, 4000.0 / 99}, {{{"currentMaxStat", 120}}, 100}}, 2},
        {"a monster kill feeds the monsters only", "DUN_4_KILL_MONSTER",
         {{{{"enemyName", "scorpion"}}, 0.2}, {{{"enemyName", "pikeman"}}, 0.2}, {{{"enemyName", ""}}, 0.2}}, 1},
        {"a soldier event for a monster's death recomputes unchanged", "DUN_5_KILL_SOLDIER",
         {{{{"enemyName", "scorpion"}}, 0}, {{{"enemyName", "swordman"}}, 0.2}}, 1},
        {"an on-receipt refresh with the flag unset", "STY_1_CLEAR_TUTORIAL",
         {{{{"refresh", true}}, 0}, {{}, 100}, {{}, 100}}, 1},
        {"a debug sale below the total leaves it at 0", "GLD_2_SELL_ITEMS",
         {{{{"goldAcquired", 500}}, 5}, {{{"goldAcquired", -5000}}, 0}, {{{"goldAcquired", 50}}, 0.5}}, 2},
        {"wanted points past the target", "STA_2_WANTED_POINT", {{{{"wantedPoint", 250000}}, 100}}, 1},
        {"a djinn joins", "STA_4_GET_ALL_DJINN", {{{{"djinnCount", 1}}, 100.0 / 23}}, 1},
        {"nothing sends it, any event completes it", "MNG_3_MINIGAME_CAMEL", {{{}, 100}}, 1},
    };
    for (const auto& c : cases) {
        // The percentage is checked after every step, since a wrong middle value could still end
        // at the right one.
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            report(c.achievement, c.steps[i].fields);
            EXPECT_NEAR(percent(c.achievement), c.steps[i].percent, 1e-9) << c.name << ", step " << i + 1;
        }
        EXPECT_EQ(offers[c.achievement], c.offers) << c.name;
    }
    // The scorpion was also sent to the soldier achievement, yet it is counted once here: a report
    // feeds only the achievement it names.
    EXPECT_EQ(progress("DUN_4_KILL_MONSTER")["monsterKills"]["scorpion"], 1);
    EXPECT_EQ(progress("DUN_4_KILL_MONSTER")["monsterKillCounter"], 1);
    // contains() is used because operator[] would create the very key that must be missing.
    EXPECT_FALSE(progress("DUN_4_KILL_MONSTER")["monsterKills"].contains("pikeman"));
}

TEST_F(Achievements, WithTheDebugMenuOnACompletedOneCanBeTakenBackAndDoneAgain) {
    report("STY_2_GET_ZIV");
    ASSERT_EQ(percent("STY_2_GET_ZIV"), 100);
    // The toggle flips only the underlying flag; the percentage follows at the next report. While
    // the debug menu is off, even that report leaves a completed achievement at 100.
    field->AchievementsProgress->toggleCompletion("STY_2_GET_ZIV");
    report("STY_2_GET_ZIV", {{"refresh", true}});
    EXPECT_EQ(percent("STY_2_GET_ZIV"), 100) << "frozen while the debug menu is off";
    Text::NewGameState::set("showDebugMenu", true);
    // The flag was already taken back above, so this refresh alone brings the percentage from 100
    // to 0. Falling makes no offer; the climb back to 100 makes the second one.
    report("STY_2_GET_ZIV", {{"refresh", true}});
    EXPECT_EQ(percent("STY_2_GET_ZIV"), 0);
    field->AchievementsProgress->toggleCompletion("STY_2_GET_ZIV");
    report("STY_2_GET_ZIV", {{"refresh", true}});
    EXPECT_EQ(percent("STY_2_GET_ZIV"), 100);
    EXPECT_EQ(offers["STY_2_GET_ZIV"], 2);

    auto& a = *field->AchievementsProgress;
    // A kind's kills stop at 0: 3 and then -10 leaves 0, not -7. The total follows the kills
    // actually kept, so with 2 wolves it is 2, and the unknown kind adds neither a key nor a kill.
    a.changeMonsterKillCount("toad", 3);
    a.changeMonsterKillCount("toad", -10);
    a.changeMonsterKillCount("mayor", 5); // no monster
    a.changeMonsterKillCount("wolf", 2);
    EXPECT_EQ(progress("DUN_4_KILL_MONSTER")["monsterKills"]["toad"], 0);
    EXPECT_EQ(progress("DUN_4_KILL_MONSTER")["monsterKillCounter"], 2);
    EXPECT_FALSE(progress("DUN_4_KILL_MONSTER")["monsterKills"].contains("mayor"));
    // Taking wins away from a count of 0 must not give a negative percentage.
    a.changeWinCount("MNG_2_MINIGAME_EAT", -3);
    report("MNG_2_MINIGAME_EAT", {{"refresh", true}});
    EXPECT_EQ(percent("MNG_2_MINIGAME_EAT"), 0);
    // The setting outlives the test's own objects, so it is put back; left on, it would lift the
    // freeze for whatever runs next.
    Text::NewGameState::set("showDebugMenu", false);
}

TEST_F(Achievements, TheSlotKeepsTheRecordWholeAndASlotWithoutItStartsFresh) {
    report("STY_1_CLEAR_TUTORIAL");
    report("DUN_4_KILL_MONSTER", {{"enemyName", "toad"}});
    json saved = json::object();
    field->AchievementsProgress->save(saved);
    // Every achievement is written, including those still at 0, and the lines below need the
    // entries to exist.
    ASSERT_EQ(saved["AchievementsProgress"]["data"].size(), 22u);
    saved["AchievementsProgress"]["data"]["STY_1_CLEAR_TUTORIAL"]["achievementID"] = "an.older.id";

    // Loading a slot without the key resets the progress and does not keep that of the game played
    // before. It also proves that the values checked next come from the saved record.
    field->AchievementsProgress->load(json::object());
    EXPECT_EQ(percent("STY_1_CLEAR_TUTORIAL"), 0) << "a slot without the key";
    field->AchievementsProgress->load(saved);
    EXPECT_EQ(percent("STY_1_CLEAR_TUTORIAL"), 100);
    EXPECT_EQ(progress("DUN_4_KILL_MONSTER")["monsterKills"]["toad"], 1);
    EXPECT_EQ(field->AchievementsProgress->data["STY_1_CLEAR_TUTORIAL"]["achievementID"], "an.older.id")
        << "a slot keeps the ids it began with";
}

// One count out of range in a saved record is refused alone: the record's
// other counts stay, and a kill total is counted again from its kills.
TEST_F(Achievements, ACountOutOfRangeIsRefusedAloneAndTheRestOfItsRecordKept) {
    // A percentKept of -1 means the saved percentage is expected back unchanged. Only the two rows
    // that spoil the percentage itself give another value.
    struct Case {
        const char* what;
        const char* achievement;
        json progressData;
        json percent;
        json kept; // the progress data read back
        const char* line;
        double percentKept = -1; // the share read back, where it differs from the saved one
    } cases[] = {
        {"a share of \"NaN\" text beside 105 kills", "DUN_4_KILL_MONSTER",
         {{"monsterKills", {{"toad", 105}, {"wolf", 0}}}, {"monsterKillCounter", 105}}, "NaN",
         {{"monsterKills", {{"toad", 105}, {"wolf", 0}}}, {"monsterKillCounter", 105}},
         "AchievementsProgress: 1 count out of range refused (\"DUN_4_KILL_MONSTER.percentComplete\")", 0},
        {"a share of 1e300", "DUN_4_KILL_MONSTER", {{"monsterKills", {{"toad", 3}}}, {"monsterKillCounter", 3}}, 1e300,
         {{"monsterKills", {{"toad", 3}}}, {"monsterKillCounter", 3}},
         "AchievementsProgress: 1 count out of range refused (\"DUN_4_KILL_MONSTER.percentComplete\")", 100},
        {"a win count of \"NaN\" text", "MNG_2_MINIGAME_EAT", {{"winCounter", "NaN"}}, 20, {{"winCounter", 0}},
         "AchievementsProgress: 1 count out of range refused (\"MNG_2_MINIGAME_EAT.winCounter\")"},
        {"a kill total of 1e308 beside 201 kills", "DUN_4_KILL_MONSTER",
         {{"monsterKills", {{"toad", 150}, {"wolf", 51}}}, {"monsterKillCounter", 1e308}}, 40,
         {{"monsterKills", {{"toad", 150}, {"wolf", 51}}}, {"monsterKillCounter", 201}},
         "AchievementsProgress: 1 count out of range refused (\"DUN_4_KILL_MONSTER.monsterKillCounter\")"},
        {"one kind's kills of 1e308", "DUN_5_KILL_SOLDIER",
         {{"soldierKills", {{"bandit", 1e308}, {"guard", 7}}}, {"soldierKillCounter", 1e308}}, 10,
         {{"soldierKills", {{"bandit", 0}, {"guard", 7}}}, {"soldierKillCounter", 7}},
         "AchievementsProgress: 2 counts out of range refused (\"DUN_5_KILL_SOLDIER.soldierKills.bandit\""},
        {"a win count of 2^64", "MNG_1_MINIGAME_AUCTION", {{"winCounter", 18446744073709551616.0}, {"value", true}}, 60,
         {{"winCounter", 0}, {"value", true}},
         "AchievementsProgress: 1 count out of range refused (\"MNG_1_MINIGAME_AUCTION.winCounter\")"},
        {"a negative win count", "MNG_2_MINIGAME_EAT", {{"winCounter", -5}}, 20, {{"winCounter", 0}},
         "AchievementsProgress: 1 count out of range refused (\"MNG_2_MINIGAME_EAT.winCounter\")"},
    };
    // Worked examples: 150 toads and 51 wolves beside a total of 1e308 give 201. With 1e308
    // bandits and 7 guards the bandits become 0 and the total 7, so two counts are refused. The
    // text "NaN" as a percentage reads back as 0 even beside 105 kills, so loading does not work
    // the percentage out again from them.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two rows expect the same log line, so without clearing the log the second could pass on
        // the first one's message.
        platform::log().clear();
        json saved = json::object();
        // A full record is saved first and then a single entry is spoiled, so everything else in
        // the slot is valid and the refusal can only come from that entry.
        field->AchievementsProgress->save(saved);
        json& entry = saved["AchievementsProgress"]["data"][c.achievement];
        entry["percentComplete"] = c.percent;
        entry["progressData"] = c.progressData;
        field->AchievementsProgress->load(saved);
        EXPECT_EQ(progress(c.achievement), c.kept);
        // The saved value is converted only when it is the one expected back. For the "NaN" text
        // get<double>() would throw.
        EXPECT_EQ(percent(c.achievement), c.percentKept >= 0 ? c.percentKept : c.percent.get<double>());
        EXPECT_TRUE(logged(c.line));
        // That message would mean the whole record was thrown away for the sake of one count.
        EXPECT_FALSE(logged("started afresh"));
    }
}

TEST_F(Achievements, TheNetworkIsSentOnlyWhatItsStoreTakesAndOnlyWhenLoggedIn) {
    auto gn = std::make_shared<Script::PlatformSpecific::AchievementsGN>();
    scene.AchievementsGN = gn;
    gn->init();
    gn->isOn = true;
    // This completes an achievement while nobody is logged in. It is not sent, and logging in does
    // not send it later by itself; it goes out with tryToUnlockAllAchievements below.
    report("GLD_1_SPENT_MONEY");
    EXPECT_TRUE(gn->sent.empty()) << "logged out";
    EXPECT_FALSE(gn->tryToUnlockAllAchievements());

    gn->onLogin(true);
    gn->store = "google";
    // 98.9 of 99 is about 99.9 %, which is still not complete, so no rounding up is allowed.
    report("STA_1_99_STAT", {{"currentMaxStat", 98.9}});
    EXPECT_TRUE(gn->sent.empty()) << "Google takes only what is complete";
    report("STA_1_99_STAT", {{"currentMaxStat", 99}});
    ASSERT_EQ(gn->sent.size(), 1u);
    // For this store the message holds the identifier alone, without a percentage.
    EXPECT_EQ(gn->sent[0], (nlohmann::json{{"identifier", "mirage.sta_1_99_stat"}}));
    EXPECT_TRUE(gn->tryToUnlockAllAchievements());
    // One message was there already, and the two completed achievements are sent again, making
    // three.
    EXPECT_EQ(gn->sent.size(), 3u) << "the two complete ones again; none at 0 %";

    gn->store = "apple";
    gn->sent.clear();
    report("MNG_2_MINIGAME_EAT");
    ASSERT_EQ(gn->sent.size(), 1u);
    // Unlike the other store, this one is told of partial progress: the first win stands at 50 %.
    EXPECT_EQ(gn->sent[0]["percentComplete"], 50);
    EXPECT_EQ(gn->sent[0]["showsCompletionBanner"], true);
    gn->isOn = false;
    report("MNG_2_MINIGAME_EAT");
    EXPECT_EQ(gn->sent.size(), 1u) << "switched off by the debug menu";
    // The offer is still counted while sending is switched off, so the tally reaches 2 although
    // only one message went out.
    EXPECT_EQ(gn->offers["MNG_2_MINIGAME_EAT"], 2);
}

} // namespace
