/*
 * Turns game events into achievement percentages. A fixed table gives each achievement name a kind
 * of rule and the member names it works on; achievementEvent() finds the row, lets rule() update
 * the entry's progressData inside the owner's record, and stores the result. Targets and kill
 * lists are looked up in the settings at each event, while the counts live in the record and are
 * saved with it. AchievementsProgress uses the same table, through the static methods, to check a
 * loaded slot and to build working data.
 */
#include "Script/Game/Fields/AchievementsProgressListeners.h"

#include <algorithm>
#include <map>

#include "Script/Game/Fields/AchievementsProgress.h"
#include "Script/Scene.h"
#include "Script/Tools/KeptRecord.h"
#include "Setting/SettingModule.h"
#include "Text/NewGameState.h"
#include "platform/JsonBuild.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::Game::Fields {

using json = nlohmann::ordered_json;

namespace {

// OnReceipt completes on its first event that is no recount, WinCounter counts events, SalesTotal
// adds up an amount, ListedKills counts kills of the kinds in the settings, DistinctNames counts
// different names, and CurrentValue measures the value just reported without storing it.
enum class Rule { OnReceipt, AlwaysComplete, WinCounter, SalesTotal, ListedKills, DistinctNames, CurrentValue };

// Members a kind does not use stay null, and rule() uses them unchecked. A new row must therefore
// fill what its kind reads: all five for ListedKills, field and data for DistinctNames, field and
// counter for SalesTotal, field for CurrentValue.
struct RuleOf {
    Rule kind;
    const char* field = nullptr;  // the event's field the rule reads
    const char* data = nullptr;   // the working data's map or set
    const char* counter = nullptr;
    const char* list = nullptr;   // the settings' list and target of listed kills
    const char* target = nullptr;
};

// Built on first use, so it is ready whatever the order of static initialisation. Rows are
// positional: GLD_2_SELL_ITEMS passes nullptr for the map so that "amountCounter" lands in
// `counter`.
const std::map<std::string, RuleOf>& rules() {
    static const std::map<std::string, RuleOf> table{
        {"DUN_1_ONE_S_RANK", {Rule::OnReceipt}},
        {"DUN_2_ALL_S_RANK", {Rule::DistinctNames, "dungeonName", "dungeons"}},
        {"DUN_3_NO_DAMAGE", {Rule::OnReceipt}},
        {"DUN_4_KILL_MONSTER",
         {Rule::ListedKills, "enemyName", "monsterKills", "monsterKillCounter", "MONSTER_LIST", "MONSTER_TARGET"}},
        {"DUN_5_KILL_SOLDIER",
         {Rule::ListedKills, "enemyName", "soldierKills", "soldierKillCounter", "SOLDIER_LIST", "SOLDIER_TARGET"}},
        {"GLD_1_SPENT_MONEY", {Rule::OnReceipt}},
        {"GLD_2_SELL_ITEMS", {Rule::SalesTotal, "goldAcquired", nullptr, "amountCounter"}},
        {"GLD_3_DONATE_BEGGAR", {Rule::AlwaysComplete}},
        {"MNG_1_MINIGAME_AUCTION", {Rule::WinCounter}},
        {"MNG_2_MINIGAME_EAT", {Rule::WinCounter}},
        {"MNG_3_MINIGAME_CAMEL", {Rule::AlwaysComplete}},
        {"STA_1_99_STAT", {Rule::CurrentValue, "currentMaxStat"}},
        {"STA_2_WANTED_POINT", {Rule::CurrentValue, "wantedPoint"}},
        {"STA_3_SIDEQUEST", {Rule::DistinctNames, "questName", "finishedSideQuests"}},
        {"STA_4_GET_ALL_DJINN", {Rule::CurrentValue, "djinnCount"}},
        {"STY_1_CLEAR_TUTORIAL", {Rule::OnReceipt}},
        {"STY_2_GET_ZIV", {Rule::OnReceipt}},
        {"STY_3_CLEAR_TARIQ", {Rule::OnReceipt}},
        {"STY_4_CLEAR_ZUHAL", {Rule::OnReceipt}},
        {"STY_5_CLEAR_RABAB", {Rule::OnReceipt}},
        {"STY_6_CLEAR_HADJARA", {Rule::OnReceipt}},
        {"STY_7_CLEAR_SHAMMAS", {Rule::OnReceipt}},
    };
    return table;
}

// Gives a reference to the settings' own object, or to a shared empty one, so callers can search
// it without a check. They compare find() from one call with end() from another, which is valid
// only because no copy is returned.
const json& settingsOf(const std::string& achievement) {
    static const json none = json::object();
    static const std::string kModule = "Setting.AchievementSetting"; // a kill asks: no name made a call
    const json& module = Setting::settingModule(kModule);
    auto it = module.find(achievement);
    return it != module.end() && it->is_object() ? *it : none;
}

// A target from the settings; a missing or broken one never completes by itself.
double targetOf(const std::string& achievement, const char* key) {
    const double t = platform::JsonReader(settingsOf(achievement), "Setting.AchievementSetting")[key].number(0, 0);
    // A NaN fails `t > 0` as well and ends as 0, which percent() turns into 0 percent.
    return t > 0 ? t : 0;
}

// 30 of 120 gives 25, and 150 of 100 gives 150: capping is left to the callers. The test on the
// target avoids a division by zero.
double percent(double amount, double target) { return target > 0 ? amount / target * 100 : 0; }

// A missing member, one that is no number and a negative one all read as 0.
double numberIn(const json& data, const char* key) {
    auto it = data.find(key);
    return it != data.end() && it->is_number() ? std::max(0.0, it->get<double>()) : 0;
}

} // namespace

