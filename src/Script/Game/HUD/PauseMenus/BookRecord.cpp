/*
 * Holds what the book has unlocked as ordered JSON objects keyed by entry id, together with the
 * marks for what is still new. The unlock methods look a name up in the text tables, raise the
 * notification, mark the page and the entry, then store a small record. `save` copies the five
 * objects out whole. `load` replaces all five, passing each through a filter that drops what it
 * cannot accept and logs it, so one bad entry does not cost the rest of a list.
 */
#include "Script/Game/HUD/PauseMenus/BookRecord.h"

#include <cmath>
#include <set>

#include "Script/Game/Fields/DroppedNames.h"
#include "Text/CharacterList.h"
#include "Text/DjinnList.h"
#include "Text/EnemyList.h"
#include "Text/Quests.h"
#include "Text/TownList.h"
#include "platform/Log.h"

namespace Script::Game::HUDParts::PauseMenus {

namespace {
using ojson = nlohmann::ordered_json;

// Enemy and town entries have this shape, and `load` drops those whose two members are not both
// strings.
ojson entry(const std::string& name, const std::string& displayName) {
    return ojson{{"name", name}, {"displayName", displayName}};
}

// A saved list read back entry by entry: a value that is no record naming
// itself is dropped, the others kept in their saved order. An empty list
// of an older save may be an array.
ojson readList(const ojson& r, const char* key, const std::function<bool(const std::string&, const ojson&)>& known) {
    ojson out = ojson::object();
    if (!r.contains(key)) return out;
    const auto& v = r[key];
    // The empty array is accepted without a warning; any other value that is not an object is
    // logged.
    if (v.is_array() && v.empty()) return out;
    if (!v.is_object()) {
        platform::log().warning(std::string("HUD record: \"") + key + "\" is not a record; the book's list starts empty");
        return out;
    }
    const std::string where = std::string("HUD record: \"") + key + "\"";
    Fields::DroppedNames notRecords(where, "entry that is not a record", "entries that are not records");
    Fields::DroppedNames unknown(where, "entry that names nothing the book knows", "entries that name nothing the book knows");
    for (auto& [id, e] : v.items()) {
        // The kind is tested first, so `known` may look up members without checking that it has an
        // object. With no `known`, every object is kept.
        if (!e.is_object()) notRecords.add(id);
        else if (known && !known(id, e)) unknown.add(id);
        else out[id] = e;
    }
    notRecords.report();
    unknown.report();
    return out;
}
// A quest of the table, by its id or its name.
bool isQuest(const std::string& k) {
    const auto& rows = Text::Quests::rows();
    // The id lookup is direct; only a miss costs the walk over all rows to compare names.
    if (rows.contains(k)) return true;
    for (auto& [id, q] : rows.items())
        if (q.is_object() && q.contains("name") && q["name"] == k) return true;
    return false;
}

// What the book may mark new: its pages and the names they list.
bool isBookName(const std::string& k) {
    // These are the page names the unlock methods pass to `markNew`. A new page needs its name
    // here, or its mark is dropped at the next load.
    static const std::set<std::string> pages{"character", "enemy", "town", "djinn", "log"};
    if (pages.count(k) || Text::CharacterList::instance().row(k) || Text::EnemyList::instance().has(k) ||
        Text::TownList::instance().has(k) || Text::DjinnList::instance().has(k))
        return true;
    // `unlockEnemy` files a boss under the enemy's name plus "Boss", which the enemy table need
    // not hold. "wolfBoss" has 8 characters, so the first 4, "wolf", are looked up. The length
    // test keeps a bare "Boss" from becoming an empty name.
    if (k.size() > 4 && k.ends_with("Boss") && Text::EnemyList::instance().has(k.substr(0, k.size() - 4))) return true;
    return isQuest(k);
}

// A quest's state as the log keeps it: its progress sets are records, and
// every number in it (times in ms, counts, indexes) lies well within 1e13.
// Each value out of that, or of another kind where a number stands, is
// refused alone: a set starts empty, a number is unset; the rest of the entry is kept.
constexpr double kMaxLogNumber = 1e13;
// Walks one quest's state and repairs it in place, noting the path of each refused value, such as
// "to-room.counter". Depth 0 is the entry itself, and only there do the member names below have a
// fixed kind. Strings, booleans and nulls elsewhere pass unchanged.
void refuseBadLogValues(ojson& v, const std::string& at, Fields::DroppedNames& refused, int depth = 0) {
    if (v.is_number()) {
        const double d = v.get<double>();
        // A value of 2e13 becomes null, while 1e13 itself is still kept. The finite test also
        // catches NaN, which would pass the comparison with the limit.
        if (!std::isfinite(d) || std::abs(d) > kMaxLogNumber) {
            v = nullptr;
            refused.add(at);
        }
        return;
    }
    if (v.is_object()) {
        for (auto& [k, e] : v.items()) {
            const bool isSet = depth == 0 && (k == "availableProgress" || k == "activeProgress" || k == "finishedProgress");
            const bool isNumber = depth == 0 && (k == "activeTimeStamp" || k == "currentTaskIndex" || k == "counter");
            // A set of the wrong kind becomes an empty object rather than null, so code that looks
            // names up in it still finds a record.
            if (isSet && !e.is_object()) {
                e = ojson::object();
                refused.add(at + "." + k);
            } else if (isNumber && !e.is_null() && !e.is_number()) { // "NaN" as text
                e = nullptr;
                refused.add(at + "." + k);
            } else {
                // A set that is an object, or a number field that holds a number, still has its
                // contents or range checked by the recursive call.
                refuseBadLogValues(e, at + "." + k, refused, depth + 1);
            }
        }
    } else if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i) refuseBadLogValues(v[i], at + "." + std::to_string(i), refused, depth + 1);
    }
}

