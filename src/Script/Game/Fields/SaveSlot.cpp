#include "Script/Game/Fields/SaveSlot.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/SaveCounters.h"
#include "Script/Tools/Utils.h"
#include "Setting/NetworkSetting.h"
#include "Text/NewGameState.h"
#include "platform/DataModules.h"
#include "platform/FileWork.h"
#include "platform/JsonBuild.h"
#include "platform/JsonText.h"
#include "platform/Files.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::Game::Fields {

using json = SaveSlot::json;
namespace fs = std::filesystem;

namespace {

// The order in which a load hands the record to its owners.
const std::vector<std::string>& loadOrder() {
    static const std::vector<std::string> order{"Player",         "HUD",          "ItemManager",
                                                "FieldObjectManager", "QuestManager", "EventManager",
                                                "MediaManager",   "PlaceManager", "PlayTimer",
                                                "AchievementsProgress", "IAPPSpecialShopItems"};
    return order;
}

int maxSlot() { return Setting::NetworkSetting::maxSaveSlotNumber(); }

// Number, text, truth value, record or list: what a repaired field must agree with.
int kindOf(const json& v) {
    if (v.is_number()) return 0;
    if (v.is_string()) return 1;
    if (v.is_boolean()) return 2;
    if (v.is_object()) return 3;
    if (v.is_array()) return 4;
    return 5;
}

// A cheap check that a file is not cut short: a JSON object from its first
// to its last character.
bool looksWhole(const fs::path& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec || size < 2) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    int first = std::fgetc(f);
    std::fseek(f, -1, SEEK_END);
    int last = std::fgetc(f);
    std::fclose(f);
    return first == '{' && last == '}';
}

json readJson(const std::string& name, std::string& error, bool& missing, std::vector<std::string>* repairs = nullptr) {
    auto path = platform::files().pathFor(name, platform::Folder::Documents);
    if (!path) {
        error = "bad file name";
        return nullptr;
    }
    auto r = platform::readJsonFile(*path, platform::kSaveMaxBytes);
    missing = r.missing;
    error = r.error;
    if (repairs) *repairs = std::move(r.repairs);
    // Read at every look at the slots: said once a file.
    if (r.refused) platform::log().once(platform::LogLevel::Warning, "slot-refused:" + r.error, "A save slot file is refused: " + r.error);
    return r.value ? std::move(*r.value) : json(nullptr);
}

// The count of saves of a slot, written inside each record: copies of a slot
// are ordered by it wherever their files were copied (a copy keeps its bytes,
// not always its file times). Old records have none.
constexpr const char* kCounterKey = "saveCounter";
constexpr const char* kWorldMap = "Dulshara";
constexpr double kNoSize = 100000; // no field map is larger
constexpr long long kMaxCounter = 1LL << 53; // exact in a double, as any JSON reader keeps it

std::optional<long long> counterIn(const json& record) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(kCounterKey);
    if (it == record.end()) return std::nullopt;
    return platform::integerIn(*it, 0, kMaxCounter);
}

// A saved section or door the map does not have is dropped, so the load
// neither enters it nor writes it into the next save; the map's start is used.
void dropUnknownPlaces(json& pos, const std::string& map, const std::string& type, std::vector<std::string>& notes) {
    if (type == "Places" || !MapTables::instance().exists(type, map)) return;
    auto table = MapTables::instance().get(type, map);
    if (!table) return;
    if (pos["section"].is_string() && !table->sectionRecord(pos["section"].get<std::string>())) {
        notes.push_back("refused: Player.lastPosition.section \"" + pos["section"].get<std::string>() +
                        "\" is not a section of " + map + "; dropped, the map's start is used");
        pos["section"] = nullptr;
    }
    if (pos["portal"].is_string() && pos["portalID"].is_string()) { // the door the player arrives by
        std::string section = pos["section"].is_string() ? pos["section"].get<std::string>() : table->startPortal;
        std::string key = pos["portal"].get<std::string>(), id = pos["portalID"].get<std::string>();
        if (!table->portalRecord(section, key, id)) {
            notes.push_back("refused: Player.lastPosition.portal \"" + key + "\" / \"" + id + "\" is not a door of " +
                            map + " section " + section + "; dropped");
            pos["portal"] = nullptr;
            pos["portalID"] = nullptr;
        }
    }
}