AchievementsProgressListeners::AchievementsProgressListeners(AchievementsProgress& owner) : owner_(owner) {
    // The callback holds `this`, which is why the class cannot be copied and the destructor has to
    // remove it.
    listener_ = scene.addEventListener("achievementEvent", [this](nlohmann::json& e) { achievementEvent(e); });
}

AchievementsProgressListeners::~AchievementsProgressListeners() { scene.removeEventListener("achievementEvent", listener_); }

bool AchievementsProgressListeners::isAchievement(const std::string& name) { return rules().count(name) > 0; }

// ListedKills gets a map and a total, DistinctNames a set and a flag, and everything else, unknown
// names included, just the flag.
json AchievementsProgressListeners::createProgressData(const std::string& achievement) {
    auto r = rules().find(achievement);
    if (r == rules().end() || (r->second.kind != Rule::ListedKills && r->second.kind != Rule::DistinctNames))
        return {{"value", false}};
    const RuleOf& rule = r->second;
    if (rule.kind == Rule::DistinctNames) return {{rule.data, json::object()}, {"value", false}};
    // Only kinds set to true in the settings get a count; a 1 or a text does not equal true in
    // JSON. Without a list the map is empty.
    json kills = json::object();
    auto list = settingsOf(achievement).find(rule.list);
    if (list != settingsOf(achievement).end() && list->is_object())
        for (auto& [kind, on] : list->items())
            if (on == true) kills[kind] = 0;
    return {{rule.data, kills}, {rule.counter, 0}};
}

double AchievementsProgressListeners::rule(const std::string& achievement, json& data, const nlohmann::json& params) {
    auto r = rules().find(achievement);
    if (r == rules().end()) return 0;
    const RuleOf& rule = r->second;
    // The presence of "refresh" is what counts, not its value. It asks for the percentage without
    // counting a new event; OnReceipt and WinCounter are the kinds that look at it.
    const bool refresh = params.is_object() && params.contains("refresh");
    platform::JsonReader in(params, "achievementEvent");
    switch (rule.kind) {
    case Rule::OnReceipt: {
        if (!data.is_object() || !data.contains("value") || !data["value"].is_boolean()) {
            if (refresh) return 0; // nothing is written by a recount
            data = createProgressData(achievement);
        }
        // A recount leaves the flag as it is, so a value flipped by toggleCompletion() shows up in
        // the percentage.
        if (!refresh) data["value"] = true;
        return data["value"] == true ? 100 : 0;
    }
    case Rule::AlwaysComplete:
        return 100;
    case Rule::WinCounter: {
        if (!data.is_object()) data = json::object();
        double wins = numberIn(data, "winCounter");
        // Incremented before use, so this win is already in the result: 2 stored wins and a target
        // of 5 give 3 and 60 percent.
        if (!refresh) data["winCounter"] = ++wins;
        return std::min(100.0, percent(wins, targetOf(achievement, "AMOUNT_TARGET")));
    }
    case Rule::SalesTotal: {
        if (!data.is_object()) data = json::object();
        // The sum stops at 0 if a negative amount is reported. A total of 300 with 200 more and a
        // target of 1000 gives 50 percent.
        const double total = std::max(0.0, numberIn(data, rule.counter) + in[rule.field].number(0));
        data[rule.counter] = total;
        return percent(total, targetOf(achievement, "AMOUNT_TARGET"));
    }
    case Rule::CurrentValue:
        // Nothing is remembered here, so the percentage can fall again when a lower value is
        // reported.
        return std::min(100.0, percent(std::max(0.0, in[rule.field].number(0)), targetOf(achievement, "AMOUNT_TARGET")));
    case Rule::ListedKills: {
        // Found, not indexed: an index copies its key, and a kill asks twice.
        auto kills = data.find(rule.data), counter = data.find(rule.counter);
        // If either the map or the total is unusable, both start afresh together, since the total
        // must match the map. The two iterators are looked up again because the assignment
        // replaces what they pointed into.
        if (!data.is_object() || kills == data.end() || !kills->is_object() || counter == data.end() || !counter->is_number()) {
            data = createProgressData(achievement);
            kills = data.find(rule.data);
            counter = data.find(rule.counter);
        }
        const std::string kind = in[rule.field].text();
        auto list = settingsOf(achievement).find(rule.list);
        const bool listed = list != settingsOf(achievement).end() && list->is_object() && list->contains(kind) &&
                            (*list)[kind] == true;
        // The map and the total rise together, which keeps the total equal to the sum of the
        // kinds. A listed kind missing from the saved map starts at 1. A kill of an unlisted kind
        // changes nothing and still returns the present percentage.
        if (listed) {
            (*kills)[kind] = numberIn(*kills, kind.c_str()) + 1;
            *counter = std::max(0.0, counter->get<double>()) + 1;
        }
        return percent(std::max(0.0, counter->get<double>()), targetOf(achievement, rule.target));
    }
    case Rule::DistinctNames: {
        if (!data.is_object() || !data.contains(rule.data) || !data[rule.data].is_object()) data = createProgressData(achievement);
        const std::string name = in[rule.field].text();
        // The name is stored as a key, so reporting it again adds nothing: 3 different names with
        // a target of 12 give 25 percent however often each one came.
        if (!name.empty()) data[rule.data][name] = true;
        return percent(static_cast<double>(data[rule.data].size()), targetOf(achievement, "AMOUNT_TARGET"));
    }
    }
    return 0;
}

