/*
 * Carries a quest from locked through available and active to finished, driven by JSON payloads
 * matched against the conditions of its table row. Conditions met are recorded in the progress
 * objects, so they may arrive over several calls. While the quest is active, payloads go to the
 * one current task, and a hand-in moves on to the next task or ends the quest. The boast chosen on
 * taking it steers task targets, dialog and reward. save() writes the changing state, and load()
 * lays it over a quest already built from its row.
 */
#include "Script/Game/QuestSystem/Quest.h"

#include <cmath>

#include "Script/Scene.h"
#include "platform/JsonBuild.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::Game::QuestSystem {

namespace {

// Serves both the plain and the boast reward. An item whose count integerIn() does not accept is
// left out, so it takes no bag slot later.
Reward readReward(const json& r) {
    Reward out;
    platform::JsonReader in(r, "quest reward");
    out.gold = in["gold"].integer<long long>(0, -100000000, 100000000);
    out.exp = in["exp"].integer<long long>(0, -100000000, 100000000);
    out.ruby = in["ruby"].integer<long long>(0, -100000000, 100000000);
    if (auto it = r.find("items"); it != r.end() && it->is_object())
        for (auto& [id, n] : it->items())
            if (auto c = platform::integerIn(n, 1, 100000)) out.items[id] = int(*c);
    return out;
}

// The trigger's fields that have a value.
json valued(const json& trigger, std::initializer_list<const char*> keys) {
    json out = json::object();
    if (!trigger.is_object()) return out;
    for (const char* k : keys)
        if (auto it = trigger.find(k); it != trigger.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>()))
            out[k] = *it;
    return out;
}

// Keys the trigger lacks are passed over, so a trigger with none of them counts as fully recorded.
bool allRecorded(const json& trigger, const json& progress, std::initializer_list<const char*> keys) {
    bool any = false;
    for (const char* k : keys) {
        if (!trigger.contains(k)) continue;
        any = true;
        if (!progress.contains(k) || progress[k] != trigger[k]) return false;
    }
    (void)any;
    return true;
}

} // namespace

Quest::Quest(const json& row, const TaskContext& context) {
    platform::JsonReader in(row, "quest row");
    name = in["name"].text("");
    displayName = in["displayName"].text(name);
    description = in["description"].text("");
    expired = row.value("expired", json());
    difficulty = in["difficulty"].integer(1, 1, 5);
    isMainQuest = in["isMainQuest"].flag(false);
    isRepeatable = in["isRepeatable"].flag(false);
    canBoast = in["canBoast"].flag(false);
    dialogs = row.value("dialogs", json::array());
    reward = readReward(row.value("reward", json::object()));
    boastReward = readReward(row.value("boastReward", json::object()));
    availableTrigger = valued(row.value("availableTrigger", json::object()),
                              {"questStarted", "questFinished", "event", "mainQuestFinished"});
    activeTrigger = valued(row.value("activeTrigger", json::object()), {"auto", "area", "npc"});
    finishedTrigger = valued(row.value("finishedTrigger", json::object()), {"auto", "area", "npc", "npcName", "place"});
    int i = 0;
    if (auto t = row.find("tasks"); t != row.end() && t->is_array())
        for (const auto& taskRow : *t) {
            // The number grows for dropped rows too, so a task's index is its 1-based place in the
            // table, while the tasks list closes up.
            auto task = Task::make(++i, taskRow, context);
            if (task) tasks.push_back(std::move(task));
            else
                platform::log().warning("Quest " + name + ": task " + std::to_string(i) + " has an unknown kind \"" +
                                        taskRow.value("category", std::string()) + "\"; dropped");
        }
}