// A quest's state as the log keeps it is far smaller than this.
constexpr std::size_t kMaxLogEntryBytes = 64 * 1024;

// A saved set of names: the members `keep` accepts, the others dropped in one line.
ojson readNamed(const ojson& r, const char* key, const char* one, const char* many, const char* otherwise,
                const std::function<bool(const std::string&, const ojson&)>& keep) {
    ojson out = ojson::object();
    if (!r.contains(key)) return out;
    const auto& v = r[key];
    if (!v.is_object()) {
        if (!(v.is_array() && v.empty()))
            platform::log().warning(std::string("HUD record: \"") + key + "\" is not a record; " + otherwise);
        return out;
    }
    Fields::DroppedNames refused(std::string("HUD record: \"") + key + "\"", one, many);
    for (auto& [id, e] : v.items()) {
        // Unlike `readList`, this passes values of every kind on, so `keep` has to test the kind
        // itself.
        if (keep(id, e)) out[id] = e;
        else refused.add(id);
    }
    refused.report();
    return out;
}
} // namespace

// Returns null for a name the table lacks, and callers must test for that. Optional members the
// row does not have are left out, not stored as null, so readers check with `contains`.
ojson characterEntry(const std::string& name) {
    const auto* row = Text::CharacterList::instance().row(name);
    if (!row) return nullptr;
    ojson e{{"name", row->name}};
    if (row->age) e["age"] = *row->age;
    // Stored as an array, feet first: 5 feet 7 inches becomes [5, 7].
    e["height"] = {row->heightFeet, row->heightInches};
    e["weight"] = row->weight;
    auto put = [&](const char* k, const std::optional<std::string>& v) {
        if (v) e[k] = *v;
    };
    put("displayName", row->displayName);
    put("fullName", row->fullName);
    put("defaultDesc", row->defaultDesc);
    put("birthplace", row->birthplace);
    put("birthdate", row->birthdate);
    return e;
}

void BookRecord::markNew(std::initializer_list<std::string> keys) {
    for (auto& k : keys) newIconTracker[k] = true;
}

