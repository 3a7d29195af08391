/*
 * Turns scene events into analytics reports and keeps the counters behind them. init subscribes
 * the listeners; most read their payload and call a track method, which updates its counter and
 * passes a sortable label to logEvent. While on_ is false logEvent and logScreenName send nothing,
 * yet the counters still move and can be saved. The saved sets also decide whether a report is a
 * first one. init resets all of them, so loaded values last only if loadIndependent runs after
 * that reset.
 */
#include "Script/PlatformSpecific/GoogleAnalytic.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <regex>

#include "Script/Game/Field.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "Setting/NetworkSetting.h"
#include "Setting/SettingModule.h"
#include "Text/NewGameState.h"
#include "platform/Analytics.h"
#include "platform/Device.h"
#include "platform/JsonReader.h"

namespace Script::PlatformSpecific {

using json = nlohmann::ordered_json;

namespace {

// A counter set as the game writes it: plain names (a djinn, an event, a
// dungeon, a quest) to values of the one kind the set holds; anything else
// is dropped, in one line.
enum class Kind { Count, DungeonCount, Flag };
// Copies the accepted entries into a fresh object. Counts start at 0; DungeonCount also admits -1,
// the mark that trackDungeonProgress leaves on a completed dungeon. Later code relies on this
// check: trackEventStart reads every djinn count as an integer without testing its type.
json readCounters(const json& saved, const char* key, Kind kind) {
    constexpr size_t kMaxNames = 1000; // more than the game has djinn, events, dungeons or quests
    static const std::regex plain("[A-Za-z0-9][A-Za-z0-9 _.-]{0,63}");
    json out = json::object();
    size_t dropped = 0;
    for (auto& [name, v] : saved.items()) {
        // The limit looks at accepted names, so dropped entries use up no room. A name has at most
        // 64 characters and may hold single dots but no two in a row: "Get-Dagger" passes, "a..b"
        // does not.
        const bool named = out.size() < kMaxNames && std::regex_match(name, plain) && name.find("..") == std::string::npos;
        std::optional<long long> n;
        // For flags n stays empty, so a number in a flag set falls through both branches and is
        // dropped.
        if (kind != Kind::Flag) n = platform::integerIn(v, kind == Kind::DungeonCount ? -1 : 0, std::numeric_limits<int>::max());
        if (named && kind == Kind::Flag && v.is_boolean()) out[name] = v.get<bool>();
        else if (named && n) out[name] = *n;
        else ++dropped;
    }
    if (dropped)
        scene.log("appSave: GoogleAnalytic " + std::string(key) + ": " + std::to_string(dropped) +
                  (kind == Kind::Flag ? " entries that are no name with true or false dropped"
                                      : " entries that are no name with a count dropped"));
    return out;
}

// Zero padding makes text order agree with number order up to 999: 7 becomes "007". A longer
// number is printed whole.
std::string threeDigits(long long n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03lld", n);
    return buf;
}

const json& settings() { return Setting::settingModule("Setting.AnalyticSetting"); }

} // namespace

GoogleAnalytic::~GoogleAnalytic() {
    for (auto& [name, id] : listeners_) scene.removeEventListener(name, id);
}

// The handlers passed in capture a raw this, and the weak lock keeps them from being called once
// the object is gone. The object must therefore belong to a shared_ptr, or no event gets through.
// Name and id are kept so that init and the destructor can unsubscribe.
void GoogleAnalytic::listen(const std::string& name, std::function<void(nlohmann::json&)> fn) {
    std::weak_ptr<GoogleAnalytic> weak = weak_from_this();
    listeners_.emplace_back(name, scene.addEventListener(name, [weak, fn](nlohmann::json& e) {
        if (weak.lock()) fn(e);
    }));
}

void GoogleAnalytic::init() {
    IndependentSave::get()->own("GoogleAnalytic", weak_from_this());
    deathCount = 0;
    djinnUsages = startedEvents = dungeonDeaths = completedQuests = json::object();
    trackScreen = true;
    firstPlay = true;
    screens.clear();
    screenOrder = {"Game Start", "Show EULA", "Downloading assets", "Not downloading assets", "Title Screen", "New Game",
                   "Load Game"};
    // Event names follow the seven fixed screens, so "Tutorial-Walk" is numbered 008 as a screen
    // but 001 as an event.
    screenOrder.insert(screenOrder.end(), EVENT_ORDERS.begin(), EVENT_ORDERS.end());
    // A second init must drop the old listeners first, or every event would be counted twice.
    for (auto& [name, id] : listeners_) scene.removeEventListener(name, id);
    listeners_.clear();

    // The game reports by scene events; the counters move whether or not anything is sent.
    auto text = [](nlohmann::json& e, const char* key) {
        auto it = e.find(key);
        return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    auto flag = [](nlohmann::json& e, const char* key) {
        auto it = e.find(key);
        return it != e.end() && it->is_boolean() && it->get<bool>();
    };
    // Every screen is logged as the desktop would report it; it is sent only while on.
    listen("logScreenName", [this](nlohmann::json& e) {
        auto it = e.find("screenName");
        if (it == e.end() || !it->is_string()) return;
        scene.log("Analytics screen", it->get<std::string>());
        logScreenName(it->get<std::string>());
    });
    listen("trackEventStart", [this, text](nlohmann::json& e) { trackEventStart(text(e, "eventName")); });
    listen("trackQuestProgress", [this, text, flag](nlohmann::json& e) {
        trackQuestProgress(text(e, "questName"), flag(e, "completed"));
    });
    listen("trackDjinnAcquisition", [this, text](nlohmann::json& e) { trackDjinnAcquisition(text(e, "djinnName")); });
    listen("trackDjinnUsage", [this, text](nlohmann::json& e) { trackDjinnUsage(text(e, "djinnName")); });
    listen("trackDeath", [this](nlohmann::json& e) {
        // Without a dungeonName string no death is counted; an empty string counts as a death
        // outside any dungeon.
        auto it = e.find("dungeonName");
        if (it != e.end() && it->is_string()) trackDeath(it->get<std::string>());
    });
    listen("trackDeathAction", [this, text](nlohmann::json& e) { trackDeathAction(text(e, "action")); });
    listen("trackDungeonProgress", [this, text, flag](nlohmann::json& e) {
        // Entries that are not strings become empty names, which trackDungeonProgress skips.
        std::vector<std::string> djinns;
        if (auto it = e.find("djinns"); it != e.end() && it->is_array())
            for (auto& d : *it) djinns.push_back(d.is_string() ? d.get<std::string>() : std::string());
        trackDungeonProgress(text(e, "dungeonName"), flag(e, "completed"), djinns);
    });
    listen("trackShop", [this, text](nlohmann::json& e) { trackShop(text(e, "itemName")); });
    listen("trackSpecialShop", [this, text](nlohmann::json& e) { trackSpecialShop(text(e, "itemName")); });

    platform::JsonReader<json> in(settings(), "Setting.AnalyticSetting");
    // A store-less desktop build reports only to a collector named in its settings.
    const std::string collector = Setting::NetworkSetting::text("analyticsCollectorURL");
    // The counter listeners are already in place at this point, so returning early below stops the
    // sending but not the counting.
    on_ = in["IS_ON"].flag(true) && (platform::device().info.targetAppStore != "none" || !collector.empty());
    if (!on_) return;
    const std::string store = Setting::NetworkSetting::text("targetAppStore");
    const std::string platformKey = store == "apple" ? "ios" : store == "google" ? "android" : "";
    const std::string edition = ::Text::NewGameState::flag("isPaidVersion") ? "premium" : "free";
    // The id is looked up by platform, then edition: "google" with the paid flag set reads
    // "android", "premium". Any store other than "apple" or "google" leaves the id empty, which
    // turns reporting off.
    const std::string id = platformKey.empty() ? "" : in["TRACKING_ID"][platformKey][edition].text();
    if (id.empty()) {
        on_ = false;
        return;
    }
    platform::analytics().start(in["APP_NAME"].text("Mirage"), id, collector);
    // Raw events move no counter, so they are listened for only once the service has been started.
    listen("logEvent", [this](nlohmann::json& e) {
        platform::JsonReader<nlohmann::json> r(e, "logEvent");
        logEvent(r["category"].text(), r["action"].text(), r["label"].text(), r["value"].integer<long long>(1));
    });
}

void GoogleAnalytic::saveIndependent(json& record) const {
    // firstPlay is written as a constant false: loadIndependent looks only for the key, so loading
    // any record saved here ends the "-first" suffix on screen names.
    record["GoogleAnalytic"] = {{"firstPlay", false},          {"deathCount", deathCount},
                                {"djinnUsages", djinnUsages},  {"startedEvents", startedEvents},
                                {"dungeonDeaths", dungeonDeaths}, {"completedQuests", completedQuests}};
}

// A missing record, or a set that is missing or not an object, leaves the present value untouched.
void GoogleAnalytic::loadIndependent(const json& record) {
    auto it = record.find("GoogleAnalytic");
    if (it == record.end() || !it->is_object()) return;
    const auto& r = *it;
    deathCount = platform::JsonReader(r, "appSave")["deathCount"].integer(deathCount, 0, std::numeric_limits<int>::max());
    if (r.contains("firstPlay")) firstPlay = false;
    struct Field {
        const char* key;
        json* value;
        Kind kind;
    } fields[] = {{"djinnUsages", &djinnUsages, Kind::Count},
                  {"startedEvents", &startedEvents, Kind::Flag},
                  {"dungeonDeaths", &dungeonDeaths, Kind::DungeonCount},
                  {"completedQuests", &completedQuests, Kind::Flag}};
    for (auto& f : fields)
        if (auto v = r.find(f.key); v != r.end() && v->is_object()) *f.value = readCounters(*v, f.key, f.kind);
}

// ---- sending ---------------------------------------------------------------

void GoogleAnalytic::logScreenName(const std::string& screenName) {
    if (!on_ || !trackScreen || screenName.empty()) return;
    // "New Game", the sixth screen, goes out as "006-New Game-first" on a first play and as
    // "006-New Game" later.
    std::string name = addNumbering(screenName, screenOrder) + (firstPlay ? "-first" : "");
    screens.push_back(name);
    platform::analytics().logScreenName(name);
}

void GoogleAnalytic::logEvent(const std::string& category, const std::string& action, const std::string& label,
                              long long value) {
    if (!on_) return;
    scene.log("logEvent", category, action, label, std::to_string(value));
    platform::analytics().logEvent(category, action, label, value);
}

// ---- labels ------------------------------------------------------------------

std::string GoogleAnalytic::addNumbering(const std::string& name, const std::vector<std::string>& order) {
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == name) return threeDigits(static_cast<long long>(i + 1)) + "-" + name;
    return "999-" + name;
}

std::string GoogleAnalytic::createDeathCount(int count) {
    // Buckets of ten, named by their first and last count: 1 to 10 give "001-010", 11 gives k = 2
    // and "011-020", 100 gives "091-100". A count of 0 is lifted into the first bucket, and
    // anything above DEATH_LIMIT shares one label.
    if (count > DEATH_LIMIT) return "101++";
    int k = std::max(1, (count + 9) / 10);
    return threeDigits(10 * k - 9) + "-" + threeDigits(10 * k);
}

std::string GoogleAnalytic::divideTime(long long seconds) {
    // Half-hour buckets that include their lower end: 1799 seconds give "001-0-30-minutes", 1800
    // give "002-30-60-minutes". Negative times count as 0.
    long long n = std::max(0LL, seconds) / 1800 + 1;
    return threeDigits(n) + "-" + std::to_string(30 * (n - 1)) + "-" + std::to_string(30 * n) + "-minutes";
}

// The label is group letter, two-digit position and item: "dirk", second in group w, gives
// "w-02-dirk". An unlisted item gives an empty label.
std::string GoogleAnalytic::tierLabel(const std::string& item) {
    for (const auto& [kind, items] : ITEM_TIERS)
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) {
                std::string n = std::to_string(i + 1);
                return std::string(1, kind) + "-" + (n.size() < 2 ? "0" + n : n) + "-" + item;
            }
    return "";
}

