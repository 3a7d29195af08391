/*
 * Plays the game's sound effects and background music through the platform audio layer.
 * Construction reads an effect table into name-to-path maps, loads a handle for each name and
 * applies the volume settings. Effects go from playSound or playHitDieSound to startSound, which
 * records the channel in sfxChannels so that stopping, pausing and clearing can find it later.
 * Music runs on its own fixed channels, and a track change fades the old track before a timer
 * starts the new one. Callbacks that can outlive the manager hold a weak pointer to life_ and do
 * nothing once it has expired.
 */
#include "Script/Game/Fields/MediaManager.h"

#include <algorithm>

#include "Script/Tools/Utils.h"
#include "Text/NewGameState.h"
#include "platform/DataModules.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Timers.h"

namespace Script::Game::Fields {

namespace Utils = Script::Tools::Utils;
using platform::audio;

namespace {

bool fileExists(const std::string& path) { return platform::soundFile(path).has_value(); }

// Gives no value when the table, the row or a string "bgm" is absent; playBGM then falls back to
// its default track. Only a missing row is logged, once per place, since a row without music is
// accepted silently.
std::optional<std::string> townListBgm(const std::string& place) {
    if (!platform::data().exists("Text.TownList")) return std::nullopt;
    auto table = platform::data().get("Text.TownList");
    if (!table || !table->is_object()) return std::nullopt;
    auto row = table->find(place);
    if (row == table->end() || !row->is_object()) {
        platform::log().once(platform::LogLevel::Warning, "bgm-row:" + place, "No place row for the music of " + place);
        return std::nullopt;
    }
    auto bgm = row->find("bgm");
    if (bgm == row->end() || !bgm->is_string()) return std::nullopt;
    return bgm->get<std::string>();
}

} // namespace

// placeBgm is a replaceable hook, so the source of place music can be swapped without touching
// playPlaceBGM.
MediaManager::MediaManager(Settings settings) : settings_(std::move(settings)) {
    placeBgm = townListBgm;
    initialize();
}

MediaManager::~MediaManager() { removeAll(); }

// The waiting and the signalling side must both build the name here from the same unclamped loop
// value, or the waiter never wakes. For "bell" and 2 it is "mediamanager-playsound-bell-2".
std::string MediaManager::playSoundSignal(const std::string& name, int loop) {
    return "mediamanager-playsound-" + name + "-" + std::to_string(loop);
}

// Fills the path maps only and loads no audio. All four containers are emptied first, so a missing
// table leaves no effects rather than stale ones.
void MediaManager::readEffectTable() {
    files_.clear();
    effectOrder_.clear();
    borrowedBy_.clear();
    hitDie.clear();
    auto table = platform::data().get("Setting.SoundEffects");
    if (!table || !table->is_object()) {
        platform::log().error("MediaManager: the effect table Setting.SoundEffects is missing or malformed");
        return;
    }
    for (auto& g : table->value("groups", json::array())) {
        if (!g.is_object()) continue;
        std::string folder = g.value("folder", ""), prefix = g.value("prefix", "");
        json overrides = g.value("files", json::object());
        for (auto& n : g.value("names", json::array())) {
            if (!n.is_string()) continue;
            std::string name = n.get<std::string>();
            // An override replaces prefix and name together but still sits under the group's
            // folder. With folder "ui/", prefix "ui-" and name "tap", the path ends in
            // "ui/ui-tap.mp3"; an override of "click" makes it "ui/click.mp3".
            std::string stem = overrides.contains(name) && overrides[name].is_string()
                                   ? overrides[name].get<std::string>()
                                   : prefix + name;
            files_[name] = std::string(SOUND_PATH) + folder + stem + ".mp3";
            effectOrder_.push_back(name);
        }
    }
    json hd = table->value("hitDie", json::object());
    std::string folder = hd.value("folder", "hit-die/");
    json families = hd.value("families", json::object());
    // A family "wolf" with die 1 and hit 2 yields the groups "wolf-die" and "wolf-hit", with
    // variants "wolf-die1", "wolf-hit1" and "wolf-hit2". Numbering starts at 1, which
    // playHitDieSound relies on when it draws a variant. A kind with a zero or absent count gets
    // no group, and that absence is what sends the lookup to borrowedBy_.
    for (auto& [family, counts] : families.items()) {
        for (const char* kind : {"die", "hit"}) {
            int count = counts.is_object() ? counts.value(kind, 0) : 0;
            if (count <= 0) continue;
            HitDieGroup group;
            group.count = count;
            std::string groupName = family + "-" + kind;
            for (int i = 1; i <= count; ++i) {
                std::string variant = groupName + std::to_string(i);
                group.detailNames.push_back(variant);
                files_[variant] = std::string(SOUND_PATH) + folder + variant + ".mp3";
            }
            hitDie[groupName] = std::move(group);
        }
    }
    json borrowed = hd.value("borrowedBy", json::object());
    for (auto& [kind, family] : borrowed.items())
        if (family.is_string()) borrowedBy_[kind] = family.get<std::string>();
}

std::string MediaManager::fileOf(const std::string& name) const {
    auto it = files_.find(name);
    return it == files_.end() ? std::string() : it->second;
}

// A name without a table entry is ignored, so it never enters sfxs and playSound will skip it.
void MediaManager::loadEffect(const std::string& name) {
    std::string path = fileOf(name);
    if (path.empty()) return;
    // Missing files still get a silent handle, so what plays shows in the probe.
    if (!fileExists(path)) missing_.insert(name);
    sfxs[name] = audio().loadSound(path, false);
}

void MediaManager::loadHitDieGroup(const HitDieGroup& group) {
    for (auto& v : group.detailNames) loadEffect(v);
}

// The table has to be read before the loading loops, which walk effectOrder_ and hitDie. Volumes
// from the settings callbacks win over the stored game state, which is read only when a callback
// is not set.
void MediaManager::initialize() {
    audio().reserveChannels(2);
    audio().setVolume(1, 0);
    sfxs.clear();
    missing_.clear();
    readEffectTable();
    for (auto& name : effectOrder_) loadEffect(name);
    for (auto& [_, group] : hitDie) loadHitDieGroup(group);
    if (!missing_.empty())
        platform::log().info("MediaManager: " + std::to_string(missing_.size()) + " of " +
                             std::to_string(sfxs.size()) +
                             " sound effect files are missing; each is silent and logged at its first play");
    setSoundVolume(settings_.soundScale ? settings_.soundScale() : Text::NewGameState::number("soundVolume", 1));
    setMusicVolume(settings_.musicScale ? settings_.musicScale() : Text::NewGameState::number("musicVolume", 1));
    setVibrationEnabled(settings_.vibration ? settings_.vibration()
                                            : Text::NewGameState::flag("isVibrationEnabled", true));
}

// With wuc set, the paths for an unknown name, a refused play and a finished sound each raise the
// signal, because a coroutine may be suspended on it. A new early return here needs the same call.
void MediaManager::startSound(const std::string& name, int loop, bool wuc) {
    auto it = sfxs.find(name);
    // Only a waiting caller listens for the signal: a footstep or a blow names none.
    const std::string signal = wuc ? playSoundSignal(name, loop) : std::string();
    if (it == sfxs.end()) {
        if (wuc) Utils::checkSignal(signal);
        return;
    }
    if (missing_.count(name))
        platform::log().once(platform::LogLevel::Warning, "sfx-missing:" + name,
                             "Sound effect file missing, silent: " + fileOf(name));
    platform::PlayOptions opt;
    opt.loops = std::max(0, loop);
    std::weak_ptr<int> life = life_;
    // The completion handler is built before play returns the channel number, so the number
    // reaches it through this shared cell, filled in after a successful start.
    auto channel = std::make_shared<int>(0);
    opt.onComplete = [this, life, channel, wuc, signal](bool) {
        if (life.expired()) return;
        sfxChannels.erase(*channel);
        if (wuc) Utils::checkSignal(signal);
    };
    int c = audio().play(it->second, std::move(opt));
    if (c <= 0) {
        // Every channel busy: the effect is dropped, but a waiting caller goes on.
        if (wuc) Utils::checkSignal(signal);
        return;
    }
    *channel = c;
    audio().setVolume(soundVolume * HARD_CODED_SFX_VOLUME, c);
    sfxChannels[c] = name;
}

// Outside a coroutine nothing can be suspended, so wuc is dropped and the sound starts directly.
// Inside one, the start is handed to the main thread and the caller then waits if asked. The
// unknown-name check comes first, so such a call returns without waiting.
void MediaManager::playSound(const std::string& name, int loop, bool wuc) {
    if (!sfxs.count(name)) return;
    if (!Utils::isInCoroutine()) {
        startSound(name, loop, false);
        return;
    }
    std::weak_ptr<int> life = life_;
    Utils::runInMainThread([this, life, name, loop, wuc] {
        if (!life.expired()) startSound(name, loop, wuc);
    }, true);
    if (wuc) Utils::waitSignal(playSoundSignal(name, loop));
}

void MediaManager::stopSound(const std::string& name) {
    // Channels are gathered first because erasing from sfxChannels while looping over it would
    // invalidate the iterator.
    std::vector<int> channels;
    for (auto& [c, n] : sfxChannels)
        if (n == name) channels.push_back(c);
    for (int c : channels) {
        audio().stop(c);
        sfxChannels.erase(c);
    }
}

// The kind's own group is preferred and borrowing is decided separately for "hit" and "die": a
// kind with its own hit sounds but no die sounds borrows only the latter.
void MediaManager::playHitDieSound(const std::string& name, const std::string& hitOrDie) {
    std::string groupName = name + "-" + hitOrDie;
    if (!hitDie.count(groupName)) {
        auto b = borrowedBy_.find(name);
        groupName = (b == borrowedBy_.end() ? name : b->second) + "-" + hitOrDie;
    }
    auto g = hitDie.find(groupName);
    if (g == hitDie.end() || g->second.count <= 0) {
        // A kind without sounds is hit dozens of times a fight: said once a map.
        if (silentHitDie_.insert(groupName).second) platform::log().info("HitDie nil, " + groupName);
        return;
    }
    // onClearMap drops these handles, so the first use on a new map loads the whole group again.
    // Testing variant 1 is enough, as a group is loaded and dropped as a whole.
    if (!sfxs.count(groupName + "1")) loadHitDieGroup(g->second);
    long r = platform::rng().random(1L, static_cast<long>(g->second.count));
    playSound(groupName + std::to_string(r));
}

void MediaManager::playBGM(std::optional<std::string> name, std::optional<double> volume,
                           std::optional<double> fadeTime, bool isForced) {
    // lastName is the last track requested, not the one heard: it is set before the fade ends, so
    // repeating a request during the fade does nothing. Two requests without a name also count as
    // equal.
    if (name == lastName && !isForced) return;
    lastName = name;
    double fade = std::max(0.0, fadeTime.value_or(DEFAULT_FADE_TIME));
    audio().fade(BGM_CHANNEL, fade, 0);
    std::weak_ptr<int> life = life_;
    // A plain timer: track switches go on while the field is paused.
    platform::timers().performWithDelay(
        fade,
        [this, name, volume, fade](const platform::TimerEvent&) {
            // The old stream is stopped before its handle is released and before the new one takes
            // the same channel. The fade time is used twice, out and then in, so a fade of 500
            // brings the new track to full volume about 1000 after the call.
            if (audio().isChannelPlaying(BGM_CHANNEL) || audio().isChannelPaused(BGM_CHANNEL))
                audio().stop(BGM_CHANNEL);
            bgm.reset();
            std::string track = name.value_or("attack1");
            auto stream = audio().loadStream("Audio/bgm/" + track + ".mp3");
            audio().setVolume(volume.value_or(musicVolume), BGM_CHANNEL);
            platform::PlayOptions opt;
            opt.channel = BGM_CHANNEL;
            opt.loops = -1;
            opt.fadeIn = fade;
            audio().play(stream, std::move(opt));
            bgm = stream;
            bgmName = track;
        },
        1, life);
}

void MediaManager::playPlaceBGM(const std::string& sceneName) {
    playBGM(placeBgm ? placeBgm(sceneName) : std::nullopt);
}

void MediaManager::stopBGM() {
    if (audio().isChannelPlaying(BGM_CHANNEL) || audio().isChannelPaused(BGM_CHANNEL)) audio().stop(BGM_CHANNEL);
    bgm.reset();
    bgmName.clear();
}

void MediaManager::stopAmbience() {
    if (audio().isChannelPlaying(AMBIENCE_CHANNEL) || audio().isChannelPaused(AMBIENCE_CHANNEL))
        audio().stop(AMBIENCE_CHANNEL);
    ambience.reset();
    ambienceName.clear();
}

void MediaManager::stopMusic() {
    stopBGM();
    stopAmbience();
}

// The given value becomes the target only when a delay comes with it; alone, it serves just for
// the check that it lies below musicVolume. Otherwise the target is FADE_OUT_VOLUME, or OFF_VOLUME
// when the music is already no louder than that. musicVolume itself stays unchanged, so
// fadeInMusic can return to it.
void MediaManager::fadeOutMusic(std::optional<double> value, std::optional<double> delay) {
    if (value && *value >= musicVolume) return;
    double target, time;
    if (value && delay) {
        target = *value;
        time = *delay;
    } else {
        target = musicVolume > FADE_OUT_VOLUME ? FADE_OUT_VOLUME : OFF_VOLUME;
        time = delay.value_or(DEFAULT_FADE_TIME);
    }
    for (int c : {BGM_CHANNEL, AMBIENCE_CHANNEL}) audio().fade(c, time, target);
}

void MediaManager::fadeInMusic(std::optional<double> time) {
    for (int c : {BGM_CHANNEL, AMBIENCE_CHANNEL}) audio().fade(c, time.value_or(DEFAULT_FADE_TIME), musicVolume);
}

void MediaManager::setSoundVolume(std::optional<double> volume) {
    soundVolume = volume.value_or(1);
    for (auto& [c, _] : sfxChannels) audio().setVolume(soundVolume, c);
}

void MediaManager::setMusicChannels(double volume) {
    audio().setVolume(volume, BGM_CHANNEL);
    audio().setVolume(volume, AMBIENCE_CHANNEL);
}

void MediaManager::setMusicVolume(std::optional<double> volume) {
    musicVolume = volume.value_or(1);
    setMusicChannels(musicVolume);
}

void MediaManager::setVibrationEnabled(std::optional<bool> isEnabled) { isVibrationEnabled = isEnabled.value_or(true); }

double MediaManager::settingMusicScale() const {
    return settings_.musicScale ? settings_.musicScale() : Text::NewGameState::number("musicVolume", 1);
}

// Lowers the channels without writing musicVolume, which is how recoverMusicVolume finds the level
// to restore. The base is the setting read afresh, not musicVolume.
void MediaManager::loweredMusicVolume() { setMusicChannels(settingMusicScale() * PAUSED_MUSIC_FACTOR); }
void MediaManager::recoverMusicVolume() { setMusicChannels(musicVolume); }
void MediaManager::muteMusicVolume() { setMusicChannels(musicVolume); }

// Music keeps playing at a reduced level, while effects halt on their channels and stay in
// sfxChannels for resume or clearPausedSFX.
void MediaManager::pause() {
    loweredMusicVolume();
    for (auto& [c, _] : sfxChannels) audio().pause(c);
}

void MediaManager::resume() {
    recoverMusicVolume();
    for (auto& [c, _] : sfxChannels) audio().resume(c);
}

void MediaManager::clearPausedSFX() {
    // The map is copied and emptied before any stop, so a completion handler that runs during a
    // stop and erases its own entry cannot disturb the loop.
    auto channels = sfxChannels;
    sfxChannels.clear();
    for (auto& [c, _] : channels) audio().stop(c);
}

// Frees the hit and die handles but keeps hitDie and files_, from which playHitDieSound can reload
// them. Other effects stay loaded across maps. Emptying silentHitDie_ lets a kind without sounds
// be logged again on the next map.
void MediaManager::onClearMap() {
    clearPausedSFX();
    silentHitDie_.clear();
    for (auto& [_, group] : hitDie)
        for (auto& v : group.detailNames) sfxs.erase(v);
}

void MediaManager::removeAll() {
    onClearMap();
    sfxs.clear();
}

// Only an empty object is stored and load ignores its input; volumes and vibration are taken from
// the settings at construction.
void MediaManager::save(json& savedState) const { savedState["MediaManager"] = json::object(); }

void MediaManager::load(const json&) {}

// During a track change lastName already names the new track while bgmName still holds the old
// one.
nlohmann::json MediaManager::probe() const {
    nlohmann::json channels = nlohmann::json::object();
    for (auto& [c, n] : sfxChannels) channels[std::to_string(c)] = n;
    return {{"bgmName", bgmName},
            {"lastName", lastName ? nlohmann::json(*lastName) : nlohmann::json()},
            {"soundVolume", soundVolume},
            {"musicVolume", musicVolume},
            {"isVibrationEnabled", isVibrationEnabled},
            {"loadedEffects", sfxs.size()},
            {"sfxChannels", channels}};
}

} // namespace Script::Game::Fields
