// Achievements reached by play, one of each kind the game feeds: a level (a
// stat raised to 99 on the status page by taps), a story event played to its
// end, and a count (sales at a merchant adding up to their target). Each is
// offered once per rise and no more once complete; the probe and the saved
// slot hold it, and a slot loaded in a fresh run brings it back.
#include "MirageRun.h"

#include <sstream>

namespace {

using Json = nlohmann::json;

// Each test plays the game in several headless runs. Early short runs dump where a button or slot
// stands, and a later run repeats the same timeline with taps at those places, which holds because
// the seed and the start settings stay the same. The dumps of the last runs are then checked for
// percentages and offers. The documents folder carries over between the runs of one test, so a
// slot saved by one run can be read, or loaded by the next.
class AchievementScenario : public e2e::Scenario {
protected:
    // Writes the timeline at once and returns arguments that name the same input.txt, so the run
    // must start before another call replaces it. Frame f is dumped to d<f>.json, and a later run
    // that dumps the same frame replaces that file. Strength 97 with 3 points to spend lets a test
    // pass 99 and still have one point over.
    std::vector<std::string> town(const std::string& input, long frames, const std::vector<long>& dumps) {
        writeFile(file("input.txt"), input);
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--seed", "7",
                                      "--set", "isSplashScreen=false", "--set", "gameMode=default",
                                      "--set", "sceneCurrent=Test-Town", "--set", "sceneType=City",
                                      "--set", R"(baseStats={"level": 30, "str": 97, "dex": 5, "int": 5, "vit": 5})",
                                      "--set", "statPoint=3", "--input", file("input.txt").string()};
        for (long f : dumps) {
            args.push_back("--dump");
            args.push_back(dumpArg(f, "d" + std::to_string(f) + ".json", "scene.isGameLoaded,scene.field,scene.HUD,scene.AchievementsGN,scene.EventManager,scene.ItemManager,log"));
        }
        return args;
    }
    // The line ends with a newline, so taps and events can simply be added together into one
    // timeline.
    static std::string tap(long f, double x, double y) {
        std::ostringstream s;
        s << f << " tap " << x << " " << y << "\n";
        return s.str();
    }
    static const Json& status(const Json& d) { return d["scene"]["HUD"]["PauseMenu"]["pages"]["Status"]; }
    static double percent(const Json& d, const std::string& name) { return d["scene"]["field"]["achievements"][name].get<double>(); }
    // An achievement that was never offered has no entry here and counts as 0.
    static Json offers(const Json& d, const std::string& name) { return d["scene"]["AchievementsGN"]["offers"].value(name, Json(0)); }
    // Text that does not parse gives a discarded value instead of an exception, and the caller
    // then gets null.
    Json savedEntry(const std::string& name) const {
        const Json saved = Json::parse(e2e::slurp(docs() / "saveSlot1"), nullptr, false);
        return saved.is_object() ? saved["AchievementsProgress"]["data"][name] : Json();
    }
    // Swaps the map and type in the arguments that town() built by matching their whole text. If
    // those strings change in town() and not here, nothing matches and the run silently stays on
    // Test-Town.
    std::vector<std::string> onMap(const std::string& map, const std::string& type, const std::string& input, long frames,
                                   const std::vector<long>& dumps) {
        auto args = town(input, frames, dumps);
        for (auto& a : args)
            if (a == "sceneCurrent=Test-Town") a = "sceneCurrent=" + map;
            else if (a == "sceneType=City") a = "sceneType=" + type;
        args.insert(args.end(), {"--set", "skipDialogs=true"});
        return args;
    }
};

