// Bad input from outside reaches the game as a log line and a sound fallback:
// a scene event with fields of the wrong kind, text that is not UTF-8, a
// frame number past the end of time, a documents folder that cannot be written.
#include "MirageRun.h"

namespace {

// Every test starts the real game headless, checks the exit code first and then what the run left
// behind: standard error, or a dump at a chosen frame. A bad exit ends the test there, since a
// dump from a failed run would prove nothing.
class BadInput : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }
    // Writes the timeline to disk as well as building the arguments, so a second call in one test
    // replaces the first one's input.txt. An empty input still gives an empty file and the --input
    // flag.
    std::vector<std::string> game(const std::string& input, long frames, std::vector<std::string> more = {}) {
        writeFile(file("input.txt"), input);
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--seed", "7",
                                      "--set", "isSplashScreen=false", "--set", "gameMode=default",
                                      "--set", "sceneType=Battle", "--input", file("input.txt").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // Counts log entries, not occurrences: an entry holding the text twice adds one. The dump must
    // have been taken with its log, as a const json may not be indexed by a key it lacks.
    static int logCount(const nlohmann::json& dump, const std::string& text) {
        int n = 0;
        for (auto& l : dump["log"]) n += l["message"].get<std::string>().find(text) != std::string::npos;
        return n;
    }
};

// A map change the scene did not ask for clears its creatures while it waits:
// the scene stops at its next wait with one line and may play again, and the
// game goes on in the town it was sent to (it crashed on the scene's next step).
TEST_F(BadInput, AMapChangeUnderAPlayingSceneStopsTheSceneWithOneLine) {
    // Both frames come after the look at frame 40, which proves the scene is already playing. The
    // second pass writes over the dumps of the first.
    for (long at : {100L, 150L}) {
        SCOPED_TRACE("the change at frame " + std::to_string(at));
        auto r = run(game("30 event changeMap {\"target\": \"zuhal\", \"type\": \"City\"}\n" + std::to_string(at) +
                              " event changeMap {\"target\": \"tariq\", \"type\": \"City\"}\n",
                          600, {"--set", "sceneCurrent=Tutorial", "--set", R"(startedEvent={"default":{"Mayor-End":true}})", "--dump",
                                dumpArg(40, "during.json", "scene.isGameLoaded,scene.EventManager"), "--dump",
                                dumpArg(599, "d.json", "log,scene.isGameLoaded,scene.field.current,scene.EventManager")}));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto during = json("during.json");
        ASSERT_TRUE(e2e::gameLoaded(during));
        // Ten frames after the first change the scene has started and not ended. Without this the
        // second change might interrupt nothing, and the checks below would mean little.
        ASSERT_EQ(during["scene"]["EventManager"]["eventLog"], (nlohmann::json{{{"event", "Zuhal-Start"}, {"phase", "start"}}}));
        auto d = json("d.json");
        EXPECT_TRUE(e2e::gameLoaded(d, "tariq"));
        EXPECT_EQ(d["scene"]["EventManager"]["eventLog"].back(), (nlohmann::json{{"event", "Zuhal-Start"}, {"phase", "failed"}}));
        // Exactly one: none would be a silent stop, more would be the same stop logged again.
        EXPECT_EQ(logCount(d, "Event Zuhal-Start stopped: the map changed under Zuhal-Start"), 1);
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
    }
}

TEST_F(BadInput, AMapChangeWithFieldsOfTheWrongKindIsRefusedWithOneLine) {
    // A number as target, then a good target with a list as type, then an object as target. The
    // second shows that type is checked in its own right.
    auto r = run(game("60 event changeMap {\"target\": 5}\n"
                      "61 event changeMap {\"target\": \"Tutorial\", \"type\": [\"Battle\"]}\n"
                      "62 event changeSection {\"target\": {\"id\": 1}}\n",
                      150, {"--set", "sceneCurrent=Tutorial", "--dump", dumpArg(140, "d.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    // Two, from frames 60 and 61; the section change has its own message.
    EXPECT_EQ(logCount(d, "changeMap refused: its target and type must be text"), 2) << d["log"].dump(1);
    EXPECT_EQ(logCount(d, "changeSection refused: its target must be text"), 1);
    EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
    EXPECT_EQ(e2e::findNode(d["display"], [](const nlohmann::json& n) {
                  return n.value("text", "").find("System Error") != std::string::npos;
              }),
              nullptr);
    EXPECT_EQ(d["scene"]["current"], "Tutorial"); // still where it was
}

TEST_F(BadInput, TextThatIsNotUtf8IsDumpedWithItsBadBytesReplaced) {
    auto r = run(game("", 20, {"--set", "sceneCurrent=Tut\xff\xc0", "--dump", dumpArg(10, "d.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string text = e2e::slurp(file("d.json"));
    // With exceptions off a parse failure comes back as a discarded value, so it fails the
    // assertion below instead of throwing.
    auto d = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(d.is_discarded()) << "the dump is not valid JSON";
    EXPECT_NE(text.find("Tut\xEF\xBF\xBD\xEF\xBF\xBD"), std::string::npos) << "the name is shown with its bad bytes replaced";
}

TEST_F(BadInput, AFrameNumberPastTheLastIsRefusedWithTheFileAndLine) {
    auto r = run(game("1 key back\n9223372036854775808 exit\n", 5));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("input.txt:2:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("too large"), std::string::npos) << r.err;
}

TEST_F(BadInput, ADocumentsFolderThatCannotBeWrittenIsSaidAtOnceOnStandardErrorAndInTheGame) {
    // Nothing can be created under /proc, even by root, whom permission bits on an ordinary folder
    // would not stop.
    auto r = run({"--headless", "--frames", "30", "--documents", "/proc/1/nope", "--set", "isSplashScreen=false",
                  "--dump", dumpArg(20, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("mirage: the documents folder /proc/1/nope cannot be written"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("progress cannot be saved"), std::string::npos) << r.err;
    auto d = json("d.json");
    EXPECT_EQ(d["currentScene"], "Script.GameScene") << "the game itself started";
    const auto* band = e2e::findByName(d, "documents-notice");
    ASSERT_TRUE(band) << "said in the game";
    EXPECT_TRUE(band->value("visible", false));
    // Searched inside the notice alone, so the same words elsewhere on screen cannot pass the
    // test.
    const auto* line = e2e::findNode(*band, [](const nlohmann::json& n) { return n.value("kind", "") == "text"; });
    ASSERT_TRUE(line);
    EXPECT_NE(line->value("text", "").find("will not be saved"), std::string::npos) << line->dump();
}

} // namespace