void AchievementsProgressListeners::achievementEvent(const nlohmann::json& event) {
    // Read where they stand: every kill sends two of these.
    static const nlohmann::json noParams = nlohmann::json::object();
    static const std::string noName;
    // Both arms are const objects that outlive the statement, so the reference binds without a
    // copy. A temporary as the fallback would force one on every event.
    const nlohmann::json& params = event.is_object() && event.contains("params") ? event["params"] : noParams;
    const std::string& name = params.is_object() && params.contains("achievementName") && params["achievementName"].is_string()
                                  ? params["achievementName"].get_ref<const std::string&>()
                                  : noName;
    // A missing name arrives here as the empty one, which the table lacks, so it is ignored like
    // an unknown name.
    if (!rules().count(name)) {
        platform::log().once(platform::LogLevel::Warning, "achievementEvent-" + name,
                             "achievementEvent: \"" + name + "\" is no achievement; it is ignored");
        return;
    }
    json& record = owner_.data;
    auto at = record.find(name);
    if (at == record.end() || !at->is_object()) {
        // A slot begun before this achievement existed starts it afresh.
        json fresh = AchievementsProgress::createNewAchievementsProgress();
        // An achievement the settings do not list gets no entry, and its event has no effect.
        if (!fresh.contains(name)) return;
        record[name] = fresh[name];
        // Adding a member can move the others in an ordered_json, so the old iterator must not be
        // used after the insertion.
        at = record.find(name);
    }
    json& entry = *at;
    const double last = entry.contains("percentComplete") && entry["percentComplete"].is_number()
                            ? entry["percentComplete"].get<double>()
                            : 0;
    // A completed achievement is frozen, its counters included. With the debug flag set it is
    // worked out again, so its percentage can fall and a later rise is offered anew.
    if (last >= 100 && !Text::NewGameState::flag("showDebugMenu")) return;
    if (!entry.contains("progressData") || !entry["progressData"].is_object()) entry["progressData"] = json::object();
    // Some rules return more than 100, and the cap keeps the stored share within the range load()
    // accepts.
    const double result = std::min(100.0, rule(name, entry["progressData"], params));
    entry["percentComplete"] = result;
    // A rise from 40 to 60 is offered; 60 to 60 or 60 to 20 is only stored.
    if (last < result) {
        // Field by field, into the room of the last one: every listed kill sends it.
        auto& unlock = Tools::keptRecord(unlock_, 1, {"result"}); // the network answers whether it took it
        platform::keepString(Tools::keptMember(unlock, "params", 1)["achievementName"], name);
        // The record is moved into the dispatch and replaced by what comes back, ready for the
        // next offer.
        unlock = scene.dispatchEvent("tryToUnlockAchievement", std::move(unlock));
    }
}

} // namespace Script::Game::Fields
