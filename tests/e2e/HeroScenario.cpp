// The hero on the tutorial's battle map: it arrives holding the draw, draws
// the weapon after the battle setting's delay, walks and runs under the
// stick, plays the four-step combo from timed taps, and its save record
// comes back whole, key by key, in a fresh run.
#include "MirageRun.h"
#include "Script/Game/Creatures/Players/PlayerRecordKeys.h"

#include <cmath>

namespace {

using Json = nlohmann::json;
using nlohmann::ordered_json;

const char* const kMoves = "120 event movePlayer {\"deltaX\": -0.6, \"deltaY\": 0.8, \"run\": false, \"heading\": \"downleft\"}\n"
                           "150 event movePlayer {\"deltaX\": -0.6, \"deltaY\": 0.8, \"run\": true, \"heading\": \"downleft\"}\n"
                           "180 event movePlayer {\"deltaX\": 0, \"deltaY\": 0, \"run\": true, \"heading\": \"downleft\"}\n";
const char* const kTaps = "200 event playerAction {\"data\": {\"phase\": \"ended\"}}\n"
                          "210 event playerAction {\"data\": {\"phase\": \"ended\"}}\n"
                          "234 event playerAction {\"data\": {\"phase\": \"ended\"}}\n"
                          "250 event playerAction {\"data\": {\"phase\": \"ended\"}}\n";

class HeroScenario : public e2e::Scenario {
protected:
    e2e::RunResult play(int frames, const std::vector<int>& dumps, const std::string& timeline,
                        std::vector<std::string> more = {}) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        writeFile(file("in.txt"), timeline);
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                      "--frames", std::to_string(frames), "--input", file("in.txt").string()};
        // The scenario reads the hero and the log alone.
        for (int f : dumps) args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", "log,scene.field.player")});
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    }
    Json hero(int frame) {
        auto d = json("d" + std::to_string(frame) + ".json");
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
        return d["scene"]["field"]["player"];
    }
    static std::string stateOf(const Json& p) {
        std::string s = p["state"];
        return s.substr(0, s.rfind('-'));
    }
};

TEST_F(HeroScenario, ArrivesDrawsWalksRunsAndFightsTheCombo) {
    std::vector<int> dumps;
    for (int f = 2; f <= 110; f += 2) dumps.push_back(f);
    for (int f : {121, 151, 175, 181}) dumps.push_back(f);
    for (int f = 199; f <= 330; f += 3) dumps.push_back(f);
    auto r = play(340, dumps, std::string(kMoves) + kTaps, {"--screenshot", "175:" + file("moved.png").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // Held on the first entry of the draw, then drawn after the delay, then standing.
    int arrived = -1, drawing = -1, standing = -1;
    for (int f = 2; f <= 110; f += 2) {
        Json p = hero(f);
        if (!p.is_object() || !p.value("visible", false)) continue;
        if (arrived < 0 && p["state"] == "draw-weapon-left") {
            arrived = f;
            EXPECT_EQ(p["frame"], 1);
            EXPECT_FALSE(p["isPlaying"].get<bool>());
        }
        if (arrived >= 0 && drawing < 0 && p["state"] == "draw-weapon-left" && p["isPlaying"].get<bool>()) drawing = f;
        if (drawing >= 0 && standing < 0 && p["state"] == "stand-left") standing = f;
        if (drawing < 0 && arrived >= 0) {
            EXPECT_EQ(p["frame"], 1) << "frame " << f << " still holds the draw";
        }
    }
    ASSERT_GE(arrived, 0);
    ASSERT_GE(drawing, 0);
    ASSERT_GE(standing, 0);
    // 600 ms of delay at 60 frames per second.
    EXPECT_GE(drawing - arrived, 34);

    // The stick: walking along the bearing, running at twice that, still on release.
    Json walk = hero(121), running = hero(151), released = hero(181);
    EXPECT_EQ(walk["state"], "walk-downleft");
    const double vx = walk["velocity"]["x"], vy = walk["velocity"]["y"];
    EXPECT_LT(vx, 0);
    EXPECT_NEAR(vy / vx, 0.8 / -0.6, 1e-9) << "along the bearing";
    EXPECT_EQ(running["state"], "run-downleft");
    EXPECT_NEAR(running["velocity"]["x"].get<double>(), 2 * vx, 1e-9);
    EXPECT_NEAR(running["velocity"]["y"].get<double>(), 2 * vy, 1e-9);
    EXPECT_EQ(released["state"], "stand-downleft");
    EXPECT_EQ(released["velocity"]["x"], 0);
    EXPECT_EQ(released["velocity"]["y"], 0);
    EXPECT_LT(released["x"].get<double>(), walk["x"].get<double>());
    EXPECT_GT(released["y"].get<double>(), walk["y"].get<double>());
    // The picture shows the hero mirrored toward where it went.
    EXPECT_FALSE(hero(175)["isHeadingLeft"].get<bool>());
    EXPECT_TRUE(std::filesystem::exists(file("moved.png")));

    // Four timed taps: the four swings, the last recovery, then standing.
    std::vector<std::string> shown;
    for (int f = 199; f <= 330; f += 3) {
        std::string s = stateOf(hero(f));
        if (shown.empty() || shown.back() != s) shown.push_back(s);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"stand", "attack-1", "attack-2", "attack-3", "attack-4", "after-4", "stand"}));
    EXPECT_EQ(hero(328)["combo"]["current"], 0);
}

