// The journal pages of the pause menu, driven through the game: the quest
// page lists what the quest manager holds and follows a quest that moves on
// while the page is open, and a tap on the take-reward button pays.
#include "MirageRun.h"

#include <sstream>

namespace {

using Json = nlohmann::json;

class JournalScenario : public e2e::Scenario {
protected:
    std::vector<std::string> onTutorialMap(long frames, const std::string& lang = "1") {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        return {"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=Tutorial",
                "--set", "sceneType=Battle", "--set", "lang=" + lang, "--frames", std::to_string(frames)};
    }
    // Runs the timeline with a dump of `parts` at each frame given.
    std::map<long, Json> play(const std::string& timeline, const std::vector<long>& at, std::vector<std::string> args,
                              const std::string& parts) {
        writeFile(file("input.txt"), timeline);
        args.insert(args.end(), {"--input", file("input.txt").string()});
        for (long f : at) args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", parts)});
        auto r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::map<long, Json> out;
        for (long f : at) out[f] = json("d" + std::to_string(f) + ".json");
        EXPECT_TRUE(e2e::errorLines(out[at.back()]).empty()) << out[at.back()]["log"].dump(1);
        return out;
    }
    static const Json& questPage(const Json& d) { return d["scene"]["HUD"]["PauseMenu"]["pages"]["Quest"]; }
    static std::vector<std::string> listed(const Json& d) {
        std::vector<std::string> out;
        for (auto& e : questPage(d)["entries"]) out.push_back(e["name"].get<std::string>() + (e["isCompleted"] == true ? "*" : ""));
        return out;
    }
    static std::string tap(long f, const Json& xy) {
        std::ostringstream s;
        s << f << " tap " << xy["x"].get<double>() << " " << xy["y"].get<double>() << "\n";
        return s.str();
    }
    static constexpr const char* PARTS = "scene.isGameLoaded,scene.field.current,scene.HUD.PauseMenu.pages.Quest,"
                                         "scene.HUD.PopUp,scene.ItemManager,log";
};

TEST_F(JournalScenario, TheQuestPageFollowsTheTutorialQuestToItsRewardAndPaysIt) {
    const std::string t = "30 event displayHUD {\"mode\":\"default\"}\n"
                          "40 event availableQuestTrigger {\"event\":\"Tutorial-Walk\"}\n"
                          "50 event displayPauseMenu {\"tab\":\"Quest\"}\n"
                          "70 event taskQuestTrigger {\"category\":\"event\",\"eventName\":\"Tutorial-Split-Tutorial-Dagger\"}\n"
                          "90 event taskQuestTrigger {\"category\":\"event\",\"eventName\":\"Get-Dagger\"}\n";
    auto d = play(t, {60, 80, 100}, onTutorialMap(101), PARTS);
    ASSERT_TRUE(e2e::gameLoaded(d[60], "Tutorial"));
    // Taken: the one active quest and its first task.
    EXPECT_EQ(listed(d[60]), (std::vector<std::string>{"1stTutorial"}));
    const auto& first = questPage(d[60])["details"];
    EXPECT_EQ(first["title"], "The Night Escape");
    EXPECT_EQ(first["takeReward"]["visible"], false);
    // The first task is done while the page is open: the page shows the second.
    const auto& second = questPage(d[80])["details"];
    EXPECT_EQ(second["questName"], "1stTutorial");
    EXPECT_NE(second["detail"], first["detail"]);
    EXPECT_EQ(listed(d[80]), (std::vector<std::string>{"1stTutorial"}));
    // Finished: the next main quest is active, the finished one waits to be claimed, and stays chosen.
    EXPECT_EQ(listed(d[100]), (std::vector<std::string>{"nightjar", "1stTutorial*"}));
    const auto& done = questPage(d[100])["details"];
    EXPECT_EQ(done["questName"], "1stTutorial");
    EXPECT_EQ(done["cleared"], true);
    ASSERT_EQ(done["takeReward"]["visible"], true);
    const double gold = d[100]["scene"]["ItemManager"]["gold"];

    // The same run, with a tap on the take-reward button.
    auto claimed = play(t + tap(110, done["takeReward"]), {120}, onTutorialMap(121), PARTS);
    ASSERT_TRUE(e2e::gameLoaded(claimed[120], "Tutorial"));
    EXPECT_EQ(claimed[120]["scene"]["ItemManager"]["gold"].get<double>(), gold + 22);
    EXPECT_EQ(listed(claimed[120]), (std::vector<std::string>{"nightjar"}));
    const auto& pop = claimed[120]["scene"]["HUD"]["PopUp"];
    EXPECT_EQ(pop["open"], true);
    EXPECT_EQ(pop["text"], "You received the reward!");
}

} // namespace
