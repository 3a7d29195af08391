#pragma once
// Music and sound effects: one looping track on the music channel with
// fades and ducking, effects by name on the free channels, random hit and
// death variants per enemy family, and the field's pause and clear cycle.
// The effect names and their files are the data module "Setting.SoundEffects".
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Audio.h"

namespace Script::Game::Fields {

class MediaManager {
public:
    using json = nlohmann::ordered_json;

    static constexpr int BGM_CHANNEL = 1;
    static constexpr int AMBIENCE_CHANNEL = 2;
    static constexpr const char* SOUND_PATH = "Audio/sfx/";
    static constexpr double FADE_OUT_VOLUME = 0.3;
    static constexpr double OFF_VOLUME = 0;
    static constexpr double HARD_CODED_SFX_VOLUME = 0.8;
    static constexpr double PAUSED_MUSIC_FACTOR = 0.2;
    static constexpr double DEFAULT_FADE_TIME = 500;

    // The user settings it reads; absent getters fall back to the build settings.
    struct Settings {
        std::function<double()> soundScale;
        std::function<double()> musicScale;
        std::function<bool()> vibration;
    };

    struct HitDieGroup {
        int count = 0;
        std::vector<std::string> detailNames;
    };

    explicit MediaManager(Settings settings = {});
    ~MediaManager();
    MediaManager(const MediaManager&) = delete;
    MediaManager& operator=(const MediaManager&) = delete;

    void initialize();
    void playSound(const std::string& name, int loop = 0, bool wuc = false);
    void stopSound(const std::string& name);
    void playHitDieSound(const std::string& name, const std::string& hitOrDie);
    void playBGM(std::optional<std::string> name, std::optional<double> volume = std::nullopt,
                 std::optional<double> fadeTime = std::nullopt, bool isForced = false);
    void playPlaceBGM(const std::string& sceneName);
    void stopMusic();
    void stopBGM();
    void stopAmbience();
    void fadeOutMusic(std::optional<double> value = std::nullopt, std::optional<double> delay = std::nullopt);
    void fadeInMusic(std::optional<double> time = std::nullopt);
    void setSoundVolume(std::optional<double> volume = std::nullopt);
    void setMusicVolume(std::optional<double> volume = std::nullopt);
    void setVibrationEnabled(std::optional<bool> isEnabled = std::nullopt);
    void loweredMusicVolume();
    void recoverMusicVolume();
    void muteMusicVolume();
    void pause();
    void resume();
    void clearPausedSFX();
    void onClearMap();
    void removeAll();
    void save(json& savedState) const;
    void load(const json& loadedState);

    // What the probe shows: the track, the volumes and the effect on each channel.
    nlohmann::json probe() const;

    // The file of an effect name, "" when the name is unknown.
    std::string fileOf(const std::string& name) const;
    static std::string playSoundSignal(const std::string& name, int loop);

    // The `bgm` of a place row; the default reads the place table "Text.TownList".
    std::function<std::optional<std::string>(const std::string& place)> placeBgm;

    std::map<std::string, platform::AudioPtr> sfxs;
    std::map<int, std::string> sfxChannels;
    std::map<std::string, HitDieGroup> hitDie;
    platform::AudioPtr bgm;
    std::string bgmName;
    std::optional<std::string> lastName;
    platform::AudioPtr ambience;
    std::string ambienceName;
    double soundVolume = 1;
    double musicVolume = 1;
    bool isVibrationEnabled = true;

private:
    void readEffectTable();
    void loadEffect(const std::string& name);
    void loadHitDieGroup(const HitDieGroup& group);
    void startSound(const std::string& name, int loop, bool wuc);
    void setMusicChannels(double volume);
    double settingMusicScale() const;

    Settings settings_;
    std::map<std::string, std::string> files_;           // effect name -> path
    std::vector<std::string> effectOrder_;                 // the group effects, in loading order
    std::map<std::string, std::string> borrowedBy_;        // enemy kind -> family
    std::set<std::string> missing_;                        // effects whose file is not there
    std::set<std::string> silentHitDie_;                   // hit and death groups there are none of, said once a map
    std::shared_ptr<int> life_ = std::make_shared<int>(0); // owner of our timers
};

} // namespace Script::Game::Fields
