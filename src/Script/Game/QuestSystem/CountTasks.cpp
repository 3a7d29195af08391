// Kill, get and buy: counts toward targets per enemy or item.
#include "Script/Game/QuestSystem/Task.h"

namespace Script::Game::QuestSystem {

// ---- kill ---------------------------------------------------------------------------------

void KillTask::increaseProgress(const json& payload, bool isBoast) {
    if (payload.value("category", std::string()) != "kill") return;
    // Kills count only while the player is on the task's own dungeon map; a task without a dungeon
    // ignores them.
    if (!dungeon || context_.currentMap() != *dungeon) return;
    const std::string enemy = payload.value("enemy", std::string());
    // The constructor seeds tempProgress with every tracked id, so this turns away other enemies
    // before operator[] could add them. With a target of 5, 3 booked and 1 pending, 4 < 5 makes it
    // 2 pending; the next kill finds 5 < 5 false and is not counted.
    if (!tempProgress.count(enemy)) return;
    // Never above what the task (and its boast, when boasted) can use.
    if (progress[enemy] + tempProgress[enemy] < target(enemy, isBoast)) ++tempProgress[enemy];
}

// Only booked kills decide this; those of the present run wait in tempProgress until
// saveTempProgress().
std::pair<bool, std::optional<bool>> KillTask::isFinished(bool isBoast) const { return countsMet(isBoast); }

std::vector<ProgressEntry> KillTask::getProgressData(bool isBoast) const {
    std::vector<ProgressEntry> out;
    for (const auto& id : tracked())
        out.push_back({context_.enemyName(id), double(progress.at(id)), double(tempProgress.at(id)),
                       double(target(id, isBoast)), true});
    return out;
}

// The run was left before its clear: its kills are lost.
void KillTask::resetTempProgress() {
    for (auto& [id, n] : tempProgress) n = 0;
    Task::resetTempProgress();
}

// The run was cleared: its kills are booked.
void KillTask::saveTempProgress() {
    for (auto& [id, n] : tempProgress) {
        progress[id] += n;
        // Zeroed once booked, so a second call adds nothing.
        n = 0;
    }
    Task::saveTempProgress();
}

std::string KillTask::sentenceKey() const { return "TaskKill"; }

// ---- get and buy ---------------------------------------------------------------------------

GetTask::GetTask(int i, const json& row, const TaskContext& context, bool isBuy)
    : CountTask(i, row, context, "items"), isBuy_(isBuy) {
    if (isBuy_) {
        // tracked() is rebuilt from targets and boast on each call, so this also drops ids that
        // only the boast named.
        boast.clear(); // a purchase task has no boast
        dungeon.reset();
    }
}

void GetTask::recount() const {
    // The number held replaces the old count instead of adding to it, so progress falls again when
    // items leave.
    for (const auto& id : tracked()) progress[id] = context_.countItem(id);
}

void GetTask::increaseProgress(const json& payload, bool isBoast) {
    (void)isBoast;
    if (payload.value("category", std::string()) == (isBuy_ ? "buy" : "get")) recount();
}

std::pair<bool, std::optional<bool>> GetTask::isFinished(bool isBoast) const {
    // Judges by the counts of the last recount(); nothing is fetched here.
    auto r = countsMet(isBuy_ ? false : isBoast);
    if (isBuy_) r.second.reset();
    return r;
}

std::vector<ProgressEntry> GetTask::getProgressData(bool isBoast) const {
    recount();
    return progressAsCounted(isBoast);
}

std::vector<ProgressEntry> GetTask::progressAsCounted(bool isBoast) const {
    std::vector<ProgressEntry> out;
    for (const auto& id : tracked())
        out.push_back({context_.itemName(id), double(progress.at(id)), 0, double(target(id, !isBuy_ && isBoast)), true});
    return out;
}

void GetTask::resetTempProgress() {
    for (auto& [id, n] : tempProgress) n = 0;
    Task::resetTempProgress();
}

void GetTask::saveTempProgress() {
    // Unlike kills, nothing moves into progress here, since recount() takes that from what is
    // held.
    for (auto& [id, n] : tempProgress) n = 0;
    Task::saveTempProgress();
}

std::string GetTask::sentenceKey() const { return isBuy_ ? "TaskBuy" : "TaskGet"; }

} // namespace Script::Game::QuestSystem
