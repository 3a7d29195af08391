#pragma once
// Audio on SDL2_mixer. Channels are numbered from 1; the logical state of
// every channel (file, loops, volume, playing) is kept whether or not a
// device or the file exists, so headless runs and the probe see what plays.
// A missing file or device is silent and logged once.
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AudioLimiter.h"

namespace platform {

// The file a sound path names in the resource folder. Sound named as ".mp3"
// that we make ourselves is Ogg Vorbis beside it, under the same name.
std::optional<std::filesystem::path> soundFile(const std::string& path);

struct AudioHandle {
    std::string path;
    bool stream = false;
    // A sound is decoded at its first play: decoded, the game's 200-odd
    // effects would hold several megabytes that a scene mostly never plays.
    std::optional<std::filesystem::path> undecoded;
    void* chunk = nullptr; // Mix_Chunk*
    void* music = nullptr; // Mix_Music*
    ~AudioHandle();
};
using AudioPtr = std::shared_ptr<AudioHandle>;

struct PlayOptions {
    int channel = 0;      // 0: the first free channel
    int loops = 0;        // -1: for ever
    double fadeIn = 0;    // ms
    std::function<void(bool completed)> onComplete;
};

inline PlayOptions onChannel(int channel, int loops = 0, double fadeIn = 0) {
    PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    o.fadeIn = fadeIn;
    return o;
}

class Audio {
public:
    static constexpr int kChannels = 32;
    static Audio& instance();

    // Opens the device at this rate; false (and silent) when there is none.
    bool open(int frequency, bool wantDevice);
    void close();
    bool hasDevice() const { return device_; }

    AudioPtr loadStream(const std::string& path);
    // logMissing false: the caller reports missing files itself.
    AudioPtr loadSound(const std::string& path, bool logMissing = true);
    // Returns the channel used, or 0.
    int play(const AudioPtr& h, PlayOptions opt);
    void stop(int channel = 0);          // 0: all
    void pause(int channel = 0);
    void resume(int channel = 0);
    void setVolume(double v, int channel = 0); // 0: master
    double getVolume(int channel = 0) const;
    // Steps the channel volume to `volume` over `ms`, then optionally stops.
    void fade(int channel, double ms, double volume, bool stopAtEnd = false);
    void reserveChannels(int n) { reserved_ = n; }
    int findFreeChannel() const;
    bool isChannelPlaying(int channel) const;
    bool isChannelPaused(int channel) const;

    void update(double nowMs);
    nlohmann::json probe() const;
    void reset();

    // Samples per channel the device has mixed so far: where in the written
    // stream a sound started now begins.
    int64_t samplesMixed() const { return samplesMixed_.load(std::memory_order_relaxed); }

private:
    // The latest sounds started, with the frame and the stream's place of each.
    struct Started {
        std::string file;
        int64_t frame = 0, sample = 0;
    };
    static constexpr size_t kStartedKept = 128, kStartedFileRoom = 64;
    static void countMixed(void* self, uint8_t* stream, int bytes);
    // A sound channel's piece of the buffer goes to the limiter, not straight into the stream.
    static void gather(int channel, void* stream, int bytes, void* self);
    struct Channel {
        AudioPtr handle;
        std::string file;
        int loops = 0;
        double volume = 1;
        bool playing = false, paused = false;
        double startedAt = 0, duration = 0; // duration 0: unknown
        double fadeFrom = 0, fadeTo = 0, fadeStart = 0, fadeTime = 0;
        bool fading = false, stopAfterFade = false;
        std::function<void(bool)> onComplete;
    };
    void finish(int channel, bool completed);
    void applyVolume(int channel);
    void decode(AudioHandle& h);
    friend struct AudioHandle;
    std::size_t decodedBytes_ = 0; // the sounds decoded and held, for the probe
    Channel ch_[kChannels + 1];
    std::atomic<int> mixVolume_[kChannels + 1] = {}; // each channel's volume as the mixer thread reads it
    AudioLimiter limiter_;                           // used on the mixer thread only
    bool limit_ = false;                             // the device mixes 16-bit samples
    double master_ = 1;
    int reserved_ = 0;
    bool device_ = false;
    bool opened_ = false;
    // A ring: a started sound's file is written into the room of the oldest.
    std::array<Started, kStartedKept> started_;
    size_t startedNext_ = 0, startedCount_ = 0;
    std::atomic<int64_t> samplesMixed_{0};
};

inline Audio& audio() { return Audio::instance(); }

} // namespace platform
