/*
 * Drives MediaManager against the platform's simulated audio and reads the outcome back from the
 * channels, the log and the manager's own public maps. Time moves only through the fixture's
 * advance, which feeds the frame clock, the timers and the audio in turn, so fades and effect ends
 * need no real waiting. Music is checked on channels 1 and 2, while effects take other channels,
 * listed by number in sfxChannels. Clock, log, audio, timers and random numbers are shared by the
 * process, so the fixture resets them around each test.
 */
#include "Script/Game/Fields/MediaManager.h"

#include <gtest/gtest.h>

#include "Script/Tools/Utils.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Timers.h"

using Script::Game::Fields::MediaManager;
namespace Utils = Script::Tools::Utils;
using platform::audio;

namespace {

struct MediaManagerTest : ::testing::Test {
    // The manager gets these through lambdas that capture the fixture, so a test may change a
    // setting after the manager is built.
    double musicSetting = 1, soundSetting = 1;
    std::unique_ptr<MediaManager> media;
    double now = 0;
    // The log is cleared before the manager is built, so lines written by its constructor are
    // still there for a test to count.
    void SetUp() override {
        platform::frameClock().reset();
        platform::log().clear();
        audio().reset();
        media = std::make_unique<MediaManager>(MediaManager::Settings{
            [this] { return soundSetting; }, [this] { return musicSetting; }, [] { return true; }});
    }
    // The manager goes first, while the audio and timers it works with are still in place.
    // Clearing the random sequence keeps scripted numbers left over here out of the next test.
    void TearDown() override {
        media.reset();
        Utils::destroyAllTasks();
        audio().reset();
        platform::timers().cancelAll();
        platform::rng().clearSequence();
        platform::frameClock().reset();
    }
    // Steps by at most one 60th of a second and cuts the last step to end exactly on time:
    // advance(20) updates at about 16.67 and then at 20 ms. The clock is set before the timers and
    // the audio, so their callbacks see the new time. The small tolerance prevents an extra step
    // when rounding leaves now just short of the end.
    void advance(double ms) {
        for (double end = now + ms; now < end - 1e-9;) {
            now = std::min(end, now + 1000.0 / 60);
            platform::frameClock().setNow(now, 0);
            platform::timers().update(now);
            audio().update(now);
        }
    }
    // Channels are keyed by their number as text, and a channel record without a file reads as an
    // empty string.
    std::string channelFile(int c) const { return audio().probe()["channels"][std::to_string(c)].value("file", ""); }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int countLog(const std::string& text) const {
        int n = 0;
        for (auto& l : platform::log().lines()) n += l.message.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(MediaManagerTest, EveryEffectOfTheTableIsLoadedFromItsGroupFolder) {
    EXPECT_EQ(media->sfxs.size(), 215u);
    EXPECT_EQ(media->hitDie.size(), 48u);
    // Files in the battle, summon and hud folders repeat the group in their name, those in
    // status-effect and hit-die do not. The killing-instinct row shows that a file name can differ
    // from its key by more than the prefix.
    struct Case {
        const char *name, *file;
    } cases[] = {{"attack1", "Audio/sfx/battle/battle-attack1.mp3"},
                 {"alev-summon", "Audio/sfx/summon/summon-alev.mp3"},
                 {"ziv-globe", "Audio/sfx/summon/summon-ziv-globe.mp3"},
                 {"button-click", "Audio/sfx/hud/hud-button-click.mp3"},
                 {"killing-instinct", "Audio/sfx/status-effect/killinginstinct.mp3"},
                 {"burned", "Audio/sfx/status-effect/burned.mp3"},
                 {"wolf-hit3", "Audio/sfx/hit-die/wolf-hit3.mp3"}};
    for (auto& c : cases) EXPECT_EQ(media->fileOf(c.name), c.file);
    // A family with a single variant still numbers it, so the name ends in 1.
    EXPECT_EQ(media->hitDie["swarm-hit"].detailNames, std::vector<std::string>{"swarm-hit1"});
}

TEST_F(MediaManagerTest, TrackSwitchFadesOutThenInAndRepeatsOnlyWhenForced) {
    media->playBGM("emo_light");
    // By 500 ms the old sound has faded out and the new file is on the channel; the next 600 ms
    // cover the fade in.
    advance(500);
    EXPECT_EQ(channelFile(1), "Audio/bgm/emo_light.mp3");
    EXPECT_EQ(media->bgmName, "emo_light");
    advance(600);
    EXPECT_NEAR(audio().getVolume(1), 1, 1e-9);

    media->playBGM("emo_light"); // the same track: nothing
    EXPECT_NEAR(audio().getVolume(1), 1, 1e-9);
    // The last argument forces a restart of the track already playing, which goes through the same
    // fade out and in.
    media->playBGM("emo_light", std::nullopt, std::nullopt, true);
    advance(250);
    EXPECT_LT(audio().getVolume(1), 0.9); // fading out for the restart
    advance(800);

    media->stopMusic();
    EXPECT_EQ(channelFile(1), "");
    media->playBGM("emo_light");
    // 1100 ms outlasts a whole switch, so an empty channel here means the request was ignored and
    // is not merely still fading.
    advance(1100);
    EXPECT_EQ(channelFile(1), ""); // silence stays after a stop

    media->playBGM(std::nullopt); // a place without music: the default track
    advance(600);
    EXPECT_EQ(channelFile(1), "Audio/bgm/attack1.mp3");
}

// With no target given, 0.5 ducks to 0.3 and 0.2 drops to silence. A target above the present
// volume changes nothing: 0.7 asked at 0.6 stays 0.6, so fading out never makes the music louder
// here.
TEST_F(MediaManagerTest, FadeOutMusicDucksOrSilencesByTheMusicVolume) {
    struct Case {
        double musicVolume;
        std::optional<double> value, delay;
        double expected;
    } cases[] = {{0.5, std::nullopt, std::nullopt, 0.3}, {0.2, std::nullopt, std::nullopt, 0},
                 {0.8, 0.0, 2000.0, 0},                  {0, 0.0, 2000.0, 0},
                 {0.6, 0.7, 100.0, 0.6}};
    for (auto& c : cases) {
        media->setMusicVolume(c.musicVolume);
        media->fadeOutMusic(c.value, c.delay);
        // With no delay given, the fade is expected to finish within 500 ms; 20 ms more lets the
        // last frame land.
        advance(c.delay.value_or(500) + 20);
        EXPECT_NEAR(audio().getVolume(1), c.expected, 1e-9) << c.musicVolume;
        EXPECT_NEAR(audio().getVolume(2), c.expected, 1e-9) << c.musicVolume;
    }
    media->setMusicVolume(0.9);
    media->fadeOutMusic();
    // Started while the fade out is still under way, the fade in has to replace it, or the two
    // would pull the volume apart.
    media->fadeInMusic(300);
    advance(320);
    EXPECT_NEAR(audio().getVolume(1), 0.9, 1e-9);
}

TEST_F(MediaManagerTest, EffectsPlayOnFreeChannelsAtTheirVolumeAndStopByName) {
    media->playSound("burned");
    media->playSound("burned");
    media->playSound("light", 1);
    ASSERT_EQ(media->sfxChannels.size(), 3u);
    for (auto& [c, name] : media->sfxChannels) {
        EXPECT_GT(c, 2); // never the reserved channels
        EXPECT_NEAR(audio().getVolume(c), 0.8, 1e-9) << name;
    }
    // A new volume goes to running effects as it stands, 0.5, while an effect started afterwards
    // gets 0.8 of it: 0.5 * 0.8 = 0.4 for bam below.
    media->setSoundVolume(0.5);
    for (auto& [c, _] : media->sfxChannels) EXPECT_NEAR(audio().getVolume(c), 0.5, 1e-9);
    // Stopping by name ends both running copies of burned and leaves light alone.
    media->stopSound("burned");
    ASSERT_EQ(media->sfxChannels.size(), 1u);
    EXPECT_EQ(media->sfxChannels.begin()->second, "light");
    media->playSound("bam");
    for (auto& [c, name] : media->sfxChannels)
        if (name == "bam") {
            EXPECT_NEAR(audio().getVolume(c), 0.4, 1e-9);
        }
    // An unknown name takes no channel, so light and bam remain the only two.
    media->playSound("no-such-name");
    EXPECT_EQ(media->sfxChannels.size(), 2u);
}

TEST_F(MediaManagerTest, AMissingEffectFileIsSilentAndLoggedOnceAtItsFirstPlay) {
    EXPECT_EQ(countLog("Audio file missing"), 0); // no line per file at start
    media->playSound("burned");
    media->playSound("burned");
    advance(50);
    EXPECT_EQ(countLog("Sound effect file missing, silent: Audio/sfx/status-effect/burned.mp3"), 1);
    EXPECT_TRUE(media->sfxChannels.empty()); // a silent effect ends at once
}

TEST_F(MediaManagerTest, HitAndDeathVariantsByFamily) {
    // One number is drawn per sound: 0.99 gives variant 3 and 0.0 variant 1, while swarm-hit has
    // one variant, so 0.5 still gives 1. The pikeman has no sounds under its own name and uses the
    // soldier family's.
    platform::rng().setSequence({0.99, 0.0, 0.5});
    media->playHitDieSound("pikeman", "hit");
    media->playHitDieSound("wolf", "die");
    media->playHitDieSound("swarm", "hit");
    std::set<std::string> playing;
    for (auto& [_, n] : media->sfxChannels) playing.insert(n);
    EXPECT_EQ(playing, (std::set<std::string>{"soldier-hit3", "wolf-die1", "swarm-hit1"}));

    // A kind without sounds is said once a map, not on every blow.
    for (int i = 0; i < 3; ++i) media->playHitDieSound("no-such-kind", "hit");
    EXPECT_EQ(countLog("HitDie nil, no-such-kind-hit"), 1);

    // Clearing the map stops the effects, unloads the hit and death sounds and forgets which
    // missing kinds were logged, so the same kind is logged a second time.
    media->onClearMap();
    media->playHitDieSound("no-such-kind", "hit");
    EXPECT_EQ(countLog("HitDie nil, no-such-kind-hit"), 2);
    EXPECT_TRUE(media->sfxChannels.empty());
    EXPECT_FALSE(media->sfxs.count("wolf-hit1"));
    EXPECT_TRUE(media->sfxs.count("burned")); // group effects stay
    // Family sounds come back on demand: one wolf hit loads its variants, but nothing of the
    // golem's.
    media->playHitDieSound("wolf", "hit");
    EXPECT_TRUE(media->sfxs.count("wolf-hit1") && media->sfxs.count("wolf-hit3"));
    EXPECT_FALSE(media->sfxs.count("golem-hit1"));
    EXPECT_EQ(media->sfxChannels.size(), 1u);
}

TEST_F(MediaManagerTest, PauseLowersTheMusicAndHoldsTheEffects) {
    musicSetting = 0.5;
    media->setMusicVolume(0.5);
    media->playSound("roar");
    int c = media->sfxChannels.begin()->first;
    media->pause();
    EXPECT_NEAR(audio().getVolume(1), 0.1, 1e-9);
    EXPECT_NEAR(audio().getVolume(2), 0.1, 1e-9);
    EXPECT_TRUE(audio().isChannelPaused(c));
    media->resume();
    EXPECT_NEAR(audio().getVolume(1), 0.5, 1e-9);
    EXPECT_TRUE(audio().isChannelPlaying(c));
    // An effect held by a pause can be dropped instead of resumed; its channel must then lose the
    // paused state too, or it would stay blocked.
    media->pause();
    media->clearPausedSFX();
    EXPECT_TRUE(media->sfxChannels.empty());
    EXPECT_FALSE(audio().isChannelPaused(c));
    media->setVibrationEnabled(false);
    media->setVibrationEnabled();
    EXPECT_TRUE(media->isVibrationEnabled);
}

TEST_F(MediaManagerTest, AWaitingTaskIsReleasedWhenItsEffectEnds) {
    bool after = false;
    // The task runs at once up to its first wait, so control is back here with after still false.
    Utils::runCoroutine([&] {
        media->playSound("flash", 0, true);
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_TRUE(Utils::isWaitingSignal("mediamanager-playsound-flash-0"));
    advance(100);
    EXPECT_TRUE(after);
}

TEST_F(MediaManagerTest, AWaitingTaskGoesOnWhenNoChannelIsFree) {
    // As many calls as there are channels, though some are reserved, so the last calls find none
    // free. With no channel there is no end of effect to wait for, and the waiting task would hang
    // unless playSound returned at once.
    for (int i = 0; i < platform::Audio::kChannels; ++i) media->playSound("sucking", -1);
    // Loops for ever on every free channel.
    bool after = false;
    Utils::runCoroutine([&] {
        media->playSound("bam", 0, true);
        after = true;
    });
    advance(20);
    EXPECT_TRUE(after);
}

TEST_F(MediaManagerTest, SaveSlotEntryIsAnEmptyRecord) {
    MediaManager::json state = MediaManager::json::object();
    media->save(state);
    EXPECT_EQ(state.dump(), R"({"MediaManager":{}})");
}

} // namespace
