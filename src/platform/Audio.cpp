/*
 * Plays sounds and music on numbered channels and tracks each channel's state beside the mixer's
 * own. The load calls make handles, play puts one on a channel, and update moves fades and ends
 * finished sounds; finish is where a playing channel ends and its callback runs. On the mixer's
 * side, gather hands each sound's samples to the limiter, then countMixed writes the limited sum
 * and counts it. The two sides share the channel volumes and the sample count through atomics.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <optional>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace platform {

AudioHandle::~AudioHandle() {
    if (chunk) {
        // The count is unsigned, so no more is taken off than it holds.
        audio().decodedBytes_ -= std::min<std::size_t>(audio().decodedBytes_, static_cast<Mix_Chunk*>(chunk)->alen);
        Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
    }
    if (music) Mix_FreeMusic(static_cast<Mix_Music*>(music));
}

Audio& Audio::instance() {
    static Audio a;
    return a;
}

bool Audio::open(int frequency, bool wantDevice) {
    // The started sounds' files have their room from the first: a fight's sounds take no block for their names.
    for (auto& s : started_) s.file.reserve(kStartedFileRoom);
    opened_ = true;
    device_ = false;
    if (!wantDevice) {
        log().info("Audio: no device (headless); audio is silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log().warning(std::string("Audio: no device, audio is silent: ") + SDL_GetError());
        return false;
    }
    // Our sounds are Ogg Vorbis: without its decoder every sound is silent, so say why.
    if ((Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3) & MIX_INIT_OGG) == 0)
        log().warning(std::string("Audio: no Ogg Vorbis decoder, sounds are silent: ") + Mix_GetError());
    // The mixer numbers channels from 0 and we from 1. One extra channel lets our number be passed
    // on unchanged, with the mixer's channel 0 left unused.
    Mix_AllocateChannels(kChannels + 1);
    int freq = 0, chans = 0;
    Uint16 format = 0;
    // The limiter reads native 16-bit samples. With another device format limit_ is false, and
    // sounds go through the mixer's own sum instead.
    limit_ = Mix_QuerySpec(&freq, &format, &chans) != 0 && format == AUDIO_S16SYS;
    samplesMixed_ = 0;
    Mix_SetPostMix(&Audio::countMixed, this);
    device_ = true;
    return true;
}

void Audio::countMixed(void* self, uint8_t* stream, int bytes) {
    auto* a = static_cast<Audio*>(self);
    // Two bytes make one sample value: 4096 bytes are 2048 values for the limiter, but 1024 stereo
    // samples for the count below.
    if (a->limit_) a->limiter_.apply(reinterpret_cast<int16_t*>(stream), bytes / 2);
    // 16-bit stereo, as the device is opened.
    a->samplesMixed_.fetch_add(bytes / 4, std::memory_order_relaxed);
}

void Audio::gather(int channel, void* stream, int bytes, void* self) {
    auto* a = static_cast<Audio*>(self);
    if (channel < 1 || channel > kChannels) return;
    // The mixer runs effects before it applies the channel's volume, so the volume has to be
    // applied here, as a share of MIX_MAX_VOLUME.
    a->limiter_.add(channel, static_cast<const int16_t*>(stream), bytes / 2,
                    a->mixVolume_[channel].load(std::memory_order_relaxed) / static_cast<double>(MIX_MAX_VOLUME));
    // The mixer still adds this buffer to the stream afterwards. Left as it was, the sound would
    // be heard twice.
    std::fill_n(static_cast<uint8_t*>(stream), bytes, uint8_t{0});
}

void Audio::close() {
    // Must come while device_ is still true, so that finish halts the mixer's channels before the
    // mixer closes.
    reset();
    if (device_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
    }
    device_ = false;
}

// Tries the path as given first, then the same name with ".ogg" if it ended in ".mp3": "hit.mp3"
// may give "hit.ogg". Returns nothing if neither exists.
std::optional<fs::path> soundFile(const std::string& path) {
    std::error_code ec;
    auto full = files().pathFor(path, Folder::Resources);
    if (full && fs::exists(*full, ec)) return full;
    fs::path p(path);
    if (p.extension() != ".mp3") return std::nullopt;
    auto ogg = files().pathFor(p.replace_extension(".ogg").string(), Folder::Resources);
    if (ogg && fs::exists(*ogg, ec)) return ogg;
    return std::nullopt;
}

namespace {
std::optional<fs::path> existing(const std::string& path) { return soundFile(path); }
} // namespace

// The handle returned is never null, even when the file is missing or unreadable, so play can
// still track it on a channel. Music is opened here, not at its first play as sounds are.
AudioPtr Audio::loadStream(const std::string& path) {
    auto h = std::make_shared<AudioHandle>();
    h->path = path;
    h->stream = true;
    auto full = existing(path);
    if (!full) {
        log().once(LogLevel::Warning, "audio:" + path, "Audio file missing, silent: " + path);
        return h;
    }
    if (device_) {
        h->music = Mix_LoadMUS(full->c_str());
        if (!h->music)
            log().once(LogLevel::Warning, "audio:" + path, "Audio file unreadable, silent: " + path + " (" + Mix_GetError() + ")");
    }
    return h;
}

AudioPtr Audio::loadSound(const std::string& path, bool logMissing) {
    auto h = std::make_shared<AudioHandle>();
    h->path = path;
    auto full = existing(path);
    if (!full) {
        if (logMissing) log().once(LogLevel::Warning, "audio:" + path, "Audio file missing, silent: " + path);
        return h;
    }
    // Only remembers where the file is, for decode to use. Without a device it stays empty, and
    // decode then does nothing.
    if (device_) h->undecoded = std::move(full);
    return h;
}

void Audio::decode(AudioHandle& h) {
    if (!h.undecoded) return;
    h.chunk = Mix_LoadWAV(h.undecoded->c_str());
    // Cleared whether or not the decoding worked, so a bad file is tried once and later plays are
    // silent without reading it again.
    h.undecoded.reset();
    if (h.chunk) decodedBytes_ += static_cast<Mix_Chunk*>(h.chunk)->alen;
    if (!h.chunk)
        log().once(LogLevel::Warning, "audio:" + h.path, "Audio file unreadable, silent: " + h.path + " (" + Mix_GetError() + ")");
}

// Skips the reserved channels: with 2 reserved the search begins at 3. A paused channel still
// counts as playing and is not handed out. 0 means that none is free.
int Audio::findFreeChannel() const {
    for (int c = reserved_ + 1; c <= kChannels; ++c)
        if (!ch_[c].playing) return c;
    return 0;
}

void Audio::applyVolume(int c) {
    if (!device_) return;
    // The channel's volume times the master, scaled to the mixer's 0 to 128: 0.5 and 0.5 give 32.
    int v = static_cast<int>(std::clamp(ch_[c].volume * master_, 0.0, 1.0) * MIX_MAX_VOLUME);
    if (ch_[c].handle && ch_[c].handle->music) Mix_VolumeMusic(v);
    Mix_Volume(c, v);
    // gather reads this copy on the mixer thread, as it never sees the volume set on the mixer's
    // channel.
    mixVolume_[c].store(v, std::memory_order_relaxed);
}

int Audio::play(const AudioPtr& h, PlayOptions opt) {
    if (!h) return 0;
    int c = opt.channel > 0 ? opt.channel : findFreeChannel();
    if (c <= 0 || c > kChannels) return 0;
    // The sound being replaced ends first, so its callback gets false before the fields below are
    // overwritten.
    if (ch_[c].playing) finish(c, false);
    auto& ch = ch_[c];
    ch.handle = h;
    ch.file = h->path;
    ch.loops = opt.loops;
    ch.playing = true;
    ch.paused = false;
    ch.startedAt = frameClock().nowMs();
    ch.duration = 0;
    ch.onComplete = std::move(opt.onComplete);
    if (device_) decode(*h);
    if (h->chunk) {
        auto* chunk = static_cast<Mix_Chunk*>(h->chunk);
        // 16-bit stereo at the opened rate.
        int freq = 22050; Uint16 fmt; int chans = 2;
        Mix_QuerySpec(&freq, &fmt, &chans);
        // Four bytes are one stereo sample: 88200 bytes at 44100 Hz are 22050 samples, or 500 ms.
        ch.duration = chunk->alen / 4.0 / freq * 1000.0;
        // The mixer takes no buffer of the sound before it goes through the limiter.
        SDL_LockAudio();
        // The mixer drops a channel's effects when its sound ends, so gather is registered again
        // at each play.
        if (Mix_PlayChannel(c, chunk, opt.loops) >= 0 && limit_) Mix_RegisterEffect(c, &Audio::gather, nullptr, this);
        SDL_UnlockAudio();
    } else if (h->music) {
        // For music the mixer counts plays, not repeats: loops 0 becomes 1 and loops 2 becomes 3,
        // while -1 stays endless.
        Mix_PlayMusic(static_cast<Mix_Music*>(h->music), opt.loops < 0 ? -1 : opt.loops + 1);
    }
    // Read after the play: the mixer holds its lock while it mixes, so the sound begins where the count stands.
    auto& started = started_[startedNext_];
    started.file.assign(h->path);
    started.frame = frameClock().frame();
    started.sample = samplesMixed();
    startedNext_ = (startedNext_ + 1) % kStartedKept;
    startedCount_ = std::min(startedCount_ + 1, kStartedKept);
    if (opt.fadeIn > 0) {
        double target = ch.volume;
        // fade starts from the channel's current volume, so that is set to 0 first and the old
        // value becomes the target. The applyVolume below silences the mixer at once, without
        // waiting for update.
        ch.volume = 0;
        fade(c, opt.fadeIn, target);
    }
    applyVolume(c);
    return c;
}

// Does nothing on a channel that is not playing, so a callback runs once at most. completed is
// true only when update finds that the sound ran out.
void Audio::finish(int c, bool completed) {
    auto& ch = ch_[c];
    if (!ch.playing) return;
    if (device_) {
        if (ch.handle && ch.handle->music) Mix_HaltMusic();
        else Mix_HaltChannel(c);
    }
    ch.playing = false;
    ch.paused = false;
    ch.fading = false;
    // The callback is moved out and the channel cleared before the call, so it can start a new
    // sound on this same channel without that being wiped here.
    auto cb = std::move(ch.onComplete);
    ch.onComplete = nullptr;
    ch.handle.reset();
    if (cb) cb(completed);
}

void Audio::stop(int channel) {
    if (channel == 0) {
        for (int c = 1; c <= kChannels; ++c) finish(c, false);
        return;
    }
    if (channel > 0 && channel <= kChannels) finish(channel, false);
}

void Audio::pause(int channel) {
    for (int c = 1; c <= kChannels; ++c) {
        if (channel != 0 && c != channel) continue;
        auto& ch = ch_[c];
        if (!ch.playing || ch.paused) continue;
        ch.paused = true;
        ch.fadeStart -= 0; // fade time stands still via update
        if (device_) {
            if (ch.handle && ch.handle->music) Mix_PauseMusic();
            else Mix_Pause(c);
        }
    }
}

void Audio::resume(int channel) {
    for (int c = 1; c <= kChannels; ++c) {
        if (channel != 0 && c != channel) continue;
        auto& ch = ch_[c];
        if (!ch.playing || !ch.paused) continue;
        ch.paused = false;
        if (device_) {
            if (ch.handle && ch.handle->music) Mix_ResumeMusic();
            else Mix_Resume(c);
        }
    }
}

void Audio::setVolume(double v, int channel) {
    v = std::clamp(v, 0.0, 1.0);
    if (channel == 0) {
        master_ = v;
        for (int c = 1; c <= kChannels; ++c) applyVolume(c);
        return;
    }
    if (channel < 0 || channel > kChannels) return;
    ch_[channel].volume = v;
    // A running fade would overwrite the new volume at the next update, so it is dropped, along
    // with any stop due at its end.
    ch_[channel].fading = false;
    applyVolume(channel);
}

double Audio::getVolume(int channel) const {
    if (channel == 0) return master_;
    if (channel < 0 || channel > kChannels) return 0;
    return ch_[channel].volume;
}

// Only records the fade; update carries it out. With 0 ms the target is reached at the next
// update.
void Audio::fade(int c, double ms, double volume, bool stopAtEnd) {
    if (c <= 0 || c > kChannels) return;
    auto& ch = ch_[c];
    ch.fadeFrom = ch.volume;
    ch.fadeTo = std::clamp(volume, 0.0, 1.0);
    ch.fadeStart = frameClock().nowMs();
    ch.fadeTime = std::max(0.0, ms);
    ch.fading = true;
    ch.stopAfterFade = stopAtEnd;
}

bool Audio::isChannelPlaying(int c) const { return c > 0 && c <= kChannels && ch_[c].playing && !ch_[c].paused; }
bool Audio::isChannelPaused(int c) const { return c > 0 && c <= kChannels && ch_[c].playing && ch_[c].paused; }

void Audio::update(double nowMs) {
    for (int c = 1; c <= kChannels; ++c) {
        auto& ch = ch_[c];
        // Both start times move along with the clock: a sound started at 1000 and paused for a 16
        // ms frame counts from 1016.
        if (ch.playing && ch.paused) {
            // Paused time does not count for fades or for the end of a sound.
            ch.fadeStart += frameClock().frameStepMs();
            ch.startedAt += frameClock().frameStepMs();
            continue;
        }
        // A channel's volume fades whether or not something plays on it.
        if (ch.fading) {
            // The share of the fade done: 100 ms into a 400 ms fade from 1 to 0.5, p is 0.25 and
            // the volume 0.875.
            double p = ch.fadeTime <= 0 ? 1 : std::clamp((nowMs - ch.fadeStart) / ch.fadeTime, 0.0, 1.0);
            ch.volume = ch.fadeFrom + (ch.fadeTo - ch.fadeFrom) * p;
            applyVolume(c);
            if (p >= 1) {
                ch.fading = false;
                // The callback may have started another sound here, so the channel is left alone
                // until the next update.
                if (ch.stopAfterFade && ch.playing) { finish(c, false); continue; }
            }
        }
        if (!ch.playing) continue;
        // An endless sound is never ended by the check below, only by a stop, a fade that stops, a
        // new play or a reset.
        if (ch.loops < 0) continue;
        bool ended = false;
        if (device_ && ch.handle && ch.handle->chunk) ended = !Mix_Playing(c);
        else if (device_ && ch.handle && ch.handle->music) ended = !Mix_PlayingMusic();
        else if (ch.duration > 0) ended = nowMs - ch.startedAt >= ch.duration * (ch.loops + 1);
        else ended = true; // silent sound: it ends on the next update
        if (ended) finish(c, true);
    }
}

nlohmann::json Audio::probe() const {
    nlohmann::json out = nlohmann::json::object();
    out["device"] = device_;
    out["masterVolume"] = master_;
    int rate = 0, outChannels = 0;
    Uint16 fmt = 0;
    if (device_) Mix_QuerySpec(&rate, &fmt, &outChannels);
    out["rate"] = rate;
    out["decodedBytes"] = decodedBytes_;
    nlohmann::json chans = nlohmann::json::object();
    for (int c = 1; c <= kChannels; ++c) {
        auto& ch = ch_[c];
        // Idle channels at full volume are left out, except 1 and 2, which are listed whatever
        // their state.
        if (!ch.playing && ch.volume == 1 && c > 2) continue;
        chans[std::to_string(c)] = {{"file", ch.playing ? ch.file : ""}, {"loops", ch.loops},
                                    {"volume", ch.volume}, {"playing", ch.playing && !ch.paused},
                                    {"paused", ch.paused}};
    }
    out["channels"] = chans;
    nlohmann::json started = nlohmann::json::array();
    for (size_t i = 0; i < startedCount_; ++i) { // the oldest first
        // Steps back from the next slot by the number kept: with 3 kept and the next slot 3, it
        // starts at 0; with the ring full and the next slot 5, it starts at 5, the oldest.
        const auto& s = started_[(startedNext_ + kStartedKept - startedCount_ + i) % kStartedKept];
        started.push_back({{"file", s.file}, {"frame", s.frame}, {"sample", s.sample}});
    }
    out["started"] = started;
    return out;
}

void Audio::reset() {
    for (int c = 1; c <= kChannels; ++c) {
        // Comes before the wipe, which would otherwise lose the callback and leave the mixer
        // playing.
        finish(c, false);
        ch_[c] = Channel{};
    }
    master_ = 1;
    startedNext_ = startedCount_ = 0;
}

} // namespace platform