// Matches by prefix, so whatever follows these two beginnings is left out as well. Such dungeons
// get no dungeon report and no entry in dungeonDeaths, though trackDeath still adds to the overall
// death count.
bool GoogleAnalytic::isExcludedDungeon(const std::string& name) {
    return name.rfind("RandomSoldierDungeon", 0) == 0 || name.rfind("RandomDungeon", 0) == 0;
}

// ---- what the game reports ---------------------------------------------------

void GoogleAnalytic::trackDeath(const std::optional<std::string>& dungeon) {
    if (!dungeon) return;
    ++deathCount;
    logEvent("death", "die", createDeathCount(deathCount));
    if (dungeon->empty() || isExcludedDungeon(*dungeon)) return;
    std::string label = addNumbering(*dungeon, DUNGEON_ORDERS);
    logEvent("dungeon", "die", label);
    auto it = dungeonDeaths.find(*dungeon);
    // A dungeon is absent from dungeonDeaths before its first reported start, holds a count from 0
    // until it is completed, and holds -1 from then on. "die-first" belongs to the middle state,
    // so it goes out for each death before the first completion, not just for one.
    if (it != dungeonDeaths.end() && it->is_number_integer() && it->get<long long>() >= 0) {
        *it = it->get<long long>() + 1;
        logEvent("dungeon", "die-first", label);
    }
}

