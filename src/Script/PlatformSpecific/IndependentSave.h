#pragma once
// The app-wide save "appSave": one JSON object shared by every save slot.
// Each owner writes and reads its own top-level key; a few early readers
// take single values from the file before any manager exists.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    // An owner that repaired its record while loading asks for the file to be
    // written once every owner has loaded (writing earlier would lose the others).
    bool writeAfterLoad = false;

    void init();

    // The owners' keys in the order the file holds them (this save's own key last).
    static const std::vector<std::string>& keyOrder();
    // An owner registers its own `saveIndependent(record)` and
    // `loadIndependent(record)` under its key; the save holds it weakly, so an
    // owner that is gone simply adds nothing. Registering a key again replaces it.
    template <class Owner>
    void own(const std::string& key, std::weak_ptr<Owner> weak) {
        addOwner(key, [weak](nlohmann::ordered_json& r) { if (auto o = weak.lock()) o->saveIndependent(r); },
                 [weak](const nlohmann::ordered_json& r) { if (auto o = weak.lock()) o->loadIndependent(r); });
    }
    // The pause and the start of a map change: books the dispenser's time,
    // then writes the file. Nothing when there is no app-wide save.
    static void pauseDispenserAndSave();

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
    // Read once while the file stays as it is: the early readers and the
    // load at start all ask for it.
    static ReadResult readFile();
    // How many times the file has been parsed (tests).
    std::size_t fileReads() const { return fileReads_; }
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

private:
    struct Owner {
        std::string key;
        std::function<void(nlohmann::ordered_json&)> save;
        std::function<void(const nlohmann::ordered_json&)> load;
    };
    void addOwner(const std::string& key, std::function<void(nlohmann::ordered_json&)> save,
                  std::function<void(const nlohmann::ordered_json&)> load);
    void saveOwn(nlohmann::ordered_json& record) const;
    void loadOwn(const nlohmann::ordered_json& record);

    std::vector<Owner> owners_; // in key order
    // The last parse and the file it came from: a write renames a new file in, so another inode.
    struct FileMark {
        std::string path;
        unsigned long long inode = 0, size = 0;
        long long seconds = 0, nanoseconds = 0;
        bool operator==(const FileMark&) const = default;
    };
    std::optional<std::pair<FileMark, ReadResult>> lastRead_;
    std::size_t fileReads_ = 0;
};

} // namespace Script::PlatformSpecific
