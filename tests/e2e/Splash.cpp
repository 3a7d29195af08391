// The start-up: splash timeline, hand-over to the game scene, options.
#include "MirageRun.h"

#include <array>

#include <SDL.h>
#include <SDL_image.h>

namespace {

using e2e::findByName;
namespace fs = std::filesystem;

// Adds nothing to the scenario fixture; the separate type gives these tests their own suite name,
// so they can be filtered apart from the options tests below.
class Splash : public e2e::Scenario {};

// Two dumps of one run: frame 90 at 60 fps is 1500 ms, with the publisher's logo fully shown, and
// frame 421 is about 7017 ms, after the game scene has taken over. Frames count from 0, so a run
// of 480 covers both.
TEST_F(Splash, TimelineAndHandOverOnA169Screen) {
    auto r = run({"--headless", "--screen", "1920x1080", "--frames", "480", "--dump", dumpArg(90, "a.json"),
                  "--dump", dumpArg(421, "b.json")}); // the shipped build settings show the splash
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto a = json("a.json");
    EXPECT_EQ(a["frame"], 90);
    EXPECT_DOUBLE_EQ(a["timeMs"].get<double>(), 1500);
    // The content height is 320 and the width follows the screen's shape: 320 * 1920 / 1080 =
    // 568.9, reported as 569.
    EXPECT_EQ(a["content"]["width"], 569);
    EXPECT_EQ(a["content"]["height"], 320);
    EXPECT_EQ(a["currentScene"], "Script.SplashScreen");
    // The pointer leads into `a`, so `a` has to outlive it. The assertion after it stops the test
    // before a missing node is dereferenced.
    auto* logo = findByName(a, "dravo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ((*logo)["image"], "Title/dravo.png");
    EXPECT_DOUBLE_EQ((*logo)["alpha"].get<double>(), 1);
    // Drawn at half size, centred on the content area.
    auto& b = (*logo)["bounds"];
    EXPECT_NEAR(b["xMax"].get<double>() - b["xMin"].get<double>(), 568, 1e-6);
    // The logo is taller than the 320-high content area: centred on 160, it runs from -20 to 340,
    // so 20 units hang over at the top and at the bottom.
    EXPECT_NEAR(b["yMax"].get<double>() - b["yMin"].get<double>(), 360, 1e-6);
    EXPECT_NEAR((b["xMin"].get<double>() + b["xMax"].get<double>()) / 2, 569 / 2.0, 1e-6);
    EXPECT_NEAR((b["yMin"].get<double>() + b["yMax"].get<double>()) / 2, 160, 1e-6);
    auto* white = findByName(a, "White");
    ASSERT_NE(white, nullptr);
    EXPECT_DOUBLE_EQ((*white)["alpha"].get<double>(), 1);
    EXPECT_EQ((*white)["width"], 569);
    auto* studio = findByName(a, "tavisorne");
    ASSERT_NE(studio, nullptr);
    // The studio's logo is already in the display tree while the publisher's shows; only its alpha
    // hides it, so finding the node does not mean it can be seen.
    EXPECT_DOUBLE_EQ((*studio)["alpha"].get<double>(), 0);
    EXPECT_EQ(a["audio"]["channels"]["1"]["file"], "Title/hud_download_screen.mp3");
    EXPECT_EQ(a["audio"]["channels"]["1"]["loops"], -1);
    EXPECT_EQ(a["audio"]["channels"]["1"]["playing"], true);

    auto bj = json("b.json");
    EXPECT_EQ(bj["currentScene"], "Script.GameScene");
    EXPECT_EQ(findByName(bj, "dravo"), nullptr); // the splash images are gone
    // The same file still plays on channel 1, so the hand-over neither stops nor replaces the
    // music the splash began.
    EXPECT_EQ(bj["audio"]["channels"]["1"]["file"], "Title/hud_download_screen.mp3");
    EXPECT_EQ(bj["audio"]["channels"]["1"]["playing"], true);
    EXPECT_TRUE(e2e::errorLines(bj).empty());
}

// At 60 fps the dumped frames 150, 180, 240 and 390 fall at 2500, 3000, 4000 and 6500 ms. Another
// frame rate would move every expected alpha.
TEST_F(Splash, FadesFollowTheTimeline) {
    // 3000 ms: publisher gone, studio starting; 4000 ms: studio opaque; 6500 ms: white half-faded.
    auto r = run({"--headless", "--frames", "400", "--set", "isSplashScreen=true", "--dump", dumpArg(150, "t2.json"),
                  "--dump", dumpArg(180, "t3.json"), "--dump", dumpArg(240, "t4.json"), "--dump", dumpArg(390, "t65.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The dump is parsed anew on each call and the alpha is read out as a number within the same
    // expression, so no pointer into the parsed document is kept.
    auto alpha = [&](const char* f, const char* n) { return (*findByName(json(f), n))["alpha"].get<double>(); };
    // Half-way through the fade, out-quad has covered 1 - (1 - 0.5)^2 = 0.75 of the way, where a
    // linear fade would leave 0.5.
    EXPECT_NEAR(alpha("t2.json", "dravo"), 0.25, 1e-6); // out-quad half-way: 0.25 left
    EXPECT_NEAR(alpha("t3.json", "dravo"), 0, 1e-9);
    EXPECT_NEAR(alpha("t4.json", "tavisorne"), 1, 1e-9);
    EXPECT_NEAR(alpha("t65.json", "White"), 0.25, 1e-6);
}

TEST_F(Splash, NoSplashStartsTheGameSceneAtOnceWithoutMusic) {
    auto r = run({"--headless", "--frames", "3", "--set", "isSplashScreen=false", "--dump", dumpArg(0, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    EXPECT_EQ(d["currentScene"], "Script.GameScene");
    // Goes through whatever channels the dump lists, with the channel's key in the failure
    // message, so no channel number is fixed here.
    for (auto& [ch, state] : d["audio"]["channels"].items()) EXPECT_EQ(state["playing"], false) << ch;
}

TEST_F(Splash, SavedVolumesReachTheChannels) {
    // Has to be written before the run, since the game reads it at start. The two scales differ so
    // that swapped channels would show: music goes to channel 1, sound to channel 2.
    writeFile(docs() / "appSave", R"({"SettingManager":{"musicScale":0.3,"soundScale":0.6,"fps":30}})");
    auto r = run({"--headless", "--frames", "10", "--set", "isSplashScreen=true", "--dump", dumpArg(5, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    EXPECT_DOUBLE_EQ(d["audio"]["channels"]["1"]["volume"].get<double>(), 0.3);
    EXPECT_DOUBLE_EQ(d["audio"]["channels"]["2"]["volume"].get<double>(), 0.6);
    // The saved frame rate takes effect at start: frame 5 is 166.7 ms at 30 fps.
    EXPECT_NEAR(d["timeMs"].get<double>(), 5 * 1000.0 / 30, 1e-6);
}

// `name` becomes the end of the test's name, so it must be unique and hold only letters, digits or
// underscores; `text` is the exact content of the save file.
struct BadSave {
    const char* name;
    const char* text;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadSave.
// Without it a parameter is printed as raw bytes, pointers included, which differ from run to run.
void PrintTo(const BadSave& b, std::ostream* os) { *os << b.name; }

class SplashBadAppSave : public e2e::Scenario, public ::testing::WithParamInterface<BadSave> {};

// Frame 5 at 83.3 ms shows the default of 60 fps, where 30 fps would give 166.7 ms; volume 1 shows
// the default music scale.
TEST_P(SplashBadAppSave, FallsBackToDefaultsAndKeepsTheFile) {
    writeFile(docs() / "appSave", GetParam().text);
    auto r = run({"--headless", "--frames", "10", "--set", "isSplashScreen=true", "--dump", dumpArg(5, "d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    EXPECT_DOUBLE_EQ(d["timeMs"].get<double>(), 5 * 1000.0 / 60);
    EXPECT_DOUBLE_EQ(d["audio"]["channels"]["1"]["volume"].get<double>(), 1);
    EXPECT_EQ(e2e::slurp(docs() / "appSave"), GetParam().text); // never overwritten by the early readers
}

// The values fail at different depths: text that does not parse, valid JSON that is no object,
// fields of the wrong type, and a well-formed number, 144, that is not a supported rate.
INSTANTIATE_TEST_SUITE_P(Files, SplashBadAppSave,
                         ::testing::Values(BadSave{"empty", ""}, BadSave{"truncated", "{\"SettingManager\":{\"fps\":3"},
                                           BadSave{"notJson", "hello"}, BadSave{"array", "[1,2]"},
                                           BadSave{"wrongTypes", R"({"SettingManager":{"fps":"fast","musicScale":"loud"}})"},
                                           BadSave{"oddFps", R"({"SettingManager":{"fps":144}})"}),
                         [](const auto& info) { return std::string(info.param.name); });

class Options : public e2e::Scenario {};

// Each case is a run of its own that must end with exit code 2 and name its reason on the error
// stream. The case with --dump 10 ahead of --frames 10 shows that the frame range is checked
// whatever the order of the options: 10 frames are 0 to 9.
TEST_F(Options, BadOptionsExitWithTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--bogus"}, "unknown option"},
        {{"--frames", "ten"}, "--frames"},
        {{"--fps", "45"}, "30 or 60"},
        {{"--screen", "wide"}, "WIDTHxHEIGHT"},
        {{"--set", "novalue"}, "KEY=VALUE"},
        {{"--dump", "12"}, "FRAME:FILE"},
        {{"--dump", "1:/no/such/folder/d.json"}, "does not exist"},
        {{"--dump", "1:" + fs::temp_directory_path().string() + "/x.json:scene.HUD,sceen.field"}, "\"sceen.field\" is not a part"},
        {{"--dump", "1:" + fs::temp_directory_path().string() + "/x.json:scene..HUD"}, "is not a part of the probe"},
        {{"--frames"}, "needs a value"},
        {{"--input", fs::temp_directory_path().string()}, "is a folder"},
        {{"--set", "perod=night"}, "did you mean \"period\""},
        {{"--set", "noSuchSettingAtAll=1"}, "no build setting of that name"},
        {{"--frames", "10", "--screenshot", "50:" + fs::temp_directory_path().string() + "/x.png"}, "past the last frame"},
        {{"--dump", "10:" + fs::temp_directory_path().string() + "/x.json", "--frames", "10"}, "runs frames 0 to 9"},
        {{"--args", "/no/such/args.txt"}, "cannot read the file"},
    };
    for (auto& c : cases) {
        auto r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// Options read from a file act as on the command line, and a bad one there is named with the file.
TEST_F(Options, OptionsReadFromAFileActAsGivenAndABadOneNamesTheFile) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    // One argument per line, with an option and its value on separate lines. The mixed line ends
    // and the blank line are deliberate: a stray carriage return or an empty argument would spoil
    // the options.
    writeFile(file("args.txt"), "--headless\n--frames\r\n30\n--set\nisSplashScreen=false\n\n--dump\n" +
                                    dumpArg(20, "from-file.json", "scene.isGameLoaded") + "\n");
    auto r = run({"--args", file("args.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(json("from-file.json").contains("scene"));
    writeFile(file("bad.txt"), "--fps\n45\n");
    r = run({"--args", file("bad.txt").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--args " + file("bad.txt").string() + ": --fps must be 30 or 60"), std::string::npos) << r.err;
    // The file names itself, so following it would never end; the nested --args must be refused
    // instead.
    writeFile(file("loop.txt"), "--args\n" + file("loop.txt").string() + "\n");
    r = run({"--args", file("loop.txt").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("names --args again"), std::string::npos) << r.err;
}

// A run asked for more dumps than a shell's command line holds still writes every one.
TEST_F(Options, ARunWithMoreDumpsThanACommandLineHoldsWritesThemAll) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    std::vector<std::string> args{"--headless", "--frames", "1601", "--set", "isSplashScreen=false"};
    // Frames 1 to 1600 need a run of 1601, as the count includes frame 0. The long file names and
    // part lists swell the arguments, 3205 strings in all.
    for (long f = 1; f <= 1600; ++f)
        args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + "-a-long-name-to-make-the-list-long.json",
                                                   "scene.isGameLoaded,scene.field.player,scene.HUD.Dialog")});
    auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The test never writes args.txt itself, so its presence shows that run() passed the list
    // through a file.
    EXPECT_TRUE(fs::exists(file("args.txt"))) << "the list went by a file";
    for (long f : {1L, 800L, 1600L})
        EXPECT_TRUE(fs::exists(file("d" + std::to_string(f) + "-a-long-name-to-make-the-list-long.json"))) << f;
}

// Two dumps of one frame: the one that names its parts holds those alone, as the whole one has them,
// two paths of one subsystem both.
TEST_F(Options, ADumpThatNamesItsPartsHoldsThoseAloneAsTheWholeProbeHasThem) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    auto r = run({"--headless", "--frames", "40", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                  "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--dump", dumpArg(30, "all.json"),
                  "--dump", dumpArg(30, "some.json", "currentScene,scene.isGameLoaded,scene.field.player,scene.noSuch.x,audio.masterVolume,scene.field.section")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto all = json("all.json"), some = json("some.json");
    ASSERT_EQ(all["scene"]["isGameLoaded"], true);
    // Without this check a null player would compare equal in both dumps and the comparison below
    // would prove little.
    ASSERT_TRUE(all["scene"]["field"]["player"].is_object());
    // The frame and time are expected although no path asks for them, and the two scene.field
    // paths meet in one `field` object. nlohmann turns a braced list into an object only when each
    // element is a pair led by a string, so keep that shape when adding parts.
    nlohmann::json expected{{"frame", all["frame"]},
                            {"timeMs", all["timeMs"]},
                            {"currentScene", all["currentScene"]},
                            {"scene", {{"isGameLoaded", true}, {"field", {{"player", all["scene"]["field"]["player"]}, {"section", all["scene"]["field"]["section"]}}}}},
                            {"audio", {{"masterVolume", all["audio"]["masterVolume"]}}}};
    EXPECT_EQ(some, expected) << "a path the game does not have is left out";
}

TEST_F(Options, MalformedInputTimelineNamesFileAndLine) {
    writeFile(file("input.txt"), "1 tap 10 10\n2 wiggle\n");
    auto r = run({"--headless", "--frames", "5", "--input", file("input.txt").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("input.txt:2:"), std::string::npos) << r.err;
}

TEST_F(Options, MissingOrMalformedBuildSettingsFallBack) {
    for (const char* text : {"", "{\"isSplashScreen\": tr", "[]"}) {
        // Each pass starts from an empty data folder; remove_all accepts a path that does not
        // exist yet, as on the first pass.
        fs::remove_all(file("data"));
        if (*text || std::string(text).empty()) writeFile(file("data") / "Text" / "NewGameState.json", text);
        auto r = run({"--headless", "--frames", "5", "--dump", dumpArg(4, "d.json")},
                     "MIRAGE_DATA_DIR=" + e2e::shellQuote(file("data").string()));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto d = json("d.json");
        EXPECT_EQ(d["currentScene"], "Script.GameScene"); // no splash without settings
        EXPECT_NE(d["log"].dump().find("NewGameState"), std::string::npos);
    }
    // The last case has a data folder with no settings file in it. The folder is made again
    // because remove_all deletes it along with its contents.
    fs::remove_all(file("data"));
    fs::create_directories(file("data"));
    auto r = run({"--headless", "--frames", "5"}, "MIRAGE_DATA_DIR=" + e2e::shellQuote(file("data").string()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(Options, ScreenshotShowsTheLogoStandInOnWhite) {
    auto r = run({"--headless", "--screen", "1920x1080", "--frames", "100", "--set", "isSplashScreen=true",
                  "--screenshot", "90:" + file("s.png").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    SDL_Surface* raw = IMG_Load(file("s.png").c_str());
    ASSERT_NE(raw, nullptr);
    // RGBA32 puts the bytes in the order R, G, B, A on any machine, which the pixel reader below
    // relies on, whatever format the PNG loaded as.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    auto px = [&](int x, int y) {
        // Rows are `pitch` bytes apart, which may be more than width * 4, so the row offset must
        // not be worked out from the width.
        auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(s->w, 1920);
    // The logo is 568 wide in a content area of 569, leaving half a unit each side. At 1920 / 569
    // = 3.37 pixels a unit that is about 1.7 pixels, so column 0 is the one to sample.
    EXPECT_EQ(px(0, 540), (std::array<int, 3>{255, 255, 255}));  // the white strip beside the logo
    auto centre = px(960, 300);                                   // the logo's stand-in panel
    // The two bounds together say neither white nor nearly black, so something is drawn there
    // without fixing its colour.
    EXPECT_LT(centre[0], 250);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 100);
    // The conversion made a second surface, so both have to be freed.
    SDL_FreeSurface(s);
    SDL_FreeSurface(raw);
}

} // namespace
