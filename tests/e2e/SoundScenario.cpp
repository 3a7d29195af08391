// The made sounds in play: the music of a town gives way to the battle's when
// the hero goes to fight, each track one the build made; and in a real window
// with SDL's disk audio driver the first fight writes a stream that is heard.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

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

// SDL's disk driver writes what the mixer plays, paced to the wall clock, as
// the window is. The fight's taps make hits and slashes: the stream is heard,
// and louder in the moments after the taps than in the music alone before them.
TEST_F(SoundScenario, TheFirstFightWritesAStreamThatIsHeardInARealWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string timeline;
    for (int f = 150; f <= 330; f += 20) timeline += std::to_string(f) + " tap 525 277\n";
    writeFile(file("fight.txt"), timeline);
    const fs::path raw = file("stream.raw");
    auto r = run({"--seed", "7", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=Tutorial",
                  "--set", "sceneType=Battle", "--input", file("fight.txt").string(), "--frames", "400", "--dump",
                  dumpArg(399, "end.json")},
                 "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + e2e::shellQuote(raw.string()) +
                     " xvfb-run -a -s '-screen 0 1280x800x24'");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    Json end = json("end.json");
    ASSERT_EQ(end["scene"]["isGameLoaded"], true);
    ASSERT_EQ(end["audio"]["device"], true) << "the disk driver opened";
    EXPECT_EQ(missingAudio(end), 0);
    // 16-bit stereo frames at the mixer's rate; the window runs 400 frames at 60 a second.
    std::string bytes = e2e::slurp(raw);
    const size_t samples = bytes.size() / 2;
    ASSERT_GT(samples, 2u * 22050u) << "less than a second was written";
    const auto* pcm = reinterpret_cast<const int16_t*>(bytes.data());
    auto rms = [&](double fromS, double toS, double rate) {
        size_t a = static_cast<size_t>(fromS * rate) * 2, b = std::min(samples, static_cast<size_t>(toS * rate) * 2);
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    };
    const double rate = 22050; // the rate the game opens the mixer at
    const double whole = rms(0, samples / 2.0 / rate, rate);
    EXPECT_GT(whole, 100) << "the stream is silent";
    // The music alone (before the first tap) against the fight (the taps' span).
    const double music = rms(0.5, 150 / 60.0, rate), fight = rms(150 / 60.0, 340 / 60.0, rate);
    EXPECT_GT(music, 30) << "the battle music is heard before the fight";
    EXPECT_GT(fight, music) << "the hits and slashes add to the music";
}

} // namespace