TEST_F(AchievementScenario, AStatRaisedTo99CompletesItsAchievementOnceAndTheSlotKeepsIt) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    const std::string open = "30 event displayPauseMenu {\"tab\": \"Status\"}\n";
    // This run only finds the plus button: the page opens at frame 30 and is dumped at 35.
    ASSERT_EQ(run(town(open, 40, {35})).exitCode, 0);
    const Json page = json("d35.json");
    ASSERT_TRUE(e2e::gameLoaded(page, "Test-Town"));
    ASSERT_EQ(status(page)["visible"], true);
    const Json plus = status(page)["baseStats"]["str"]["plusAt"];
    // The confirm button's place is read after a point has been tapped, so a second run taps the
    // plus at 40 and dumps at 45.
    ASSERT_EQ(run(town(open + tap(40, plus[0], plus[1]), 50, {45})).exitCode, 0);
    const Json confirm = status(json("d45.json"))["confirm"];
    ASSERT_EQ(confirm["visible"], true);

    // 97 + 1 confirmed: 98 of 99; then + 1 more confirmed: 99, complete; the last point confirmed: still complete, no offer.
    std::string t = open + tap(40, plus[0], plus[1]) + tap(45, confirm["x"], confirm["y"]);
    t += tap(55, plus[0], plus[1]) + tap(60, confirm["x"], confirm["y"]);
    t += tap(70, plus[0], plus[1]) + tap(75, confirm["x"], confirm["y"]);
    t += "90 event saveAll {\"slot\": 1}\n";
    // Frame 50 lies between the first confirm at 45 and the next plus at 55, so it shows strength
    // 98. Frame 95 comes after the last confirm at 75 and the save at 90.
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

    // The new run starts again with strength 97, short of the 99 needed, so the 100 percent below
    // has to come from the slot.
    ASSERT_EQ(run(town("20 event debugLoadSlot {\"slot\": 1}\n", 40, {35})).exitCode, 0);
    const Json loaded = json("d35.json");
    ASSERT_TRUE(e2e::gameLoaded(loaded));
    EXPECT_EQ(percent(loaded, "STA_1_99_STAT"), 100);
}

