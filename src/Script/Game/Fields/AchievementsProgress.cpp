/*
 * Builds the achievement record from the settings, repairs the one read from a save slot, and lets
 * the debug page change it. Everything lives in `data`, which the constructor fills, load()
 * replaces as a whole and save() writes back in the shape load() expects. The listeners object
 * made in the constructor edits the same `data` when events arrive. The debug changers touch the
 * working data alone; percentComplete stays as it was until an "achievementEvent" works it out
 * again.
 */
#include "Script/Game/Fields/AchievementsProgress.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Fields/AchievementsProgressListeners.h"
#include "Script/Game/Fields/DroppedNames.h"
#include "Setting/SettingModule.h"
#include "platform/Log.h"

namespace Script::Game::Fields {

using json = nlohmann::ordered_json;

namespace {
// Counters a game can reach and sets no longer than the game's tables: a
// record of another shape was not written by the game and starts afresh; a
// number beyond them is refused alone and the rest of its record kept.
constexpr double kMaxCount = 1e9;
constexpr std::size_t kMaxMembers = 1000, kMaxText = 256;
// Containers may stand at depths 0 to 2 and plain values one level below them, so
// `{"monsterKills": {"x": 3}}` passes easily. The depth limit also bounds the recursion here and,
// since load() calls this first, in refuseBadCounts. Numbers, booleans and null pass whatever
// their value; ranges are judged later.
bool plausibleShape(const json& v, int depth = 0) {
    if (v.is_primitive()) return !v.is_string() || v.get_ref<const std::string&>().size() <= kMaxText;
    if (depth >= 3 || v.size() > kMaxMembers) return false;
    if (v.is_object()) {
        for (auto& [k, e] : v.items())
            if (k.size() > kMaxText || !plausibleShape(e, depth + 1)) return false;
        return true;
    }
    for (auto& e : v)
        if (!plausibleShape(e, depth + 1)) return false;
    return true;
}
// Sets each number out of range, and each text where a count stands ("NaN"),
// to 0, naming it; true when any was.
bool refuseBadCounts(json& v, const std::string& at, DroppedNames& refused) {
    if (v.is_string()) {
        v = 0;
        refused.add(at);
        return true;
    }
    if (v.is_number()) {
        const double d = v.get<double>();
        // Both 0 and 1e9 are accepted. Booleans and null match neither test and stay untouched,
        // which keeps "value" flags and name sets intact.
        if (std::isfinite(d) && d >= 0 && d <= kMaxCount) return false;
        v = 0;
        refused.add(at);
        return true;
    }
    // In both loops the recursive call stands left of `|| any`. Turned round, the first bad count
    // would short-circuit the rest and leave them unrepaired.
    bool any = false;
    if (v.is_object())
        for (auto& [k, e] : v.items()) any = refuseBadCounts(e, at + "." + k, refused) || any;
    else if (v.is_array())
        for (std::size_t i = 0; i < v.size(); ++i) any = refuseBadCounts(v[i], at + "." + std::to_string(i), refused) || any;
    return any;
}
// The kill achievements' totals, the sums of their counts by kind.
struct KillTotal {
    const char* achievement;
    const char* kills;
    const char* counter;
};
// The names must match the rows of the rules table in AchievementsProgressListeners.cpp, which
// reads and writes the same members.
constexpr KillTotal kKillTotals[] = {{"DUN_4_KILL_MONSTER", "monsterKills", "monsterKillCounter"},
                                     {"DUN_5_KILL_SOLDIER", "soldierKills", "soldierKillCounter"}};
// Members that are no numbers add nothing, and an empty map gives 0: {a: 2, b: 3} gives 5.
double sumOf(const json& kills) {
    double sum = 0;
    for (auto& [kind, n] : kills.items()) sum += n.is_number() ? n.get<double>() : 0;
    return sum;
}
} // namespace

// `data` is declared before `listeners_`, so the record exists before the listener can be called,
// and the listener is destroyed first.
AchievementsProgress::AchievementsProgress()
    : data(createNewAchievementsProgress()), listeners_(std::make_unique<AchievementsProgressListeners>(*this)) {}

// Defined here because the header only forward-declares the listeners class, and unique_ptr needs
// the complete type to delete it.
AchievementsProgress::~AchievementsProgress() = default;

// Makes one entry for each key of ACHIEVEMENTS_ID, in the settings' order. Without that table the
// record is empty; an id that is no string becomes "". progressData starts empty and is filled by
// the rule on its first event.
json AchievementsProgress::createNewAchievementsProgress() {
    json record = json::object();
    const json& module = Setting::settingModule("Setting.AchievementSetting");
    auto ids = module.find("ACHIEVEMENTS_ID");
    if (ids == module.end() || !ids->is_object()) return record;
    for (auto& [name, id] : ids->items())
        record[name] = {{"achievementName", name},
                        {"achievementID", id.is_string() ? id.get<std::string>() : ""},
                        {"percentComplete", 0},
                        {"progressData", json::object()}};
    return record;
}

void AchievementsProgress::load(const json& loadedState) {
    auto own = loadedState.find(kName);
    if (own == loadedState.end() || !own->is_object() || !own->contains("data") || !(*own)["data"].is_object()) {
        data = createNewAchievementsProgress();
        return;
    }
    // Entries kept whole (their ids stay those of the slot's start); a broken one starts afresh,
    // and a name that is no achievement is dropped.
    const json fresh = createNewAchievementsProgress();
    // The three collectors gather names during the loop and are reported once after it, so one
    // damaged slot does not log entry by entry.
    DroppedNames unknown("The save slot: AchievementsProgress", "entry that is no achievement",
                         "entries that are no achievements");
    DroppedNames broken("The save slot: AchievementsProgress", "achievement the game never wrote",
                        "achievements the game never wrote", "started afresh");
    DroppedNames outOfRange("The save slot: AchievementsProgress", "count out of range", "counts out of range",
                            "refused");
    data = json::object();
    for (auto& [name, stored] : (*own)["data"].items()) {
        // The test is against the rules table, not ACHIEVEMENTS_ID, so an entry with a rule is
        // kept even when the settings give it no id.
        if (!AchievementsProgressListeners::isAchievement(name)) {
            unknown.add(name);
            continue;
        }
        // ordered_json keeps its members in a vector, so this reference holds only until another
        // name is added to `data`. It is taken anew on each pass.
        json& entry = data[name] = stored;
        // The order matters: value() throws on anything but an object, and each member is tested
        // for presence before it is read. The type of percentComplete is left out on purpose of
        // this test, because a bad share is repaired below without losing the counts.
        const bool sound = entry.is_object() && entry.value("achievementName", json()) == name &&
                           entry.contains("achievementID") && entry["achievementID"].is_string() &&
                           entry.contains("percentComplete") && entry.contains("progressData") && entry["progressData"].is_object() &&
                           plausibleShape(entry["progressData"]);
        if (!sound) {
            // The settings may not list a name that has a rule; then the same shape is built by
            // hand with an empty id.
            entry = fresh.contains(name) ? fresh[name]
                                         : json{{"achievementName", name}, {"achievementID", ""}, {"percentComplete", 0},
                                                {"progressData", json::object()}};
            broken.add(name);
            continue;
        }
        // The total is summed again whenever any count of the entry was refused, even if the total
        // itself was good. Kills {a: 2, b: -1} with a counter of 3 become {a: 2, b: 0} with a
        // counter of 2.
        if (refuseBadCounts(entry["progressData"], name, outOfRange))
            for (const auto& k : kKillTotals) {
                json& progress = entry["progressData"];
                // A refused total is counted again from the kills it sums.
                if (name == k.achievement && progress.contains(k.kills) && progress[k.kills].is_object())
                    progress[k.counter] = sumOf(progress[k.kills]);
            }
        // A share that is no number, or not one from 0 to 100, costs the share alone.
        json& share = entry["percentComplete"];
        const double p = share.is_number() ? share.get<double>() : NAN;
        // Written as a negated range because NaN fails every comparison and so lands here too. 150
        // becomes 100, -5 becomes 0, and the text "50" becomes 0.
        if (!(p >= 0 && p <= 100)) {
            share = std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 100.0);
            outOfRange.add(name + ".percentComplete");
        }
    }
    unknown.report();
    broken.report();
    outOfRange.report();
}

