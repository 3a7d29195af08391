// Saving a slot after a scripted play and loading it in a fresh run; broken
// slots; what the probe shows of the camera, the tint, the play time and the music.
#include "MirageRun.h"
#include "StorySlots.h"

#include <algorithm>
#include <regex>

namespace {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

const std::vector<std::string> kKeys{"QuestManager", "EventManager", "lastPeriod", "HUD", "Player", "ItemManager",
                                     "FieldObjectManager", "MediaManager", "PlaceManager", "PlayTimer",
                                     "AchievementsProgress", "IAPPSpecialShopItems"};

const char* const kAgreed = R"({"EulaManager": {"Agree": true}})";

class SaveSlotScenario : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        writeFile(docs() / "appSave", kAgreed);
    }
    std::vector<std::string> game(const std::string& input, long frames, std::vector<std::string> more = {}) {
        writeFile(file("input.txt"), input);
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--seed", "7",
                                      "--set", "isSplashScreen=false", "--set", "gameMode=default",
                                      "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                      "--set", "period=night", "--input", file("input.txt").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    ordered_json slot(const std::string& name) const {
        return ordered_json::parse(e2e::slurp(docs() / name), nullptr, false);
    }
    int logCount(const nlohmann::json& dump, const std::string& text) const {
        int n = 0;
        for (auto& l : dump["log"]) n += l["message"].get<std::string>().find(text) != std::string::npos;
        return n;
    }
};

