// An achievement reached by play: a stat raised to 99 on the status page by
// taps completes "Reach 99 pts on a stat", offered once; the probe and the
// saved slot hold it, and a slot loaded in a fresh run brings it back.
#include "MirageRun.h"

#include <sstream>

namespace {

using Json = nlohmann::json;

class AchievementScenario : public e2e::Scenario {
protected:
    std::vector<std::string> town(const std::string& input, long frames, const std::vector<long>& dumps) {
        writeFile(file("input.txt"), input);
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--seed", "7",
                                      "--set", "isSplashScreen=false", "--set", "gameMode=default",
                                      "--set", "sceneCurrent=Test-Town", "--set", "sceneType=City",
                                      "--set", R"(baseStats={"level": 30, "str": 97, "dex": 5, "int": 5, "vit": 5})",
                                      "--set", "statPoint=3", "--input", file("input.txt").string()};
        for (long f : dumps) {
            args.push_back("--dump");
            args.push_back(dumpArg(f, "d" + std::to_string(f) + ".json", "scene.isGameLoaded,scene.field,scene.HUD,scene.AchievementsGN,log"));
        }
        return args;
    }
    static std::string tap(long f, double x, double y) {
        std::ostringstream s;
        s << f << " tap " << x << " " << y << "\n";
        return s.str();
    }
    static const Json& status(const Json& d) { return d["scene"]["HUD"]["PauseMenu"]["pages"]["Status"]; }
    static double percent(const Json& d, const std::string& name) { return d["scene"]["field"]["achievements"][name].get<double>(); }
};

TEST_F(AchievementScenario, AStatRaisedTo99CompletesItsAchievementOnceAndTheSlotKeepsIt) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    const std::string open = "30 event displayPauseMenu {\"tab\": \"Status\"}\n";
    ASSERT_EQ(run(town(open, 40, {35})).exitCode, 0);
    const Json page = json("d35.json");
    ASSERT_TRUE(e2e::gameLoaded(page, "Test-Town"));
    ASSERT_EQ(status(page)["visible"], true);
    const Json plus = status(page)["baseStats"]["str"]["plusAt"];
    ASSERT_EQ(run(town(open + tap(40, plus[0], plus[1]), 50, {45})).exitCode, 0);
    const Json confirm = status(json("d45.json"))["confirm"];
    ASSERT_EQ(confirm["visible"], true);

    // 97 + 1 confirmed: 98 of 99; then + 1 more confirmed: 99, complete; the last point confirmed: still complete, no offer.
    std::string t = open + tap(40, plus[0], plus[1]) + tap(45, confirm["x"], confirm["y"]);
    t += tap(55, plus[0], plus[1]) + tap(60, confirm["x"], confirm["y"]);
    t += tap(70, plus[0], plus[1]) + tap(75, confirm["x"], confirm["y"]);
    t += "90 event saveAll {\"slot\": 1}\n";
    auto r = run(town(t, 100, {50, 95}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json halfway = json("d50.json"), done = json("d95.json");
    ASSERT_TRUE(e2e::gameLoaded(done, "Test-Town"));
    EXPECT_NEAR(percent(halfway, "STA_1_99_STAT"), 9800.0 / 99, 1e-9);
    EXPECT_EQ(percent(done, "STA_1_99_STAT"), 100);
    EXPECT_EQ(done["scene"]["AchievementsGN"]["offers"]["STA_1_99_STAT"], 2) << "one offer per rise, none once complete";
    EXPECT_EQ(percent(done, "STY_1_CLEAR_TUTORIAL"), 0);
    const Json saved = Json::parse(e2e::slurp(docs() / "saveSlot1"), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["AchievementsProgress"]["data"]["STA_1_99_STAT"]["percentComplete"], 100);
    EXPECT_EQ(saved["AchievementsProgress"]["data"]["STA_1_99_STAT"]["achievementID"], "mirage.sta_1_99_stat");
    EXPECT_TRUE(e2e::errorLines(done).empty()) << done["log"].dump(1);

    ASSERT_EQ(run(town("20 event debugLoadSlot {\"slot\": 1}\n", 40, {35})).exitCode, 0);
    const Json loaded = json("d35.json");
    ASSERT_TRUE(e2e::gameLoaded(loaded));
    EXPECT_EQ(percent(loaded, "STA_1_99_STAT"), 100);
}

} // namespace