// Matches add up over calls, and a quest with no conditions becomes available on the first one.
// The old status is not looked at, so which quests get the payload is the caller's choice.
bool Quest::triggerAvailable(const json& payload) {
    for (auto& [k, v] : availableTrigger.items()) {
        auto p = payload.find(k);
        if (p == payload.end()) continue;
        // A number is a threshold: a condition of 3 is met by a payload of 5, as 3 <= 5. The
        // condition's own value is recorded, not the payload's, because the loop below tests for
        // equality.
        if (*p == v || (v.is_number() && p->is_number() && v.get<double>() <= p->get<double>())) availableProgress[k] = v;
    }
    for (auto& [k, v] : availableTrigger.items())
        if (!availableProgress.contains(k) || availableProgress[k] != v) return false;
    unlock();
    return true;
}

bool Quest::triggerActive(const json& payload) {
    for (auto& [k, v] : activeTrigger.items())
        if (auto p = payload.find(k); p != payload.end() && *p == v) activeProgress[k] = v;
    // With no conditions left by the constructor this is true at once, and the first call takes
    // the quest.
    bool met = allRecorded(activeTrigger, activeProgress, {"auto", "area", "npc"});
    const bool asked = payload.value("boast", false) == true;
    // A boast asked for in an earlier payload is remembered until the remaining conditions are
    // met, but only for a quest that allows boasting. The member is written on every call, so
    // take() below can read it as a boolean.
    activeProgress["boast"] = canBoast && (activeProgress.value("boast", false) == true || asked);
    if (met) take(activeProgress["boast"].get<bool>());
    return met;
}

bool Quest::triggerFinished(const json& payload) {
    bool any = false;
    for (const char* k : {"auto", "area", "npc"}) {
        // Only these three fields are compared; npcName and place are kept in the trigger but play
        // no part here.
        if (!finishedTrigger.contains(k)) continue;
        any = true;
        if (auto p = payload.find(k); p != payload.end() && *p == finishedTrigger[k]) finishedProgress[k] = finishedTrigger[k];
    }
    // Unlike when taking a quest, having no condition means no hand-in.
    if (!any || !allRecorded(finishedTrigger, finishedProgress, {"auto", "area", "npc"})) return false;
    // A report hands in only a finished task; the record does not outlive it.
    if (!isCurrentTaskFinished()) return false;
    // Every task of the quest shares the same trigger, so the next one has to be reported anew.
    finishedProgress = json::object();
    return finished();
}

void Quest::triggerTask(const json& payload) {
    if (auto* t = getCurrentTask()) t->increaseProgress(payload, isBoast);
}

void Quest::triggerTaskOnDungeon(const json& payload) {
    Task* t = getCurrentTask();
    // Runs in other dungeons, and tasks tied to none, must not touch the run's time or its pending
    // progress.
    if (!t || !t->dungeon || payload.value("dungeon", std::string()) != *t->dungeon) return;
    const std::string result = payload.value("result", std::string());
    // Started begins the timing, cancelled drops what the run gathered, finished books it; any
    // other result does nothing.
    if (result == "started") t->startTempProgress(isBoast);
    else if (result == "cancelled") t->resetTempProgress();
    else if (result == "finished") t->saveTempProgress();
}

bool Quest::isCurrentTaskFinished() {
    Task* t = getCurrentTask();
    if (!t) return false;
    auto [done, boastMet] = t->isFinished(isBoast);
    // An empty verdict from the task compares unequal to true, so this ends up either true or
    // empty, never false. It is worked out afresh on each call.
    isBoastFinished = (isBoast && boastMet == true) ? std::optional<bool>(true) : std::nullopt;
    return done;
}

Task* Quest::getCurrentTask() const {
    // The index is 1-based and may be empty or point past the list, and callers must expect null.
    // The pointer is borrowed; tasks keeps ownership.
    if (!currentTaskIndex || *currentTaskIndex < 1 || *currentTaskIndex > int(tasks.size())) return nullptr;
    return tasks[*currentTaskIndex - 1].get();
}