// The map's width and height; a square no field map exceeds when the map gives none.
std::pair<double, double> mapSize(const std::string& map, const std::string& type) {
    auto sized = [](double w, double h) {
        return std::pair{w > 0 ? w : kNoSize, h > 0 ? h : kNoSize};
    };
    // On the world map the hero stands at a place; the coordinates a save
    // gives it are where he last stood on a field, kept but never entered.
    if (type == "Places") return sized(0, 0);
    if (!MapTables::instance().exists(type, map)) return sized(0, 0);
    auto table = MapTables::instance().get(type, map);
    return table ? sized(table->width, table->height) : sized(0, 0);
}

} // namespace

const std::vector<std::string>& SaveSlot::KEYS() {
    static const std::vector<std::string> keys{
        "QuestManager",       "EventManager", "lastPeriod",   "HUD",       "Player",
        "ItemManager",        "FieldObjectManager", "MediaManager", "PlaceManager", "PlayTimer",
        "AchievementsProgress", "IAPPSpecialShopItems"};
    return keys;
}

json SaveSlot::leastRecord(const std::string& key) {
    if (key == "QuestManager")
        return {{"locked", json::object()}, {"available", json::object()}, {"active", json::object()},
                {"finished", json::object()}, {"completed", json::object()}};
    if (key == "EventManager") return {{"startedEvent", json::object()}};
    if (key == "lastPeriod") return "noon";
    if (key == "HUD") return {{"joystickOpacity", Text::NewGameState::number("joystickOpacity", 0.5)}};
    if (key == "Player")
        return {{"level", 1},
                {"exp", 0},
                {"str", 1},
                {"dex", 1},
                {"int", 1},
                {"vit", 1},
                {"soul", 0},
                {"statPoint", 0},
                {"abilityPoint", 0},
                {"wantedPoint", 0},
                {"arenaState", json::array()},
                {"equipments", json::object()},
                {"quicks", json::object()},
                {"stolenDjinns", json::array()},
                {"activeDjinns", json::array({"", "", "", "", "", ""})},
                {"djinns", json::array()},
                {"djinnStats", json::object()},
                {"skills", json::object()},
                {"lastPosition",
                 {{"map", Text::NewGameState::text("sceneCurrent", "Tutorial")},
                  {"type", Text::NewGameState::text("sceneType", "Battle")},
                  {"section", "1"},
                  {"portal", nullptr},
                  {"portalID", nullptr},
                  {"x", 0},
                  {"y", 0}}},
                {"displayName", ""},
                {"camelName", ""}};
    if (key == "ItemManager")
        return {{"gold", 0}, {"items", json::array()}, {"capacity", 15}, {"openSearchables", json::object()},
                {"openBreakables", json::object()}};
    if (key == "FieldObjectManager") return {{"triggeredObjects", json::object()}};
    if (key == "MediaManager") return json::object();
    if (key == "PlaceManager") return {{"openedPlaces", json::object()}, {"currentActive", ""}, {"ranks", json::object()}};
    if (key == "PlayTimer") return {{"totalElapsedTime", 0}, {"timeStamp", ""}};
    if (key == "AchievementsProgress") return {{"data", json::object()}};
    if (key == "IAPPSpecialShopItems") return {{"items", json::array()}};
    return json::object();
}

std::optional<int> SaveSlot::slotNumber(const nlohmann::json& event, const std::string& eventName) {
    const nlohmann::json* v = event.is_object() && event.contains("slot") ? &event["slot"] : nullptr;
    if (!v || v->is_null()) return 0;
    const int top = maxSlot();
    auto n = platform::integerIn(*v, 0, top);
    if (n && (!v->is_number_float() || v->get<double>() == static_cast<double>(*n))) return static_cast<int>(*n);
    platform::log().warning(eventName + " refused: its slot must be a whole number from 0 to " + std::to_string(top) +
                            " (" + platform::detail::jsonShort(v->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) +
                            "); nothing is " + (eventName == "saveAll" ? "saved" : "loaded"));
    return std::nullopt;
}

bool SaveSlot::isPlainMapName(const std::string& name) {
    static const std::regex plain("[A-Za-z0-9][A-Za-z0-9_-]{0,63}");
    return std::regex_match(name, plain);
}

