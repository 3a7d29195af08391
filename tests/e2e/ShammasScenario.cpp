// Chapter 3 played from the slot the game saved on the world map at Hadjara
// once Hadjara's story is behind the hero, with taps and keys only: Enter on
// Hadjara's place opens the chapter (the morning in the residential quarter,
// the council in the inventor's house, the night talk with Jameel) and leaves
// the hero in the quarter at night; the slot saved there loads back with the
// chapter's opening behind him.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "StoryLog.h"
#include "StoryRun.h"

namespace {

using e2e::beatsOf;
using e2e::brokenTexts;
using e2e::upTo;
using OJson = nlohmann::ordered_json;

// A slot saved on the world map at `place` with `started` behind the hero: the
// place opened, the world map reached there, and slot 1 saved by the game.
class ChapterThreeRun : public e2e::StoryRun {
protected:
    void saveOnTheWorldMapAt(const std::string& place, std::initializer_list<const char*> started) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        OJson record = OJson::object();
        for (const char* e : started) record[e] = true;
        writeFile(file("save.txt"), "90 event openPlace {\"place\": \"" + place + "\"}\n"
                                    "100 event changeMap {\"target\": \"Dulshara\", \"type\": \"Places\", \"lastScene\": \"" +
                                        place + "\"}\n"
                                    "400 event saveAll {\"slot\": 1}\n");
        auto r = run({"--headless", "--frames", "420", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=hadjara-residential", "--set", "sceneType=City", "--set", "period=noon",
                      "--set", "startedEvent=" + OJson{{"default", record}}.dump(), "--input", file("save.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(OJson::parse(e2e::slurp(docs() / "saveSlot1"))["PlaceManager"]["currentActive"], place);
    }
};

class Shammas : public ChapterThreeRun {
protected:
    // Hadjara's end behind the hero, at Hadjara's place.
    void SetUp() override {
        ChapterThreeRun::SetUp();
        saveOnTheWorldMapAt("hadjara", {"Tutorial-Walk", "Golem-End", "Chapter2-Start", "Rebel-Join", "Hadjara-Start",
                                        "Hadjara-End"});
    }

    std::vector<Json> play(const std::string& lang, long frames, const std::vector<long>& dumps) {
        return playFromTitle(lang, frames, dumps,
                             "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,"
                             "scene.field.player,scene.EventManager,scene.DayTime,scene.HUD.PlaceHUD");
    }
};

// The memory of the quake's cave speaks the first chapter's lines of that cave,
// which its own chain writes; every other line of the chain is this one's.
std::vector<std::string> brokenOwnTexts(const nlohmann::json& d) {
    std::vector<std::string> out;
    for (auto& m : brokenTexts(d))
        if (m.find("Quake-Meet") == std::string::npos) out.push_back(m);
    return out;
}

std::vector<std::string> startedOf(const nlohmann::json& d) {
    std::vector<std::string> out;
    for (auto& e : d["scene"]["EventManager"]["startedEvent"]) out.push_back(e);
    return out;
}

TEST_F(Shammas, EnteringHadjaraOpensTheChapterAndLeavesTheHeroInTheQuarterAtNight) {
    constexpr long kEnter = 470, kMidScene = 2000, kOver = 5000, kSaved = 5250;
    continueSlot1();
    at(kEnter, "tap 113 403"); // "Enter" on Hadjara's panel
    saveToSlot1(kOver + 20);
    const std::string slot = e2e::slurp(docs() / "saveSlot1");
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("language ") + lang);
        writeFile(docs() / "saveSlot1", slot);
        const auto d = play(lang, kSaved + 1, {kEnter - 5, kMidScene, kOver, kSaved});
        const Json &before = d[0], &mid = d[1], &over = d[2], &saved = d[3];
        ASSERT_TRUE(e2e::gameLoaded(before));
        ASSERT_EQ(before["scene"]["field"]["type"], "Places");
        ASSERT_EQ(before["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "hadjara") << "the hero stands at Hadjara";
        EXPECT_EQ(eventLog(before), std::vector<std::string>{});

        EXPECT_EQ(mid["scene"]["EventManager"]["running"]["name"], "Hadjara-Again");

        EXPECT_EQ(over["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(eventLog(over), (std::vector<std::string>{"Hadjara-Again start", "Hadjara-Again end"}));
        EXPECT_EQ(beatsOf(over, "Hadjara-Again"), upTo(16));
        EXPECT_EQ(over["scene"]["field"]["current"], "hadjara-residential");
        EXPECT_EQ(over["scene"]["field"]["type"], "City");
        EXPECT_DOUBLE_EQ(over["scene"]["field"]["player"]["x"].get<double>(), 739);
        EXPECT_DOUBLE_EQ(over["scene"]["field"]["player"]["y"].get<double>(), 523);
        EXPECT_EQ(over["scene"]["DayTime"]["lastPeriod"], "night") << "play goes on at night";
        EXPECT_TRUE(e2e::errorLines(saved).empty()) << saved["log"].dump(1);
        EXPECT_EQ(brokenOwnTexts(saved), std::vector<std::string>{});
    }

    // The slot saved in the quarter loads back there, at night, with the opening behind the hero.
    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    ASSERT_TRUE(e2e::gameLoaded(d[0], "hadjara-residential"));
    const auto started = startedOf(d[0]);
    EXPECT_NE(std::find(started.begin(), started.end(), "Hadjara-Again"), started.end());
    EXPECT_EQ(d[0]["scene"]["DayTime"]["lastPeriod"], "night");
    EXPECT_EQ(eventLog(d[0]), std::vector<std::string>{}) << "it does not play again";
}

// The siege begins at the wall: from the slot saved on the world map at the
// wall once the chapter's opening is behind the hero, Enter on its place and a
// walk towards the gate play the gate's scene; the fight begins from the wall's
// start, and the gate does not call the alarm a second time.
class ShammasWall : public ChapterThreeRun {
protected:
    void SetUp() override {
        ChapterThreeRun::SetUp();
        saveOnTheWorldMapAt("DungeonWall", {"Tutorial-Walk", "Golem-End", "Chapter2-Start", "Rebel-Join", "Hadjara-Start",
                                            "Hadjara-End", "Hadjara-Again"});
    }
    std::vector<Json> play(long frames, const std::vector<long>& dumps) {
        return playFromTitle("1", frames, dumps,
                             "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,"
                             "scene.field.player,scene.EventManager,scene.HUD.PlaceHUD");
    }
};

TEST_F(ShammasWall, TheGateCallsTheAlarmOnceAndTheFightBeginsAtTheWallsStart) {
    continueSlot1();
    at(470, "tap 113 403"); // "Enter" on the wall's panel
    frame = 800;
    keys("Right", 40); // towards the gate
    const long scene = frame + 60, over = 2400;
    frame = over + 10;
    keys("Right", 40); // past the gate's trigger again
    const long again = frame + 200;
    const auto d = play(again + 1, {469, scene, over, again});
    ASSERT_TRUE(e2e::gameLoaded(d[0]));
    ASSERT_EQ(d[0]["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonWall");
    EXPECT_EQ(d[1]["scene"]["EventManager"]["running"]["name"], "Shammas-Invasion-Recurrent");
    const Json& o = d[2];
    EXPECT_EQ(o["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(beatsOf(o, "Shammas-Invasion-Recurrent"), upTo(3));
    EXPECT_EQ(o["scene"]["field"]["current"], "DungeonWall");
    EXPECT_EQ(o["scene"]["field"]["section"], "1");
    EXPECT_DOUBLE_EQ(o["scene"]["field"]["player"]["x"].get<double>(), 1257);
    EXPECT_DOUBLE_EQ(o["scene"]["field"]["player"]["y"].get<double>(), 268.5);
    const Json& a = d[3];
    EXPECT_GT(a["scene"]["field"]["player"]["x"].get<double>(), 1340) << "the hero walked past the gate's trigger";
    EXPECT_EQ(eventLog(a), (std::vector<std::string>{"Shammas-Invasion-Recurrent start", "Shammas-Invasion-Recurrent end"}));
    EXPECT_TRUE(e2e::errorLines(a).empty()) << a["log"].dump(1);
    EXPECT_EQ(brokenTexts(a), std::vector<std::string>{});
}

} // namespace
