/*
 * Holds the user's settings for the scene and guards what may enter them. init() takes the build's
 * defaults through the clamping setters, and loadIndependent() then lays stored values over them,
 * field by field, so one bad value does not cost the others. saveIndependent() writes the same
 * keys that loading reads. skipDialogs is in neither: it comes from the build settings alone.
 */
#include "Script/PlatformSpecific/SettingManager.h"

#include <algorithm>

#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "Text/NewGameState.h"

namespace Script::PlatformSpecific {

std::shared_ptr<SettingManager> SettingManager::get() {
    if (!scene.SettingManager) scene.SettingManager = std::make_shared<SettingManager>();
    return scene.SettingManager;
}

namespace {
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Gives one of the three codes that loadIndependent() accepts, falling back to "1" when the build
// setting is absent, not a string or another code.
std::string buildLanguage() {
    auto it = Text::NewGameState::get().find("lang");
    if (it != Text::NewGameState::get().end() && it->is_string()) {
        std::string c = it->get<std::string>();
        if (c == "0" || c == "1" || c == "2") return c;
    }
    return "1";
}
} // namespace

void SettingManager::init() {
    // weak_from_this() yields a usable pointer only when a shared_ptr already owns this object, as
    // it does when made by get().
    IndependentSave::get()->own("SettingManager", weak_from_this());
    using Text::NewGameState;
    scene.SettingManager = get();
    setSoundScale(NewGameState::number("soundVolume", 1));
    setMusicScale(NewGameState::number("musicVolume", 1));
    // The cast drops any fraction, so 2.9 becomes 2. A result outside 1 ... 3 is ignored by the
    // setter and leaves the speed as it was.
    setDialogSpeed(static_cast<int>(NewGameState::number("dialogSpeed", 2)));
    setJoyStickAlpha(NewGameState::number("joystickOpacity", 0.5));
    vibration = NewGameState::flag("isVibrationEnabled", true);
    analytics = NewGameState::flag("isAnalyticsEnabled", true);
    skipDialogs = NewGameState::flag("skipDialogs", false);
}

void SettingManager::setSoundScale(std::optional<double> v) {
    if (v) soundScale = clamp01(*v);
}
void SettingManager::setMusicScale(std::optional<double> v) {
    if (v) musicScale = clamp01(*v);
}
void SettingManager::setJoyStickAlpha(std::optional<double> v) {
    if (v) joyStickAlpha = clamp01(*v);
}
void SettingManager::setDialogSpeed(std::optional<int> v) {
    if (v && *v >= 1 && *v <= 3) dialogSpeed = *v;
}

void SettingManager::saveIndependent(nlohmann::ordered_json& record) const {
    record["SettingManager"] = {{"soundScale", soundScale}, {"musicScale", musicScale}, {"dialogSpeed", dialogSpeed},
                                {"joyStickAlpha", joyStickAlpha}, {"vibration", vibration}, {"fps", fps},
                                {"language", language}, {"reset", reset}, {"analytics", analytics}};
}

void SettingManager::loadIndependent(const nlohmann::ordered_json& record) {
    auto rit = record.find("SettingManager");
    if (rit == record.end()) {
        // Without a stored record the flag must not stay raised; the other settings keep their
        // present values.
        reset = false;
        return;
    }
    if (!rit->is_object()) {
        scene.log("appSave: the SettingManager record is not an object; the default settings stay");
        reset = false;
        return;
    }
    const auto& r = *rit;
    // Faults are gathered here while the fields are read, so that a damaged record gives a single
    // log line.
    std::vector<std::string> wrong;
    auto bad = [&](const char* key, const nlohmann::ordered_json& v) { wrong.push_back(std::string(key) + " " + v.dump()); };
    auto volume = [&](const char* key, double& field) {
        auto it = r.find(key);
        if (it == r.end()) return;
        if (!it->is_number()) return bad(key, *it);
        double v = it->get<double>();
        // A number out of range is reported but still used: 1.4 is listed and stored as 1. A value
        // of another type is listed and leaves the field alone.
        if (v < 0 || v > 1) bad(key, *it);
        field = clamp01(v);
    };
    auto boolean = [&](const char* key, bool& field) {
        auto it = r.find(key);
        if (it == r.end()) return;
        if (!it->is_boolean()) return bad(key, *it);
        field = it->get<bool>();
    };
    volume("soundScale", soundScale);
    volume("musicScale", musicScale);
    if (auto it = r.find("dialogSpeed"); it != r.end()) {
        // The type is tested before the range because get<int>() throws on a string. A stored 2.0
        // is a floating-point number, so it is refused.
        if (it->is_number_integer() && it->get<int>() >= 1 && it->get<int>() <= 3) dialogSpeed = it->get<int>();
        else bad("dialogSpeed", *it);
    }
    volume("joyStickAlpha", joyStickAlpha);
    boolean("vibration", vibration);
    if (auto it = r.find("fps"); it != r.end()) {
        // Unlike the dialog speed, a floating-point 60.0 passes here; any number but 30 and 60 is
        // refused.
        if (it->is_number() && (it->get<double>() == 30 || it->get<double>() == 60)) fps = it->get<int>();
        else bad("fps", *it);
    }
    if (auto it = r.find("language"); it != r.end()) {
        std::string code = it->is_string() ? it->get<std::string>() : "";
        if (code == "0" || code == "1" || code == "2") language = code;
        else if (it->is_string() && code.empty()) language.clear(); // never chosen
        else {
            bad("language", *it);
            language = buildLanguage();
        }
    }
    boolean("reset", reset);
    boolean("analytics", analytics);
    if (!wrong.empty()) {
        std::string list;
        // Gives, for example, "soundScale 1.4, fps 45".
        for (auto& w : wrong) list += (list.empty() ? "" : ", ") + w;
        scene.log("appSave: SettingManager values out of range or of the wrong type were replaced: " + list);
    }
}

} // namespace Script::PlatformSpecific