void AchievementsProgress::save(json& savedState) const { savedState[kName] = {{"data", data}}; }

void AchievementsProgress::toggleCompletion(const std::string& achievement) {
    // Without this check, data[achievement] would add a null entry under an unknown name.
    if (!data.contains(achievement)) return;
    json& progress = data[achievement]["progressData"];
    if (!progress.is_object() || !progress.contains("value") || !progress["value"].is_boolean())
        progress = AchievementsProgressListeners::createProgressData(achievement);
    progress["value"] = !progress["value"].get<bool>();
}

void AchievementsProgress::changeKillCount(const char* achievement, const char* kills, const char* counter,
                                           const std::string& type, double change) {
    if (!data.contains(achievement)) return;
    json& progress = data[achievement]["progressData"];
    // Working data is still empty before the first event, so it is built here with the kinds the
    // settings list, each at 0.
    if (!progress.is_object() || !progress.contains(kills) || !progress[kills].is_object() || !progress.contains(counter))
        progress = AchievementsProgressListeners::createProgressData(achievement);
    // Only kinds already in the map can be changed; this keeps a mistyped kind out of the save.
    if (!progress[kills].contains(type)) return;
    const double now = progress[kills][type].is_number() ? progress[kills][type].get<double>() : 0;
    progress[kills][type] = std::max(0.0, now + change);
    // Summed again rather than moved by `change`, because the kind's count stops at 0: with 2
    // kills and a change of -5 the total must fall by 2, not 5.
    progress[counter] = sumOf(progress[kills]);
}

void AchievementsProgress::changeMonsterKillCount(const std::string& type, double change) {
    changeKillCount("DUN_4_KILL_MONSTER", "monsterKills", "monsterKillCounter", type, change);
}

void AchievementsProgress::changeSoldierKillCount(const std::string& type, double change) {
    changeKillCount("DUN_5_KILL_SOLDIER", "soldierKills", "soldierKillCounter", type, change);
}

void AchievementsProgress::changeWinCount(const std::string& achievement, double change) {
    // These are the two achievements whose rule counts wins in "winCounter"; other names are
    // ignored.
    if ((achievement != "MNG_1_MINIGAME_AUCTION" && achievement != "MNG_2_MINIGAME_EAT") || !data.contains(achievement)) return;
    json& progress = data[achievement]["progressData"];
    if (!progress.is_object() || !progress.contains("winCounter") || !progress["winCounter"].is_number())
        progress = {{"winCounter", 0}};
    progress["winCounter"] = std::max(0.0, progress["winCounter"].get<double>() + change);
}

nlohmann::json AchievementsProgress::probe() const {
    nlohmann::json out = nlohmann::json::object();
    // The result is plain json, which sorts its keys, so the probe lists names alphabetically and
    // not in the settings' order. An entry without a percentage shows 0.
    for (auto& [name, entry] : data.items())
        out[name] = entry.is_object() && entry.contains("percentComplete") ? entry["percentComplete"] : nlohmann::ordered_json(0);
    return out;
}

} // namespace Script::Game::Fields
