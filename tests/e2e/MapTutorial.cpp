// The tutorial map entered straight from the build settings, as a headless run sees it.
#include "MirageRun.h"

namespace {

// Starts the game headless on the tutorial map and checks the state it dumps. Each test calls
// enterTutorial once, which writes the agreement, runs the binary and hands back the parsed dump
// of frame 199. The assertions then read that JSON alone, mostly its scene.field part, so the
// tests share no state.
class MapTutorial : public e2e::Scenario {
protected:
    nlohmann::json enterTutorial() {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        // The dump frame must lie inside the run: with 200 frames counted from 0, 199 is the last.
        auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set",
                      "sceneType=Battle", "--frames", "200", "--dump", dumpArg(199, "t.json")});
        // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function
        // that returns a value.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return json("t.json");
    }
};

// The result points into `field`, so it is valid only while the caller's dump lives. An object
// without a sequence counts as "", so leaving the argument out matches only objects with no
// sequence or an empty one.
const nlohmann::json* findObject(const nlohmann::json& field, const std::string& layer, const std::string& name,
                                 const std::string& sequence = "") {
    for (auto& o : field["objects"])
        if (o["layer"] == layer && o["name"] == name && o.value("sequence", "") == sequence) return &o;
    return nullptr;
}

TEST_F(MapTutorial, SectionOneStandsReadyWithItsDoorAndPictures) {
    auto dump = enterTutorial();
    EXPECT_TRUE(e2e::errorLines(dump).empty()) << dump["log"].dump(1);
    auto& f = dump["scene"]["field"];
    // Fatal, since the reads below would make no sense on a null field.
    ASSERT_TRUE(f.is_object());
    EXPECT_TRUE(f["ready"].get<bool>());
    EXPECT_EQ(f["current"], "Tutorial");
    EXPECT_EQ(f["type"], "Battle");
    EXPECT_EQ(f["section"], "1");
    EXPECT_EQ(f["map"]["width"], 3713);
    EXPECT_EQ(f["map"]["height"], 1725);
    auto& s1 = f["sections"]["1"];
    EXPECT_EQ(s1["x"], 171);
    EXPECT_EQ(s1["y"], 135);
    EXPECT_EQ(s1["width"], 749);
    EXPECT_EQ(s1["height"], 419);

    const nlohmann::json* door = nullptr;
    for (auto& p : f["portals"])
        if (p["id"] == "tutorial" && p["section"] == "1") door = &p;
    ASSERT_TRUE(door);
    EXPECT_EQ((*door)["x"], 853);
    EXPECT_EQ((*door)["y"], 394);
    EXPECT_EQ((*door)["width"], 63);
    EXPECT_EQ((*door)["height"], 140);
    EXPECT_EQ((*door)["target"], "2");

    auto* night = findObject(f, "top", "tutorial-1-malam");
    ASSERT_TRUE(night);
    EXPECT_EQ((*night)["blendMode"], "multiply");
    EXPECT_EQ((*night)["standIn"], "compositing");
    // Two objects share the name "kota"; only the sequence tells them apart.
    EXPECT_TRUE(findObject(f, "top", "kota", "asep-tutorial1"));
    EXPECT_TRUE(findObject(f, "top", "kota", "kain1"));
    auto* lamp = findObject(f, "upper", "Lampu-01");
    ASSERT_TRUE(lamp);
    EXPECT_EQ((*lamp)["blendMode"], "add");
    EXPECT_EQ((*lamp)["standIn"], "lamp");
    // The pictures are in the drawn tree, where the painter stands in for the missing art.
    auto* drawn = e2e::findByName(dump, "Lampu-01");
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->value("blendMode", ""), "add");

    // The walls: one static body from the map's fixture entry, with its sensors.
    bool walls = false;
    for (auto& b : f["bodies"])
        if (b["name"] == "background") {
            walls = true;
            EXPECT_EQ(b["kind"], "static");
            int sensors = 0;
            // Each bool adds 0 or 1, so this counts the sensor fixtures.
            for (auto& fx : b["fixtures"]) sensors += fx["sensor"].get<bool>();
            EXPECT_EQ(sensors, 3);
        }
    // Without this flag, a dump with no "background" body would skip the checks in the loop and
    // pass.
    EXPECT_TRUE(walls);
}

TEST_F(MapTutorial, TheMapIsReadInStepsAndTheWorldRunsInOrder) {
    auto dump = enterTutorial();
    auto& f = dump["scene"]["field"];
    std::vector<double> bars;
    for (auto& s : f["loadingSteps"]) bars.push_back(s["bar"].get<double>());
    std::vector<double> expected{3, 4, 5, 6, 7, 8, 83, 100}; // one step per section background
    // Fatal, because the loop below indexes both vectors by the size of one.
    ASSERT_EQ(bars.size(), expected.size());
    for (size_t i = 0; i < bars.size(); ++i) EXPECT_NEAR(bars[i], expected[i], 1e-9);
    EXPECT_EQ(dump["scene"]["LoadingScreen"]["shown"], false);
    std::vector<std::string> order = f["frameOrder"];
    // Takes out "Sorter" wherever it stands, so the comparison holds whether or not it is listed
    // for this frame.
    order.erase(std::remove(order.begin(), order.end(), "Sorter"), order.end());
    EXPECT_EQ(order, (std::vector<std::string>{"rubyDispenser", "Camera", "parallax", "Player", "EnemyManager",
                                               "ItemManager", "SummonGateManager", "AllyManager", "frameCounter",
                                               "AvatarManager", "NPCManager", "FieldObjectManager", "seeThrough"}));
    // On a battle map `sorted` is depth-sorted once every 20 counted frames.
    long counted = f["frameCounter"];
    // Integer division puts the first sort at count 6 and the next at 26: 5 gives 19 / 20 = 0, 6
    // gives 20 / 20 = 1, 26 gives 40 / 20 = 2.
    EXPECT_EQ(f["sortRuns"].get<long>(), (counted + 14) / 20);
}

} // namespace
