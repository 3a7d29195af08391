// The made art in play: the scenes a player meets first, shown in a real window
// under Xvfb, draw every picture they name (the probe counts no stand-in), and
// the art keeps the game deterministic: the same seed and timeline give the
// same probe and pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <functional>
#include <set>
#include <tuple>

#include "MirageRun.h"
#include "Playthrough.h"
#include "StoryArt.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

std::vector<std::string> onMap(const std::string& map, const std::string& type, const std::string& period) {
    return {"--seed", "7", "--set", "isSplashScreen=false", "--set", "gameMode=default",
            "--set", "sceneCurrent=" + map, "--set", "sceneType=" + type, "--set", "period=" + period};
}

class ArtScenario : public e2e::Scenario {
protected:
    void agree() { writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})"); }
    static bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }
    // Headless, or in a real window under Xvfb drawn by the window renderer. A
    // timeline steps the window's clock by frames, so both show the same frames.
    e2e::RunResult show(std::vector<std::string> args, bool window) {
        if (!window) {
            args.insert(args.begin(), "--headless");
            return run(args);
        }
        // The timeline's frames are the clock: they need not wait for the frame rate.
        args.push_back("--unpaced");
        // The X client libraries keep allocations past exit; leaks are checked on headless runs.
        return run(args, "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24'");
    }
    // Runs to `frame` with a dump and a screenshot there; the dump.
    Json shoot(std::vector<std::string> args, const std::string& timeline, long frame, const std::string& name, bool window = false) {
        writeFile(file(name + ".txt"), timeline);
        args.insert(args.end(), {"--input", file(name + ".txt").string(), "--frames", std::to_string(frame + 1), "--dump",
                                 dumpArg(frame, name + ".json"), "--screenshot", std::to_string(frame) + ":" + file(name + ".png").string()});
        auto r = show(args, window);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(fs::exists(file(name + ".png"))) << name;
        return json(name + ".json");
    }
    // A fresh documents folder, as a first run with the agreement taken finds it.
    void freshDocuments() {
        fs::remove_all(docs());
        fs::create_directories(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        agree();
    }
    // Where two probes part, as a JSON pointer ("" when they are equal).
    static std::string firstDifference(const Json& a, const Json& b, const std::string& at = "") {
        if (a.type() != b.type() || (!a.is_structured() && a != b)) return at.empty() ? "/" : at;
        if (a.is_object()) {
            for (auto& [k, v] : a.items()) {
                if (!b.contains(k)) return at + "/" + k;
                if (auto d = firstDifference(v, b[k], at + "/" + k); !d.empty()) return d;
            }
            return a.size() == b.size() ? "" : at + "/(keys)";
        }
        if (a.is_array()) {
            if (a.size() != b.size()) return at + "/(size)";
            for (size_t i = 0; i < a.size(); ++i)
                if (auto d = firstDifference(a[i], b[i], at + "/" + std::to_string(i)); !d.empty()) return d;
        }
        return "";
    }
    // A creature whose shadow picture is missing stands on a grey ellipse of the code's own.
    static int shadowStandIns(const Json& node) {
        int n = node.value("kind", "") == "circle" && node.value("name", "") == "shadow" && node.value("visible", true);
        if (node.contains("children"))
            for (auto& c : node["children"]) n += shadowStandIns(c);
        return n;
    }
    static void noStandIns(const Json& d, const std::string& what) {
        EXPECT_TRUE(e2e::errorLines(d).empty()) << what << ": " << d["log"].dump(1);
        EXPECT_EQ(d["render"]["standIns"], 0) << what << " draws stand-ins for " << d["render"]["standInImages"].dump();
        EXPECT_EQ(shadowStandIns(d["display"]), 0) << what << " has creatures without their shadow picture";
    }
};

