#pragma once
// The app-wide save "appSave": one JSON object shared by every save slot.
// Each owner writes and reads its own top-level key; a few early readers
// take single values from the file before any manager exists.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace Script::PlatformSpecific {

class RubyDispenser;

class IndependentSave {
public:
    static constexpr const char* kFileName = "appSave";

    // The singleton of the scene, made on first use.
    static std::shared_ptr<IndependentSave> get();

    bool adsExplosion = false;
    std::shared_ptr<RubyDispenser> rubyDispenser;

    void init();
    // Gathers every owner's key in the fixed order and writes the file whole
    // and atomically. False (and one log line) when it could not be written;
    // the previous file then stays as it was.
    bool save();
    // Reads the file and hands the record to every owner. A file that exists
    // but cannot be read is first moved aside (see keepUnreadableAside), so a
    // later save never overwrites what it held.
    void load();

    bool isAdsExplosionActivated() const { return false; }
    void activateAdsExplosion() {}
    void deactivateAdsExplosion() { adsExplosion = false; }

    // The record to write, in key order (save() writes exactly this).
    nlohmann::ordered_json buildRecord() const;

    // The file as an object: nullopt when missing; an empty object (with
    // `unreadable` set) when it exists but is not a JSON object.
    struct ReadResult {
        std::optional<nlohmann::ordered_json> record;
        bool unreadable = false;
        std::string error;
    };
    static ReadResult readFile();
    // Renames an unreadable "appSave" to "appSave.unreadable-<n>" (first free n);
    // returns the new name, or empty when it could not be moved.
    static std::string keepUnreadableAside();

    // The "SettingManager" record of the file, or an empty object (missing file,
    // unreadable file or no record: each logged once, never fatal).
    static nlohmann::ordered_json readSettingsRecord();

    // Music volume, sound volume.
    static std::pair<double, double> loadScaleOnly();
    static int loadFPSOnly();
    static std::string loadLangOnly();
    static bool loadResetFlagOnly();
    // The clean-reinstall default when a settings record lacks `reset`.
    static bool defaultResetFlag();
};

} // namespace Script::PlatformSpecific