void GoogleAnalytic::trackDeathAction(const std::string& playerAction) {
    if (playerAction.empty()) return;
    // deathCount is read as it stands, so a choice reported after trackDeath shares that death's
    // bucket.
    logEvent("death", playerAction, createDeathCount(deathCount));
    // With no field or play timer the time is 0, which lands in the first half-hour bucket.
    long long seconds = scene.Field && scene.Field->PlayTimer ? scene.Field->PlayTimer->now() : 0;
    logEvent("death-time", playerAction, divideTime(seconds));
}

void GoogleAnalytic::trackEventStart(const std::string& name) {
    // startedEvents is saved, so an event is reported once per installation rather than once per
    // run.
    if (name.empty() || startedEvents.contains(name)) return;
    startedEvents[name] = true;
    logEvent("event", "start", addNumbering(name, EVENT_ORDERS));
    if (std::find(MILESTONE_EVENTS.begin(), MILESTONE_EVENTS.end(), name) == MILESTONE_EVENTS.end()) return;
    const std::string milestone = addNumbering(name, MILESTONE_EVENTS);
    long long total = 0;
    // The total has to be complete before the next loop, which zeroes the counts as it goes.
    for (auto& [djinn, n] : djinnUsages.items()) total += n.get<long long>();
    for (auto& [djinn, n] : djinnUsages.items()) {
        long long count = n.get<long long>();
        // Percentage rounded to the nearest whole: counts of 1 and 2 give 33 and 67. Each share is
        // rounded alone, so three equal counts give 33 each and add up to 99. A total of 0 gives 0
        // instead of a division by zero.
        long long share = total > 0 ? static_cast<long long>(std::floor(count * 100.0 / total + 0.5)) : 0;
        std::string action = addNumbering(djinn, DJINN_ORDERS);
        logEvent("djinn-use-rate", action, milestone, share);
        logEvent("djinn-use-count", action, milestone, count);
        // Only the value is reset, so the next milestone covers the use since this one and still
        // lists djinns that went unused.
        n = 0;
    }
}