TEST_F(AchievementScenario, TheTutorialsEndPlayedThroughCompletesItsStoryAchievementOnce) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    // The friends' split, played from its start to its end; asked for again afterwards, it does not start twice.
    const std::string t = "30 event startEvent {\"eventName\": \"Tutorial-Split-Tutorial-Dagger\"}\n"
                          "2400 event saveAll {\"slot\": 1}\n"
                          "2420 event startEvent {\"eventName\": \"Tutorial-Split-Tutorial-Dagger\"}\n";
    // Frame 1000 falls inside the scene, 2390 just before the save, and 2490 is 70 frames after
    // the scene is asked for again.
    auto r = run(onMap("Tutorial", "Battle", t, 2500, {1000, 2390, 2490}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json playing = json("d1000.json"), ended = json("d2390.json"), after = json("d2490.json");
    ASSERT_TRUE(e2e::gameLoaded(playing, "Tutorial"));
    ASSERT_EQ(playing["scene"]["EventManager"]["running"]["name"], "Tutorial-Split-Tutorial-Dagger")
        << playing["scene"]["EventManager"].dump();
    EXPECT_EQ(percent(playing, "STY_1_CLEAR_TUTORIAL"), 0) << "complete before the scene's end";
    EXPECT_EQ(ended["scene"]["EventManager"]["running"], nullptr) << "the scene never ended";
    EXPECT_EQ(percent(ended, "STY_1_CLEAR_TUTORIAL"), 100);
    EXPECT_EQ(offers(ended, "STY_1_CLEAR_TUTORIAL"), 1);
    EXPECT_EQ(percent(ended, "STY_2_GET_ZIV"), 0) << "only the story's own achievement";
    EXPECT_EQ(offers(after, "STY_1_CLEAR_TUTORIAL"), 1);
    const Json entry = savedEntry("STY_1_CLEAR_TUTORIAL");
    EXPECT_EQ(entry["percentComplete"], 100) << entry.dump();
    EXPECT_EQ(entry["progressData"]["value"], true);
    EXPECT_TRUE(e2e::errorLines(after).empty()) << after["log"].dump(1);
}

TEST_F(AchievementScenario, SalesAddUpToTheirAchievementOfferedAtEachRiseAndNoMoreOnceComplete) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    // Three pieces sold one by one at the merchant: 8800, 10400 and 6520 gold, against a target of 10000.
    std::string t = "30 event acquireItem {\"item\": \"master-tunic\", \"count\": 1}\n"
                    "31 event acquireItem {\"item\": \"ivory-robe\", \"count\": 1}\n"
                    "32 event acquireItem {\"item\": \"scimitar\", \"count\": 1}\n"
                    "40 event testOpenShop {\"shop\": \"merchant-encampment\"}\n";
    ASSERT_EQ(run(onMap("Test-Town", "City", t, 50, {45})).exitCode, 0);
    const Json shop = json("d45.json");
    ASSERT_TRUE(e2e::gameLoaded(shop, "Test-Town"));
    std::map<std::string, Json> at;
    // Slots without an item are skipped; the others are kept by item name, with the place to tap.
    for (auto& s : shop["scene"]["HUD"]["PauseMenu"]["itemSlot"]["slots"])
        if (s["item"].is_object()) at[s["item"]["name"]] = Json::array({s["x"], s["y"]});
    // Checked before sell() uses the map, since looking up a missing name there would quietly add
    // a null entry.
    ASSERT_TRUE(at.count("master-tunic") && at.count("ivory-robe") && at.count("scimitar")) << shop["scene"]["HUD"].dump();
    // Two taps on the same slot in successive frames bring up the sale's confirmation pop-up. The
    // places come from the dump made before any sale and are used for all three.
    auto sell = [&](long f, const std::string& item) {
        return tap(f, at[item][0], at[item][1]) + tap(f + 1, at[item][0], at[item][1]);
    };
    ASSERT_EQ(run(onMap("Test-Town", "City", t + sell(50, "master-tunic"), 60, {55})).exitCode, 0);
    const Json asking = json("d55.json");
    ASSERT_EQ(asking["scene"]["HUD"]["PopUp"]["kind"], "confirmation") << asking["scene"]["HUD"]["PopUp"].dump();
    Json yes;
    for (auto& b : asking["scene"]["HUD"]["PopUp"]["buttons"])
        if (b["id"] == "yes") yes = b;
    ASSERT_TRUE(yes.is_object());
    // Begins with a space and has no frame, so that each sale can put its own frame number in
    // front.
    const std::string confirm = " tap " + yes["x"].dump() + " " + yes["y"].dump() + "\n";

    t += sell(50, "master-tunic") + "60" + confirm + sell(70, "ivory-robe") + "80" + confirm;
    t += sell(90, "scimitar") + "100" + confirm + "110 event saveAll {\"slot\": 1}\n";
    // Each dump comes 5 frames or more after a confirm: 65 after the one at 60, 85 after 80, and
    // 115 after 100 and the save at 110.
    auto r = run(onMap("Test-Town", "City", t, 120, {65, 85, 115}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json first = json("d65.json"), second = json("d85.json"), third = json("d115.json");
    ASSERT_TRUE(e2e::gameLoaded(third, "Test-Town"));
    // 8800 of 10000 is 88 percent. The second sale brings the total to 19200, past the target, and
    // the percentage stops at 100.
    EXPECT_NEAR(percent(first, "GLD_2_SELL_ITEMS"), 88, 1e-9);
    EXPECT_EQ(offers(first, "GLD_2_SELL_ITEMS"), 1);
    EXPECT_EQ(percent(second, "GLD_2_SELL_ITEMS"), 100);
    EXPECT_EQ(offers(second, "GLD_2_SELL_ITEMS"), 2);
    EXPECT_EQ(percent(third, "GLD_2_SELL_ITEMS"), 100);
    EXPECT_EQ(offers(third, "GLD_2_SELL_ITEMS"), 2) << "a sale after completion offers nothing";
    // The gold counts all three sales on top of the 100 held before, 25820 in all, which shows
    // that the third sale went through although it offered nothing.
    EXPECT_EQ(third["scene"]["ItemManager"]["gold"], 100 + 8800 + 10400 + 6520) << "the three sales were made";
    const Json entry = savedEntry("GLD_2_SELL_ITEMS");
    EXPECT_EQ(entry["percentComplete"], 100) << entry.dump();
    // The counter stays at 19200, not held down to the target of 10000, and the third sale's 6520
    // is not added.
    EXPECT_EQ(entry["progressData"]["amountCounter"], 8800 + 10400) << "the total stops with the achievement";
    EXPECT_TRUE(e2e::errorLines(third).empty()) << third["log"].dump(1);
}

} // namespace