TEST_F(SaveSlotScenario, ASavedSlotLoadsInAFreshRunAndEveryKeyComesBack) {
    auto r = run(game("100 event saveAll {\"slot\": 2}\n", 130, {"--dump", dumpArg(120, "first.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto first = json("first.json");
    EXPECT_TRUE(e2e::errorLines(first).empty()) << first["log"].dump(1);
    EXPECT_EQ(logCount(first, "data is saved"), 1);
    ordered_json saved = slot("saveSlot2");
    ASSERT_TRUE(saved.is_object()) << e2e::slurp(docs() / "saveSlot2");
    std::vector<std::string> keys;
    for (auto& [k, _] : saved.items()) keys.push_back(k);
    std::vector<std::string> written(std::begin(kKeys), std::end(kKeys));
    written.push_back("saveCounter"); // the slot's count of saves, after the owners' keys
    EXPECT_EQ(keys, written);
    EXPECT_EQ(saved["saveCounter"], 1);
    EXPECT_EQ(saved["lastPeriod"], "night");
    EXPECT_EQ(saved["MediaManager"], ordered_json::object());
    EXPECT_TRUE(std::regex_match(saved["PlayTimer"]["timeStamp"].get<std::string>(),
                                 std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})")));
    EXPECT_TRUE(saved["PlayTimer"]["totalElapsedTime"].is_number_integer());
    EXPECT_FALSE(fs::exists(docs() / "save_attempt.txt")); // only where the debug menu is on

    // A fresh run loads it, plays on and saves it to another slot.
    auto r2 = run(game("30 event debugLoadSlot {\"slot\": 2}\n200 event saveAll {\"slot\": 3}\n", 230,
                       {"--dump", dumpArg(220, "second.json")}));
    ASSERT_EQ(r2.exitCode, 0) << r2.err;
    auto second = json("second.json");
    EXPECT_TRUE(e2e::errorLines(second).empty()) << second["log"].dump(1);
    EXPECT_EQ(logCount(second, "data is loaded"), 1);
    EXPECT_EQ(second["scene"]["DayTime"]["lastPeriod"], "night");
    ordered_json again = slot("saveSlot3");
    ASSERT_TRUE(again.is_object());
    for (auto& key : kKeys) {
        if (key == "PlayTimer") continue;
        EXPECT_EQ(again[key], saved[key]) << key;
    }
    EXPECT_GE(again["PlayTimer"]["totalElapsedTime"].get<long>(), saved["PlayTimer"]["totalElapsedTime"].get<long>());
    EXPECT_EQ(slot("saveSlot2"), saved); // loading never rewrites the slot
}

TEST_F(SaveSlotScenario, BrokenSlotsAreRefusedAndNothingIsOverwritten) {
    const std::string truncated = R"({"QuestManager":{"locked":{}},"EventManager":{"startedEvent")";
    const std::string badMap =
        R"({"Player":{"lastPosition":{"map":"../../appSave","type":"City","x":1,"y":2}},"lastPeriod":"night"})";
    writeFile(docs() / "saveSlot1", truncated);
    writeFile(docs() / "saveSlot2", "");
    writeFile(docs() / "saveSlot3", badMap);
    writeFile(docs() / "saveSlot4", R"({"Player":{"lastPosition":{"map":"Tutorial","type":"Battle"}},"Cheat":1})");
    const std::string notARecord = R"({"Player":{"lastPosition":"Tutorial"},"lastPeriod":"night"})";
    writeFile(docs() / "saveSlot5", notARecord);

    auto r = run(game("20 event debugLoadSlot {\"slot\": 1}\n21 event debugLoadSlot {\"slot\": 2}\n"
                      "22 event debugLoadSlot {\"slot\": 3}\n23 event debugLoadSlot {\"slot\": 4}\n"
                      "24 event debugLoadSlot {\"slot\": 5}\n",
                      300, {"--dump", dumpArg(290, "d.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
    EXPECT_EQ(logCount(d, "The save slot 1 cannot be loaded"), 1);
    EXPECT_EQ(logCount(d, "The save slot 2 cannot be loaded"), 1);
    // A position that names no map, or is no record, costs the position: the first map's start.
    EXPECT_EQ(logCount(d, "The save slot 3: refused: Player.lastPosition {\"map\":\"../../appSave\""), 1) << d["log"].dump(1);
    EXPECT_EQ(logCount(d, "unknown key Cheat dropped"), 1); // slot 4 loads with defaults
    EXPECT_EQ(logCount(d, "The save slot 5: refused: Player.lastPosition \"Tutorial\" names no map to enter; the start of Tutorial is used"), 1) << d["log"].dump(1);
    EXPECT_EQ(logCount(d, "data is loaded"), 3);
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot1"), truncated);
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot2"), "");
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot3"), badMap);
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot5"), notARecord);
    // The app-wide save is still the player's, with its agreement.
    auto app = nlohmann::json::parse(e2e::slurp(docs() / "appSave"), nullptr, false);
    ASSERT_TRUE(app.is_object());
    EXPECT_EQ(app["EulaManager"]["Agree"], true);
}

TEST_F(SaveSlotScenario, ASlotNumberThatIsNoWholeNumberInRangeWritesAndLoadsNothing) {
    auto r = run(game("100 event saveAll {}\n", 110));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string automatic = e2e::slurp(docs() / "saveSlot0");
    ASSERT_TRUE(slot("saveSlot0").is_object()) << "no slot without a number: the automatic slot";

    std::string t;
    for (const char* bad : {R"("one")", "1.5", "-1", "99", "[1]", "true"})
        t += std::string("60 event saveAll {\"slot\": ") + bad + "}\n61 event debugLoadSlot {\"slot\": " + bad + "}\n";
    r = run(game(t, 130, {"--dump", dumpArg(120, "d.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    ASSERT_EQ(d["scene"]["isGameLoaded"], true);
    EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
    EXPECT_EQ(logCount(d, "saveAll refused: its slot must be a whole number from 0 to 5"), 6) << d["log"].dump(1);
    EXPECT_EQ(logCount(d, "debugLoadSlot refused: its slot must be a whole number from 0 to 5"), 6);
    EXPECT_EQ(logCount(d, "data is saved"), 0);
    EXPECT_EQ(logCount(d, "data is loaded"), 0);
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot0"), automatic);
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(fs::exists(docs() / ("saveSlot" + std::to_string(n)))) << n;
}

TEST_F(SaveSlotScenario, TheProbeShowsCameraTintPlayTimeAndMusic) {
    auto r = run(game("", 200, {"--dump", dumpArg(190, "d.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    auto& s = d["scene"];
    ASSERT_TRUE(s.contains("Camera")) << s.dump(1);
    for (auto k : {"x", "y", "zoom", "backSceneAlpha", "frontSceneAlpha"}) EXPECT_TRUE(s["Camera"].contains(k)) << k;
    EXPECT_EQ(s["Camera"]["zoom"], 1);
    EXPECT_EQ(s["Camera"]["target"], "object"); // following the player
    EXPECT_EQ(s["DayTime"]["lastPeriod"], "night");
    EXPECT_TRUE(s["DayTime"].contains("tint"));
    EXPECT_TRUE(s["PlayTimer"]["now"].is_number_integer());
    EXPECT_TRUE(s["PlayTimer"]["refreshTimer"].get<bool>());
    EXPECT_EQ(s["MediaManager"]["loadedEffects"], 215);
    // The black cover of the camera's fades lies above the HUD, the other one below it.
    auto* gameScene = e2e::findByName(d, "Script.GameScene");
    ASSERT_NE(gameScene, nullptr);
    std::vector<std::string> order;
    for (auto& c : (*gameScene)["children"]) order.push_back(c.value("name", ""));
    auto at = [&](const std::string& n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_LT(at("backScene"), at("HUD"));
    EXPECT_GT(at("frontScene"), at("HUD"));
    EXPECT_EQ(s["Camera"]["frontSceneAlpha"], 0);
    // The place's track on the music channel, one that the build made.
    EXPECT_TRUE(d["audio"]["channels"]["1"]["playing"].get<bool>());
    std::string track = d["audio"]["channels"]["1"]["file"];
    EXPECT_EQ(track.rfind("Audio/bgm/", 0), 0u) << track;
    EXPECT_EQ(logCount(d, "Audio file missing, silent: " + track), 0);
    EXPECT_TRUE(e2e::errorLines(d).empty());
}

// The game is killed just before each rename of two saves in turn (strace
// injects the signal): the slot is never missing or cut short, and the next
// start loads its newest whole copy.
// Killed at the n-th rename of a run that saves twice: each save renames its
// new record, its backup and the slot (and the app-wide save and the attempt
// mark around them), so a kill lands on each of them in turn. One process per
// n, so the trials run side by side.
class SaveKillScenario : public SaveSlotScenario, public ::testing::WithParamInterface<int> {};
constexpr int kKillTrials = 16; // the last one must outlast every rename

TEST_P(SaveKillScenario, AKillAtAnyRenameOfASaveLeavesALoadableSlot) {
    if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace cannot trace here";
    const int n = GetParam();
    const std::string saves = "5 event saveAll {\"slot\": 1}\n8 event saveAll {\"slot\": 1}\n";
    ASSERT_EQ(run(game("3 event saveAll {\"slot\": 1}\n", 5)).exitCode, 0); // the slot the player has
    // The leak checker cannot stop threads under strace: it would fail a run the kill missed.
    auto killed = run(game(saves, 12), "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" strace -f -o /dev/null -e trace=rename,renameat,renameat2 -e inject=rename,renameat,renameat2:signal=KILL:when=" + std::to_string(n));
    if (n <= 6) {
        EXPECT_NE(killed.exitCode, 0) << "two saves rename at least six times";
    }
    if (n == kKillTrials) {
        EXPECT_EQ(killed.exitCode, 0) << "more renames than the trials cover";
    }
    if (killed.exitCode == 0) return; // past the last rename
    ordered_json kept = slot("saveSlot1");
    ASSERT_TRUE(kept.is_object()) << e2e::slurp(docs() / "saveSlot1");
    bool freshLeft = fs::exists(docs() / "saveSlot1.new");
    auto r = run(game("3 event debugLoadSlot {\"slot\": 1}\n", 10, {"--dump", dumpArg(8, "d.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    EXPECT_EQ(logCount(d, "data is loaded"), 1) << d["log"].dump(1);
    EXPECT_EQ(logCount(d, "cannot be loaded"), 0);
    // A whole new record left beside the slot is newer than the slot.
    EXPECT_EQ(logCount(d, "is loaded from saveSlot1.new"), freshLeft ? 1 : 0);
    EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
}

INSTANTIATE_TEST_SUITE_P(EveryRename, SaveKillScenario, ::testing::Range(1, kKillTrials + 1));

} // namespace

namespace {

constexpr long kSaves = 100;

// A story slot continued from the title and saved a hundred times, `every`
// frames from `from` on: the probes just before the saves and after them.
class HundredSaves : public e2e::Scenario {
protected:
    struct Played {
        nlohmann::json before, after;
        long counterBefore = 0, counterAfter = 0;
        int saved = 0; // "data is saved" lines
    };
    Played playSaves(const std::string& chain, int slotNo, const std::string& more, long from, long every) {
        const std::string slot = "saveSlot" + std::to_string(slotNo);
        for (const std::string& name : {slot, std::string("appSave")})
            fs::copy_file(e2e::storySlotFolder(chain, "1") / name, docs() / name);
        std::string timeline = e2e::continueTimeline(slotNo) + more;
        const long to = from + every * kSaves + 60;
        for (long i = 0; i < kSaves; ++i)
            timeline += std::to_string(from + i * every) + " event saveAll {\"slot\": " + std::to_string(slotNo) + "}\n";
        Played p;
        p.counterBefore = ordered_json::parse(e2e::slurp(docs() / slot)).value("saveCounter", 0L);
        auto dumps = playDumping<long>(timeline, {from - 1, to},
                                       {"--headless", "--frames", std::to_string(to + 1), "--set", "isSplashScreen=false",
                                        "--set", "gameMode=menu", "--set", "lang=1"},
                                       "cost,log,scene.isGameLoaded,scene.field.current");
        p.before = dumps[from - 1];
        p.after = dumps[to];
        for (auto& d : {&p.before, &p.after})
            for (auto& l : (*d)["log"]) p.saved += (d == &p.after ? 1 : -1) * (l["message"] == "data is saved");
        p.counterAfter = ordered_json::parse(e2e::slurp(docs() / slot)).value("saveCounter", 0L);
        return p;
    }
};

class SavesOnTheClock : public HundredSaves {};

// A late slot saved a hundred times in a town: the files are written beside
// the game, so no frame of it takes longer than a frame at 60 fps. It runs
// alone (CMakeLists.txt), and the sanitizers' slower frames are not timed.
TEST_F(SavesOnTheClock, AHundredSavesInATownKeepEveryFrameWithinItsStep) {
    const auto p = playSaves("Ziv-Found", 3, "", 420, 3);
    ASSERT_TRUE(e2e::gameLoaded(p.before, "hideout"));
    EXPECT_EQ(p.saved, kSaves);
    EXPECT_GE(p.counterAfter, p.counterBefore + kSaves);
    // The frames past one step at 60 fps, the saving frames' only: none. A frame's
    // wait for the disk is left out here: with a save every third frame, run back
    // to back, each next frame waits for the whole write, the sync of a loaded
    // disk among it (the save benchmark reads the waits).
    if (!e2e::kSanitizerBuild) {
        const char* over = "overBudgetWithoutWaits";
        EXPECT_EQ(p.after["cost"][over].get<long>() - p.before["cost"][over].get<long>(), 0) << p.after["cost"].dump();
    }
}

class SavesThroughTheProbe : public HundredSaves {};

// A late slot saved a hundred times in tariq, as the save benchmark runs it
// (bench/SaveSlotBench.cpp, BM_SaveOnTheFrame): the probe counts each saving
// frame, the file worker's jobs and their CPU, and the waits of the frames
// after. The figures are the benchmark's to judge; here they must be there,
// one saving frame and two jobs (the slot and the app-wide save) a save.
TEST_F(SavesThroughTheProbe, AHundredSavesInTariqShowTheirCostInTheProbe) {
    const auto p = playSaves("Golem", 1, "420 event changeMap {\"target\": \"tariq\", \"type\": \"City\", \"section\": \"1\"}\n", 480, 30);
    ASSERT_TRUE(e2e::gameLoaded(p.before, "tariq"));
    EXPECT_EQ(p.saved, kSaves);
    EXPECT_EQ(p.counterAfter, p.counterBefore + kSaves);
    const auto& a = p.after["cost"];
    const auto& b = p.before["cost"];
    EXPECT_EQ(a["fileFrames"].get<long>() - b["fileFrames"].get<long>(), kSaves) << a.dump();
    EXPECT_EQ(a["fileWork"]["jobs"].get<long>() - b["fileWork"]["jobs"].get<long>(), 2 * kSaves) << a.dump();
    const double frameMs = (a["fileFrameMeanMs"].get<double>() * a["fileFrames"].get<double>() -
                            b["fileFrameMeanMs"].get<double>() * b["fileFrames"].get<double>()) / kSaves;
    const double workerMs = (a["fileWork"]["cpuMs"].get<double>() - b["fileWork"]["cpuMs"].get<double>()) / kSaves;
    EXPECT_GT(frameMs, 0) << a.dump();
    EXPECT_GT(workerMs, 0) << a.dump();
    // The figures, for the record beside the benchmark's.
    RecordProperty("frameMsASave", std::to_string(frameMs));
    RecordProperty("workerCpuMsASave", std::to_string(workerMs));
    RecordProperty("worstFileWaitMs", std::to_string(a["worstFileWaitMs"].get<double>()));
    std::printf("a save: %.3f ms on its frame, %.3f ms of the worker's CPU; the longest wait of a frame after %.3f ms\n", frameMs,
                workerMs, a["worstFileWaitMs"].get<double>());
}

} // namespace