std::vector<std::string> withArgs(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A timeline that shows one line of a speaker's bust ("zared" carries his dagger).
const char* bustLine(const std::string& body, const std::string& expression, bool dagger) {
    static std::deque<std::string> kept; // the timelines stay where they are as more are added
    Json img{{"body", body}, {"expression", expression}};
    if (dagger) img["accessories"] = {"dagger"};
    const Json content = Json::array({{{"img", img}, {"name", body}, {"text", "..."}}});
    kept.push_back("40 event displayHUD {\"mode\":\"default\"}\n50 event showDialog " +
                   Json{{"npc", "Hanif"}, {"partner", "Zared"}, {"content", content}}.dump() + "\n");
    return kept.back().c_str();
}

struct FirstScene {
    const char* what;
    std::function<std::vector<std::string>()> args;
    const char* timeline;
    long frame;
    std::function<void(const Json&)> started; // the scene it means is the one shown
};

// The scenes a player meets first, each shot in a window of its own.
const std::vector<FirstScene>& firstScenes() {
    static const std::vector<FirstScene> scenes = {
        {"the licence page", [] { return std::vector<std::string>{"--set", "isSplashScreen=false", "--set", "gameMode=menu"}; },
         "", 200, [](const Json& d) { EXPECT_EQ(d["scene"]["EulaManager"]["pageShown"], true); }},
        {"the title", [] { return std::vector<std::string>{"--set", "isSplashScreen=false", "--set", "gameMode=menu"}; },
         "", 299, [](const Json& d) { EXPECT_EQ(d["scene"]["TitleScreen"]["menuShown"], true); }},
        {"the night walk", [] { return onMap("Tutorial", "Battle", "night"); },
         "20 touch-began 69 261\n25 touch-moved 120 261\n140 touch-ended 120 261\n", 150,
         [](const Json& d) {
             EXPECT_EQ(d["scene"]["isGameLoaded"], true);
             EXPECT_EQ(d["scene"]["DayTime"]["noonOrNight"], "night");
         }},
        // Through the blows to the fallen bandits' soul orbs.
        {"the first fight", [] { return onMap("Tutorial", "Battle", "noon"); },
         "150 tap 525 277\n170 tap 525 277\n190 tap 525 277\n210 tap 525 277\n230 tap 525 277\n", 400,
         [](const Json& d) {
             EXPECT_EQ(d["scene"]["isGameLoaded"], true);
             EXPECT_EQ(d["scene"]["current"], "Tutorial");
         }},
        // While the blows land: the numbers over the bandits and their life bars.
        {"the first fight as blows land", [] { return onMap("Tutorial", "Battle", "noon"); },
         "150 tap 525 277\n170 tap 525 277\n190 tap 525 277\n210 tap 525 277\n230 tap 525 277\n", 215,
         [](const Json& d) {
             EXPECT_EQ(d["scene"]["current"], "Tutorial");
             EXPECT_FALSE(d["scene"]["field"]["popUpInfos"].empty()) << "no blow has landed yet";
         }},
        {"the world map", [] { return onMap("Tutorial", "Battle", "noon"); },
         "30 event changeMap {\"target\": \"Dulshara\", \"type\": \"Places\", \"lastScene\": \"tariq\"}\n", 299,
         [](const Json& d) { EXPECT_EQ(d["scene"]["current"], "Dulshara"); }},
        {"Tariq", [] { return onMap("tariq", "City", "noon"); }, "", 299,
         [](const Json& d) {
             EXPECT_EQ(d["scene"]["isGameLoaded"], true);
             EXPECT_EQ(d["scene"]["current"], "tariq");
         }},
        // Japanese asks for sheets of its own: the controls, the minimap, the menu's buttons.
        {"Tariq in Japanese", [] { return withArgs(onMap("tariq", "City", "noon"), {"--set", "lang=2"}); }, "", 299,
         [](const Json& d) {
             EXPECT_EQ(d["scene"]["isGameLoaded"], true);
             EXPECT_EQ(d["scene"]["current"], "tariq");
         }},
        {"the first fight in Japanese", [] { return withArgs(onMap("Tutorial", "Battle", "noon"), {"--set", "lang=2"}); },
         "150 tap 525 277\n", 200, [](const Json& d) { EXPECT_EQ(d["scene"]["current"], "Tutorial"); }},
        // The restaurant's contest: its room, dishes, eaters and onlookers, the clock and the scores.
        {"the eating contest", [] { return onMap("zuhal-market", "City", "noon"); }, "60 event startEatingContest {}\n", 400,
         [](const Json& d) {
             const Json& screen = d["scene"]["HUD"]["MiniGame"]["EatingContest"]["screen"];
             EXPECT_EQ(screen["phase"], "round");
             EXPECT_EQ(screen["visible"], true);
         }},
        // A line's bust, with what its speaker carries (the hero's dagger).
        {"the hero in a dialog", [] { return onMap("Tutorial", "Battle", "noon"); }, bustLine("zared", "shock", true), 90,
         [](const Json& d) { EXPECT_EQ(d["scene"]["HUD"]["Dialog"]["bust"]["body"], "zared"); }},
        {"Lila hooded in a dialog", [] { return onMap("Tutorial", "Battle", "noon"); }, bustLine("lila-hood", "sad", false), 90,
         [](const Json& d) { EXPECT_EQ(d["scene"]["HUD"]["Dialog"]["bust"]["body"], "lila-hood"); }},
        {"Manasseh in a dialog", [] { return onMap("Tutorial", "Battle", "noon"); }, bustLine("manasseh", "serious", false), 90,
         [](const Json& d) {
             const Json& frames = d["scene"]["HUD"]["Dialog"]["bust"]["frames"];
             EXPECT_NE(std::find(frames.begin(), frames.end(), "manasseh-hat-serious"), frames.end()) << frames.dump();
         }},
    };
    return scenes;
}

class FirstScenes : public ArtScenario, public ::testing::WithParamInterface<size_t> {};

TEST_P(FirstScenes, DrawNoStandInInAWindowUnderXvfb) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const FirstScene& c = firstScenes()[GetParam()];
    SCOPED_TRACE(c.what);
    if (std::string(c.what) != "the licence page") agree();
    Json d = shoot(c.args(), c.timeline, c.frame, "scene", true);
    EXPECT_EQ(d["render"]["window"], true) << "drawn in a window";
    c.started(d);
    noStandIns(d, c.what);
}

