// The game scene's start-up, the agreement, the frame loop across a suspend,
// the app-wide save and the rolling log, and what a hostile documents folder
// holds under their names, run through the binary.
#include "MirageRun.h"
#include "platform/BlockedWrite.h"

#include <functional>
#include <regex>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Each test seeds the documents folder with files, runs the game binary headless with settings and
// a timeline of input by frame, then judges the run by its JSON dumps and by what is left on disk.
// State passes from one run to the next only through that folder, so files have to be planted
// before the run that should meet them. The helpers cover the shared steps: storing the agreement,
// searching the dumped log, reading a save's top-level keys in file order, and starting on the
// tutorial with timed saves.
class GameSceneStart : public e2e::Scenario {
protected:
    // Replaces the whole appSave, so a test that plants its own appSave must not call this
    // afterwards. Without the agreement a start stays on the agreement page until a tap accepts
    // it.
    void agreed() { writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})"); }
    void noErrors(const Json& d) { EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1); }
    // Matches a part of the message, so callers can leave out variable text such as paths or
    // sizes. Each log entry must carry a string under "message".
    bool logHas(const Json& d, const std::string& text) {
        for (auto& l : d["log"])
            if (l["message"].get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> topKeys(const fs::path& p) {
        std::vector<std::string> keys;
        // ordered_json keeps the keys as the file has them, where plain json would sort them. With
        // exceptions off, broken or empty text parses to a discarded value, which is no object, so
        // the caller gets an empty list and a failed comparison instead of a throw.
        auto j = nlohmann::ordered_json::parse(e2e::slurp(p), nullptr, false);
        if (j.is_object())
            for (auto& [k, v] : j.items()) keys.push_back(k);
        return keys;
    }
    // Compared as a list, so the order counts as well as the names: a section added, dropped or
    // moved in the save fails the tests that use it.
    const std::vector<std::string> kAppSaveKeys{"EulaManager",    "IAPPRubyDrop",        "IAPPManager",    "SettingManager",
                                                "GoogleAnalytic", "SearchableAdManager", "IndependentSave"};
    // A start on the tutorial that saves slot 1 at each frame of `saves`; a hang is cut at 60 s.
    e2e::RunResult startSaving(const std::vector<int>& saves, std::vector<std::string> more = {}) {
        std::string input;
        // Gives one timeline line per frame, for example 100 event saveAll {"slot": 1}. An empty
        // list leaves an empty input file and a run without saves.
        for (int f : saves) input += std::to_string(f) + " event saveAll {\"slot\": 1}\n";
        writeFile(file("input.txt"), input);
        // The dump is taken at frame 190 of 200, so a save has to come earlier than that for its
        // effects and log lines to show in d.json.
        std::vector<std::string> args{"--headless", "--frames", "200", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                      "--input", file("input.txt").string(), "--dump", dumpArg(190, "d.json")};
        // Added after the defaults, so a caller may set a key a second time, as the slot count
        // test does with gameMode.
        args.insert(args.end(), more.begin(), more.end());
        return run(args, "timeout 60");
    }
    // Content 568 x 320 on the default 1136 x 640 screen; the agreement
    // page's footer sits 60 units in from the right edge, halfway down.
    static constexpr const char* kTapAgree = "tap 508 160";
};

TEST_F(GameSceneStart, DefaultModeWithTheAgreementBuildsTheLayersAndLoadsTheGame) {
    agreed();
    // Frames count from 0, so with 300 frames the last one that can be dumped is 299.
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "300", "--dump", dumpArg(299, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    noErrors(d);
    EXPECT_EQ(d["scene"]["isGameLoaded"], true);
    // The layer order, as the display tree has it.
    auto* view = e2e::findByName(d, "Script.GameScene");
    ASSERT_NE(view, nullptr);
    std::vector<std::string> names;
    // A child without a name becomes an empty string, so an unexpected nameless layer shows up as
    // a mismatch in the list below.
    for (auto& c : (*view)["children"]) names.push_back(c.value("name", ""));
    EXPECT_EQ(names, (std::vector<std::string>{"Field", "filterScene", "backScene", "behindHUD", "TitleScreen", "HUD",
                                               "MiniGame", "PauseMenu", "ClearDungeon", "Dialog", "Choices", "PopUp", "Tutorial",
                                               "LoadingScreen", "frontScene"}));
    EXPECT_TRUE(logHas(d, "gameLoad, Mode, default"));
    EXPECT_EQ(d["scene"]["frameLoop"]["running"], true);
    EXPECT_EQ(topKeys(docs() / "appSave"), kAppSaveKeys);

    // The same line in the rolling log file, in its entry format.
    std::string logText = e2e::slurp(docs() / "log_1.txt");
    // The leading line start and the trailing newline hold the match to one whole entry: dotted
    // date, time, a decimal number, level, then the message with nothing after it.
    std::regex entry(R"((^|\n)\d\d\.\d\d\.\d{4}\. \d\d:\d\d:\d\d - [0-9.]+ - INFO - gameLoad, Mode, default\n)");
    EXPECT_TRUE(std::regex_search(logText, entry)) << logText;
    EXPECT_TRUE(fs::exists(docs() / "log_index.db"));
}

TEST_F(GameSceneStart, WithoutTheAgreementAPageWaitsForOneTapAndTheNextStartDoesNotAsk) {
    writeFile(file("in.txt"), std::string("60 ") + kTapAgree + "\n");
    // The tap falls on frame 60, between the two dumps: frame 30 shows the page still waiting,
    // frame 119 the game after the answer.
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "120", "--input", file("in.txt").string(),
                  "--dump", dumpArg(30, "before.json"), "--dump", dumpArg(119, "after.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto before = json("before.json"), after = json("after.json");
    noErrors(after);
    EXPECT_EQ(before["scene"]["EulaManager"]["pageShown"], true);
    EXPECT_EQ(before["scene"]["isGameLoaded"], false);
    EXPECT_EQ(before["scene"]["layers"], Json::array()) << "nothing of the world is built yet";
    EXPECT_EQ(after["scene"]["EulaManager"]["pageShown"], false);
    EXPECT_EQ(after["scene"]["isGameLoaded"], true);
    EXPECT_EQ(after["scene"]["EulaManager"]["Agree"], true);
    auto save = nlohmann::json::parse(e2e::slurp(docs() / "appSave"));
    EXPECT_EQ(save["EulaManager"]["Agree"], true);

    // Same documents folder, but no input file: only the stored agreement can let this start
    // through. It is dumped at frame 30, the frame at which the first run was still showing the
    // page.
    auto again = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "31", "--dump", dumpArg(30, "next.json")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    auto next = json("next.json");
    EXPECT_EQ(next["scene"]["EulaManager"]["pageShown"], false);
    EXPECT_EQ(next["scene"]["isGameLoaded"], true);
}

TEST_F(GameSceneStart, ASuspendStopsTheLoopAndTheResumeRestartsItWithDeltaFromTheResume) {
    agreed();
    writeFile(file("in.txt"), "100 suspend\n200 resume\n");
    // The dumps bracket both events: 99 is the last frame before the suspend, 150 and 199 lie
    // inside it, 200 is the frame of the resume and 201 the first ordinary one after it.
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "260", "--input", file("in.txt").string(),
                  "--dump", dumpArg(99, "a.json"), "--dump", dumpArg(150, "b.json"), "--dump", dumpArg(199, "c.json"),
                  "--dump", dumpArg(200, "d.json"), "--dump", dumpArg(201, "e.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto a = json("a.json"), b = json("b.json"), c = json("c.json"), d = json("d.json"), e = json("e.json");
    noErrors(e);
    // Milliseconds per frame at 60 frames a second, about 16.67. The checks below expect frame f
    // to stand at exactly f steps on the game's clock.
    const double step = 1000.0 / 60;
    EXPECT_EQ(a["scene"]["frameLoop"]["running"], true);
    EXPECT_EQ(b["scene"]["frameLoop"]["running"], false);
    EXPECT_EQ(c["scene"]["frameLoop"]["fieldSteps"], a["scene"]["frameLoop"]["fieldSteps"]) << "no field step while suspended";
    // The clock stays at frame 99, 1650 ms: the suspend at frame 100 takes hold before that
    // frame's update.
    EXPECT_NEAR(c["scene"]["lastTime"].get<double>(), 99 * step, 1e-6);
    // The app-wide save was written when the app went to the background.
    EXPECT_EQ(topKeys(docs() / "appSave"), kAppSaveKeys);
    // Resumed at frame 200: that frame measures from the resume, the next one a single step.
    EXPECT_EQ(d["scene"]["frameLoop"]["running"], true);
    // Measured from frame 99 instead, the delta would be 101 steps, about 1683 ms, and the field
    // would jump ahead by the whole pause.
    EXPECT_NEAR(d["scene"]["deltaTime"].get<double>(), 0, 1e-6);
    EXPECT_NEAR(d["scene"]["lastTime"].get<double>(), 200 * step, 1e-6);
    EXPECT_NEAR(e["scene"]["deltaTime"].get<double>(), step, 1e-6);
    // Frames 200 and 201 add one field step each; the frame of the resume counts although its
    // delta is 0.
    EXPECT_EQ(e["scene"]["frameLoop"]["fieldSteps"].get<long>(), c["scene"]["frameLoop"]["fieldSteps"].get<long>() + 2);
}

// Without downloads the game makes no asset folder, package or asset state: a start removes
// nothing, though the documents folder holds folders and files of those names and like them.
TEST_F(GameSceneStart, AStartWithoutDownloadsRemovesNothingOfTheDocumentsFolder) {
    agreed();
    // Mixes exact asset names, names that merely resemble them, and save, log and agreement files,
    // so a removal by prefix or pattern would be caught too.
    const char* keep[] = {"Image/Battle/a.png", "Audio/bgm.mp3", "Video/intro.mp4", "package.zip", "package.zip.bak",
                          "package.zip.part", "local_asset_state.json", "local_asset_state.json.mine", "saveSlot0",
                          "saveSlot2", "save_attempt.txt", "log_3.txt", "Eula-en-20260101.html", "notes.txt"};
    for (auto* k : keep) writeFile(docs() / k, "mine");
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "10", "--dump", dumpArg(9, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    // Asserted before the files are compared, since a start that stopped early would leave them
    // untouched and prove nothing.
    ASSERT_EQ(d["scene"]["isGameLoaded"], true);
    noErrors(d);
    for (auto* k : keep) EXPECT_EQ(e2e::slurp(docs() / k), "mine") << k;
    EXPECT_FALSE(logHas(d, "RuntimeAssetManager: deleted"));
    EXPECT_TRUE(fs::exists(docs() / "log_index.db"));
}

TEST_F(GameSceneStart, AnUnreadableAppSaveIsKeptAsideAndTheGameStillStarts) {
    // Three ways to be unreadable: JSON cut off before its closing braces, an empty file, and text
    // that is not JSON.
    const std::string cases[] = {R"({"EulaManager": {"Agree": true}, "IAPPManager": {"ruby": 250)", "", "rubies!"};
    for (const auto& bad : cases) {
        // Emptied for each case, so that the file kept aside gets the number 1 every time and
        // cannot be a leftover of the case before.
        fs::remove_all(docs());
        fs::create_directories(docs());
        writeFile(docs() / "appSave", bad);
        // The tap is needed even for the first case, whose text says the agreement was given:
        // nothing is taken from a file that does not parse.
        writeFile(file("in.txt"), std::string("20 ") + kTapAgree + "\n");
        auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "60", "--input", file("in.txt").string(),
                      "--dump", dumpArg(59, "d.json")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto d = json("d.json");
        noErrors(d);
        EXPECT_EQ(d["scene"]["isGameLoaded"], true) << bad;
        EXPECT_TRUE(logHas(d, "appSave is unreadable")) << bad;
        EXPECT_EQ(e2e::slurp(docs() / "appSave.unreadable-1"), bad) << "the player's old file is kept whole";
        EXPECT_EQ(topKeys(docs() / "appSave"), kAppSaveKeys);
    }
}

TEST_F(GameSceneStart, WrongSettingsAndAnUnknownLanguageFallBackWithALogLine) {
    // Each setting is bad in its own way: a string for a number, 3 for a scale, 45 for fps, 9 for
    // the dialog speed and a language the build lacks. The agreement beside them is valid and no
    // tap is sent, so the game loads only if the bad section does not cost the good one.
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true},
        "SettingManager": {"soundScale": "loud", "musicScale": 3, "fps": 45, "dialogSpeed": 9, "language": "7"}})");
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "30", "--dump", dumpArg(29, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    noErrors(d);
    EXPECT_EQ(d["scene"]["isGameLoaded"], true);
    auto s = d["scene"]["SettingManager"];
    EXPECT_EQ(s["soundScale"], 1);
    EXPECT_EQ(s["musicScale"], 1);
    EXPECT_EQ(s["fps"], 60);
    EXPECT_EQ(s["dialogSpeed"], 2);
    EXPECT_EQ(s["language"], "1") << "the build's default language";
    EXPECT_TRUE(logHas(d, "SettingManager values out of range or of the wrong type"));
}

TEST_F(GameSceneStart, ALogDatabaseThatCannotBeOpenedStillLetsTheGameLog) {
    agreed();
    fs::create_directories(docs() / "log_index.db"); // a folder where the database should be
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "30", "--dump", dumpArg(29, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    // The database failure is expected in the log, but must not be among the lines that errorLines
    // picks out.
    noErrors(d);
    EXPECT_EQ(d["scene"]["isGameLoaded"], true);
    EXPECT_TRUE(logHas(d, "Log index database log_index.db cannot be opened"));
    // The text log has to go on without its index.
    EXPECT_NE(e2e::slurp(docs() / "log_1.txt").find("gameLoad, Mode, default"), std::string::npos);
}

TEST_F(GameSceneStart, AnAppSaveThatCannotBeWrittenKeepsThePreviousFile) {
    // Holds only two sections, while a completed save writes all of kAppSaveKeys, so any rewrite
    // would change the text compared below.
    const std::string old = R"({"EulaManager": {"Agree": true}, "IAPPManager": {"ruby": 77}})";
    writeFile(docs() / "appSave", old);
    testsupport::blockTemporaries(docs() / "appSave"); // the write's temporary file cannot be made
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", "30", "--dump", dumpArg(29, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(e2e::slurp(docs() / "appSave"), old);
    auto d = json("d.json");
    noErrors(d);
    EXPECT_EQ(d["scene"]["isGameLoaded"], true);
}

TEST_F(GameSceneStart, MenuModeShowsTheTitleAndNewGameStartsFromIt) {
    agreed();
    // New game once the menu answers, then "yes" on the confirmation.
    writeFile(file("in.txt"), "60 tap 448 195\n80 tap 329 182\n");
    // Frame 20 comes before the first tap at 60 and so shows the title untouched; frame 399 leaves
    // time for both taps and the loading.
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=menu", "--frames", "400", "--input", file("in.txt").string(),
                  "--dump", dumpArg(20, "title.json"), "--dump", dumpArg(399, "game.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto title = json("title.json"), game = json("game.json");
    noErrors(game);
    EXPECT_EQ(title["scene"]["mainScene"], "title");
    EXPECT_EQ(title["scene"]["isGameLoaded"], false);
    EXPECT_EQ(game["scene"]["isGameLoaded"], true);
    // The mode tells a new game from the default start, which logs "default" here.
    EXPECT_TRUE(logHas(game, "gameLoad, Mode, new-game"));
}

// What a hostile user or a damaged disk may leave under the names the game reads and
// writes: links to files outside the folder, pipes, devices, files past any save's size.
TEST_F(GameSceneStart, ALinkUnderANameTheGameWritesIsNotWrittenThrough) {
    agreed();
    const char* planted[] = {"saveSlot1.new.tmp", "appSave.tmp", ".mirage-write-check", "log_1.txt", "saveSlot1.bak.tmp"};
    for (auto* name : planted) {
        // The link targets exist and have known text, so a write that followed a link would show
        // as changed content outside the documents folder.
        writeFile(file(std::string("outside-") + name), "not the game's");
        fs::create_symlink(file(std::string("outside-") + name), docs() / name);
    }
    // Two saves: the second keeps the first as the backup, by way of its link.
    auto r = startSaving({100, 150});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    ASSERT_TRUE(e2e::gameLoaded(d, "Tutorial"));
    for (auto* name : planted) {
        EXPECT_EQ(e2e::slurp(file(std::string("outside-") + name)), "not the game's") << name;
        // The links themselves must survive as well: replacing one with a regular file, or
        // deleting it, fails here even if its target is unharmed.
        EXPECT_TRUE(fs::is_symlink(docs() / name)) << name << ": what the game did not make stays";
    }
    auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"), nullptr, false);
    ASSERT_TRUE(slot.is_object()) << "the save still landed";
    // A count of 2 shows that both saves landed, not just the first, although their usual
    // temporary name was taken.
    EXPECT_EQ(slot["saveCounter"], 2);
    EXPECT_TRUE(Json::parse(e2e::slurp(docs() / "saveSlot1.bak"), nullptr, false).is_object());
    EXPECT_TRUE(Json::parse(e2e::slurp(docs() / "appSave"), nullptr, false).is_object());
    EXPECT_TRUE(logHas(d, "log_1.txt is a link, not a file of ours"));
}

// A name the game reads, held by what is no save: the start neither waits on it nor reads it
// whole; it says so in a line, and what is not a save of the game's is kept aside or left.
TEST_F(GameSceneStart, APipeADeviceOrAnOversizedFileUnderASaveNameIsRefusedWithALine) {
    // Well-formed JSON with the agreement given, a little over 9 x 1048576 bytes, so its size is
    // the only ground for refusing it.
    const std::string big = "{\"EulaManager\": {\"Agree\": true}, \"pad\": \"" + std::string(9 << 20, 'x') + "\"}";
    struct Case {
        const char* what;
        const char* name;
        // Puts the entry in place and must return void, because ASSERT_EQ returns from the
        // function it stands in. A failed one leaves only the lambda, and the case goes on.
        std::function<void(const fs::path&)> plant;
        const char* line;
        // Whether the entry must turn up under the .unreadable-1 name. For the pipe as slot 1 it
        // must not, though a real save stands under the slot's name after the run.
        bool keptAside;
    } cases[] = {
        {"a pipe as slot 1", "saveSlot1", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "A save slot file is refused: cannot read", false},
        {"a pipe as the app-wide save", "appSave", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "appSave is unreadable, using default settings", true},
        {"the app-wide save linked to /dev/zero", "appSave", [](auto& p) { fs::create_symlink("/dev/zero", p); },
         "is not a regular file", true},
        {"an app-wide save of 9 MB", "appSave", [&](auto& p) { writeFile(p, big); }, "is larger than", true},
        {"a slot of 9 MB", "saveSlot1", [&](auto& p) { writeFile(p, big); }, "is larger than", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(docs());
        fs::create_directories(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        // For the appSave cases the name has to stay free: mkfifo and create_symlink both fail on
        // a name that exists.
        if (std::string(c.name) != "appSave") agreed();
        c.plant(docs() / c.name);
        // Taken before the run, which may move the entry. symlink_status looks at the entry
        // itself, so the link to /dev/zero counts as a link and not as a device.
        const fs::file_type planted = fs::symlink_status(docs() / c.name).type();
        // The slot is saved over once: a refused file is kept aside first, never written over.
        auto r = startSaving({100});
        ASSERT_EQ(r.exitCode, 0) << "the start hung or failed: " << r.err;
        auto d = json("d.json");
        EXPECT_TRUE(logHas(d, c.line)) << d["log"].dump(1);
        // The appSave cases have no usable agreement and send no tap, so only the slot cases are
        // expected to reach the tutorial and save.
        if (std::string(c.name) == "saveSlot1") {
            ASSERT_TRUE(e2e::gameLoaded(d, "Tutorial"));
            EXPECT_TRUE(Json::parse(e2e::slurp(docs() / "saveSlot1"), nullptr, false).is_object()) << "the save landed";
        }
        const fs::path aside = docs() / (std::string(c.name) + ".unreadable-1");
        // Also asks about the entry itself, without following a link to its target.
        EXPECT_EQ(fs::exists(fs::symlink_status(aside)), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(fs::symlink_status(aside).type(), planted) << "kept as it was";
        }
        // Only a regular file has a size to compare; file_size reports an error for a pipe or a
        // device.
        if (c.keptAside && planted == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(aside), big.size());
        }
    }
}

TEST_F(GameSceneStart, ASlotCountPastThePagesReachIsRefusedWithALine) {
    agreed();
    // No saves, so the input file is empty. The count is far above the limit of 99, and the start
    // must still finish within the time limit, having fallen back to 99.
    auto r = startSaving({}, {"--set", "maxSaveSlotNumber=10000000", "--set", "gameMode=menu"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    EXPECT_EQ(d["currentScene"], "Script.GameScene");
    EXPECT_TRUE(logHas(d, "refused: maxSaveSlotNumber 10000000 is not a whole number from 0 to 99; 99 used"))
        << d["log"].dump(1);
}

} // namespace
