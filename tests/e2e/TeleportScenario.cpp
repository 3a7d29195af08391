// A teleport door as a map writes it: on a small battle map of ours (made from
// tests/e2e/maps/PortalField.json, cut into two rooms), the door of the first
// room names the teleport and its destination record; the hero, put beside the
// door, steps onto it and holds the button, the screen goes black and the hero
// comes out in the second room at the spot the record names.
#include <gtest/gtest.h>

#include "MirageRun.h"

namespace {

using Json = nlohmann::json;

// The fixture builds its map in SetUp, and play turns one input timeline into a dump per watched
// frame, so the test only compares those states.
class Teleport : public e2e::Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        const auto data = copyData();
        Json map = Json::parse(e2e::slurp(e2e::fs::path(MIRAGE_SOURCE_DIR) / "tests" / "e2e" / "maps" / "PortalField.json"));
        // The rooms lie side by side in one coordinate space: the first covers x 0 to 1600, the
        // second x 1600 to 3200.
        map["section"] = {{"1", {{"x", 0}, {"y", 0}, {"width", 1600}, {"height", 800}}},
                          {"2", {{"x", 1600}, {"y", 0}, {"width", 1600}, {"height", 800}}}};
        // The mask is spelled Json::array() because empty braces would not make an empty array.
        map["background"] = {{"1", {{"pattern", {{{"name", "desert"}, {"x", 0}, {"y", 0}, {"width", 1600}, {"height", 800}}}},
                                    {"mask", Json::array()}}},
                             {"2", {{"pattern", {{{"name", "desert"}, {"x", 1600}, {"y", 0}, {"width", 1600}, {"height", 800}}}},
                                    {"mask", Json::array()}}}};
        // The door's box and centre must agree: 300 - 80 / 2 = 260 and 500 - 120 / 2 = 440. The
        // record's spot, 2400 by 400, is the middle of the second room.
        map["portal"] = {{"1", {{"2", {{"pintu1", {{"type", "section"}, {"target", "2"}, {"eventTrigger", "Split-Recurrent"},
                                                   {"splitTele", {{"mapName", "TeleportField"}, {"section", "2"},
                                                                  {"x", 2400}, {"y", 400}}},
                                                   {"centerX", 300}, {"centerY", 500}, {"width", 80}, {"height", 120},
                                                   {"x", 260}, {"y", 440}, {"rotation", 0}}}}}}}};
        // He starts 40 left of the door's edge at 260 and level with its centre, so walking right
        // alone brings him onto it.
        map["startPositionX"] = 220; // beside the door: a door he is put onto waits for his step
        map["startPositionY"] = 500;
        // The file name, the record's mapName and the sceneCurrent setting in play must stay the
        // same.
        writeFile(data / "Image" / "Battle" / "TeleportField" / "TeleportField.json", map.dump(1));
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }
    // Give looks in ascending order and never empty: its last entry sets the run's length, one
    // frame beyond the last dump. The results come back in the order of looks.
    std::vector<Json> play(const std::string& timeline, const std::vector<long>& looks) {
        writeFile(file("in.txt"), timeline);
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", "sceneCurrent=TeleportField", "--set",
                                      "sceneType=Battle", "--set", "period=noon", "--frames",
                                      std::to_string(looks.back() + 1), "--input", file("in.txt").string()};
        for (long f : looks)
            args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json",
                                                       "log,scene.isGameLoaded,scene.field.current,scene.field.section,"
                                                       "scene.field.type,scene.field.player,scene.EventManager")});
        auto r = run(args, dataPrefix());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<Json> out;
        for (long f : looks) out.push_back(json("d" + std::to_string(f) + ".json"));
        return out;
    }
};

TEST_F(Teleport, TheDoorsRecordTakesTheHeroToTheRoomAndSpotItNames) {
    // kBefore falls after the walk ends at 156 and before J goes down at 240; kDark is the frame
    // that releases J.
    constexpr long kBefore = 200, kDark = 300, kThere = 700;
    const auto d = play("140 key-down Right\n156 key-up Right\n240 key-down J\n300 key-up J\n", {kBefore, kDark, kThere});
    ASSERT_TRUE(e2e::gameLoaded(d[0], "TeleportField"));
    ASSERT_EQ(d[0]["scene"]["field"]["section"], "1");
    // The tolerance is half the door's width, so x must be within 260 to 340; the starting 220
    // would fail.
    EXPECT_NEAR(d[0]["scene"]["field"]["player"]["x"].get<double>(), 300, 40) << "the hero stepped onto the door";
    const auto& running = d[1]["scene"]["EventManager"]["running"];
    ASSERT_TRUE(running.is_object()) << "the door starts the teleport";
    EXPECT_EQ(running["name"], "Split-Recurrent");
    const Json& there = d[2];
    EXPECT_EQ(there["scene"]["EventManager"]["running"], nullptr);
    // Map and type stay as they were, so the section and the position are what prove the move.
    EXPECT_EQ(there["scene"]["field"]["current"], "TeleportField");
    EXPECT_EQ(there["scene"]["field"]["type"], "Battle");
    EXPECT_EQ(there["scene"]["field"]["section"], "2");
    EXPECT_DOUBLE_EQ(there["scene"]["field"]["player"]["x"].get<double>(), 2400);
    EXPECT_DOUBLE_EQ(there["scene"]["field"]["player"]["y"].get<double>(), 400);
    EXPECT_TRUE(e2e::errorLines(there).empty()) << there["log"].dump(1);
    // This goes through every log entry, so a message with the event's name and a colon fails the
    // test whatever its level.
    for (const auto& l : there["log"])
        EXPECT_EQ(l["message"].get<std::string>().find("Split-Recurrent:"), std::string::npos) << l["message"];
}

} // namespace