void GoogleAnalytic::trackDungeonProgress(const std::string& name, bool completed, const std::vector<std::string>& djinns) {
    if (name.empty() || isExcludedDungeon(name)) return;
    const std::string label = addNumbering(name, DUNGEON_ORDERS);
    logEvent("dungeon", completed ? "complete" : "start", label);
    auto it = dungeonDeaths.find(name);
    // Settled before the insertion below, which can invalidate the iterator because ordered_json
    // keeps its entries in a vector.
    const bool known = it != dungeonDeaths.end();
    if (!known && !completed) {
        dungeonDeaths[name] = 0;
        logEvent("dungeon", "start-first", label);
    } else if (known && completed && it->get<long long>() >= 0) {
        *it = -1;
        // Needs a recorded start, and the -1 just stored keeps it from being sent again. The
        // equipped djinns are reported at this first completion only.
        logEvent("dungeon", "complete-first", label);
        for (const auto& djinn : djinns)
            if (!djinn.empty()) logEvent("djinn-equip", addNumbering(djinn, DJINN_ORDERS), label);
    }
}

void GoogleAnalytic::trackDjinnAcquisition(const std::string& djinn) {
    // The entry at 0 makes milestones report a djinn that was acquired but never used; one already
    // present keeps its count.
    if (!djinn.empty() && !djinnUsages.contains(djinn)) djinnUsages[djinn] = 0;
}

void GoogleAnalytic::trackDjinnUsage(const std::string& djinn) {
    if (djinn.empty()) return;
    // A djinn used without a reported acquisition starts from 0 here.
    djinnUsages[djinn] = djinnUsages.value(djinn, 0LL) + 1;
}

void GoogleAnalytic::trackShop(const std::string& item) {
    if (!item.empty()) logEvent("shop", "buy", tierLabel(item));
}

void GoogleAnalytic::trackSpecialShop(const std::string& item) {
    if (!item.empty()) logEvent("special-shop", "purchase", item);
}

void GoogleAnalytic::trackQuestProgress(const std::string& quest, bool completed) {
    const std::string prefix = "side-quest-";
    if (quest.rfind(prefix, 0) != 0) return;
    std::string label = quest;
    const std::string number = quest.substr(prefix.size());
    // At most two digits, so stoi cannot overflow. "side-quest-5" takes the fifth name,
    // "05-djinn-vabette"; a number outside the table keeps the raw quest name as its label.
    if (number.size() <= 2 && !number.empty() && std::all_of(number.begin(), number.end(), ::isdigit)) {
        int n = std::stoi(number);
        if (n >= 1 && n <= static_cast<int>(QUEST_NAMES.size())) label = QUEST_NAMES[static_cast<std::size_t>(n - 1)];
    }
    logEvent("quest", completed ? "complete" : "start", label);
    // Keyed by the raw quest name, not the label, so changes to QUEST_NAMES leave saved progress
    // valid. Absent means not started, false started, true completed; each "-first" report marks
    // one of these two steps.
    auto it = completedQuests.find(quest);
    if (it == completedQuests.end() && !completed) {
        completedQuests[quest] = false;
        logEvent("quest", "start-first", label);
    } else if (it != completedQuests.end() && completed && *it == false) {
        *it = true;
        logEvent("quest", "complete-first", label);
    }
}

} // namespace Script::PlatformSpecific
