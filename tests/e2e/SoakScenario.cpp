// A short soak: random touches, keys, pause and resume, saves, loads and map
// changes from the seeded timeline of scripts/soak-timeline, across the
// tutorial battle with allies, a town, the world map and a dungeon. The long
// one (a million frames) is run by hand under the sanitizers; this one keeps
// the mix honest in CI: the game starts, reaches each kind of map, and ends
// without an error line.
#include "MirageRun.h"
#include "StorySlots.h"

#include <regex>
#include <set>
#include <sstream>

namespace {

using Json = nlohmann::json;

class Soak : public e2e::Scenario {};

struct MapChange {
    long frame;
    std::string name, type;
};

std::vector<MapChange> changesIn(const std::string& timeline) {
    std::vector<MapChange> out;
    static const std::regex line(R"(^(\d+) event changeMap .*# map (\S+) (\S+)$)");
    std::istringstream in(timeline);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_match(l, m, line)) out.push_back({std::stol(m[1]), m[2], m[3]});
    }
    return out;
}

TEST_F(Soak, RandomPlayAcrossTheFourKindsOfMapEndsClean) {
    constexpr long kFrames = 9000;
    const std::string script = std::string(MIRAGE_SOURCE_DIR) + "/scripts/soak-timeline";
    const std::string cmd = "python3 " + e2e::shellQuote(script) + " --seed 11 --frames " + std::to_string(kFrames) +
                            " --stay 1500 > " + e2e::shellQuote(file("soak.txt").string());
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string timeline = e2e::slurp(file("soak.txt"));
    auto changes = changesIn(timeline);
    ASSERT_GE(changes.size(), 4u) << "the timeline visits every kind of map";
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");

    // A dump once each of the first four changes has settled: the hero is on that map.
    std::vector<std::string> args{"--headless", "--seed", "11", "--frames", std::to_string(kFrames), "--set",
                                  "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=Tutorial",
                                  "--set", "sceneType=Battle", "--input", file("soak.txt").string(),
                                  "--dump", dumpArg(110, "start.json"), "--dump", dumpArg(kFrames - 1, "end.json")};
    for (size_t i = 0; i < 4; ++i)
        args.insert(args.end(), {"--dump", dumpArg(changes[i].frame + 280, "on" + std::to_string(i) + ".json")});
    auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    auto start = json("start.json");
    ASSERT_EQ(start["scene"]["isGameLoaded"], true);
    ASSERT_EQ(start["scene"]["current"], "Tutorial");
    std::set<std::string> kinds;
    for (size_t i = 0; i < 4; ++i) {
        auto d = json("on" + std::to_string(i) + ".json");
        EXPECT_EQ(d["scene"]["isGameLoaded"], true) << i;
        EXPECT_EQ(d["scene"]["current"], changes[i].name) << i;
        EXPECT_EQ(d["scene"]["type"], changes[i].type) << i;
        EXPECT_TRUE(e2e::errorLines(d).empty()) << i << ": " << d["log"].dump(1);
        kinds.insert(changes[i].name);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"Test-Town", "Dulshara", "RandomDungeon1", "Tutorial"}));
    auto end = json("end.json");
    EXPECT_EQ(end["scene"]["isGameLoaded"], true);
    EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
}

// From a story slot: the timeline continues the slot from the title, play
// starts where the story left the hero, and random play ends clean.
TEST_F(Soak, RandomPlayFromAStorySlotStartsWhereTheStoryLeftTheHeroAndEndsClean) {
    constexpr long kFrames = 4000;
    for (const char* name : {"saveSlot1", "appSave"})
        std::filesystem::copy_file(e2e::storySlotFolder("Jameel-And-Dunia", "1") / name, docs() / name);
    const std::string script = std::string(MIRAGE_SOURCE_DIR) + "/scripts/soak-timeline";
    const std::string cmd = "python3 " + e2e::shellQuote(script) + " --slot 1 --seed 12 --frames " + std::to_string(kFrames) +
                            " --stay 1500 > " + e2e::shellQuote(file("soak.txt").string());
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto changes = changesIn(e2e::slurp(file("soak.txt")));
    ASSERT_FALSE(changes.empty());
    auto r = run({"--headless", "--seed", "12", "--frames", std::to_string(kFrames), "--set", "isSplashScreen=false",
                  "--set", "gameMode=menu", "--set", "lang=1", "--input", file("soak.txt").string(), "--dump",
                  dumpArg(changes[0].frame - 1, "story.json"), "--dump", dumpArg(kFrames - 1, "end.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto story = json("story.json");
    ASSERT_EQ(story["scene"]["isGameLoaded"], true);
    EXPECT_EQ(story["scene"]["current"], "tariq") << "the slot's town, not a new game's tutorial";
    auto end = json("end.json");
    EXPECT_EQ(end["scene"]["isGameLoaded"], true);
    EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
}

} // namespace
