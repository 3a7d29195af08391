// The game scene's start-up, the agreement, the frame loop across a suspend,
// the app-wide save and the rolling log, run through the binary.
#include "MirageRun.h"

#include <regex>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class GameSceneStart : public e2e::Scenario {
protected:
    void agreed() { writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})"); }
    void noErrors(const Json& d) { EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1); }
    bool logHas(const Json& d, const std::string& text) {
        for (auto& l : d["log"])
            if (l["message"].get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> topKeys(const fs::path& p) {
        std::vector<std::string> keys;
        auto j = nlohmann::ordered_json::parse(e2e::slurp(p), nullptr, false);
        if (j.is_object())
            for (auto& [k, v] : j.items()) keys.push_back(k);
        return keys;
    }
    const std::vector<std::string> kAppSaveKeys{"EulaManager",    "IAPPRubyDrop",        "IAPPManager",    "SettingManager",
                                                "GoogleAnalytic", "SearchableAdManager", "IndependentSave"};
    // Content 568 x 320 on the default 1136 x 640 screen; the agreement
    // page's footer sits 60 units in from the right edge, halfway down.
    static constexpr const char* kTapAgree = "tap 508 160";
};

TEST_F(GameSceneStart, DefaultModeWithTheAgreementBuildsTheLayersAndLoadsTheGame) {
    agreed();
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "300", "--dump", dumpArg(299, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    noErrors(d);
    EXPECT_EQ(d["scene"]["isGameLoaded"], true);
    // The layer order, as the display tree has it.
    auto* view = e2e::findByName(d, "Script.GameScene");
    ASSERT_NE(view, nullptr);
    std::vector<std::string> names;
    for (auto& c : (*view)["children"]) names.push_back(c.value("name", ""));
    EXPECT_EQ(names, (std::vector<std::string>{"Field", "filterScene", "backScene", "behindHUD", "TitleScreen", "HUD",
                                               "MiniGame", "PauseMenu", "ClearDungeon", "Dialog", "Choices", "PopUp", "Tutorial",
                                               "LoadingScreen", "frontScene"}));
    EXPECT_TRUE(logHas(d, "gameLoad, Mode, default"));
    EXPECT_EQ(d["scene"]["frameLoop"]["running"], true);
    EXPECT_EQ(topKeys(docs() / "appSave"), kAppSaveKeys);

    // The same line in the rolling log file, in its entry format.
    std::string logText = e2e::slurp(docs() / "log_1.txt");
    std::regex entry(R"((^|\n)\d\d\.\d\d\.\d{4}\. \d\d:\d\d:\d\d - [0-9.]+ - INFO - gameLoad, Mode, default\n)");
    EXPECT_TRUE(std::regex_search(logText, entry)) << logText;
    EXPECT_TRUE(fs::exists(docs() / "log_index.db"));
}

TEST_F(GameSceneStart, WithoutTheAgreementAPageWaitsForOneTapAndTheNextStartDoesNotAsk) {
    writeFile(file("in.txt"), std::string("60 ") + kTapAgree + "\n");
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "120", "--input", file("in.txt").string(),
                  "--dump", dumpArg(30, "before.json"), "--dump", dumpArg(119, "after.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto before = json("before.json"), after = json("after.json");
    noErrors(after);
    EXPECT_EQ(before["scene"]["EulaManager"]["pageShown"], true);
    EXPECT_EQ(before["scene"]["isGameLoaded"], false);
    EXPECT_EQ(before["scene"]["layers"], Json::array()) << "nothing of the world is built yet";
    EXPECT_EQ(after["scene"]["EulaManager"]["pageShown"], false);
    EXPECT_EQ(after["scene"]["isGameLoaded"], true);
    EXPECT_EQ(after["scene"]["EulaManager"]["Agree"], true);
    auto save = nlohmann::json::parse(e2e::slurp(docs() / "appSave"));
    EXPECT_EQ(save["EulaManager"]["Agree"], true);

    auto again = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "31", "--dump", dumpArg(30, "next.json")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    auto next = json("next.json");
    EXPECT_EQ(next["scene"]["EulaManager"]["pageShown"], false);
    EXPECT_EQ(next["scene"]["isGameLoaded"], true);
}

TEST_F(GameSceneStart, ASuspendStopsTheLoopAndTheResumeRestartsItWithDeltaFromTheResume) {
    agreed();
    writeFile(file("in.txt"), "100 suspend\n200 resume\n");
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "260", "--input", file("in.txt").string(),
                  "--dump", dumpArg(99, "a.json"), "--dump", dumpArg(150, "b.json"), "--dump", dumpArg(199, "c.json"),
                  "--dump", dumpArg(200, "d.json"), "--dump", dumpArg(201, "e.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto a = json("a.json"), b = json("b.json"), c = json("c.json"), d = json("d.json"), e = json("e.json");
    noErrors(e);
    const double step = 1000.0 / 60;
    EXPECT_EQ(a["scene"]["frameLoop"]["running"], true);
    EXPECT_EQ(b["scene"]["frameLoop"]["running"], false);
    EXPECT_EQ(c["scene"]["frameLoop"]["fieldSteps"], a["scene"]["frameLoop"]["fieldSteps"]) << "no field step while suspended";
    EXPECT_NEAR(c["scene"]["lastTime"].get<double>(), 99 * step, 1e-6);
    // The app-wide save was written when the app went to the background.
    EXPECT_EQ(topKeys(docs() / "appSave"), kAppSaveKeys);
    // Resumed at frame 200: that frame measures from the resume, the next one a single step.
    EXPECT_EQ(d["scene"]["frameLoop"]["running"], true);
    EXPECT_NEAR(d["scene"]["deltaTime"].get<double>(), 0, 1e-6);
    EXPECT_NEAR(d["scene"]["lastTime"].get<double>(), 200 * step, 1e-6);
    EXPECT_NEAR(e["scene"]["deltaTime"].get<double>(), step, 1e-6);
    EXPECT_EQ(e["scene"]["frameLoop"]["fieldSteps"].get<long>(), c["scene"]["frameLoop"]["fieldSteps"].get<long>() + 2);
}

TEST_F(GameSceneStart, TheCleanUpRemovesDownloadedContentAndKeepsEveryOtherFile) {
    agreed();
    writeFile(docs() / "Image" / "Battle" / "a.png", "png");
    writeFile(docs() / "Audio" / "bgm.mp3", "mp3");
    writeFile(docs() / "package.zip", "zip");
    writeFile(docs() / "local_asset_state.json", "{}");
    const char* keep[] = {"saveSlot0", "saveSlot2", "save_attempt.txt", "log_3.txt", "Eula-en-20260101.html", "notes.txt"};
    for (auto* k : keep) writeFile(docs() / k, "mine");
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "10", "--dump", dumpArg(9, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    noErrors(json("d.json"));
    for (auto* gone : {"Image", "Audio", "package.zip", "local_asset_state.json"}) EXPECT_FALSE(fs::exists(docs() / gone)) << gone;
    for (auto* k : keep) EXPECT_EQ(e2e::slurp(docs() / k), "mine") << k;
    EXPECT_TRUE(fs::exists(docs() / "log_index.db"));
}

TEST_F(GameSceneStart, AnUnreadableAppSaveIsKeptAsideAndTheGameStillStarts) {
    const std::string cases[] = {R"({"EulaManager": {"Agree": true}, "IAPPManager": {"ruby": 250)", "", "rubies!"};
    for (const auto& bad : cases) {
        fs::remove_all(docs());
        fs::create_directories(docs());
        writeFile(docs() / "appSave", bad);
        writeFile(file("in.txt"), std::string("20 ") + kTapAgree + "\n");
        auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "60", "--input", file("in.txt").string(),
                      "--dump", dumpArg(59, "d.json")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto d = json("d.json");
        noErrors(d);
        EXPECT_EQ(d["scene"]["isGameLoaded"], true) << bad;
        EXPECT_TRUE(logHas(d, "appSave is unreadable")) << bad;
        EXPECT_EQ(e2e::slurp(docs() / "appSave.unreadable-1"), bad) << "the player's old file is kept whole";
        EXPECT_EQ(topKeys(docs() / "appSave"), kAppSaveKeys);
    }
}

TEST_F(GameSceneStart, WrongSettingsAndAnUnknownLanguageFallBackWithALogLine) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true},
        "SettingManager": {"soundScale": "loud", "musicScale": 3, "fps": 45, "dialogSpeed": 9, "language": "7"}})");
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "30", "--dump", dumpArg(29, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    noErrors(d);
    EXPECT_EQ(d["scene"]["isGameLoaded"], true);
    auto s = d["scene"]["SettingManager"];
    EXPECT_EQ(s["soundScale"], 1);
    EXPECT_EQ(s["musicScale"], 1);
    EXPECT_EQ(s["fps"], 60);
    EXPECT_EQ(s["dialogSpeed"], 2);
    EXPECT_EQ(s["language"], "1") << "the build's default language";
    EXPECT_TRUE(logHas(d, "SettingManager values out of range or of the wrong type"));
}

TEST_F(GameSceneStart, ALogDatabaseThatCannotBeOpenedStillLetsTheGameLog) {
    agreed();
    fs::create_directories(docs() / "log_index.db"); // a folder where the database should be
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "30", "--dump", dumpArg(29, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    noErrors(d);
    EXPECT_EQ(d["scene"]["isGameLoaded"], true);
    EXPECT_TRUE(logHas(d, "Log index database log_index.db cannot be opened"));
    EXPECT_NE(e2e::slurp(docs() / "log_1.txt").find("gameLoad, Mode, default"), std::string::npos);
}

TEST_F(GameSceneStart, AnAppSaveThatCannotBeWrittenKeepsThePreviousFile) {
    const std::string old = R"({"EulaManager": {"Agree": true}, "IAPPManager": {"ruby": 77}})";
    writeFile(docs() / "appSave", old);
    fs::create_directories(docs() / "appSave.tmp"); // the write's temporary file cannot be made
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "30", "--dump", dumpArg(29, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(e2e::slurp(docs() / "appSave"), old);
    auto d = json("d.json");
    noErrors(d);
    EXPECT_EQ(d["scene"]["isGameLoaded"], true);
}

TEST_F(GameSceneStart, MenuModeShowsTheTitleAndNewGameStartsFromIt) {
    agreed();
    // New game once the menu answers, then "yes" on the confirmation.
    writeFile(file("in.txt"), "60 tap 448 195\n80 tap 329 182\n");
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=menu", "--frames", "400", "--input", file("in.txt").string(),
                  "--dump", dumpArg(20, "title.json"), "--dump", dumpArg(399, "game.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto title = json("title.json"), game = json("game.json");
    noErrors(game);
    EXPECT_EQ(title["scene"]["mainScene"], "title");
    EXPECT_EQ(title["scene"]["isGameLoaded"], false);
    EXPECT_EQ(game["scene"]["isGameLoaded"], true);
    EXPECT_TRUE(logHas(game, "gameLoad, Mode, new-game"));
}

} // namespace
