/*
 * Builds the right kind of task from a table row and supplies what the kinds share: run timing for
 * boasts, sentences for the player, saving, and counting toward targets. A run's time is opened by
 * startTempProgress() and then either booked by saveTempProgress() or dropped by
 * resetTempProgress(). Counting tasks keep booked and pending numbers apart in two maps whose ids
 * are fixed by the row. On loading, the base part runs first because it clears the refusal flag
 * the derived parts may set.
 */
#include "Script/Game/QuestSystem/Task.h"

#include "platform/JsonReader.h"

namespace Script::Game::QuestSystem {

namespace {

std::optional<std::string> optText(const json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Small enough that a target plus its boast, at most 2000000, still fits an int.
constexpr long long kMaxCount = 1000000;

// A count is a whole number from 0 up; a bad one counts as 0.
int countOf(const json& v) {
    auto n = platform::integerIn(v, 0, kMaxCount);
    return n ? static_cast<int>(*n) : 0;
}

// Whole values print without decimals, so 3.0 gives "3", while 2.5 goes through std::to_string and
// gives "2.500000".
std::string num(double v) {
    long long i = static_cast<long long>(v);
    return static_cast<double>(i) == v ? std::to_string(i) : std::to_string(v);
}

} // namespace

bool Task::knownCategory(const std::string& c) {
    // These must stay the same names that make() handles.
    for (const char* k : {"kill", "get", "buy", "clear", "goto", "event", "finish", "talk", "levelup"})
        if (c == k) return true;
    return false;
}

std::unique_ptr<Task> Task::make(int index, const json& row, const TaskContext& context) {
    // A row that is no object gets an empty category and so ends at the null return below.
    const std::string c = row.is_object() ? row.value("category", std::string()) : std::string();
    if (c == "kill") return std::make_unique<KillTask>(index, row, context);
    if (c == "get") return std::make_unique<GetTask>(index, row, context, false);
    if (c == "buy") return std::make_unique<GetTask>(index, row, context, true);
    if (c == "clear") return std::make_unique<ClearTask>(index, row, context);
    if (c == "goto") return std::make_unique<GotoTask>(index, row, context);
    if (c == "event" || c == "finish") return std::make_unique<NameTask>(index, row, context);
    if (c == "talk") return std::make_unique<TalkTask>(index, row, context);
    if (c == "levelup") return std::make_unique<LevelupTask>(index, row, context);
    // Null tells the caller the kind is unknown; Quest logs it and leaves the task out.
    return nullptr;
}

Task::Task(int i, const json& row, const TaskContext& context) : index(i), context_(context) {
    platform::JsonReader in(row, "task");
    name = in["name"].text("");
    displayName = in["displayName"].text(name);
    category = in["category"].text("");
    description = optText(row, "description");
    dungeon = optText(row, "dungeon");
    companions = row.value("companions", json::array());
    helper = row.value("helper", json::array());
    if (auto it = row.find("boastTimeCounter"); it != row.end() && it->is_number()) boastTimeCounter = it->get<double>();
}

std::optional<bool> Task::isBoastTimeFinished(bool isBoast) const {
    // Empty means there is no time verdict at all, which differs from false, a limit that was
    // missed.
    if (!isBoast || !boastTimeCounter) return std::nullopt;
    // Reaching the limit exactly still counts. Only booked runs are in elapsedTime, so the one
    // under way is not.
    return elapsedTime <= *boastTimeCounter;
}

void Task::startTempProgress(bool isBoast) {
    // Without a boast and a limit no start is noted, and saveTempProgress() then adds no time.
    if (isBoast && boastTimeCounter) startedTime = context_.clockMs();
}

// The time of an abandoned run is forgotten, not charged against the limit.
void Task::resetTempProgress() { startedTime.reset(); }

void Task::saveTempProgress() {
    // Time adds up over runs: 40000 and then 25000 give 65000, which meets a limit of 65000 but
    // not one of 60000. Clearing the start afterwards keeps a second call from adding the same run
    // again.
    if (startedTime) elapsedTime += context_.clockMs() - *startedTime;
    startedTime.reset();
}

// A whole sentence of the run's language: each orders the entries and the place its own way.
std::string Task::sentenceOf(const std::string& entries, bool withPlace) const {
    // The variant with a place has its own key, the plain one with "In" added, and takes the
    // place's name as second argument.
    if (withPlace && dungeon) return context_.sentence(sentenceKey() + "In", {entries, context_.placeName(*dungeon)});
    return context_.sentence(sentenceKey(), {entries});
}

std::string Task::getDescriptionStr(bool isBoast, bool asCounted) const {
    // Even an empty description is used here, while getOfferStr() passes over an empty one and
    // builds the sentence.
    if (description) return *description;
    const bool counted = category == "kill" || category == "get" || category == "buy";
    std::string entries;
    // For get and buy tasks getProgressData() counts the items again first; asCounted shows the
    // numbers as they already stand.
    for (const auto& e : asCounted ? progressAsCounted(isBoast) : getProgressData(isBoast)) {
        if (!entries.empty()) entries += context_.sentence("TaskAnd", {});
        // Pending progress is added in, so the player sees kills of the present run before they
        // are booked.
        entries += counted ? context_.sentence("TaskProgress", {e.name, num(e.current + e.tempProgress), num(e.target)}) : e.name;
    }
    return sentenceOf(entries, category == "kill" || category == "get");
}

std::string Task::getOfferStr(const std::string& nameless) const {
    if (description && !description->empty()) return *description;
    const bool counted = category == "kill" || category == "get" || category == "buy";
    std::string entries;
    // An offer comes before any boast is chosen, so it shows the plain targets and no progress.
    for (const auto& e : getProgressData(false)) {
        if (!entries.empty()) entries += context_.sentence("TaskAnd", {});
        const std::string name = e.name.empty() ? nameless : e.name;
        entries += counted ? context_.sentence("TaskCount", {num(e.target), name}) : name;
    }
    return sentenceOf(entries, category == "kill" || category == "get" || category == "talk");
}

json Task::save() const {
    json r;
    r["index"] = index;
    r["name"] = name;
    r["boastTimeCounter"] = boastTimeCounter ? json(*boastTimeCounter) : json();
    r["elapsedTime"] = elapsedTime;
    // The start is saved too, so a run still open when the game is saved can be booked after
    // loading.
    r["startedTime"] = startedTime ? json(*startedTime) : json();
    return r;
}

void Task::load(const json& record) {
    // Has to come before any derived check, or a refusal from an earlier load would linger.
    refusedOnLoad = false;
    platform::JsonReader in(record, "task record");
    elapsedTime = in["elapsedTime"].number(0, 0, 1e15);
    if (in["startedTime"].isNumber()) startedTime = in["startedTime"].number(0, 0, 1e15);
    else startedTime.reset();
}

// ---- counting tasks --------------------------------------------------------------------

CountTask::CountTask(int i, const json& row, const TaskContext& context, const char* list) : Task(i, row, context) {
    auto read = [&](const char* key, std::map<std::string, int>& into) {
        auto it = row.find(key);
        if (it == row.end() || !it->is_object()) return;
        for (auto& [id, n] : it->items()) into[id] = countOf(n);
    };
    read(list, targets);
    read("boast", boast);
    // Both lists must be read before this, as tracked() is built from them. The zero entries
    // matter later: load() and the kill count accept only ids that are already in these maps.
    for (const auto& id : tracked()) {
        progress[id] = 0;
        tempProgress[id] = 0;
    }
}

std::vector<std::string> CountTask::tracked() const {
    // The map merges ids found in both lists and sorts them, so entries are always shown in the
    // same order.
    std::map<std::string, bool> ids;
    for (auto& [id, n] : targets) ids[id] = true;
    for (auto& [id, n] : boast) ids[id] = true;
    std::vector<std::string> out;
    for (auto& [id, v] : ids) out.push_back(id);
    return out;
}

int CountTask::target(const std::string& id, bool isBoast) const {
    // With 5 in the row and 3 in the boast the target is 5, or 8 when boasted. An id found only in
    // the boast has a plain target of 0 and so never holds up the task itself.
    int t = targets.count(id) ? targets.at(id) : 0;
    if (isBoast && boast.count(id)) t += boast.at(id);
    return t;
}

std::pair<bool, std::optional<bool>> CountTask::countsMet(bool isBoast) const {
    bool done = true, boastMet = true;
    for (const auto& id : tracked()) {
        // Pending counts are left out. With targets of 5 plain and 8 boasted, 6 booked finishes
        // the task but not the boast.
        const int have = progress.count(id) ? progress.at(id) : 0;
        if (have < target(id, false)) done = false;
        if (have < target(id, true)) boastMet = false;
    }
    if (!isBoast) return {done, std::nullopt};
    // Without a time limit there is no verdict, and the counts alone decide the boast.
    if (auto t = isBoastTimeFinished(isBoast)) boastMet = boastMet && *t;
    return {done, boastMet};
}

json CountTask::save() const {
    json r = Task::save();
    r["tempProgress"] = tempProgress;
    r["progress"] = progress;
    return r;
}

void CountTask::load(const json& record) {
    Task::load(record);
    auto read = [&](const char* key, std::map<std::string, int>& into) {
        auto it = record.find(key);
        // A missing or null map is no error and leaves the zeros from the constructor.
        if (it == record.end() || it->is_null()) return;
        if (!it->is_object()) {
            refusedOnLoad = true;
            return;
        }
        for (auto& [id, n] : it->items()) {
            auto count = platform::integerIn(n, 0, kMaxCount);
            // A bad entry is skipped and flagged while the good ones beside it are still read.
            if (!into.count(id) || !count) refusedOnLoad = true; // an id the row does not track, or no count
            else into[id] = static_cast<int>(*count);
        }
    };
    read("progress", progress);
    read("tempProgress", tempProgress);
}

void CountTask::cancel() {
    Task::cancel();
    // The counts are zeroed rather than the maps emptied, because the set of ids has to survive
    // for later counting and loading.
    for (auto& [id, n] : progress) n = 0;
    for (auto& [id, n] : tempProgress) n = 0;
}

} // namespace Script::Game::QuestSystem