json Quest::getDialog(const std::string& state, std::optional<int> taskIndex) const {
    // Without an explicit index the current task's dialog is used, or the first one while no task
    // is current. Anything not found comes back as JSON null.
    const int i = taskIndex.value_or(currentTaskIndex.value_or(1));
    if (!dialogs.is_array() || i < 1 || i > int(dialogs.size())) return nullptr;
    const json& set = dialogs[i - 1];
    std::string key = state;
    // Relies on the verdict isCurrentTaskFinished() stored last, so that has to run before this
    // dialog is asked for.
    if (state == "finished" && isBoast) key = isBoastFinished == true ? "boastFinished" : "boastFailed";
    auto it = set.find(key);
    return it == set.end() ? json() : *it;
}

void Quest::take(bool boast) {
    status = "active";
    currentTaskIndex = 1;
    isBoast = boast;
    isNew = true;
    // Sent once the fields are set, so a listener already sees an active quest. questStarted is
    // among the keys availableTrigger keeps, which lets other quests wait for this one's name.
    scene.dispatchEvent("availableQuestTrigger", {{"questStarted", name}});
    scene.dispatchEvent("updatePlayerHUD", {{"notifications", {{"quest", true}}}});
}

bool Quest::finished() {
    // With 3 tasks and index 2, 2 < 3 moves on to 3 and returns false; the next call finds 3 < 3
    // false and ends the quest. True therefore means the whole quest is over, not just a task.
    if (currentTaskIndex && *currentTaskIndex < int(tasks.size())) {
        currentTaskIndex = *currentTaskIndex + 1;
        return false;
    }
    status = "finished";
    return true;
}

void Quest::cancel() {
    if (isMainQuest) return;
    reset();
    scene.dispatchEvent("cancelSideQuest", {{"sideQuest", name}});
}

Reward Quest::rewardDue() const {
    Reward r = reward;
    if (!isBoast) return r;
    // The boast's gold, exp and ruby are percentages of the base reward, rounded down. For 250
    // gold and 15 percent, 37.5 becomes 37, so a boast kept pays 287 and a broken one 213.
    auto part = [](long long base, long long pct) {
        return static_cast<long long>(std::floor(0.01 * double(pct) * double(base)));
    };
    if (isBoastFinished == true) {
        r.gold += part(reward.gold, boastReward.gold);
        r.exp += part(reward.exp, boastReward.exp);
        r.ruby += part(reward.ruby, boastReward.ruby);
        // Boast items are plain counts, not percentages; an id missing from the base reward starts
        // at 0.
        for (auto& [id, n] : boastReward.items) r.items[id] += n;
    } else {
        // A broken boast pays less, never a debt.
        r.gold = std::max(0LL, reward.gold - part(reward.gold, boastReward.gold));
        r.exp = std::max(0LL, reward.exp - part(reward.exp, boastReward.exp));
        r.ruby = std::max(0LL, reward.ruby - part(reward.ruby, boastReward.ruby));
    }
    return r;
}

bool Quest::giveReward(RewardSink& sink) const {
    const Reward r = rewardDue();
    // Tested before anything is paid, so a bag that is too full costs nothing and the claim can be
    // repeated. One slot is reckoned per item id, whatever its count.
    if (int(r.items.size()) > sink.freeBagSlots()) return false;
    sink.acquireRuby(r.ruby);
    sink.acquireGold(r.gold);
    sink.gainExp(r.exp);
    bool ok = true;
    // The call stands before the && so that one item failing does not keep the rest from being
    // handed over.
    for (auto& [id, n] : r.items) ok = sink.acquireItem(id, n) && ok;
    return ok;
}

// Goes back to available, not locked: availableProgress is kept, so the quest need not be unlocked
// again.
void Quest::reset() {
    status = "available";
    activeProgress = json::object();
    finishedProgress = json::object();
    isBoast = false;
    isBoastFinished.reset();
    currentTaskIndex.reset();
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) (*it)->cancel();
}