bool BookRecord::isNew(const std::string& key) const {
    // The order of the tests matters: `[]` on a const object requires the key to exist, and
    // `get<bool>` throws on a value that is not a boolean.
    return newIconTracker.contains(key) && newIconTracker[key].is_boolean() && newIconTracker[key].get<bool>();
}

void BookRecord::unlockChar(const std::string& name) {
    // A character already listed returns before `notify`, so meeting it again raises nothing and
    // does not renew its mark.
    if (bookListChar.contains(name)) return;
    auto e = characterEntry(name);
    if (e.is_null()) {
        platform::log().warning("The book has no character \"" + name + "\"; nothing is unlocked");
        return;
    }
    // In each unlock method `raise` runs before the marks and the list change, so a handler that
    // reads the record at once does not find the new entry yet.
    notify();
    markNew({"character", name});
    bookListChar[name] = std::move(e);
}

void BookRecord::unlockEnemy(const std::string& name, bool isDungeonBoss) {
    const auto* row = Text::EnemyList::instance().row(name);
    // Enemies without book details never enter the book, not even as bosses.
    if (!row || !row->bookDetails) return;
    // A boss passes although the plain enemy is listed, because it has an entry of its own. Each
    // boss call therefore notifies and marks again, and writing an existing key keeps its place in
    // the order.
    if (bookListEnemy.contains(name) && !isDungeonBoss) return;
    notify();
    markNew({"enemy"});
    // For "golem" with a boss name the entry is "golemBoss". A boss without one falls to the other
    // branch and is filed as the plain enemy.
    if (isDungeonBoss && row->bossName) {
        const std::string id = name + "Boss";
        markNew({id});
        bookListEnemy[id] = entry(row->name + "Boss", *row->bossName);
    } else {
        markNew({name});
        bookListEnemy[name] = entry(row->name, row->displayName);
    }
}

void BookRecord::unlockTown(const std::string& name) {
    if (bookListTown.contains(name)) return;
    const auto* row = Text::TownList::instance().row(name);
    if (!row) return;
    notify();
    markNew({"town", name});
    bookListTown[name] = entry(row->name, row->onBookName);
}

void BookRecord::unlockDjinn(const std::string& name) {
    // Djinn have no list here, only marks, so there is nothing to test for a repeat and every call
    // notifies.
    notify();
    markNew({"djinn", name});
}

void BookRecord::unlockLog(const std::string& name, const nlohmann::json& quest) {
    if (bookListLog.contains(name)) return;
    notify();
    markNew({"log", name});
    // The quest arrives as plain JSON with sorted keys and the list is ordered JSON, so it is
    // converted through its text. Anything but an object is stored as an empty record.
    bookListLog[name] = quest.is_object() ? ojson::parse(quest.dump()) : ojson::object();
}

void BookRecord::save(ojson& savedHUD) const {
    // Only these five keys are written; other members of the HUD record stay as they are.
    savedHUD["unlockedChar"] = bookListChar;
    savedHUD["unlockedEnemy"] = bookListEnemy;
    savedHUD["unlockedTown"] = bookListTown;
    savedHUD["unlockedLog"] = bookListLog;
    savedHUD["newIconTracker"] = newIconTracker;
}