TEST_F(HeroScenario, TheSavedRecordComesBackKeyByKeyInAFreshRun) {
    auto r = play(260, {250}, std::string(kMoves) + "240 event saveAll {\"slot\": 1}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    hero(250);
    auto saved = ordered_json::parse(e2e::slurp(docs() / "saveSlot1"), nullptr, false);
    ASSERT_TRUE(saved.is_object() && saved["Player"].is_object());
    std::vector<std::string> keys;
    for (auto& [k, v] : saved["Player"].items()) keys.push_back(k);
    EXPECT_EQ(keys, playertest::playerRecordKeys());

    r = play(200, {190}, "30 event debugLoadSlot {\"slot\": 1}\n180 event saveAll {\"slot\": 2}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json after = hero(190);
    auto again = ordered_json::parse(e2e::slurp(docs() / "saveSlot2"), nullptr, false);
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["Player"].dump(), saved["Player"].dump());
    EXPECT_NEAR(after["x"].get<double>(), saved["Player"]["lastPosition"]["x"].get<double>(), 1);
}

// Between maps the hero's bodies leave the field: the next map's triggers are
// laid while he still stands where he left the last one. Standing at (2200, 1286)
// in New Rabab falls inside the sixth room of the letter cave, whose pack must
// not wake before he walks in there.
TEST_F(HeroScenario, ANewMapsTriggersMeetTheHeroWhereHeArrivesNotWhereHeLeftTheLastMap) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    writeFile(file("in.txt"), "30 event testPlacePlayer {\"x\": 2200, \"y\": 1286}\n"
                              "60 event changeMap {\"target\": \"DungeonLetter\", \"type\": \"Battle\"}\n");
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=new-rabab",
                  "--set", "sceneType=City", "--frames", "301", "--input", file("in.txt").string(), "--dump",
                  dumpArg(50, "town.json", "scene.field.current,scene.field.player"), "--dump",
                  dumpArg(300, "cave.json", "log,scene.field.current,scene.field.section,scene.field.player,scene.field.enemies")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json town = json("town.json")["scene"]["field"];
    ASSERT_EQ(town["current"], "new-rabab");
    ASSERT_DOUBLE_EQ(town["player"]["x"].get<double>(), 2200);
    const Json cave = json("cave.json");
    const Json& field = cave["scene"]["field"];
    ASSERT_EQ(field["current"], "DungeonLetter");
    EXPECT_EQ(field["section"], "1");
    EXPECT_EQ(field["enemies"], Json::array()) << "a room's pack woke where the hero stood in the town";
    EXPECT_TRUE(e2e::errorLines(cave).empty()) << cave["log"].dump(1);
}

// A key held through a door keeps the hero walking on the other side, as it does
// on the stick: the next section's or map's controls take the key still held.
TEST_F(HeroScenario, ARightKeyHeldThroughADoorKeepsTheHeroWalkingOnTheOtherSide) {
    struct Door {
        const char* what;
        const char* map;
        double x, y;        // put short of the door, he walks into it
        const char* there;  // the map and section he walks on in
        const char* section;
    };
    const Door doors[] = {
        {"New Rabab's east door to the carnival", "new-rabab", 2150, 600, "carnival", nullptr},
        {"the rebels' hall's door to its second section", "rebellion-HQ", 1050, 400, "rebellion-HQ", "2"},
    };
    for (const auto& door : doors) {
        SCOPED_TRACE(door.what);
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        writeFile(file("in.txt"), "100 event testPlacePlayer " + Json{{"x", door.x}, {"y", door.y}}.dump() +
                                      "\n120 key-down Right\n700 key-up Right\n");
        std::vector<int> dumps;
        for (int f = 110; f <= 690; f += 20) dumps.push_back(f);
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                                      "--set", std::string("sceneCurrent=") + door.map, "--set", "sceneType=City", "--frames", "701",
                                      "--input", file("in.txt").string()};
        for (int f : dumps)
            args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json",
                                                       "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.player")});
        auto r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_TRUE(e2e::gameLoaded(json("d110.json"), door.map));
        ASSERT_TRUE(!door.section || json("d110.json")["scene"]["field"]["section"] != door.section) << "he starts on the near side";
        // Once he stands on the far side, he walks on east with the key still down.
        double arrivedX = -1;
        bool walked = false;
        for (int f : dumps) {
            const Json d = json("d" + std::to_string(f) + ".json");
            if (d["scene"]["field"]["current"] != door.there || (door.section && d["scene"]["field"]["section"] != door.section)) continue;
            const double x = hero(f)["x"];
            if (arrivedX < 0 || x < arrivedX) arrivedX = x; // the first dumps may still show where he left
            walked = walked || x > arrivedX + 150;
        }
        ASSERT_GE(arrivedX, 0) << "the hero never went through the door";
        EXPECT_TRUE(walked) << "on the far side the hero stood still with Right held (arrived at x " << arrivedX << ")";
    }
}

} // namespace
