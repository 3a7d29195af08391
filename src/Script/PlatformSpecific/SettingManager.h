#pragma once
// The user's settings: volumes, dialog speed, stick opacity, vibration,
// analytics consent, frame rate, language and the clean-reinstall flag.
// Defaults come from the build settings; stored values from the app-wide save.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Script::PlatformSpecific {

class SettingManager : public std::enable_shared_from_this<SettingManager> {
public:
    // The singleton of the scene, made on first use (the build configuration's
    // frame-rate read is usually first).
    static std::shared_ptr<SettingManager> get();

    double soundScale = 1;
    double musicScale = 1;
    int dialogSpeed = 2;
    double joyStickAlpha = 0.5;
    bool vibration = true;
    bool analytics = true;
    int fps = 60;
    std::string language;   // empty until stored
    bool reset = false;
    bool skipDialogs = false;

    void init();

    double getSoundScale() const { return soundScale; }
    double getMusicScale() const { return musicScale; }
    int getDialogSpeed() const { return dialogSpeed; }
    double getJoyStickAlpha() const { return joyStickAlpha; }
    bool isVibrationEnabled() const { return vibration; }
    bool isAnalyticsEnabled() const { return analytics; }

    // Absent values are ignored; others are clamped to 0 ... 1.
    void setSoundScale(std::optional<double> v);
    void setMusicScale(std::optional<double> v);
    void setJoyStickAlpha(std::optional<double> v);
    // Only 1, 2 or 3 are taken.
    void setDialogSpeed(std::optional<int> v);
    void setMaxFPS(bool isMax) { fps = isMax ? 60 : 30; }
    void setLanguage(bool isEnglish) { language = isEnglish ? "1" : "2"; }
    void setResetFlag(bool b) { reset = b; }
    void enableVibration() { vibration = true; }
    void disableVibration() { vibration = false; }
    void enableAnalytics() { analytics = true; }
    void disableAnalytics() { analytics = false; }

    void saveIndependent(nlohmann::ordered_json& record) const;
    // Stored values are checked: a value of the wrong type or out of range
    // keeps the current one (volumes are clamped, an unknown language code
    // gives the build's default), with one log line naming what was wrong.
    void loadIndependent(const nlohmann::ordered_json& record);
};

} // namespace Script::PlatformSpecific