void BookRecord::load(const ojson& r) {
    // A character comes back as today's row of its name, in today's language.
    bookListChar = ojson::object();
    const ojson chars = readList(r, "unlockedChar", nullptr);
    Fields::DroppedNames noCharacter("HUD record: \"unlockedChar\"", "entry that names no character",
                                     "entries that name no character");
    for (auto& [id, e] : chars.items()) {
        // The row is found by the entry's `name` member, not by its key, and the key is kept. A
        // missing name, one that is not a string and one the table lacks all end as null and are
        // dropped.
        auto row = e.contains("name") && e["name"].is_string() ? characterEntry(e["name"].get<std::string>()) : ojson();
        if (row.is_null()) noCharacter.add(id);
        else bookListChar[id] = std::move(row);
    }
    noCharacter.report();
    auto named = [](const std::string&, const ojson& e) {
        return e.contains("name") && e["name"].is_string() && e.contains("displayName") && e["displayName"].is_string();
    };
    // Unlike characters, enemies and towns keep the display names stored in the save; only the
    // presence of the two strings is tested.
    bookListEnemy = readList(r, "unlockedEnemy", named);
    bookListTown = readList(r, "unlockedTown", named);
    // The log and the marks hold names of the game's tables only; whatever
    // else a file holds there is dropped in one line for each.
    bookListLog = readNamed(r, "unlockedLog", "log entry that names no quest", "log entries that name no quest",
                            "the book's log starts empty", [](const std::string& id, const ojson& e) {
                                // The size is tested here so that the recursive repair below walks
                                // only entries of at most 65536 bytes.
                                return isQuest(id) && e.is_object() && e.dump().size() <= kMaxLogEntryBytes;
                            });
    Fields::DroppedNames refused("HUD record: \"unlockedLog\"", "value out of range or of the wrong kind",
                                 "values out of range or of the wrong kind", "refused");
    for (auto& [id, e] : bookListLog.items()) refuseBadLogValues(e, id, refused);
    refused.report();
    // A mark saved as false is a boolean too and is kept; `isNew` reads it as not new.
    newIconTracker = readNamed(r, "newIconTracker", "mark that names nothing of the book", "marks that name nothing of the book",
                               "no entry is new",
                               [](const std::string& id, const ojson& v) { return v.is_boolean() && isBookName(id); });
}

nlohmann::json BookRecord::probe() const {
    auto list = [](const ojson& l) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& [id, e] : l.items())
            a.push_back({{"id", id}, {"displayName", e.contains("displayName") ? nlohmann::json::parse(e["displayName"].dump()) : nlohmann::json()}});
        return a;
    };
    return {{"bookListChar", list(bookListChar)},
            {"bookListEnemy", list(bookListEnemy)},
            {"bookListTown", list(bookListTown)},
            {"bookListLog", list(bookListLog)},
            {"newIconTracker", nlohmann::json::parse(newIconTracker.dump())}};
}

} // namespace Script::Game::HUDParts::PauseMenus

namespace Script::Game::HUDParts::PauseMenus {

// A quest's index is its place in the log, so an id inserted here moves all later ones down.
const std::vector<std::string> MAINQUEST_ORDERS = {
    "1stTutorial",  "nightjar",      "find-toad-tongue", "to-room",        "armadillo",      "to-room-2",       "ghost-at-tariq",
    "dunia-request", "abnormality",  "find-brother",     "evil-shaman",    "to-encampment",  "azalea-owner",    "second-djinn",
    "quake-cave",   "black-market",  "scripture-get",    "scripture-appraise", "see-egg",    "look-egg",        "night-scorpion",
    "dunia-tonight", "rescue-dunia", "to-zuhal",         "eat-minigame",   "hamid-search",   "inn-search",      "owner-search",
    "jameel-found", "back-to-tariq", "ask-sanaz",        "queen-flies",    "ziv-search",     "aslan-get",       "pre-golem",
    "golem",        "destroyed-tariq", "letter-quest",   "mini-boss",      "recruitment",    "hadjara-path",    "circus-clue",
    "free-magdalene", "meet-lila",   "follow-lila",      "dungeon-temple", "inventor-start", "inventor-gas",    "stop-blizzard",
    "shammas"};

// Side quest 25 was never in the order, so 26 stands at 25.
const std::vector<std::string> SIDEQUEST_ORDERS = [] {
    // Gives 39 ids: "side-quest-24" has index 23 and "side-quest-26" index 24. Both vectors are
    // filled during static initialisation, so static initialisers in other source files must not
    // read them.
    std::vector<std::string> v;
    for (int i = 1; i <= 40; ++i)
        if (i != 25) v.push_back("side-quest-" + std::to_string(i));
    return v;
}();

} // namespace Script::Game::HUDParts::PauseMenus
