// Clear, goto, event, finish, talk and levelup tasks.
#include "Script/Game/QuestSystem/Task.h"

#include "platform/JsonReader.h"

namespace Script::Game::QuestSystem {

namespace {
// A missing key and a value that is not a string both come back empty, so callers need no type
// check of their own.
std::optional<std::string> textOf(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}
// An absent name is written as null, which expected() reads back as none without refusing it.
json orNull(const std::optional<std::string>& s) { return s ? json(*s) : json(); }

// A saved name the task can hold: the one it waits for, or none. Anything
// else sets `refused`.
std::optional<std::string> expected(const json& record, const char* key, const std::optional<std::string>& wanted,
                                    bool& refused) {
    // Three outcomes: missing or null gives none, the wanted name gives that name, and anything
    // else gives none and sets the flag. The flag is never cleared here, so one call after another
    // can share it.
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return std::nullopt;
    if (wanted && it->is_string() && it->get_ref<const std::string&>() == *wanted) return wanted;
    refused = true;
    return std::nullopt;
}
} // namespace

// ---- clear ----------------------------------------------------------------------------------

void ClearTask::increaseProgress(const json& payload, bool) {
    if (payload.value("category", std::string()) != "clear" || !dungeon) return;
    // The current map and the payload must both name the task's dungeon. The clear is only pending
    // at this point; saveTempProgress() turns it into progress when the run is booked.
    if (context_.currentMap() == *dungeon && payload.value("dungeon", std::string()) == *dungeon) tempProgress = *dungeon;
}

std::pair<bool, std::optional<bool>> ClearTask::isFinished(bool isBoast) const {
    // Two empty optionals compare equal, so without the first test a task with no dungeon would
    // count as done from the start.
    const bool done = dungeon && progress == dungeon;
    if (!isBoast) return {done, std::nullopt};
    // A clear has no boast count to reach, so the boast's verdict is the time limit alone, and
    // empty when the row sets none.
    return {done, isBoastTimeFinished(isBoast)};
}

std::vector<ProgressEntry> ClearTask::getProgressData(bool) const {
    return {{context_.placeName(dungeon.value_or("")), 0, 0, 0, false}};
}

void ClearTask::resetTempProgress() {
    tempProgress.reset();
    Task::resetTempProgress();
}

void ClearTask::saveTempProgress() {
    // A clear already booked is left as it is; a run saved without a pending clear changes
    // nothing.
    if (progress != dungeon && tempProgress) progress = tempProgress;
    tempProgress.reset();
    Task::saveTempProgress();
}

json ClearTask::save() const {
    json r = Task::save();
    r["tempProgress"] = orNull(tempProgress);
    r["progress"] = orNull(progress);
    return r;
}

void ClearTask::load(const json& record) {
    Task::load(record);
    // Task::load() sets refusedOnLoad back to false, so it has to run before these two calls,
    // which may raise it.
    tempProgress = expected(record, "tempProgress", dungeon, refusedOnLoad);
    progress = expected(record, "progress", dungeon, refusedOnLoad);
}

void ClearTask::cancel() {
    Task::cancel();
    progress.reset();
    tempProgress.reset();
}

std::string ClearTask::sentenceKey() const { return "TaskClear"; }

// ---- goto ------------------------------------------------------------------------------------

GotoTask::GotoTask(int i, const json& row, const TaskContext& context) : Task(i, row, context) {
    map = textOf(row, "map");
    area = textOf(row, "area");
}

void GotoTask::increaseProgress(const json& payload, bool) {
    if (payload.value("category", std::string()) != "goto") return;
    auto pm = textOf(payload, "map"), pa = textOf(payload, "area");
    // Each goto payload rewrites both records, so they tell where the player went last, not where
    // they have ever been. With map "A" wanted, a payload for "A" records it and a later one for
    // "B" empties it again.
    recordedArea = (area && pa == area) ? area : std::nullopt;
    recordedMap = (map && pm == map) ? map : std::nullopt;
}

std::pair<bool, std::optional<bool>> GotoTask::isFinished(bool) const {
    // A field the row leaves out is empty on both sides and so counts as met. The last test keeps
    // a row with neither map nor area from being finished at once.
    return {recordedArea == area && recordedMap == map && (map || area), std::nullopt};
}

std::vector<ProgressEntry> GotoTask::getProgressData(bool) const {
    // The map is shown in preference to the area when the row names both.
    return {{context_.placeName(map ? *map : area.value_or("")), 0, 0, 0, false}};
}

json GotoTask::save() const {
    json r = Task::save();
    r["progress"] = {{"area", orNull(recordedArea)}, {"map", orNull(recordedMap)}};
    return r;
}

void GotoTask::load(const json& record) {
    Task::load(record);
    auto it = record.find("progress");
    if (it == record.end() || it->is_null()) return; // an empty record
    // A record of another kind is refused whole, and the recorded places stay as they were.
    if (!it->is_object()) {
        refusedOnLoad = true;
        return;
    }
    recordedArea = expected(*it, "area", area, refusedOnLoad);
    recordedMap = expected(*it, "map", map, refusedOnLoad);
}

void GotoTask::cancel() {
    Task::cancel();
    recordedArea.reset();
    recordedMap.reset();
}

std::string GotoTask::sentenceKey() const { return "TaskGoto"; }

// ---- event and finish --------------------------------------------------------------------------

NameTask::NameTask(int i, const json& row, const TaskContext& context) : Task(i, row, context) {
    // Both kinds share this class and differ in the field that holds the name, in the row and in
    // the payload alike.
    key = category == "finish" ? "sideQuest" : "eventName";
    // A row without the name leaves this empty, and isFinished() never accepts an empty name.
    wanted = textOf(row, key.c_str()).value_or("");
}

void NameTask::increaseProgress(const json& payload, bool) {
    if (payload.value("category", std::string()) != category) return;
    if (auto got = textOf(payload, key.c_str()); got && *got == wanted) progress = wanted;
}

std::pair<bool, std::optional<bool>> NameTask::isFinished(bool) const {
    return {!wanted.empty() && progress == wanted, std::nullopt};
}

std::vector<ProgressEntry> NameTask::getProgressData(bool) const { return {{wanted, 0, 0, 0, false}}; }

json NameTask::save() const {
    json r = Task::save();
    r["progress"] = orNull(progress);
    return r;
}

void NameTask::load(const json& record) {
    Task::load(record);
    // An empty name is passed as no name at all, so any saved progress is then refused instead of
    // matching "".
    progress = expected(record, "progress", wanted.empty() ? std::nullopt : std::optional<std::string>(wanted), refusedOnLoad);
}

void NameTask::cancel() {
    Task::cancel();
    progress.reset();
}

// An event's line is its name.
std::string NameTask::sentenceKey() const { return category == "finish" ? "TaskFinish" : "TaskEvent"; }

// ---- talk --------------------------------------------------------------------------------------

TalkTask::TalkTask(int i, const json& row, const TaskContext& context) : Task(i, row, context) {
    // Only the keys of the row's object matter; each alias starts as not yet spoken to, whatever
    // value stands beside it.
    if (auto it = row.find("talkto"); it != row.end() && it->is_object())
        for (auto& [alias, v] : it->items()) talkto[alias] = false;
    dialogs = row.value("dialogs", json::object());
}

void TalkTask::increaseProgress(const json& payload, bool) {
    if (payload.value("category", std::string()) != "talk") return;
    // The count() test keeps operator[] from adding someone the row does not list, who would then
    // have to be talked to as well.
    if (auto npc = textOf(payload, "npc"); npc && talkto.count(*npc)) talkto[*npc] = true;
}

std::pair<bool, std::optional<bool>> TalkTask::isFinished(bool) const {
    // Starting from false for an empty list keeps a row without aliases from being finished at
    // once.
    bool all = !talkto.empty();
    for (auto& [a, done] : talkto) all = all && done;
    return {all, std::nullopt};
}

std::vector<ProgressEntry> TalkTask::getProgressData(bool) const {
    std::vector<ProgressEntry> out;
    for (auto& [a, done] : talkto) out.push_back({a, 0, 0, 0, false});
    return out;
}

json TalkTask::save() const {
    json r = Task::save();
    r["talkto"] = talkto;
    r["dialogs"] = dialogs;
    // Talk progress lives in talkto; this member is written as null and load() does not read it.
    r["progress"] = nullptr;
    return r;
}

void TalkTask::load(const json& record) {
    Task::load(record);
    // The row decides who is on the list: saved aliases it lacks are skipped, and ones missing
    // from the save keep their value. A saved value that is not a boolean counts as not spoken to.
    if (auto it = record.find("talkto"); it != record.end() && it->is_object())
        for (auto& [alias, v] : it->items())
            if (talkto.count(alias)) talkto[alias] = v.is_boolean() && v.get<bool>();
}

void TalkTask::cancel() {
    Task::cancel();
    for (auto& [a, done] : talkto) done = false;
}

std::string TalkTask::sentenceKey() const { return "TaskTalk"; }

// ---- levelup ------------------------------------------------------------------------------------

LevelupTask::LevelupTask(int i, const json& row, const TaskContext& context) : Task(i, row, context) {
    targetLevel = platform::JsonReader(row, "task")["targetLevel"].integer(1, 1, 999);
}

void LevelupTask::increaseProgress(const json& payload, bool) {
    if (payload.value("category", std::string()) != "levelup") return;
    // A level that integerIn() does not accept leaves the last recorded one in place.
    if (auto n = platform::integerIn(payload.value("currentLevel", json()), 0, 999)) currentLevel = int(*n);
}

std::pair<bool, std::optional<bool>> LevelupTask::isFinished(bool) const {
    // Asks for the player's level at the moment of the call, not the recorded currentLevel, so a
    // player who is already high enough finishes the task without a levelup payload.
    return {context_.playerLevel() >= targetLevel, std::nullopt};
}

std::vector<ProgressEntry> LevelupTask::getProgressData(bool) const {
    return {{std::to_string(targetLevel), 0, 0, 0, false}};
}

json LevelupTask::save() const {
    json r = Task::save();
    r["currentLevel"] = currentLevel ? json(*currentLevel) : json();
    return r;
}

void LevelupTask::load(const json& record) {
    Task::load(record);
    if (auto n = platform::integerIn(record.value("currentLevel", json()), 0, 999)) currentLevel = int(*n);
}

void LevelupTask::cancel() {
    Task::cancel();
    currentLevel.reset();
}

std::string LevelupTask::sentenceKey() const { return "TaskLevelup"; }

} // namespace Script::Game::QuestSystem
