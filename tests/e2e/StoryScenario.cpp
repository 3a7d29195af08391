// A new game plays the night walk: its beats in order, the hero named, the
// first main quest taken by itself, the lesson "move" started, in each of the
// three languages with no missing text.
#include <gtest/gtest.h>

#include "MirageRun.h"

namespace {

using Json = nlohmann::json;

class NightWalk : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }
    static std::vector<std::string> messages(const Json& d) {
        std::vector<std::string> out;
        for (auto& l : d["log"]) out.push_back(l["message"].get<std::string>());
        return out;
    }
};

// The "ok" of the name entry the walk asks at its fourth beat (frame 300 or so).
const char* const NAME_OK = "400 tap 284 205\n";

TEST_F(NightWalk, ANewGamePlaysTheWalkAndTakesTheFirstQuestInEveryLanguage) {
    for (const char* lang : {"1", "0", "2"}) {
        // The lines are passed over (the walk's beats are what is checked, not the taps on the dialog
        // box); the name offered at the name entry is taken with its "ok".
        writeFile(file("in.txt"), NAME_OK);
        auto r = run({"--headless", "--frames", "1500", "--set", "isSplashScreen=false", "--set", "gameMode=new-game",
                      "--set", "skipDialogs=true", "--input", file("in.txt").string(), "--set", std::string("lang=") + lang, "--dump", dumpArg(1499, "walk.json")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto d = json("walk.json");
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
        EXPECT_EQ(d["scene"]["isGameLoaded"], true);
        const auto& events = d["scene"]["EventManager"];
        EXPECT_EQ(events["startedThisRun"], Json::array({"Tutorial-Walk"}));
        EXPECT_EQ(events["running"], nullptr) << "the walk has ended";
        const auto& quest = d["scene"]["QuestManager"]["active"]["1stTutorial"];
        EXPECT_EQ(quest["currentTask"], "1stTutorial");
        std::vector<int> beats;
        bool lessonStarted = false;
        for (const auto& m : messages(d)) {
            EXPECT_EQ(m.find("localized nil"), std::string::npos) << m;
            EXPECT_EQ(m.find("no line"), std::string::npos) << m;
            if (m.rfind("Event beat, Tutorial-Walk, ", 0) == 0) beats.push_back(std::stoi(m.substr(27)));
            if (m == "Start Tutorial, move") lessonStarted = true;
        }
        EXPECT_EQ(beats, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "language " << lang;
        EXPECT_TRUE(lessonStarted);
    }
}

TEST_F(NightWalk, TheFirstDragOfTheStickEndsTheStickLesson) {
    writeFile(file("in.txt"), std::string(NAME_OK) + "1450 touch-began 69 261\n1460 touch-moved 120 261\n1520 touch-ended 120 261\n");
    auto r = run({"--headless", "--frames", "1560", "--set", "isSplashScreen=false", "--set", "gameMode=new-game",
                  "--set", "skipDialogs=true", "--input", file("in.txt").string(), "--dump", dumpArg(1440, "before.json"),
                  "--dump", dumpArg(1550, "after.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto before = json("before.json"), after = json("after.json");
    EXPECT_TRUE(e2e::errorLines(after).empty()) << after["log"].dump(1);
    EXPECT_EQ(before["scene"]["HUD"]["tutorialState"]["ontutorial-move"], true);
    // The weapon drawn on the rebuilt map shows the hand dragging the stick.
    EXPECT_EQ(before["scene"]["HUD"]["Tutorial"]["step"], "enable-move");
    EXPECT_EQ(before["scene"]["HUD"]["Tutorial"]["hand"]["gesture"], "drag");
    const auto& state = after["scene"]["HUD"]["tutorialState"];
    EXPECT_FALSE(state.contains("ontutorial-move"));
    EXPECT_EQ(state["move"], true);
    EXPECT_EQ(after["scene"]["HUD"]["Tutorial"]["steps"], Json::array({"start move", "start enable-move", "end move"}));
    EXPECT_GT(after["scene"]["field"]["player"]["x"].get<double>(), before["scene"]["field"]["player"]["x"].get<double>());
}

// A New Game asked while the walk plays ends the walk before the new game frees
// its creatures; the new game's walk plays from its first beat.
TEST_F(NightWalk, ANewGameAskedDuringTheWalkEndsItFirstAndPlaysTheWalkAgain) {
    writeFile(file("in.txt"), "200 event debugNewGame {}\n" + std::string(NAME_OK) + "620 tap 284 205\n");
    auto r = run({"--headless", "--frames", "1800", "--set", "isSplashScreen=false", "--set", "gameMode=new-game",
                  "--set", "skipDialogs=true", "--input", file("in.txt").string(), "--dump", dumpArg(190, "before.json"),
                  "--dump", dumpArg(260, "again.json"), "--dump", dumpArg(1799, "end.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto before = json("before.json"), again = json("again.json"), end = json("end.json");
    ASSERT_EQ(before["scene"]["isGameLoaded"], true);
    ASSERT_EQ(before["scene"]["EventManager"]["running"]["name"], "Tutorial-Walk") << "the walk plays when the New Game comes";
    const Json ended = Json::array({Json{{"event", "Tutorial-Walk"}, {"phase", "start"}},
                                    Json{{"event", "Tutorial-Walk"}, {"phase", "ended"}},
                                    Json{{"event", "Tutorial-Walk"}, {"phase", "start"}}});
    EXPECT_EQ(again["scene"]["EventManager"]["eventLog"], ended);
    EXPECT_EQ(again["scene"]["EventManager"]["running"]["name"], "Tutorial-Walk");
    EXPECT_LE(again["scene"]["EventManager"]["running"]["beat"].get<int>(), 2) << "the new walk starts over";
    EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
    EXPECT_EQ(end["scene"]["EventManager"]["running"], nullptr) << "the new walk has ended";
    EXPECT_EQ(end["scene"]["EventManager"]["eventLog"].back(), (Json{{"event", "Tutorial-Walk"}, {"phase", "end"}}));
    EXPECT_EQ(end["scene"]["QuestManager"]["active"]["1stTutorial"]["currentTask"], "1stTutorial");
}

} // namespace