json Quest::save() const {
    // Every save writes every quest: the members are put in their order, not looked up.
    json r = platform::orderedObject(13);
    // Thirteen members are appended from here on, the number given to orderedObject(); adding one
    // means changing both.
    platform::appendMember(r, "status", status);
    platform::appendMember(r, "name", name);
    platform::appendMember(r, "expired", expired);
    platform::appendMember(r, "isBoast", isBoast);
    platform::appendMember(r, "isBoastFinished", isBoastFinished ? json(*isBoastFinished) : json());
    json t = json::array();
    t.get_ref<json::array_t&>().reserve(tasks.size());
    for (const auto& task : tasks) t.push_back(task->save());
    platform::appendMember(r, "tasks", std::move(t));
    platform::appendMember(r, "availableProgress", availableProgress);
    platform::appendMember(r, "activeProgress", activeProgress);
    platform::appendMember(r, "finishedProgress", finishedProgress);
    platform::appendMember(r, "isNew", isNew);
    platform::appendMember(r, "currentTaskIndex", currentTaskIndex ? json(*currentTaskIndex) : json());
    platform::appendMember(r, "activeTimeStamp", activeTimeStamp ? json(*activeTimeStamp) : json());
    platform::appendMember(r, "counter", counter ? json(*counter) : json());
    return r;
}

void Quest::load(const json& record) {
    platform::JsonReader in(record, "quest " + name);
    static const char* statuses[] = {"locked", "available", "active", "finished"};
    const std::string s = in["status"].text(status);
    // An unknown status leaves the present one standing.
    for (const char* k : statuses)
        if (s == k) status = s;
    // A saved boast is dropped when the row does not allow boasting.
    isBoast = in["isBoast"].flag(false) && canBoast;
    if (in["isBoastFinished"].isFlag()) isBoastFinished = in["isBoastFinished"].flag(false);
    // A value of another kind ("NaN" as text) is refused and told, not kept to be saved again.
    std::string refused;
    // Missing and null are normal for an unset number and pass without a word; other kinds are
    // gathered here for a single log line.
    auto refuse = [&](const char* key) {
        auto it = record.find(key);
        if (it != record.end() && !it->is_null() && !it->is_number()) refused += (refused.empty() ? "" : ", ") + std::string(key);
    };
    if (in["activeTimeStamp"].isNumber()) activeTimeStamp = in["activeTimeStamp"].number(0, 0, 1e13);
    else activeTimeStamp.reset();
    refuse("activeTimeStamp");
    if (status != "active") refuse("currentTaskIndex"); // an active one is put at a task by its manager, which says so
    if (!refused.empty()) platform::log().warning("quest " + name + ": " + refused + " is no number; refused");
    if (auto c = platform::integerIn(record.value("counter", json()), 1, 1000000)) counter = int(*c);
    if (auto t = record.find("tasks"); t != record.end() && t->is_array()) {
        // The quest's table decides its tasks; a saved list of another length is read as far as both go.
        if (t->size() != tasks.size())
            platform::log().warning("quest " + name + ": tasks has " + std::to_string(t->size()) + " entries where the quest has " +
                                    std::to_string(tasks.size()) + "; " +
                                    (t->empty() ? "its tasks start afresh" : "only those are read"));
        // Tasks are paired by position; the index and name inside a saved task are not compared.
        for (size_t i = 0; i < t->size() && i < tasks.size(); ++i)
            if ((*t)[i].is_object()) tasks[i]->load((*t)[i]);
    }
    // The upper bound stays at least 1 so that the range is valid for a quest without tasks;
    // getCurrentTask() still returns null there, since 1 > 0.
    if (auto c = platform::integerIn(record.value("currentTaskIndex", json()), 1, std::max<long long>(1, tasks.size())))
        currentTaskIndex = int(*c);
    // Each is replaced as a whole, and one that is missing or no object becomes empty, because the
    // trigger checks look members up by key.
    for (auto [key, into] : {std::pair{"availableProgress", &availableProgress}, std::pair{"activeProgress", &activeProgress},
                             std::pair{"finishedProgress", &finishedProgress}}) {
        auto it = record.find(key);
        *into = it != record.end() && it->is_object() ? *it : json::object();
    }
    isNew = in["isNew"].flag(false);
}

} // namespace Script::Game::QuestSystem