bool SaveSlot::defaultIsKnownMap(const std::string& map, const std::string& type) {
    if (!isPlainMapName(map)) return false;
    auto& d = platform::data();
    if (type == "Battle" || type == "City") return d.exists("Image." + type + "." + map + "." + map);
    if (type == "Places") {
        return d.exists("Image.Places.Maps." + map);
    }
    return false;
}

std::optional<int> SaveSlot::newestSlot(int maxSlot) {
    platform::fileWork().wait(); // the saves on their way count
    std::optional<int> best;
    std::filesystem::file_time_type bestTime{};
    for (int slot = 0; slot <= maxSlot; ++slot) {
        auto path = platform::Files::instance().pathFor(fileName(slot));
        std::error_code ec;
        if (!path || !std::filesystem::exists(*path, ec)) continue;
        const auto t = std::filesystem::last_write_time(*path, ec);
        if (ec) continue;
        if (!best || t > bestTime) {
            best = slot;
            bestTime = t;
        }
    }
    return best;
}

bool SaveSlot::isSavedFileExists(const std::optional<std::string>& name) {
    if (!name || name->empty()) return false;
    platform::fileWork().wait();
    // A kill mid-save may leave the record only beside the slot.
    for (const std::string& n : {*name, *name + ".new", *name + ".bak"}) {
        std::string error;
        bool missing = false;
        if (readJson(n, error, missing).is_object()) return true;
    }
    return false;
}

void SaveSlot::setOwner(const std::string& key, Owner owner) {
    owners_[key] = std::move(owner);
    kept_.erase(key);
}

void SaveSlot::removeOwner(const std::string& key) { owners_.erase(key); }

json SaveSlot::build() {
    // Room for every key and the count of saves: a growing record would copy
    // the owners' records written so far (an ordered member moves only by copy).
    json record = platform::orderedObject(KEYS().size() + 1);
    for (auto& key : KEYS()) {
        if (key == "lastPeriod") {
            record[key] = hooks.noonOrNightPeriod ? hooks.noonOrNightPeriod() : "noon";
            continue;
        }
        auto owner = owners_.find(key);
        if (owner != owners_.end() && owner->second.save) {
            owner->second.save(record);
            if (!record.contains(key)) record[key] = leastRecord(key); // an owner that wrote nothing
            continue;
        }
        auto kept = kept_.find(key);
        record[key] = kept != kept_.end() ? kept->second : leastRecord(key);
        if (key == "Player" && hooks.currentPosition) {
            json pos = hooks.currentPosition();
            if (pos.is_object())
                for (auto& [k, v] : pos.items()) record[key]["lastPosition"][k] = v;
        }
    }
    return record;
}

namespace {
// The slot's files, the slot first: the new record written beside it and the previous one.
std::vector<std::string> copyNames(int slot) {
    const std::string name = SaveSlot::fileName(slot);
    return {name, name + ".new", SaveSlot::backupName(slot)};
}
} // namespace