INSTANTIATE_TEST_SUITE_P(Art, FirstScenes, ::testing::Range<size_t>(0, firstScenes().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             // "the first fight" as TheFirstFight
                             std::string name;
                             bool up = true;
                             for (char ch : std::string(firstScenes()[i.param].what)) {
                                 if (ch == ' ') {
                                     up = true;
                                     continue;
                                 }
                                 name += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
                                 up = false;
                             }
                             return name;
                         });

// Every page of the pause menu in each language, opened by its tab as a player would, and the pages
// within them: the Book's lists by their menus, the system page's save, load and help.
class EveryPauseMenuPage : public ArtScenario, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryPauseMenuPage, DrawsNoStandInInAWindowUnderXvfb) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    agree();
    const std::vector<std::string> args0 = withArgs(onMap("Tutorial", "Battle", "noon"), {"--set", std::string("lang=") + GetParam()});
    const std::string open = "30 event displayHUD {\"mode\":\"default\"}\n60 key back\n";
    Json first = shoot(args0, open, 70, "menu", true);
    ASSERT_EQ(first["scene"]["HUD"]["PauseMenu"]["open"], true) << "the menu opened";
    const Json& menu = first["scene"]["HUD"]["PauseMenu"];
    const Json& tabs = menu["tabs"];
    ASSERT_GE(tabs.size(), 7u) << first["scene"]["HUD"].dump();
    noStandIns(first, "Status");
    std::string timeline = open;
    struct Page {
        std::string name, tab;
        long at;
        std::string within; // the Book's menu lit or the system page's menu shown, if any
    };
    std::vector<Page> pages;
    long frame = 80;
    auto tap = [&](double x, double y) { timeline += std::to_string(frame) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n"; };
    for (auto& [name, tab] : tabs.items()) {
        if (!tab.value("enabled", false)) continue;
        tap(tab["x"].get<double>(), tab["y"].get<double>());
        pages.push_back({name, name, frame + 10, ""});
        frame += 20;
        if (name == "Book")
            for (auto& m : menu["pages"]["Book"]["menus"]) {
                tap(m["x"].get<double>(), m["y"].get<double>());
                pages.push_back({"Book-" + m["name"].get<std::string>(), name, frame + 10, m["name"]});
                frame += 20;
            }
    }
    for (const char* page : {"save", "load", "help"}) {
        timeline += std::to_string(frame) + " event displayPauseMenu " + Json{{"tab", "System"}, {"page", page}}.dump() + "\n";
        pages.push_back({std::string("System-") + page, "System", frame + 10, page});
        frame += 20;
    }
    std::vector<std::string> args = args0;
    writeFile(file("pages.txt"), timeline);
    args.insert(args.end(), {"--input", file("pages.txt").string(), "--frames", std::to_string(frame + 1)});
    for (auto& p : pages)
        args.insert(args.end(), {"--dump", dumpArg(p.at, p.name + ".json"), "--screenshot", std::to_string(p.at) + ":" + file(p.name + ".png").string()});
    auto r = show(args, true);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (auto& p : pages) {
        Json d = json(p.name + ".json");
        const Json& menu = d["scene"]["HUD"]["PauseMenu"];
        EXPECT_EQ(menu["currentTab"], p.tab) << p.name << ": the tab opened its page";
        if (p.tab == "System" && !p.within.empty()) {
            EXPECT_EQ(menu["pages"]["System"]["currentMenu"], p.within) << p.name;
        }
        if (p.tab == "Book" && !p.within.empty())
            for (auto& m : menu["pages"]["Book"]["menus"]) {
                if (m["name"] == p.within) {
                    EXPECT_EQ(m["lit"], true) << p.name << ": its menu opened";
                }
            }
        noStandIns(d, p.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Art, EveryPauseMenuPage, ::testing::Values("0", "1", "2"), [](const ::testing::TestParamInfo<const char*>& i) {
    return std::string(std::array{"Indonesian", "English", "Japanese"}[std::stoi(i.param)]);
});

// Every section of every map of the data, entered as the story enters it, by day and (towns) by
// night: what shows where the hero comes in is all made art, and so is what the run met in between
// (the game's own tally of the stand-ins on screen). New maps, their sections and the creatures and
// buildings they place are in without a list to extend. The visits are dealt to a few tests that run
// side by side, since the list grows with the story; each deal plays in one of the three languages,
// so the HUD over the maps shows each language's sheets.
constexpr size_t kMapShards = 12;

class EveryMapShard : public ArtScenario, public ::testing::WithParamInterface<size_t> {};

TEST_P(EveryMapShard, DrawsNoStandInInAnySectionOfAnyMap) {
    agree();
    struct Visit {
        std::string map, type, section;
    };
    auto sections = [](const char* type) {
        std::vector<Visit> out;
        for (auto& e : fs::directory_iterator(fs::path(MIRAGE_SOURCE_DIR) / "data" / "Image" / type)) {
            if (!e.is_directory()) continue;
            const std::string map = e.path().filename().string();
            const Json record = Json::parse(e2e::slurp(e.path() / (map + ".json")), nullptr, false);
            if (!record.is_object() || !record.contains("section") || !record["section"].is_object()) continue;
            for (auto& [section, rect] : record["section"].items()) out.push_back({map, type, section});
        }
        std::sort(out.begin(), out.end(), [](const Visit& a, const Visit& b) { return std::tie(a.map, a.section) < std::tie(b.map, b.section); });
        return out;
    };
    const char* const lang = std::array{"0", "1", "2"}[GetParam() % 3];
    SCOPED_TRACE(std::string("language ") + lang);
    size_t dealt = 0, all = 0;
    for (const char* period : {"noon", "night"}) {
        SCOPED_TRACE(period);
        std::vector<Visit> visits;
        auto deal = [&](const std::vector<Visit>& list) {
            for (auto& v : list)
                if (all++ % kMapShards == GetParam()) visits.push_back(v);
        };
        deal(sections("City"));
        if (std::string(period) == "noon") deal(sections("Battle"));
        dealt += visits.size();
        if (visits.empty()) continue;
        std::string timeline;
        auto args = withArgs(onMap("tariq", "City", period), {"--set", std::string("lang=") + lang});
        constexpr long kStay = 120, kSettle = 100; // frames in a section; its entrance has played by then
        long at = 60;
        auto name = [&](const Visit& v) { return std::string(period) + "-" + v.map + "-" + v.section; };
        for (auto& v : visits) {
            timeline += std::to_string(at) + " event changeMap " +
                        Json{{"target", v.map}, {"type", v.type}, {"section", v.section}, {"lastScene", "tariq"}}.dump() + "\n";
            args.insert(args.end(), {"--dump", dumpArg(at + kSettle, name(v) + ".json", "render,display,scene.current,scene.field.section,log"),
                                     "--screenshot", std::to_string(at + kSettle) + ":" + file(name(v) + ".png").string()});
            at += kStay;
        }
        writeFile(file(std::string(period) + ".txt"), timeline);
        args.insert(args.end(), {"--input", file(std::string(period) + ".txt").string(), "--frames", std::to_string(at)});
        auto r = show(args, false);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (auto& v : visits) {
            Json d = json(name(v) + ".json");
            ASSERT_EQ(d["scene"]["current"], v.map) << "the hero reached " << v.map;
            EXPECT_EQ(d["scene"]["field"]["section"], v.section) << "the hero reached section " << v.section << " of " << v.map;
            EXPECT_EQ(d["render"]["standIns"], 0) << v.map << " section " << v.section << " draws stand-ins for " << d["render"]["standInImages"].dump();
            EXPECT_EQ(shadowStandIns(d["display"]), 0) << v.map << " section " << v.section << " has creatures without their shadow picture";
        }
        e2e::expectNoStandInAndNoSilence(json(name(visits.back()) + ".json"), std::string("the walk by ") + period);
    }
    ASSERT_GT(all, 10 * kMapShards) << "the walk found the maps' sections";
    EXPECT_GT(dealt, 0u) << "each shard visits some sections";
}

INSTANTIATE_TEST_SUITE_P(EveryMap, EveryMapShard, ::testing::Range<size_t>(0, kMapShards));

// A long headless run keeps a tally of the stand-ins it showed, looked for every 600 frames though
// nothing is drawn: none in the first fight and Tariq's market with the made art, a tally that names
// what it missed without it.
TEST_F(ArtScenario, AHeadlessRunTalliesTheStandInsItShowed) {
    agree();
    for (bool art : {true, false}) {
        SCOPED_TRACE(art ? "with the made art" : "without art");
        auto args = onMap("Tutorial", "Battle", "noon");
        if (!art) args.insert(args.end(), {"--art", "none"});
        writeFile(file("in.txt"), "150 tap 525 277\n170 tap 525 277\n700 event changeMap {\"target\": \"tariq-market\", \"type\": \"City\", \"lastScene\": \"tariq\"}\n");
        args.insert(args.end(), {"--headless", "--input", file("in.txt").string(), "--frames", "1801", "--dump",
                                 dumpArg(1800, "end.json", std::string(e2e::artDumpParts()) + ",scene.current")});
        ASSERT_EQ(run(args).exitCode, 0);
        const Json d = json("end.json");
        ASSERT_EQ(d["scene"]["current"], "tariq-market");
        EXPECT_EQ(d["render"]["standInsSeen"]["looks"], 4) << "looks at frames 0, 600, 1200 and 1800";
        if (art) {
            e2e::expectNoStandInAndNoSilence(d, "the first fight and Tariq's market");
        } else {
            EXPECT_GT(d["render"]["standInsSeen"]["total"].get<int>(), 20);
            EXPECT_FALSE(d["render"]["standInsSeen"]["pictures"].empty());
        }
    }
}

// A picture that cannot be found is a stand-in; it names what it stands for
// only in a build with the debug menu, never in the player's.
TEST_F(ArtScenario, StandInsCarryTheirLabelsOnlyWhereTheDebugMenuIsOn) {
    agree();
    for (bool debug : {false, true}) {
        auto args = onMap("Tutorial", "Battle", "noon");
        args.insert(args.end(), {"--art", "none"});
        if (debug) args.insert(args.end(), {"--set", "showDebugMenu=true"});
        Json d = shoot(args, "", 60, debug ? "debug" : "player");
        ASSERT_EQ(d["scene"]["isGameLoaded"], true);
        EXPECT_GT(d["render"]["standIns"].get<int>(), 0) << "stand-ins are drawn";
        EXPECT_EQ(d["render"]["labels"], debug) << (debug ? "the debug build" : "the player's build");
    }
}

// A fight reads the sheets it will show while it loads, not on the frame that first shows them:
// the hero's second sheet of moves, the first blow's slash, the controls, and the djinn an ally
// brings, though none is drawn yet (headless draws only the frames it shoots); never the scenes'
// poses. A headless run that shoots nothing reads no picture at all.
TEST_F(ArtScenario, AFightReadsThePicturesItWillShowWhileItLoads) {
    agree();
    const std::string joins = "60 event testAddParty {\"ally\": \"jameel\"}\n";
    writeFile(file("in.txt"), joins);
    auto args = onMap("Tutorial", "Battle", "noon");
    args.insert(args.end(), {"--headless", "--input", file("in.txt").string(), "--frames", "201", "--dump",
                             dumpArg(150, "ahead.json", "render,scene.isGameLoaded"), "--screenshot", "200:" + file("shot.png").string()});
    auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json d = json("ahead.json");
    ASSERT_EQ(d["scene"]["isGameLoaded"], true);
    auto read = [&](const std::string& p) {
        const auto& all = d["render"]["pictures"];
        return std::find(all.begin(), all.end(), p) != all.end();
    };
    for (const char* p : {"Image/Player/Battle/sprite2.png", "Image/DisplayEffect/slash/player/dagger/sprite.png",
                          "Image/HUD/HUD.png", "Image/Ally/jameel/djinn.png", "Image/Ally/jameel/djinnfx.png"})
        EXPECT_TRUE(read(p)) << p << " is read ahead";
    for (const char* p : {"Image/Player/Battle/sprite3.png", "Image/Player/City/sprite2.png"})
        EXPECT_FALSE(read(p)) << p << " is not shown in this fight";
    EXPECT_FALSE(read("Image/Ally/jameel/sprite.png")) << "nothing is drawn before the shot";

    args.erase(args.end() - 2, args.end());
    ASSERT_EQ(run(args).exitCode, 0);
    Json none = json("ahead.json");
    ASSERT_EQ(none["scene"]["isGameLoaded"], true);
    EXPECT_TRUE(none["render"]["pictures"].empty());
}

// The art changes nothing a run decides: twice the same fight through its
// blows (the seeded draws of damage, sounds and drops), the same frames.
TEST_F(ArtScenario, TheSameSeedAndTimelineGiveTheSameProbeAndPictures) {
    const std::string fight = "150 tap 525 277\n170 tap 525 277\n190 tap 525 277\n210 tap 525 277\n230 tap 525 277\n";
    freshDocuments();
    Json a = shoot(onMap("Tutorial", "Battle", "noon"), fight, 260, "a");
    freshDocuments();
    Json b = shoot(onMap("Tutorial", "Battle", "noon"), fight, 260, "b");
    ASSERT_EQ(a["scene"]["isGameLoaded"], true);
    EXPECT_EQ(a["render"]["standIns"], 0);
    // The play timer reads the wall clock, as the time played is the player's own.
    for (Json* d : {&a, &b}) (*d)["scene"]["PlayTimer"].erase("now");
    EXPECT_EQ(firstDifference(a["display"], b["display"]), "");
    EXPECT_EQ(firstDifference(a["scene"], b["scene"]), "");
    EXPECT_TRUE(e2e::slurp(file("a.png")) == e2e::slurp(file("b.png"))) << "the two screenshots differ";
    // Without the art the same run decides the same; only what is drawn differs
    // (stand-ins add marks of their own, such as a creature's facing arrow).
    freshDocuments();
    auto args = onMap("Tutorial", "Battle", "noon");
    args.insert(args.end(), {"--art", "none"});
    Json bare = shoot(args, fight, 260, "bare");
    bare["scene"]["PlayTimer"].erase("now");
    EXPECT_GT(bare["render"]["standIns"].get<int>(), 0);
    EXPECT_EQ(firstDifference(a["scene"], bare["scene"]), "");
}

// The story from New Game as a player plays it (the playthrough's first chain:
// the tutorial's walk, its first fight, the road into Tariq): with the art (its
// pictures read as the shots come) and without it, the worlds agree frame for
// frame, as nothing the game decides waits on a picture or takes its size from one.
TEST_F(ArtScenario, ALongRunAcrossTheMapsDecidesTheSameWithAndWithoutTheArt) {
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    ASSERT_FALSE(chains.empty());
    const auto& chain = chains.front();
    ASSERT_EQ(chain.loaded, -1) << chain.name << " is not played from New Game";
    writeFile(file("story.txt"), chain.timeline("1"));
    constexpr long kEvery = 20; // frames between two comparisons
    const long last = chain.end - chain.end % kEvery;
    auto play = [&](bool art) {
        freshDocuments();
        const std::string name = art ? "art" : "bare";
        std::vector<std::string> args{"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=menu", "--set", "lang=1",
                                      "--input", file("story.txt").string(), "--frames", std::to_string(last + 1)};
        if (!art) args.insert(args.end(), {"--art", "none"});
        for (long f : {1200L, 3000L, 6000L, 12000L}) args.insert(args.end(), {"--screenshot", std::to_string(f) + ":" + file(name + ".png").string()});
        args.insert(args.end(), {"--dump", dumpArg(3000, name + "-render.json", "render")});
        for (long f = kEvery; f <= last; f += kEvery) args.insert(args.end(), {"--dump", dumpArg(f, name + std::to_string(f) + ".json", "scene")});
        auto r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
    };
    play(true);
    play(false);
    EXPECT_GT(json("art-render.json")["render"]["pictures"].size(), 0u) << "pictures were read while it played";
    // The play timer and a save card's stamp read the wall clock, as the time played is the
    // player's own; where a figure is drawn is the picture's (a stand-in's panel differs), not a decision.
    std::function<void(Json&)> undrawn = [&](Json& j) {
        if (j.is_object()) {
            j.erase("drawnAt");
            j.erase("headDrawnAt");
            j.erase("stamp");
        }
        if (j.is_structured())
            for (auto& v : j) undrawn(v);
    };
    std::set<std::string> maps;
    for (long f = kEvery; f <= last; f += kEvery) {
        Json art = json("art" + std::to_string(f) + ".json"), bare = json("bare" + std::to_string(f) + ".json");
        if (art["scene"].value("isGameLoaded", false)) maps.insert(art["scene"]["current"].get<std::string>());
        for (Json* d : {&art, &bare}) {
            (*d)["scene"].erase("PlayTimer");
            undrawn((*d)["scene"]);
        }
        const std::string apart = firstDifference(art["scene"], bare["scene"]);
        ASSERT_EQ(apart, "") << "frame " << f;
    }
    EXPECT_TRUE(maps.count("Tutorial")) << "the run played the tutorial";
    EXPECT_TRUE(std::any_of(maps.begin(), maps.end(), [](const std::string& m) { return m.rfind("tariq", 0) == 0; }))
        << "the run reached Tariq";
}

} // namespace
