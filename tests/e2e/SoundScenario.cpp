// The made sounds in play: the music of a town gives way to the battle's when
// the hero goes to fight, each track one the build made; and in a real window
// with SDL's disk audio driver the first fight writes a stream that is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

#include "MirageRun.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class SoundScenario : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }
    static int missingAudio(const Json& d) {
        int n = 0;
        for (auto& l : d["log"]) n += l["message"].get<std::string>().find("Audio file missing") != std::string::npos;
        return n;
    }
};

TEST_F(SoundScenario, TheTownsMusicGivesWayToTheBattlesOnTheWayToAFight) {
    writeFile(file("in.txt"), "100 event changeMap {\"target\": \"Tutorial\", \"type\": \"Battle\", \"lastScene\": \"tariq\"}\n");
    auto r = run({"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                  "sceneCurrent=tariq", "--set", "sceneType=City", "--input", file("in.txt").string(), "--frames", "400",
                  "--dump", dumpArg(90, "town.json"), "--dump", dumpArg(399, "battle.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json town = json("town.json"), battle = json("battle.json");
    ASSERT_EQ(town["scene"]["current"], "tariq");
    ASSERT_EQ(battle["scene"]["current"], "Tutorial");
    const Json& before = town["audio"]["channels"]["1"];
    const Json& after = battle["audio"]["channels"]["1"];
    EXPECT_TRUE(before["playing"].get<bool>());
    EXPECT_TRUE(after["playing"].get<bool>());
    EXPECT_EQ(before["file"], "Audio/bgm/city_tariq_peaceful_desert.mp3");
    EXPECT_EQ(after["file"], "Audio/bgm/tutorial.mp3");
    EXPECT_EQ(after["loops"], -1);
    EXPECT_EQ(missingAudio(battle), 0) << battle["log"].dump(1);
}

// SDL's disk driver writes what the mixer plays, as the window would hear it.
// The hero stands still until a bandit's blow lands on him, then strikes back:
// each blow that lands starts its sound on that very frame (the struck hero's
// "melee", the struck bandit's "slash"), and the written stream shows each of
// them beginning where the mixer stood when it was started, over the music.
TEST_F(SoundScenario, TheFirstFightsBlowsAreHeardFromTheFramesTheyLandInARealWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string timeline;
    for (int f = 270; f <= 450; f += 20) timeline += std::to_string(f) + " tap 525 277\n";
    writeFile(file("fight.txt"), timeline);
    const std::vector<std::string> fight{"--seed", "7", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                                         "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--input", file("fight.txt").string(),
                                         "--frames", "480"};
    auto landing = [](const Json& started) {
        std::vector<std::pair<std::string, long>> out; // the blows' sounds and their frames
        for (auto& s : started) {
            std::string f = s["file"];
            if (f.find("battle-slash") != std::string::npos && f.find("not-land") == std::string::npos) out.emplace_back("slash", s["frame"]);
            if (f.find("battle-melee") != std::string::npos) out.emplace_back("melee", s["frame"]);
        }
        return out;
    };
    // The frames the blows land on, from the same fight headless (no device: the frames are the game's alone).
    auto args = fight;
    args.insert(args.begin(), "--headless");
    args.insert(args.end(), {"--dump", dumpArg(479, "plan.json", "audio")});
    ASSERT_EQ(run(args).exitCode, 0);
    const auto blows = landing(json("plan.json")["audio"]["started"]);
    ASSERT_GE(blows.size(), 2u) << "the fight has no blows that land";
    ASSERT_EQ(blows.front().first, "melee") << "the bandit strikes first";

    const fs::path raw = file("stream.raw");
    args = fight;
    args.insert(args.end(), {"--dump", dumpArg(479, "end.json", "audio,log,scene.isGameLoaded")});
    for (auto& [kind, at] : blows)
        for (long f : {at - 1, at})
            args.insert(args.end(), {"--dump", dumpArg(f, std::to_string(f) + ".json", "scene.field.player,scene.field.enemies")});
    auto r = run(args, "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + e2e::shellQuote(raw.string()) +
                           " xvfb-run -a -s '-screen 0 1280x800x24'");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    Json end = json("end.json");
    ASSERT_EQ(end["scene"]["isGameLoaded"], true);
    ASSERT_EQ(end["audio"]["device"], true) << "the disk driver opened";
    EXPECT_EQ(missingAudio(end), 0);
    const double rate = end["audio"]["rate"];
    ASSERT_GT(rate, 0);
    // The window plays the same blows on the same frames, and each lands there.
    EXPECT_EQ(landing(end["audio"]["started"]), blows);
    auto hp = [&](long frame, const std::string& kind) {
        Json d = json(std::to_string(frame) + ".json");
        if (kind == "melee") return d["scene"]["field"]["player"]["hp"].get<double>();
        double sum = 0;
        for (auto& e : d["scene"]["field"]["enemies"]) sum += e["hp"].get<double>();
        return sum;
    };
    for (auto& [kind, at] : blows) EXPECT_LT(hp(at, kind), hp(at - 1, kind)) << kind << " sounds on frame " << at << " with no blow landing";

    // 16-bit stereo; the left channel is enough.
    std::string bytes = e2e::slurp(raw);
    const auto* pcm = reinterpret_cast<const int16_t*>(bytes.data());
    const long long samples = static_cast<long long>(bytes.size() / 4);
    ASSERT_GT(samples, static_cast<long long>(rate)) << "less than a second was written";
    auto level = [&](long long a, long long b) {
        double sum = 0;
        a = std::clamp(a, 0LL, samples), b = std::clamp(b, a, samples);
        for (long long i = a; i < b; ++i) sum += static_cast<double>(pcm[2 * i]) * pcm[2 * i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    };
    // The bright part of the signal (sample to sample steps), where a blow's noise burst stands above the music.
    auto edge = [&](long long a, long long b) {
        double sum = 0;
        a = std::clamp(a, 1LL, samples), b = std::clamp(b, a, samples);
        for (long long i = a; i < b; ++i) {
            double d = static_cast<double>(pcm[2 * i]) - pcm[2 * (i - 1)];
            sum += d * d;
        }
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    };
    long long first = -1;
    for (auto& s : end["audio"]["started"]) {
        std::string f = s["file"];
        bool blow = (f.find("battle-slash") != std::string::npos && f.find("not-land") == std::string::npos) ||
                    f.find("battle-melee") != std::string::npos;
        if (!blow) continue;
        const long long at = s["sample"];
        if (first < 0) first = at;
        constexpr long long kWindow = 256;
        // The probe counts the buffers mixed so far; a sound played while the mixer fills a buffer
        // joins the next one, so it starts there or one device buffer (1024 samples) later.
        constexpr long long kBuffer = 1024;
        double heard = 0;
        for (long long k = 0; k <= kBuffer; k += kWindow) heard = std::max(heard, edge(at + k, at + k + kWindow));
        EXPECT_GT(heard, 1.5 * edge(at - kWindow, at))
            << f << " started on frame " << s["frame"] << " is not heard from sample " << at << " within a buffer";
    }
    ASSERT_GT(first, rate) << "the first blow lands after the music began";
    EXPECT_GT(level(0, samples), 100) << "the stream is silent";
    EXPECT_GT(level(static_cast<long long>(rate / 2), first), 30) << "the battle music is heard before the fight";
}

// A dungeon's boss fight heard through SDL's disk driver: its own music plays under the blows,
// loud enough to hear, and the mix of music and blows never reaches full scale (nothing clips).
TEST_F(SoundScenario, ABossFightIsHeardWithItsMusicAndNeverClips) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path data = copyData();
    Json map = Json::parse(e2e::slurp(fs::path(MIRAGE_SOURCE_DIR) / "tests" / "e2e" / "maps" / "BossField.json"));
    // The boss comes when the hero stands in its room, as a dungeon's does.
    map["enemyTrigger"] = Json::array({{{"triggerID", "1"}, {"section", "1"}, {"area", {{"x", 300}, {"y", 300}, {"width", 300}, {"height", 200}}},
                                        {"approach", false},
                                        {"enemies", Json::array({{{"name", "king-scorpion"}, {"section", "1"}, {"x", 520}, {"y", 400},
                                                                  {"minLevel", 1}, {"maxLevel", 1}, {"isDungeonBoss", true}}})}}});
    fs::create_directories(data / "Image" / "Battle" / "BossField");
    writeFile(data / "Image" / "Battle" / "BossField" / "BossField.json", map.dump(1));
    std::string timeline;
    for (int f = 60; f <= 560; f += 14) timeline += std::to_string(f) + " key J\n";
    writeFile(file("fight.txt"), timeline);
    const fs::path raw = file("boss.raw");
    auto r = run({"--seed", "7", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=BossField",
                  "--set", "sceneType=Battle", "--set", "period=noon", "--input", file("fight.txt").string(), "--frames", "600",
                  "--dump", dumpArg(599, "end.json", "audio,log,scene.isGameLoaded,scene.current")},
                 dataPrefix() + " ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + e2e::shellQuote(raw.string()) +
                     " xvfb-run -a -s '-screen 0 1280x800x24'");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    Json end = json("end.json");
    ASSERT_EQ(end["scene"]["isGameLoaded"], true);
    ASSERT_EQ(end["scene"]["current"], "BossField");
    ASSERT_EQ(end["audio"]["device"], true) << "the disk driver opened";
    EXPECT_EQ(missingAudio(end), 0) << end["log"].dump(1);
    EXPECT_EQ(end["audio"]["channels"]["1"]["file"], "Audio/bgm/battle_boss.mp3");
    int blows = 0;
    for (auto& s : end["audio"]["started"]) blows += s["file"].get<std::string>().find("Audio/sfx/") == 0;
    EXPECT_GE(blows, 10) << "the fight's sounds played";
    const std::string bytes = e2e::slurp(raw);
    const auto* pcm = reinterpret_cast<const int16_t*>(bytes.data());
    const size_t n = bytes.size() / 2;
    ASSERT_GT(n, static_cast<size_t>(end["audio"]["rate"].get<double>() * 2 * 4)) << "less than four seconds were written";
    double sum = 0;
    size_t full = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += static_cast<double>(pcm[i]) * pcm[i];
        full += pcm[i] >= 32767 || pcm[i] <= -32767;
    }
    EXPECT_GT(std::sqrt(sum / static_cast<double>(n)), 300) << "the fight is silent: " << end["log"].dump(1);
    EXPECT_EQ(full, 0u) << "samples at full scale: the mix clips";
}

// Every sound a player can be asked to hear exists among the made sounds: the music and files the
// code names, each place row's and each map's music, the effects the effect table lists (the code's
// effect names are in the table, a numbered name by its stem) and every hit and death sound of the
// enemy families.
TEST(MadeSounds, EverySoundTheCodeThePlacesTheMapsAndTheEnemiesNameIsMade) {
    const fs::path art = fs::path(MIRAGE_BINARY).parent_path() / "art", src = fs::path(MIRAGE_SOURCE_DIR) / "src";
    const fs::path data = MIRAGE_DATA_DIR;
    auto made = [&](const std::string& path) {
        fs::path p(path);
        return fs::exists(art / p) || (p.extension() == ".mp3" && fs::exists(art / p.replace_extension(".ogg")));
    };
    auto read = [](const fs::path& p) { return e2e::slurp(p); };
    std::set<std::string> paths, effectNames;
    const std::regex music(R"re(play(?:Music|BGM)\("([^"]+)")re"), file(R"re(load(?:Stream|Sound)\("([^"]+)")re"),
        effect(R"re(playSound\("([^"]+)"(\s*\+)?)re");
    size_t sources = 0;
    for (auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
        ++sources;
        const std::string text = read(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), music), end; it != end; ++it) paths.insert("Audio/bgm/" + (*it)[1].str() + ".mp3");
        for (std::sregex_iterator it(text.begin(), text.end(), file), end; it != end; ++it) paths.insert((*it)[1].str());
        for (std::sregex_iterator it(text.begin(), text.end(), effect), end; it != end; ++it)
            effectNames.insert((*it)[1].str() + ((*it)[2].matched ? "*" : ""));
    }
    ASSERT_GT(sources, 100u) << "the code was read";
    EXPECT_TRUE(paths.count("Audio/bgm/battle_boss.mp3")) << "the scan finds the boss's music";
    const Json towns = Json::parse(read(data / "Text" / "TownList.json"));
    for (auto& [k, row] : towns.items())
        if (row.contains("bgm")) paths.insert("Audio/bgm/" + row["bgm"].get<std::string>() + ".mp3");
    std::function<void(const Json&)> bgmIn = [&](const Json& n) {
        if (n.is_array())
            for (auto& v : n) bgmIn(v);
        if (!n.is_object()) return;
        for (auto& [k, v] : n.items()) {
            if (k == "bgm" && v.is_string()) paths.insert("Audio/bgm/" + v.get<std::string>() + ".mp3");
            else bgmIn(v);
        }
    };
    for (const char* kind : {"City", "Battle", "Event"})
        if (fs::exists(data / "Image" / kind))
            for (auto& e : fs::recursive_directory_iterator(data / "Image" / kind))
                if (e.is_regular_file() && e.path().extension() == ".json") bgmIn(Json::parse(read(e.path()), nullptr, false));
    // The effect table: each name's file, and every family's numbered hit and death sounds.
    const Json fx = Json::parse(read(data / "Setting" / "SoundEffects.json"));
    std::set<std::string> tableNames;
    for (auto& g : fx["groups"]) {
        const Json files = g.value("files", Json::object());
        for (auto& n : g["names"]) {
            const std::string name = n.get<std::string>();
            tableNames.insert(name);
            const std::string stem = files.contains(name) ? files[name].get<std::string>() : g.value("prefix", "") + name;
            paths.insert("Audio/sfx/" + g.value("folder", "") + stem + ".mp3");
        }
    }
    for (auto& [family, counts] : fx["hitDie"]["families"].items())
        for (const char* kind : {"hit", "die"})
            for (int i = 1; i <= counts.value(kind, 0); ++i)
                paths.insert("Audio/sfx/" + fx["hitDie"].value("folder", "hit-die/") + family + "-" + kind + std::to_string(i) + ".mp3");
    ASSERT_GT(paths.size(), 200u);
    for (auto& p : paths) EXPECT_TRUE(made(p)) << p << " is named but not made";
    // The title and the licence page keep sounds of their own under other names.
    const std::set<std::string> ownNames{"cancel", "click", "confirm"};
    for (auto& n : effectNames) {
        if (ownNames.count(n)) continue;
        bool found = tableNames.count(n) > 0;
        if (n.ends_with("*"))
            for (auto& t : tableNames) found = found || t.starts_with(n.substr(0, n.size() - 1));
        EXPECT_TRUE(found) << "the code plays \"" << n << "\", which the effect table lacks";
    }
}

} // namespace