namespace {
// Where a slot's files are, found on the game's thread: the worker asks the
// folders nothing.
struct SlotPaths {
    fs::path slot, fresh, backup;
};

std::optional<SlotPaths> slotPaths(int slot, std::string& why) {
    auto path = platform::files().pathFor(SaveSlot::fileName(slot), platform::Folder::Documents);
    auto backup = platform::files().pathFor(SaveSlot::backupName(slot), platform::Folder::Documents);
    if (!path || !backup) {
        why = "no documents folder for " + SaveSlot::fileName(slot);
        return std::nullopt;
    }
    fs::path fresh = *path;
    fresh += ".new";
    return SlotPaths{*path, fresh, *backup};
}

std::vector<fs::path> filesOf(const SlotPaths& at) { return {at.slot, at.fresh, at.backup}; }

void keepAside(int slot, const fs::path& file, const std::string& why) {
    const std::string kept = platform::keepUnreadableAside(file);
    platform::log().warning("The save slot " + std::to_string(slot) + " cannot be read (" + why + "); " +
                            (kept.empty() ? "it could not be moved aside" : "it is kept as " + kept));
}

// The one writer of slot files, on whichever thread the write runs.
bool writeRecordAt(int slot, const SlotPaths& at, json record, std::string& why) {
    // The slot is replaced in one rename, so it exists at every instant; the
    // previous record stays as the backup. A broken previous file never
    // replaces a good backup.
    // The next count of saves, one above every copy's; a slot file that cannot
    // be read at all is the player's too: it is kept aside, never written over.
    // The count kept from this run's last read or write of the copies stands
    // while every copy is as it left them (a readable slot among them).
    const auto files = filesOf(at);
    const auto kept = SaveCounters::known(files);
    long long highest = kept.value_or(0);
    if (!kept) SaveCounters::countRead();
    // One that reads but that a read found it cannot load (its card shows it damaged) is the player's too.
    if (kept && SaveCounters::damaged(files)) keepAside(slot, at.slot, "it cannot be loaded");
    for (const fs::path* p : {&at.slot, &at.fresh, &at.backup}) {
        if (kept) break;
        auto r = platform::readJsonFile(*p, platform::kSaveMaxBytes);
        json copy = r.value ? std::move(*r.value) : json(nullptr);
        if (auto c = counterIn(copy)) highest = std::max(highest, *c);
        std::error_code ec;
        if (p != &at.slot || r.missing || copy.is_object() || !fs::is_regular_file(*p, ec)) continue;
        keepAside(slot, *p, r.error.empty() ? "not a record" : r.error);
    }
    record.erase(kCounterKey);
    const long long next = std::min(highest + 1, kMaxCounter);
    record[kCounterKey] = next; // the last key, after the owners'
    const bool ok = platform::replaceFileKeepingBackup(at.slot, at.fresh, at.backup,
                                                       platform::jsonText(record, -1), // dump's text, cheaper
                                                       looksWhole(at.slot), why);
    if (ok) SaveCounters::note(files, SaveCounters::stampsOf(files), next);
    else SaveCounters::forget(files);
    return ok;
}
} // namespace

bool SaveSlot::writeRecord(int slot, json record, std::string& why) {
    platform::fileWork().wait(); // after the saves already on their way
    auto at = slotPaths(slot, why);
    return at && writeRecordAt(slot, *at, std::move(record), why);
}

bool SaveSlot::keepNewestCopy(int slot) {
    auto r = read(slot);
    if (!r.record || r.from == fileName(slot)) return true;
    std::string why;
    if (writeRecord(slot, std::move(*r.record), why)) return true;
    platform::log().warning("The save slot " + std::to_string(slot) + " could not take its newest copy: " + why);
    return false;
}

SaveSlot::Result SaveSlot::save(int slot, std::function<void(const Result&)> done) {
    auto refuse = [&](const std::string& m) {
        platform::log().warning(m);
        Result r{false, m};
        if (done) done(r);
        return r;
    };
    if (slot < 0 || slot > maxSlot()) return refuse("data is not saved: there is no save slot " + std::to_string(slot));
    if (hooks.settlePendingRuby) hooks.settlePendingRuby(slot);
    json record = build();
    if (hooks.saveAppWide) hooks.saveAppWide();

    std::string why;
    auto at = slotPaths(slot, why);
    if (!at) {
        if (hooks.slotWritten) hooks.slotWritten(false);
        return refuse("data is not saved: " + why);
    }
    // The readable copy is a developer's aid, written only where the debug menu is on.
    std::optional<fs::path> debugCopy;
    if (Text::NewGameState::flag("showDebugMenu")) debugCopy = platform::files().pathFor(DEBUG_COPY);
    // The game's part ends with the record; the files are written beside it.
    auto outcome = std::make_shared<Result>();
    platform::fileWork().post(
        [slot, at = *at, debugCopy, outcome, record = std::move(record)]() mutable {
            if (debugCopy && !platform::writeFileAtomic(*debugCopy, Tools::Utils::rawTableText(record)))
                platform::log().warning(std::string("Cannot write the debug copy ") + DEBUG_COPY);
            std::string why;
            outcome->ok = writeRecordAt(slot, at, std::move(record), why);
            if (!outcome->ok) outcome->message = "data is not saved: " + why;
        },
        [outcome, written = hooks.slotWritten, done] {
            if (outcome->ok) platform::log().info("data is saved");
            else platform::log().warning(outcome->message);
            if (written) written(outcome->ok);
            if (done) done(*outcome);
        });
    // Beside the game the write is under way: its outcome comes to `done`.
    return platform::fileWork().beside() ? Result{true, ""} : *outcome;
}

