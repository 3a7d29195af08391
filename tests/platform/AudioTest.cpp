// Audio keeps each channel's logical state with no device, so the probe
// and the game see what would play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/Audio.h"
#include "platform/BuildPaths.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"

using namespace platform;

namespace {

// Opens audio with no device and resets it before and after each test, since audio(), files() and
// frameClock() are shared by the whole process and would carry channels, folder and time from one
// test into the next.
class Silent : public ::testing::Test {
protected:
    void SetUp() override {
        files().setFolder(Folder::Resources, MIRAGE_ASSETS_DIR);
        frameClock().setFrame(0);
        audio().open(22050, false);
        audio().reset();
    }
    void TearDown() override { audio().reset(); }
};

// Sound the game names as ".mp3" and we make as Ogg Vorbis is found beside it.
TEST_F(Silent, ASoundNamedMp3IsFoundAsItsOggWhenOnlyThatExists) {
    // The process id keeps runs going on at the same time out of each other's folder.
    auto res = fs::temp_directory_path() / ("mirage-ogg-" + std::to_string(::getpid()));
    fs::create_directories(res / "Audio");
    std::ofstream(res / "Audio" / "made.ogg") << "OggS";
    std::ofstream(res / "Audio" / "shipped.mp3") << "ID3";
    // Both forms of this name exist, so its case shows that the mp3 itself wins over the ogg.
    std::ofstream(res / "Audio" / "shipped.ogg") << "OggS";
    std::ofstream(res / "Audio" / "other.ogg") << "OggS";
    files().setFolder(Folder::Resources, res);
    struct Case {
        const char* name;
        std::optional<fs::path> want;
    } cases[] = {
        {"Audio/made.mp3", res / "Audio" / "made.ogg"},
        {"Audio/shipped.mp3", res / "Audio" / "shipped.mp3"},
        {"Audio/other.wav", std::nullopt}, // only an mp3 name looks for its ogg
        {"Audio/none.mp3", std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(soundFile(c.name), c.want) << c.name;
    files().setFolder(Folder::Resources, MIRAGE_ASSETS_DIR);
    std::error_code ec;
    fs::remove_all(res, ec);
}

TEST_F(Silent, LoopingMusicPlaysOnItsChannelWithItsVolume) {
    auto bgm = audio().loadStream("Audio/bgm/none.mp3");
    // Set before anything plays on the channel: play must keep this volume, as the probe shows
    // below.
    audio().setVolume(0.4, 1);
    EXPECT_EQ(audio().play(bgm, {1, -1, 0, nullptr}), 1);
    // With -1 loops the music outlasts an update at 1000 ms.
    audio().update(1000);
    EXPECT_TRUE(audio().isChannelPlaying(1));
    auto p = audio().probe();
    EXPECT_EQ(p["channels"]["1"]["file"], "Audio/bgm/none.mp3");
    EXPECT_EQ(p["channels"]["1"]["loops"], -1);
    EXPECT_DOUBLE_EQ(p["channels"]["1"]["volume"].get<double>(), 0.4);
    audio().pause(1);
    EXPECT_FALSE(audio().isChannelPlaying(1));
    EXPECT_TRUE(audio().isChannelPaused(1));
    audio().resume(1);
    EXPECT_TRUE(audio().isChannelPlaying(1));
}

TEST_F(Silent, MissingEffectEndsAndCallsBack) {
    audio().reserveChannels(2);
    bool done = false, completed = false;
    auto fx = audio().loadSound("Audio/sfx/none.wav");
    // Channel 0 lets play pick one, which must lie above the two reserved. The callback holds
    // references to this test's locals, so it has to run before the test returns.
    int ch = audio().play(fx, {0, 0, 0, [&](bool c) { done = true; completed = c; }});
    EXPECT_GT(ch, 2);
    audio().update(frameClock().nowMs() + 16);
    EXPECT_TRUE(done);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(audio().isChannelPlaying(ch));
}

// The probe lists the latest sounds started, the oldest first, however many came before.
TEST_F(Silent, TheLatestSoundsStartedAreListedOldestFirst) {
    for (int i = 0; i < 300; ++i) {
        frameClock().setFrame(i);
        // All 300 go to channel 3, each start taking over from the last, so the list must keep
        // sounds that no longer play.
        audio().play(audio().loadSound("Audio/sfx/started-" + std::to_string(i) + ".wav"), {3, 0, 0, nullptr});
    }
    const auto started = audio().probe()["started"];
    ASSERT_EQ(started.size(), 128u);
    for (size_t i = 0; i < started.size(); ++i) {
        // Of 300 starts the last 128 remain: entry 0 is start 172 and entry 127 is start 299.
        const int n = 300 - 128 + static_cast<int>(i);
        EXPECT_EQ(started[i]["file"], "Audio/sfx/started-" + std::to_string(n) + ".wav") << i;
        EXPECT_EQ(started[i]["frame"], n) << i;
    }
    audio().reset();
    EXPECT_TRUE(audio().probe()["started"].empty());
    audio().play(audio().loadSound("Audio/sfx/after.wav"), {3, 0, 0, nullptr});
    ASSERT_EQ(audio().probe()["started"].size(), 1u);
    EXPECT_EQ(audio().probe()["started"][0]["file"], "Audio/sfx/after.wav");
}

TEST_F(Silent, FadeStepsToAnyLevel) {
    auto bgm = audio().loadStream("Audio/bgm/none.mp3");
    audio().play(bgm, {1, -1, 0, nullptr});
    audio().setVolume(1, 1);
    // From 1 down to 0.2 in 1000 ms: halfway, at 500 ms, the volume is 1 - 0.8 * 0.5 = 0.6.
    audio().fade(1, 1000, 0.2);
    frameClock().setFrame(30); // 500 ms
    audio().update(frameClock().nowMs());
    EXPECT_NEAR(audio().getVolume(1), 0.6, 1e-6);
    frameClock().setFrame(60);
    audio().update(frameClock().nowMs());
    EXPECT_NEAR(audio().getVolume(1), 0.2, 1e-6);
    // Reaching the end of the fade does not stop the channel.
    EXPECT_TRUE(audio().isChannelPlaying(1));
}

TEST_F(Silent, StopCallsBackAsNotCompleted) {
    int calls = 0;
    bool completed = true;
    auto bgm = audio().loadStream("Audio/bgm/none.mp3");
    audio().play(bgm, {1, -1, 0, [&](bool c) { ++calls; completed = c; }});
    audio().stop(1);
    // The channel is already stopped, so this second call must not run the callback again.
    audio().stop(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(completed);
}

} // namespace

// With a device (SDL's dummy driver): a sound or music file that is cut short
// or is no sound at all is one log line, silent, and the game plays on; a
// whole made file plays. A sound is decoded at its first play, not before.
TEST(AudioDevice, AnUnreadableSoundIsOneLogLineAndSilent) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0); // as the suite runs; never a real device
    ASSERT_TRUE(audio().open(22050, true)) << "the dummy driver opens";
    const fs::path made = fs::path(builtArtDir()) / "Audio" / "sfx" / "battle" / "battle-slash1.ogg";
    auto whole = readFile(made);
    // More than 400 bytes makes the half at least 200, so it is cut well past the 58 bytes of
    // header.ogg and the two are different cases.
    ASSERT_TRUE(whole && whole->size() > 400) << made;
    auto res = fs::temp_directory_path() / ("mirage-bad-sound-" + std::to_string(::getpid()));
    fs::create_directories(res / "Audio");
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(res / "Audio" / name, std::ios::binary) << bytes;
    };
    put("whole.ogg", *whole);
    put("header.ogg", whole->substr(0, 58)); // the first page's header only
    put("half.ogg", whole->substr(0, whole->size() / 2));
    put("text.ogg", "not a sound at all\n");
    put("empty.ogg", "");
    files().setFolder(Folder::Resources, res);
    struct Case {
        const char* name;
        bool readable;
    } cases[] = {{"whole", true}, {"half", false}, {"header", false}, {"text", false}, {"empty", false}};
    for (auto& c : cases) {
        for (bool stream : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (stream ? " as music" : " as a sound"));
            // Cleared for each file and way of loading, so the lines counted below belong to this
            // pair alone.
            log().clear();
            // Asked for as mp3 though only the ogg was written, so the lookup by the other ending
            // is used here too.
            const std::string path = std::string("Audio/") + c.name + ".mp3";
            // The second round loads and plays the same file again; an unreadable one must not be
            // logged twice, so the count stays 1 over both.
            for (int twice = 0; twice < 2; ++twice) {
                AudioPtr h = stream ? audio().loadStream(path) : audio().loadSound(path);
                ASSERT_NE(h, nullptr);
                if (!stream) {
                    EXPECT_EQ(h->chunk, nullptr) << "decoded before its first play";
                }
                EXPECT_GT(audio().play(h, onChannel(stream ? 1 : 5)), 0) << "its channel still plays, silent";
                // After play the decoded data is there exactly when the file is readable; music
                // and sounds keep it in different fields.
                EXPECT_EQ(stream ? h->music != nullptr : h->chunk != nullptr, c.readable);
                audio().update(0);
                audio().stop();
            }
            int lines = 0;
            for (auto& l : log().lines()) lines += l.message.find("unreadable") != std::string::npos;
            EXPECT_EQ(lines, c.readable ? 0 : 1);
        }
    }
    // This test does not use the fixture, so it puts the folder back and closes the device itself.
    files().setFolder(Folder::Resources, MIRAGE_ASSETS_DIR);
    audio().close();
    std::error_code ec;
    fs::remove_all(res, ec);
}
