// Hadjara's end played by keys from the slot the game saved on the temple top
// before the cardinal's fight: the cardinal and his gargoyles fought down, the
// clear screen's steps, and the scene of his fall, the square and the rebels'
// council at the inventor's house, every line read; the hero is left in the
// house at noon with Zima his, the Book's pages open and the frozen tunnel on
// the world map, the chapter's quest done. Out of the house's door, a step into
// the quarter opens chapter 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "StoryLog.h"
#include "StoryRun.h"

namespace {

using e2e::beatsOf;
using e2e::brokenTexts;
using e2e::upTo;
using OJson = nlohmann::ordered_json;

class HadjaraEnd : public e2e::StoryRun {
protected:
    void SetUp() override {
        e2e::StoryRun::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        saveBeforeTheFight();
    }

    // The story behind the hero up to the cardinal's fight, slot 1 saved by the game on the
    // temple top at night with the quest's last task, the cardinal, on the panel.
    void saveBeforeTheFight() {
        OJson started = OJson::object();
        for (const char* e : e2e::chapterOneStory()) started[e] = true;
        for (const char* e : {"Chapter2-Start", "Rebel-Join", "Get-Camel", "Hadjara-Clue", "Circus-Start", "Circus-Lady-First",
                              "Circus-Lady-Second", "Circus-Solution", "Circus-End", "Hadjara-Start", "Hadjara-Start-2",
                              "Hadjara-Teacher", "Hadjara-First-Sleep", "Hadjara-Task", "Silence-Recurrent",
                              "Hadjara-Temple-Silence", "Hadjara-Temple-Clue", "Hadjara-Temple-Clue-2", "Hadjara-Swim-Recurrent",
                              "Hadjara-Enlightment", "DungeonDeath1-Pick", "DungeonDeath2-Pick", "DungeonDeath3-Pick",
                              "DungeonDeath1-Recurrent", "DungeonDeath2-Recurrent", "DungeonDeath3-Recurrent", "Hadjara-Gas",
                              "Button-Inventor", "Hadjara-Inventor", "Hadjara-Temple-Payment", "Hadjara-Into-Capture",
                              "Hadjara-Capture", "Hadjara-Fight"})
            started[e] = true;
        writeFile(file("save.txt"), "100 event availableQuestTrigger {\"event\": \"Hadjara-Gas\"}\n"
                                    "140 event taskQuestTrigger {\"category\": \"event\", \"eventName\": \"Hadjara-Temple-Payment\"}\n"
                                    "180 event taskQuestTrigger {\"category\": \"event\", \"eventName\": \"Hadjara-Capture\"}\n"
                                    "220 event taskQuestTrigger {\"category\": \"event\", \"eventName\": \"Hadjara-Fight\"}\n"
                                    "400 event saveAll {\"slot\": 1}\n");
        auto r = run({"--headless", "--frames", "420", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                      "sceneCurrent=DungeonEnlightment", "--set", "sceneType=Battle", "--set", "period=night", "--set",
                      "startedEvent=" + OJson{{"default", started}}.dump(), "--input", file("save.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto rec = OJson::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_TRUE(rec["QuestManager"]["active"].contains("stop-blizzard"));
        finishQuestsBut(rec, {"stop-blizzard"});
        // A player comes to the temple top some sixty levels on, his points spent.
        rec["Player"]["equipments"]["weapon"] = {{"name", "damascus"}, {"time", 0}, {"num", 1}};
        rec["Player"]["level"] = 60;
        for (const char* stat : {"str", "vit"}) rec["Player"][stat] = 300;
        writeFile(docs() / "saveSlot1", rec.dump());
        slot = e2e::slurp(docs() / "saveSlot1");
    }
    std::string slot;

    std::vector<Json> play(const std::string& lang, long frames, const std::vector<long>& dumps) {
        return playFromTitle(lang, frames, dumps,
                             "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,"
                             "scene.field.player,scene.field.enemies,scene.EventManager,scene.QuestManager,scene.DayTime,"
                             "scene.HUD.RecentTask,scene.HUD.ClearDungeon,scene.HUD.MiniMap.portals,"
                             "scene.HUD.PauseMenu.pages.Book.record,scene.field.worldMap.openedPlaces",
                             false);
    }

    // The timeline: the fight won and the clear screen up, the scene at the temple top,
    // in the square and at the council, over in the house, and the quarter's first step.
    static constexpr long kCleared = 3450, kTop = 4500, kSquare = 6000, kCouncil = 7500, kOver = 9600, kOpening = 10400;
    // From the slot: the cardinal and his gargoyles fought where the hero stands, the clear
    // screen's steps, every line of the scene read; then out of the house's door and a step
    // down into the quarter, unless the hero stays.
    void playTheEnd(bool walkOut = true) {
        continueSlot1();
        frame = 470;
        fight(3000);
        for (long f : {3500L, 3700L, 3730L, 3760L, 3790L}) at(f, "tap 284 200"); // the clear screen's steps
        for (long f = 3850; f < 9400; f += 8) at(f, "tap 240 290");               // each line typed whole and closed
        if (!walkOut) return;
        frame = 9700;
        keys("Left", 20);
        keys("Down", 200); // onto the house's door
        act(frame);
        frame += 300;
        keys("Down", 30); // a step into the quarter
    }

    static const Json& quests(const Json& d, const char* list) { return d["scene"]["QuestManager"][list]; }
    static bool has(const Json& list, const std::string& what) { return std::find(list.begin(), list.end(), what) != list.end(); }
    // The house as the chapter leaves it: the hero at the council's spot at noon, Zima his, the
    // Book's three pages and the frozen tunnel open, the quest at its last step and the side quests on offer.
    static void expectTheHouse(const Json& d) {
        ASSERT_TRUE(e2e::gameLoaded(d, "hadjara-inventor"));
        EXPECT_EQ(d["scene"]["field"]["type"], "City");
        EXPECT_EQ(d["scene"]["field"]["section"], "1");
        EXPECT_EQ(d["scene"]["EventManager"]["running"], nullptr);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["x"].get<double>(), 346);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["y"].get<double>(), 426);
        EXPECT_EQ(d["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_TRUE(has(d["scene"]["EventManager"]["startedEvent"], "Hadjara-End"));
        EXPECT_TRUE(has(d["scene"]["field"]["player"]["djinn"]["djinns"], "zima"));
        const auto chars = bookIds(d, "bookListChar");
        for (const char* who : {"behran", "cardinal", "guru"}) EXPECT_NE(std::find(chars.begin(), chars.end(), who), chars.end()) << who;
        EXPECT_TRUE(has(d["scene"]["field"]["worldMap"]["openedPlaces"], "frozen-tunnel"));
        // The cardinal down, the quest goes on to its last step: out of the house, where chapter 3 begins.
        ASSERT_TRUE(quests(d, "active").contains("stop-blizzard"));
        EXPECT_EQ(quests(d, "active")["stop-blizzard"]["currentTask"], "stop-blizzard5");
        for (const char* q : {"side-quest-34", "side-quest-35", "side-quest-36", "side-quest-38", "side-quest-39"})
            EXPECT_TRUE(quests(d, "available").contains(q)) << q;
        EXPECT_FALSE(quests(d, "available").contains("side-quest-37")) << "it waits for Hethie's first quest";
    }
};

TEST_F(HadjaraEnd, TheCardinalsFallTheSquareAndTheCouncilPlayFromTheTempleTopsSlotInEachLanguage) {
    playTheEnd();
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", slot);
        const auto d = play(lang, kOpening + 10, {kCleared, kTop, kSquare, kCouncil, kOver, kOpening});
        const Json &cleared = d[0], &top = d[1], &square = d[2], &council = d[3], &over = d[4], &opening = d[5];

        // The fight won on the temple top, the cardinal the step the panel shows until the end.
        ASSERT_TRUE(e2e::gameLoaded(cleared, "DungeonEnlightment"));
        EXPECT_TRUE(cleared["scene"]["field"]["enemies"].empty()) << "the cardinal and his gargoyles are down";
        EXPECT_TRUE(cleared["scene"]["HUD"]["ClearDungeon"]["visible"].get<bool>());
        EXPECT_EQ(task(cleared)["taskName"], "stop-blizzard4");
        EXPECT_TRUE(eventLog(cleared).empty());

        // Leaving the clear screen plays the scene: the temple top's hall, the square, the house.
        EXPECT_EQ(top["scene"]["EventManager"]["running"]["name"], "Hadjara-End");
        EXPECT_EQ(top["scene"]["field"]["current"], "hadjara-top");
        EXPECT_EQ(top["scene"]["field"]["section"], "2");
        EXPECT_EQ(square["scene"]["field"]["current"], "hadjara");
        EXPECT_EQ(square["scene"]["DayTime"]["noonOrNight"], "night") << "the square at the hour of the fight";
        EXPECT_EQ(council["scene"]["field"]["current"], "hadjara-inventor");
        EXPECT_EQ(council["scene"]["DayTime"]["noonOrNight"], "noon") << "the council meets at noon";

        // Over in the house; the only way on is its door, shown on the minimap.
        expectTheHouse(over);
        EXPECT_EQ(eventLog(over), playedInTurn({"Hadjara-End"}));
        EXPECT_EQ(beatsOf(over, "Hadjara-End"), upTo(15));
        bool door = false;
        for (const auto& p : over["scene"]["HUD"]["MiniMap"]["portals"])
            door = door || (p["key"] == "1/hadjara-residential/pintu1" && p["shown"] == true);
        EXPECT_TRUE(door) << "the house's door to the quarter is marked";
        EXPECT_TRUE(e2e::errorLines(over).empty()) << over["log"].dump(1);
        EXPECT_EQ(brokenTexts(over), std::vector<std::string>{});

        // Out of the door, a step into the quarter: chapter 3 opens.
        EXPECT_EQ(opening["scene"]["field"]["current"], "hadjara-residential");
        EXPECT_EQ(opening["scene"]["EventManager"]["running"]["name"], "Hadjara-Again");
    }

    // Saved through the HUD in the house, the slot loads back there with the chapter behind.
    putSlot("saveSlot1", slot);
    in.str("");
    playTheEnd(false);
    saveToSlot1(kOver + 20);
    play("1", kOver + 200, {kOver + 190});
    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    expectTheHouse(d[0]);
    EXPECT_TRUE(eventLog(d[0]).empty()) << "it does not play again";
}

} // namespace
