// Chapter 2 in New Rabab, played from a slot the game saved in ruined Tariq
// with chapter 1 behind the hero, by taps and keys only: the walk to the ruined
// market's door starts the chapter's opening, which leaves the hero in the
// rebels' hall with New Rabab open. Each event is named in the log as it starts
// and ends, the quests move task by task with the next step on the task panel,
// and the slot saved through the HUD loads back where the chain ended.
#include <gtest/gtest.h>

#include <algorithm>

#include "StoryLog.h"
#include "StoryRun.h"

namespace {

using e2e::beatsOf;
using e2e::brokenTexts;
using e2e::upTo;
using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// Chapter 1 as its last scene leaves it: the golem fought, Tariq in ruins.
const char* const kChapterOne[] = {
    "Tutorial-Walk", "Tutorial-Fight", "Tutorial-Fight-End", "Tutorial-Potion", "Tutorial-Potion-End",
    "Tutorial-Split-Tutorial-Dagger", "Get-Dagger", "Zared-Wakeup", "Jameel-Nightjar", "Dunia-Shaman", "Kareem-Quest",
    "Get-Tongue", "Tutorial-Wanted", "Tutorial-Djinn", "Kareem-Quest-End", "Armadillo-Meeting", "Armadillo-Meeting-End",
    "Armadillo-Meeting-End-2", "Armadillo-Finish", "Meet-In-House", "Kareem-Anger", "Ghost-Start", "Ghost-Start-2",
    "Ghost-End", "Masha-Kick", "Brother-Scarf", "Scarf-Back", "Dunia-Request", "Coop-End", "EvilShaman-Clue",
    "EvilShaman-Meeting", "Azalea-Invite", "Azalea-Meet", "Azalea-Quest", "Azalea-Fight", "Azalea-End", "Misha-Clue",
    "Quake-Clue", "Quake-Meet-End", "BM-Quest", "BM-Fight", "BM-Found", "BM-Tutorial", "BM-Try", "Scripture-Binder",
    "Eggs-Clue", "Eggs-Room", "Eggs-Thief", "Eggs-Auction", "Eggs-Morning", "Eggs-Antique", "Eggs-Exotic", "Eggs-Check",
    "Eggs-End", "NightScorpion-Start", "NightScorpion-Mid", "NightScorpion-Shaman", "NightScorpion-End",
    "Scorpion-Clue", "Scorpion-Catch", "Scorpion-Shaman", "Mayor-Clue", "Mayor-Rescue", "Mayor-Sanaz", "Mayor-Fight",
    "Mayor-End", "Zuhal-Start", "Dunia-Tired", "Restaurant-Champ", "Restaurant-Flashback", "Hamid-Search", "Inn-Clue",
    "Inn-Found", "Inn-Back", "Highland-Fight", "Shaman-Mayor", "QueenFlies-End", "Ziv-Stolen", "Ziv-Found", "Ziv-End",
    "Aslan-Meet", "Golem-Meeting", "Golem-End"};
const char* const kChapterOneQuests[] = {
    "1stTutorial", "nightjar", "to-room", "find-toad-tongue", "armadillo", "coop-jameel", "to-room-2", "abnormality",
    "ghost-at-tariq", "find-brother", "dunia-request", "evil-shaman", "to-encampment", "azalea-owner", "second-djinn",
    "quake-cave", "black-market", "scripture-get", "scripture-appraise", "see-egg", "look-egg", "night-scorpion",
    "dunia-tonight", "rescue-dunia", "to-zuhal", "eat-minigame", "hamid-search", "inn-search", "owner-search",
    "jameel-found", "back-to-tariq", "ask-sanaz", "queen-flies", "ziv-search", "aslan-get", "pre-golem", "golem"};

class NewRabab : public e2e::StoryRun {
protected:
    void SetUp() override {
        StoryRun::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        saveInRuinedTariq();
    }