std::optional<json> SaveSlot::normalize(json raw, std::vector<std::string>& notes, std::string& refusal,
                                        const std::function<bool(const std::string&, const std::string&)>& known) {
    if (!raw.is_object()) {
        refusal = "it is not a JSON object";
        return std::nullopt;
    }
    json out = json::object();
    for (auto& [k, _] : raw.items())
        if (k != kCounterKey && std::find(KEYS().begin(), KEYS().end(), k) == KEYS().end())
            notes.push_back("unknown key " + k + " dropped");
    const auto counter = counterIn(raw);
    if (!counter && raw.contains(kCounterKey))
        notes.push_back(std::string(kCounterKey) + " is no count of saves; the file's time orders this copy");
    for (auto& key : KEYS()) {
        auto it = raw.find(key);
        if (key == "lastPeriod") {
            bool good = it != raw.end() && it->is_string() && (*it == "noon" || *it == "night");
            if (!good && it != raw.end()) notes.push_back("lastPeriod is not \"noon\" or \"night\", taken as noon");
            out[key] = good ? *it : json("noon");
            continue;
        }
        json least = leastRecord(key);
        if (it == raw.end() || !it->is_object()) {
            notes.push_back(key + (it == raw.end() ? " is missing" : " is not a record") + ", defaults used");
            out[key] = least;
            continue;
        }
        json value = std::move(*it);
        for (auto& [field, def] : least.items()) {
            if (key == "Player" && field == "lastPosition") continue; // checked whole below
            auto f = value.find(field);
            if (f == value.end()) {
                value[field] = def;
                notes.push_back(key + "." + field + " is missing, default used");
            } else if (kindOf(*f) != kindOf(def) && !def.is_null()) {
                // One value of the wrong kind costs that value, never the slot.
                notes.push_back(key + "." + field + (f->is_null() ? " is null" : " has the wrong type") + ", default used");
                *f = def;
            }
        }
        out[key] = std::move(value);
    }
    if (counter) out[kCounterKey] = *counter;
    // The saved position must name a map we know: it decides what is read next.
    // One that cannot be entered costs the position, never the slot.
    const auto isKnown = [&](const std::string& m, const std::string& t) {
        return isPlainMapName(m) && (known ? known(m, t) : defaultIsKnownMap(m, t));
    };
    json& pos = out["Player"]["lastPosition"];
    const bool noPosition = pos.is_null();
    const std::string given = platform::detail::jsonShort(pos.dump(-1, ' ', false, json::error_handler_t::replace));
    if (!pos.is_object()) pos = json::object();
    auto map = pos.contains("map") && pos["map"].is_string() ? pos["map"].get<std::string>() : std::string();
    auto type = pos.contains("type") && pos["type"].is_string() ? pos["type"].get<std::string>() : std::string();
    bool atStart = false;
    if (!isKnown(map, type)) {
        const std::string was =
            noPosition ? "Player.lastPosition is missing;" : "Player.lastPosition " + given + " names no map to enter;";
        // A known map keeps its kind; otherwise the world map once places are open there, else the first map.
        std::string to;
        for (const char* t : {"City", "Battle", "Places"})
            if (to.empty() && isKnown(map, t)) to = t;
        if (!to.empty()) {
            type = to;
        } else {
            const auto& opened = out["PlaceManager"]["openedPlaces"];
            const json first = leastRecord("Player")["lastPosition"];
            const bool world = opened.is_object() && !opened.empty() && isKnown(kWorldMap, "Places");
            map = world ? kWorldMap : first["map"].get<std::string>();
            type = world ? "Places" : first["type"].get<std::string>();
        }
        if (!isKnown(map, type)) {
            refusal = "its saved position names no known map";
            return std::nullopt;
        }
        notes.push_back("refused: " + was + " the start of " + map + " is used");
        // No section, door or coordinates: the map's start.
        pos = {{"map", map}, {"type", type}, {"section", nullptr}, {"portal", nullptr}, {"portalID", nullptr}};
        atStart = true;
    }
    platform::JsonReader at(pos, "The save slot");
    const auto size = mapSize(map, type);
    // No section and no coordinates is the map's start, as a refused position is saved.
    const bool noSection = !pos.contains("section") || pos["section"].is_null();
    for (const char* axis : {"x", "y"}) {
        if (atStart) break;
        if (noSection && !pos.contains(axis)) continue;
        if (!at[axis].isNumber()) {
            pos[axis] = 0;
            notes.push_back(std::string("Player.lastPosition.") + axis + " is not a number, 0 used");
            continue;
        }
        // The physics world takes no body far outside the map.
        const double hi = axis[0] == 'x' ? size.first : size.second, v = pos[axis].get<double>();
        if (v < 0 || v > hi) {
            const double c = v < 0 ? 0.0 : hi;
            pos[axis] = c;
            notes.push_back(std::string("Player.lastPosition.") + axis + " " +
                            platform::detail::jsonShort(json(v).dump()) + " is outside " + map + ", " +
                            platform::detail::jsonShort(json(c).dump()) + " used");
        }
    }
    // A section is a name; old saves wrote whole numbers.
    if (auto n = platform::integerIn(pos.contains("section") ? pos["section"] : json(), 0, 1000000)) {
        pos["section"] = std::to_string(*n);
    } else if (!pos.contains("section") || !pos["section"].is_string()) {
        if (pos.contains("section") && !pos["section"].is_null())
            notes.push_back("Player.lastPosition.section " + platform::detail::jsonShort(pos["section"].dump()) +
                            " is no section name; the map's start is used");
        pos["section"] = nullptr;
    }
    for (const char* k : {"portal", "portalID"})
        if (!pos.contains(k) || !(pos[k].is_string() || pos[k].is_null())) pos[k] = nullptr;
    dropUnknownPlaces(pos, map, type, notes);
    return out;
}

