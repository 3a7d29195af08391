// The five small scenes of the road, each started on the world map as its
// encounter starts it, in each language: the lines play in their order with their
// speakers and words, the hero by his name, and the world map goes on after each.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "MirageRun.h"

namespace {

using Json = nlohmann::json;

// Scene n owns the frames from startOf(n) up to startOf(n) + kWindow. The 30 frames left before
// the next start (200 - 170) are neither tapped nor probed, so one scene's lines are not read as
// another's.
class RoadScenes : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }
    // With kEvery at 3, a scene is probed 57 times: scene 1 at frames 400, 403 and so on to 568.
    static constexpr long kFirst = 400, kApart = 200, kWindow = 170, kEvery = 3;
    // Scene numbers count from 1: scene 1 starts at frame 400, scene 5 at 400 + 200 * 4 = 1200.
    static long startOf(int scene) { return kFirst + kApart * (scene - 1); }
};

TEST_F(RoadScenes, EachPlaysItsLinesOnTheWorldMapAndTheMapGoesOn) {
    struct Scene {
        int number;
        // Its size is also the number of lines the scene must show, so a new line in a scene needs
        // an entry here.
        std::vector<bool> heroSpeaks; // per line, in order
    };
    const std::vector<Scene> scenes{{1, {true, true}},
                                    {2, {true}},
                                    {3, {false, true}},
                                    {4, {false, true, false}},
                                    {5, {false}}};
    // Out of the town onto the world map; each scene as the road's balloon starts it; its lines tapped through.
    std::ostringstream in;
    in << "40 event changeMap {\"target\": \"Dulshara\", \"type\": \"Places\", \"lastScene\": \"tariq\"}\n";
    for (const auto& s : scenes) {
        in << startOf(s.number) << " event startEvent {\"eventName\": \"RandomEvent" << s.number << "\"}\n";
        // Five taps a scene, 30 to 150 frames after its start, which is more than the longest
        // scene's three lines.
        for (long f = startOf(s.number) + 30; f < startOf(s.number) + kWindow; f += 30) in << f << " tap 284 295\n";
    }
    writeFile(file("in.txt"), in.str());
    // 1200 + 200 = 1400, past the last scene's window. Frames count from 0, so the run needs last
    // + 1 of them for the dump at 1400 to be written.
    const long last = startOf(5) + kApart;
    for (const std::string l : {"1", "0", "2"}) {
        SCOPED_TRACE("language " + l);
        std::vector<std::string> args{"--headless", "--frames", std::to_string(last + 1), "--set", "isSplashScreen=false",
                                      "--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set",
                                      "sceneType=Battle", "--set", "lang=" + l, "--input", file("in.txt").string(),
                                      "--dump", dumpArg(startOf(1) - 10, "map.json", "scene.isGameLoaded,scene.type,scene.field.player.name"),
                                      "--dump", dumpArg(last, "end.json", "scene.type,scene.EventManager,scene.HUD.PlaceHUD,scene.field.worldMap,log")};
        // Each probe has a file named by its frame. The next language writes the same names again,
        // so the files must be read before the next run.
        for (const auto& s : scenes)
            for (long f = startOf(s.number); f < startOf(s.number) + kWindow; f += kEvery)
                args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", "scene.HUD.Dialog")});
        auto r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Json map = json("map.json");
        ASSERT_EQ(map["scene"]["isGameLoaded"], true);
        ASSERT_EQ(map["scene"]["type"], "Places") << "the scenes play on the world map";
        // The name is taken from the run itself, so the speaker checks hold in whichever language
        // it is written.
        const std::string hero = map["scene"]["field"]["player"]["name"];
        for (const auto& s : scenes) {
            SCOPED_TRACE("RandomEvent" + std::to_string(s.number));
            std::vector<std::pair<std::string, std::string>> lines; // speaker and text, each line once
            for (long f = startOf(s.number); f < startOf(s.number) + kWindow; f += kEvery) {
                const Json d = json("d" + std::to_string(f) + ".json");
                const auto& box = d["scene"]["HUD"]["Dialog"];
                // A line still being typed would be taken for a different, shorter line, so only
                // finished text counts.
                if (box["visible"] != true || box["typing"] == true) continue;
                std::pair<std::string, std::string> line{box.value("speaker", ""), box.value("text", "")};
                // A line stays up over several probes, so it is added only when it differs from
                // the one before. The same words coming back after another line would count again.
                if (lines.empty() || lines.back() != line) lines.push_back(line);
            }
            // This has to stop the test on a mismatch: the loop below indexes heroSpeaks by line,
            // and scene 5 reads lines[0].
            ASSERT_EQ(lines.size(), s.heroSpeaks.size());
            for (size_t i = 0; i < lines.size(); ++i) {
                const auto& [speaker, text] = lines[i];
                SCOPED_TRACE(speaker + ": " + text);
                EXPECT_FALSE(text.empty());
                EXPECT_EQ(speaker == hero, s.heroSpeaks[i]);
                EXPECT_FALSE(speaker.empty());
                // Marks and keys of the script's raw text must have been replaced before the words
                // reach the box.
                for (const char* raw : {"/p", "/a[", "#WORDS:", "#NAME:", "localized nil", "zared", "jameel1"})
                    EXPECT_EQ(text.find(raw), std::string::npos) << raw;
            }
            if (s.number == 5) {
                EXPECT_NE(lines[0].second.find(hero), std::string::npos) << "Jameel names the hero";
            }
        }
        // Every scene started and ended where it was; the map's panel is back and the walker free.
        const Json end = json("end.json");
        EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
        EXPECT_EQ(end["scene"]["type"], "Places");
        std::vector<std::string> log;
        for (const auto& e : end["scene"]["EventManager"]["eventLog"]) log.push_back(e["event"].get<std::string>() + " " + e["phase"].get<std::string>());
        std::vector<std::string> want;
        // The wanted log is "RandomEvent1 start", "RandomEvent1 end", "RandomEvent2 start" and so
        // on. Comparing whole lists also catches a scene that began before the last had ended, or
        // an event nobody asked for.
        for (const auto& s : scenes)
            for (const char* phase : {" start", " end"}) want.push_back("RandomEvent" + std::to_string(s.number) + phase);
        EXPECT_EQ(log, want);
        EXPECT_EQ(end["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(end["scene"]["HUD"]["PlaceHUD"]["visible"], true);
        EXPECT_EQ(end["scene"]["field"]["worldMap"]["isPaused"], false);
    }
}

} // namespace
