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

class Shammas : public e2e::StoryRun {
protected:
    void SetUp() override {
        e2e::StoryRun::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        saveAtHadjara();
    }

    // Hadjara's end behind the hero, the world map reached at Hadjara's place, and slot 1 saved there.
    void saveAtHadjara() {
        OJson started = OJson::object();
        for (const char* e : {"Tutorial-Walk", "Golem-End", "Chapter2-Start", "Rebel-Join", "Hadjara-Start", "Hadjara-End"})
            started[e] = true;
        writeFile(file("save.txt"), "90 event openPlace {\"place\": \"hadjara\"}\n"
                                    "100 event changeMap {\"target\": \"Dulshara\", \"type\": \"Places\", \"lastScene\": \"hadjara\"}\n"
                                    "400 event saveAll {\"slot\": 1}\n");
        auto r = run({"--headless", "--frames", "420", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=hadjara", "--set", "sceneType=City", "--set", "period=noon",
                      "--set", "startedEvent=" + OJson{{"default", started}}.dump(), "--input", file("save.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto rec = OJson::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_EQ(rec["PlaceManager"]["currentActive"], "hadjara");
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

} // namespace