std::string SaveSlot::filesStamp(int slot) {
    platform::fileWork().wait();
    std::string out;
    for (const std::string& n : copyNames(slot)) {
        auto p = platform::files().pathFor(n, platform::Folder::Documents);
        out += n;
        // A save replaces a file by a rename, so a new record is a new file: its number, time
        // and size tell it apart without reading a byte of a slot that may be megabytes.
        struct stat st{};
        if (p && ::stat(p->c_str(), &st) == 0)
            out += ':' + std::to_string(st.st_ino) + ':' + std::to_string(st.st_mtim.tv_sec) + '.' +
                   std::to_string(st.st_mtim.tv_nsec) + ':' + std::to_string(st.st_size);
        out += ';';
    }
    return out;
}

namespace {
std::atomic<long> slotReads{0};
} // namespace

long SaveSlot::reads() { return slotReads; }

SaveSlot::Read SaveSlot::read(int slot, const std::function<bool(const std::string&, const std::string&)>& known) {
    platform::fileWork().wait(); // a load right after a save reads what it wrote
    ++slotReads;
    Read out;
    std::string name = fileName(slot);
    // The slot, or after a kill mid-save the newest whole of it and its two
    // neighbours: the new record written beside it and the previous one.
    struct Copy {
        std::string name;
        std::optional<json> record;
        std::vector<std::string> notes;
        std::string why; // why it cannot be loaded
        fs::file_time_type time{};
        json raw;                         // as read, until normalized
        std::optional<long long> counter; // the count of saves inside it
        bool missing = false;
    };
    // Newest first: by the file times, the slot before its neighbours at a tie;
    // among the copies that count their saves, the counts decide (a copied
    // folder keeps the bytes, not always the times). A record without a count
    // (an older build's, or one restored from a backup) is placed by its time
    // alone. The first copy that loads is the one taken.
    std::vector<Copy> copies;
    std::string noFolder;
    const auto at = slotPaths(slot, noFolder);
    auto stamps = at ? SaveCounters::stampsOf(filesOf(*at)) : std::vector<SaveCounters::Stamp>{};
    for (const std::string& n : copyNames(slot)) {
        Copy c;
        c.name = n;
        auto p = platform::files().pathFor(n, platform::Folder::Documents);
        std::error_code ec;
        c.missing = !p || !fs::exists(*p, ec);
        if (!c.missing) c.time = fs::last_write_time(*p, ec);
        if (!c.missing) {
            std::string error;
            c.raw = readJson(c.name, error, c.missing, &c.notes);
            if (c.raw.is_null()) c.why = "the file cannot be read (" + (error.empty() ? "empty" : error) + ")";
            c.counter = counterIn(c.raw);
        }
        copies.push_back(std::move(c));
    }
    // The next save counts on from here, unless a copy changes meanwhile; a
    // slot file that reads but cannot be loaded is marked, so the save keeps it aside.
    long long highest = 0;
    for (const auto& c : copies) highest = std::max(highest, c.counter.value_or(0));
    const bool slotIsObject = copies[0].raw.is_object();
    auto noteCounter = [&] {
        if (at && (copies[0].missing || slotIsObject))
            SaveCounters::note(filesOf(*at), std::move(stamps), highest, slotIsObject && !copies[0].record);
    };
    auto readCopy = [&](Copy& c) {
        if (c.missing || c.raw.is_null() || c.record || !c.why.empty()) return;
        c.record = normalize(std::move(c.raw), c.notes, c.why, known);
    };
    std::vector<Copy*> order;
    for (auto& c : copies)
        if (!c.missing) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const Copy* a, const Copy* b) { return a->time > b->time; });
    std::vector<Copy*> counted;
    for (Copy* c : order)
        if (c->counter) counted.push_back(c);
    std::stable_sort(counted.begin(), counted.end(), [](const Copy* a, const Copy* b) { return *a->counter > *b->counter; });
    for (std::size_t i = 0, k = 0; i < order.size(); ++i)
        if (order[i]->counter) order[i] = counted[k++];
    Copy* chosen = nullptr;
    for (Copy* c : order) {
        readCopy(*c);
        if (c->record) {
            chosen = c;
            break;
        }
    }
    if (!chosen) {
        noteCounter();
        out.missing = std::all_of(copies.begin(), copies.end(), [](const Copy& c) { return c.missing; });
        if (out.missing) out.why = "it has no file";
        else
            out.why = std::find_if(copies.begin(), copies.end(), [](const Copy& c) { return !c.missing; })->why +
                      "; the file is kept as it is";
        return out;
    }
    out.from = chosen->name;
    if (chosen != &copies[0]) {
        Copy& slotFile = copies[0];
        readCopy(slotFile); // only to say why
        out.why = slotFile.missing ? "missing" : slotFile.record ? "older" : slotFile.why;
    }
    noteCounter();
    out.record = std::move(chosen->record);
    out.notes = std::move(chosen->notes);
    return out;
}

