#pragma once
// The save slots: "saveSlot<n>" in the documents folder, one JSON object
// whose top-level keys each belong to one owner, written in a fixed order.
// The field builds the record through the owners and hands a loaded one
// back to them. An owner that does not exist yet is stood in for by a
// keeper of its record, so a slot loaded and saved again loses nothing.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Script::Game::Fields {

class SaveSlot {
public:
    using json = nlohmann::ordered_json;

    struct Owner {
        std::function<void(json& savedState)> save;
        std::function<void(const json& loadedState)> load;
    };

    // What the slot needs of the field and the world.
    struct Hooks {
        std::function<std::string()> noonOrNightPeriod;                 // `lastPeriod` to save
        std::function<void(const std::string&)> setLastPeriod;          // after a load
        std::function<void(int slot)> settlePendingRuby;                // before a save
        std::function<void(bool saved)> slotWritten;                    // after it, written or not
        std::function<void()> saveAppWide;                              // at every save
        std::function<bool(const std::string& map, const std::string& type)> isKnownMap;
        // A readable slot is about to replace the game in play.
        std::function<void()> replacing;
        // Enter the saved position (`lastPosition` of Player), with the record.
        std::function<void(const json& record, bool isFirstTime)> enterPosition;
        // The position a stand-in Player record reports.
        std::function<json()> currentPosition;
    };

    struct Result {
        bool ok = false;
        std::string message; // why it failed, or what was defaulted
    };

    static const std::vector<std::string>& KEYS();
    static std::string fileName(int slot) { return "saveSlot" + std::to_string(slot); }
    static std::string backupName(int slot) { return fileName(slot) + ".bak"; }
    static constexpr const char* DEBUG_COPY = "save_attempt.txt";
    // The least record of an owner's key.
    static json leastRecord(const std::string& key);
    // The slot an event names: absent is the automatic slot 0; anything but a
    // whole number from 0 to the highest slot is refused with one log line.
    static std::optional<int> slotNumber(const nlohmann::json& event, const std::string& eventName);
    // True when the documents file exists and reads as a JSON object.
    static bool isSavedFileExists(const std::optional<std::string>& fileName);
    // The slot written last among 0 to maxSlot, or none when no slot exists.
    static std::optional<int> newestSlot(int maxSlot = 10);
    // A safe map name: letters, digits, "-" and "_" only.
    static bool isPlainMapName(const std::string& name);
    static bool defaultIsKnownMap(const std::string& map, const std::string& type);

    Hooks hooks;

    void setOwner(const std::string& key, Owner owner);
    void removeOwner(const std::string& key);
    bool hasOwner(const std::string& key) const { return owners_.count(key) > 0; }

    // The record as a save would write it now.
    json build();
    // Builds the record now and writes it beside the game (at once where file
    // work is not beside it); `done` gets the outcome on the game's thread.
    // The answer is a refusal, or ok once the write is under way.
    Result save(int slot = 0, std::function<void(const Result&)> done = {});
    Result load(int slot = 0, bool isFirstTime = false);

    // What a slot holds: its file, or after a kill mid-save the newest whole
    // copy beside it, as a load would take it. The game's load and the
    // title's cards read through this one reader.
    struct Read {
        std::optional<json> record;     // normalized; none when no copy can be loaded
        std::string from;               // the file it came from
        std::vector<std::string> notes; // the repairs normalize made
        std::string why;                // no record: why; from a neighbour: what the slot file is
        bool missing = false;           // no file at all
    };
    static Read read(int slot, const std::function<bool(const std::string&, const std::string&)>& known = nullptr);
    // How many times `read` has parsed a slot so far (the probe's count, for the cards' reads).
    static long reads();
    // The files `read` looks at as they stand (each one's file, last write and
    // size, asked of the folder, none read): equal stamps, equal reads.
    static std::string filesStamp(int slot);
    // Writes the slot file whole (the new record beside it, then one rename),
    // the one writer of slot files. The record is stamped with the slot's next
    // count of saves, which orders its copies when `read` chooses one; a slot
    // file that cannot be read is first kept aside as "<slot>.unreadable-<n>".
    static bool writeRecord(int slot, json record, std::string& why);
    // When a kill left the newest whole copy beside the slot file, makes it the
    // slot file, so the next save's new record cannot replace it unseen.
    static bool keepNewestCopy(int slot);

    // Checks a record read from a file: refuses what cannot be loaded, fills
    // defaults for missing or mistyped keys and drops unknown ones. `notes`
    // gets one line per repair.
    static std::optional<json> normalize(json raw, std::vector<std::string>& notes, std::string& refusal,
                                         const std::function<bool(const std::string&, const std::string&)>& known);

private:
    std::map<std::string, Owner> owners_;
    std::map<std::string, json> kept_; // the records of owners that stand in
};

} // namespace Script::Game::Fields
