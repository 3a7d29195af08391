// The soul avatar on the tutorial's battle map, headless with a seed: it
// stands beside the hero once the map is shown, and when he is put far away
// it follows with its jump back pending, and is beside him again two seconds on.
#include "MirageRun.h"

#include <cmath>

namespace {

using Json = nlohmann::json;

class AvatarScenario : public e2e::Scenario {
protected:
    e2e::RunResult play(int frames, const std::vector<int>& dumps, const std::string& timeline) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        writeFile(file("in.txt"), timeline);
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                      "--frames", std::to_string(frames), "--input", file("in.txt").string()};
        for (int f : dumps) args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", "log,scene.field")});
        return run(args);
    }
    Json field(int frame) {
        auto d = json("d" + std::to_string(frame) + ".json");
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
        return d["scene"]["field"];
    }
    static std::string event(int frame, const std::string& name, const Json& fields) {
        return std::to_string(frame) + " event " + name + " " + fields.dump() + "\n";
    }
};

TEST_F(AvatarScenario, ItStandsBesideTheHeroFollowsWhenLeftBehindAndIsBesideHimAgainAfterTwoSeconds) {
    // The hero stands still until frame 200, then is put 300 units away.
    const int moved = 200, early = moved + 100, late = moved + 170;
    auto r = play(late + 1, {150, moved + 10, early, late}, event(moved, "testPlacePlayer", {{"x", 640}, {"y", 382.5}}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json f = field(150);
    ASSERT_EQ(f["avatars"].size(), 1u) << "ziv is owned in the default game: its avatar is on the field";
    Json a = f["avatars"][0];
    const double hx = f["player"]["x"], hy = f["player"]["y"];
    EXPECT_TRUE(a["visible"].get<bool>());
    EXPECT_LT(std::abs(a["x"].get<double>() - hx), 60);
    EXPECT_LT(std::abs(a["y"].get<double>() - hy), 60);
    EXPECT_DOUBLE_EQ(a["suckY"].get<double>(), a["y"].get<double>() - 41 + a["bob"].get<double>());

    // Left behind: it follows, and waits for the jump while it lags by more than 90.
    a = field(moved + 10)["avatars"][0];
    EXPECT_EQ(a["state"], "follow");
    EXPECT_TRUE(a["teleportPending"].get<bool>());
    a = field(early)["avatars"][0];
    EXPECT_NE(a["sequence"], "hide-collision") << "not before two seconds";
    // Two seconds on it is beside the hero again (walked or jumped: the jump itself is a unit test's).
    f = field(late);
    a = f["avatars"][0];
    EXPECT_LT(std::abs(a["x"].get<double>() - f["player"]["x"].get<double>()), 60) << a.dump();
}

} // namespace