SaveSlot::Result SaveSlot::load(int slot, bool isFirstTime) {
    auto fail = [&](const std::string& why) {
        std::string m = "The save slot " + std::to_string(slot) + " cannot be loaded: " + why;
        platform::log().warning(m);
        return Result{false, m};
    };
    if (slot < 0 || slot > maxSlot()) return fail("there is no such slot");
    Read chosen = read(slot, hooks.isKnownMap);
    if (!chosen.record) return fail(chosen.why);
    if (hooks.replacing) hooks.replacing();
    if (chosen.from != fileName(slot))
        platform::log().warning("The save slot " + std::to_string(slot) + " is loaded from " + chosen.from +
                                ", its newest whole copy (" + fileName(slot) + ": " + chosen.why + ")");
    auto& record = chosen.record;
    for (auto& n : chosen.notes)
        platform::log().write(n.rfind("refused:", 0) == 0 ? platform::LogLevel::Warning : platform::LogLevel::Info,
                              "The save slot " + std::to_string(slot) + ": " + n);

    std::vector<std::string> standIns;
    for (auto& key : loadOrder()) {
        auto owner = owners_.find(key);
        if (owner != owners_.end() && owner->second.load) owner->second.load(*record);
        else standIns.push_back(key);
    }
    if (hooks.setLastPeriod) hooks.setLastPeriod((*record)["lastPeriod"].get<std::string>());
    if (hooks.enterPosition) hooks.enterPosition(*record, isFirstTime);
    for (auto& key : standIns) kept_[key] = std::move((*record)[key]);
    platform::log().info("data is loaded");
    return {true, ""};
}

} // namespace Script::Game::Fields