    // The game saves slot 1 in ruined Tariq at noon with chapter 1 behind the
    // hero; its last quest, back to Tariq, is then the one under way.
    void saveInRuinedTariq() {
        OJson started = OJson::object();
        for (const char* e : kChapterOne) started[e] = true;
        OJson finished = OJson::array();
        for (const char* q : kChapterOneQuests) finished.push_back(q);
        writeFile(file("save.txt"), "100 event saveAll {\"slot\": 1}\n");
        auto r = run({"--headless", "--frames", "110", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=tariq2", "--set", "sceneType=City", "--set", "period=noon",
                      "--set", "startedEvent=" + OJson{{"default", started}}.dump(),
                      "--set", "questFinished=" + OJson{{"default", finished}}.dump(),
                      "--set", R"(openedPlaces={"default": {"tariq": true, "zuhal": true}})",
                      "--set", R"(baseStats={"level": 30, "str": 60, "dex": 30, "int": 30, "vit": 60})",
                      "--input", file("save.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto rec = OJson::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_EQ(rec["QuestManager"]["active"].size(), 1u) << rec["QuestManager"]["active"].dump();
        ASSERT_TRUE(rec["QuestManager"]["active"].contains("destroyed-tariq"));
        ruinsSlot = e2e::slurp(docs() / "saveSlot1");
    }
    std::string ruinsSlot; // each language's run starts from it again

    // From the ruins' gate up the street and left to the market's door: the opening plays.
    void playTheOpening() {
        continueSlot1();
        hold(400, {{"Up", 500}, {"Left", 570}, {"Up", 594}});
        act(600);
    }

    std::vector<Json> play(const std::string& lang, long frames, const std::vector<long>& dumps) {
        return playFromTitle(lang, frames, dumps,
                             "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,"
                             "scene.field.player,scene.EventManager,scene.QuestManager,scene.DayTime,"
                             "scene.HUD.RecentTask,scene.HUD.PauseMenu.pages.Book.record");
    }

    static const Json& quests(const Json& d, const char* list) { return d["scene"]["QuestManager"][list]; }
    static void expectAt(const Json& d, const std::string& map, const std::string& section, double x, double y) {
        ASSERT_TRUE(e2e::gameLoaded(d, map));
        EXPECT_EQ(d["scene"]["field"]["type"], "City");
        EXPECT_EQ(d["scene"]["field"]["section"], section);
        EXPECT_EQ(d["scene"]["EventManager"]["running"], nullptr);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["x"].get<double>(), x);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["y"].get<double>(), y);
        EXPECT_EQ(d["scene"]["DayTime"]["noonOrNight"], "noon");
    }
    // The hall as the opening leaves it: New Rabab in the Book, Tariq's last quest done.
    static void expectTheHall(const Json& d) {
        expectAt(d, "rebellion-HQ", "2", 2537, 725);
        EXPECT_EQ(bookIds(d, "bookListTown"), std::vector<std::string>{"new-rabab"});
        EXPECT_FALSE(quests(d, "active").contains("destroyed-tariq"));
        EXPECT_EQ(quests(d, "finished")["destroyed-tariq"]["status"], "finished");
    }
};

TEST_F(NewRabab, TheOpeningPlaysFromTheRuinsByKeysAndOpensNewRababInEachLanguage) {
    playTheOpening();
    saveToSlot1(4300);
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        writeFile(docs() / "saveSlot1", ruinsSlot);
        const auto d = play(lang, 4500, {390, 4200, 4490});
        const Json &ruins = d[0], &hall = d[1], &saved = d[2];

        // The ruins at noon, the way back to Tariq on the task panel.
        expectAt(ruins, "tariq2", "1", 1214, 1044.5);
        EXPECT_EQ(eventLog(ruins), std::vector<std::string>{});
        EXPECT_EQ(quests(ruins, "active")["destroyed-tariq"]["currentTask"], "destroyed-tariq");
        EXPECT_EQ(task(ruins)["taskName"], "destroyed-tariq");
        EXPECT_EQ(task(ruins)["visible"], true) << "the step is on the panel";

        // The market's door played the opening whole; the hero stands in the rebels' hall.
        expectTheHall(hall);
        EXPECT_EQ(eventLog(hall), (std::vector<std::string>{"Chapter2-Start start", "Chapter2-Start end"}));
        EXPECT_EQ(beatsOf(hall, "Chapter2-Start"), upTo(11));
        EXPECT_TRUE(e2e::errorLines(hall).empty()) << hall["log"].dump(1);
        EXPECT_EQ(brokenTexts(hall), std::vector<std::string>{});

        // Saved through the HUD: the town is open on the world map.
        expectTheHall(saved);
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        EXPECT_EQ(slot["PlaceManager"]["openedPlaces"]["new-rabab"], true) << slot["PlaceManager"].dump();
    }

    // The slot saved at the chain's end loads back in the hall with the same story.
    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    expectTheHall(d[0]);
    const auto& started = d[0]["scene"]["EventManager"]["startedEvent"];
    EXPECT_NE(std::find(started.begin(), started.end(), "Chapter2-Start"), started.end());
}

// The rebels' talk in Zuhal's hideout has no trigger in the game: started by
// name, it plays its lines and leaves the hero in Zuhal at noon.
TEST_F(NewRabab, TheRebelsTalkStartedByNameEndsInZuhalAtNoon) {
    continueSlot1();
    at(400, "event startEvent {\"eventName\": \"Rebel-Join\"}");
    const auto d = play("0", 2600, {390, 2590});
    expectAt(d[0], "tariq2", "1", 1214, 1044.5);
    expectAt(d[1], "zuhal", "1", 100, 500);
    EXPECT_EQ(eventLog(d[1]), (std::vector<std::string>{"Rebel-Join start", "Rebel-Join end"}));
    EXPECT_EQ(beatsOf(d[1], "Rebel-Join"), upTo(1));
    EXPECT_TRUE(e2e::errorLines(d[1]).empty()) << d[1]["log"].dump(1);
    EXPECT_EQ(brokenTexts(d[1]), std::vector<std::string>{});
    EXPECT_TRUE(quests(d[1], "active").contains("destroyed-tariq")) << "the talk changes no quest";
}

} // namespace
