#pragma once
// One step of a quest: which task payloads advance it, when it is done, and
// how its progress reads. Nine kinds derive from the base; a quest asks only
// its current task. Kill and clear tasks keep a run record on their dungeon
// that counts only once the run is cleared.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Script::Game::QuestSystem {

using json = nlohmann::ordered_json;

// What tasks read of the world.
class TaskContext {
public:
    virtual ~TaskContext() = default;
    // The count of an item over the bag's slots and the quick slots, deleted slots left out.
    virtual int countItem(const std::string& item) const = 0;
    virtual int playerLevel() const = 0;
    virtual std::string currentMap() const = 0;
    virtual std::string words(const std::string& key) const = 0;
    virtual std::string enemyName(const std::string& kind) const = 0;
    virtual std::string itemName(const std::string& item) const = 0;
    virtual std::string placeName(const std::string& place) const = 0;
    // "0" Indonesian, "1" English, "2" Japanese.
    virtual std::string lang() const = 0;
    // The dictionary's sentence `key` in the run's language, its values in the order that
    // language takes them.
    virtual std::string sentence(const std::string& key, const std::vector<std::string>& values) const = 0;
    // Milliseconds of play: the clock stands still while the game is paused.
    virtual double clockMs() const = 0;
    // Whether the hero has met the djinn: a quest's line of one he has not is not said.
    virtual bool knowsDjinn(const std::string& djinn) const {
        (void)djinn;
        return true;
    }
};

struct ProgressEntry {
    std::string name;
    double current = 0, tempProgress = 0, target = 0;
    bool counted = false; // kill, get and buy entries carry the three counts
};

class Task {
public:
    Task(int index, const json& row, const TaskContext& context);
    virtual ~Task() = default;

    // A task of the row's kind; null for a kind no task has (logged by the caller).
    static std::unique_ptr<Task> make(int index, const json& row, const TaskContext& context);
    static bool knownCategory(const std::string& category);

    virtual void increaseProgress(const json& payload, bool isBoast) { (void)payload; (void)isBoast; }
    // Done, and the boast goal's answer (none when it has none).
    virtual std::pair<bool, std::optional<bool>> isFinished(bool isBoast) const = 0;
    virtual std::vector<ProgressEntry> getProgressData(bool isBoast) const { (void)isBoast; return {}; }
    // The counts as they stand, made again nowhere: the probe reads the game without moving it.
    virtual std::vector<ProgressEntry> progressAsCounted(bool isBoast) const { return getProgressData(isBoast); }
    // The progress text; asCounted reads the counts as they stand.
    std::string getDescriptionStr(bool isBoast = false, bool asCounted = false) const;
    // The task as the quest offer puts it: how many of each are wanted, and where. `nameless`
    // stands for an entry the tables do not name.
    std::string getOfferStr(const std::string& nameless) const;
    std::optional<bool> isBoastTimeFinished(bool isBoast) const;
    virtual void startTempProgress(bool isBoast);
    virtual void resetTempProgress();
    virtual void saveTempProgress();
    virtual json save() const;
    virtual void load(const json& record);
    virtual void cancel() { elapsedTime = 0; }

    int index;
    std::string name, displayName, category;
    std::optional<std::string> description;
    std::optional<std::string> dungeon;
    json companions, helper;
    std::optional<double> boastTimeCounter;
    double elapsedTime = 0;
    std::optional<double> startedTime;
    // The last load found progress this task cannot have (a name it does not
    // wait for, a count out of range) and dropped it; the quest manager tells it.
    bool refusedOnLoad = false;

protected:
    // The dictionary's sentence of the task's kind ("TaskKill" …): it takes the entries, and
    // the place after them in its "…In" form.
    virtual std::string sentenceKey() const = 0;
    std::string sentenceOf(const std::string& entries, bool withPlace) const;
    const TaskContext& context_;
};

// Counts toward a target per id (kill: enemies; get, buy: items).
class CountTask : public Task {
public:
    CountTask(int index, const json& row, const TaskContext& context, const char* targets);
    std::vector<std::string> tracked() const; // ids of the targets and the boast, ascending
    int target(const std::string& id, bool isBoast) const;
    std::map<std::string, int> targets, boast;
    mutable std::map<std::string, int> progress; // a get task recounts whenever it is shown
    std::map<std::string, int> tempProgress;
    json save() const override;
    void load(const json& record) override;
    void cancel() override;

protected:
    std::pair<bool, std::optional<bool>> countsMet(bool isBoast) const;
};

class KillTask final : public CountTask {
public:
    KillTask(int index, const json& row, const TaskContext& context) : CountTask(index, row, context, "enemies") {}
    void increaseProgress(const json& payload, bool isBoast) override;
    std::pair<bool, std::optional<bool>> isFinished(bool isBoast) const override;
    std::vector<ProgressEntry> getProgressData(bool isBoast) const override;
    void resetTempProgress() override;
    void saveTempProgress() override;

protected:
    std::string sentenceKey() const override;
};

// Get and buy: the held count, made again over the bag at every report and showing.
class GetTask : public CountTask {
public:
    GetTask(int index, const json& row, const TaskContext& context, bool isBuy = false);
    void increaseProgress(const json& payload, bool isBoast) override;
    std::pair<bool, std::optional<bool>> isFinished(bool isBoast) const override;
    std::vector<ProgressEntry> getProgressData(bool isBoast) const override;
    std::vector<ProgressEntry> progressAsCounted(bool isBoast) const override;
    void resetTempProgress() override;
    void saveTempProgress() override;
    void recount() const;

protected:
    std::string sentenceKey() const override;
    bool isBuy_;
};

class ClearTask final : public Task {
public:
    using Task::Task;
    void increaseProgress(const json& payload, bool isBoast) override;
    std::pair<bool, std::optional<bool>> isFinished(bool isBoast) const override;
    std::vector<ProgressEntry> getProgressData(bool isBoast) const override;
    void resetTempProgress() override;
    void saveTempProgress() override;
    json save() const override;
    void load(const json& record) override;
    void cancel() override;
    std::optional<std::string> progress, tempProgress;

protected:
    std::string sentenceKey() const override;
};

class GotoTask final : public Task {
public:
    GotoTask(int index, const json& row, const TaskContext& context);
    void increaseProgress(const json& payload, bool isBoast) override;
    std::pair<bool, std::optional<bool>> isFinished(bool isBoast) const override;
    std::vector<ProgressEntry> getProgressData(bool isBoast) const override;
    json save() const override;
    void load(const json& record) override;
    void cancel() override;
    std::optional<std::string> map, area, recordedMap, recordedArea;

protected:
    std::string sentenceKey() const override;
};

// Event and finish: the progress takes the name when its payload arrives.
class NameTask final : public Task {
public:
    NameTask(int index, const json& row, const TaskContext& context);
    void increaseProgress(const json& payload, bool isBoast) override;
    std::pair<bool, std::optional<bool>> isFinished(bool isBoast) const override;
    std::vector<ProgressEntry> getProgressData(bool isBoast) const override;
    json save() const override;
    void load(const json& record) override;
    void cancel() override;
    std::string key, wanted;
    std::optional<std::string> progress;

protected:
    std::string sentenceKey() const override;
};

class TalkTask final : public Task {
public:
    TalkTask(int index, const json& row, const TaskContext& context);
    void increaseProgress(const json& payload, bool isBoast) override;
    std::pair<bool, std::optional<bool>> isFinished(bool isBoast) const override;
    std::vector<ProgressEntry> getProgressData(bool isBoast) const override;
    json save() const override;
    void load(const json& record) override;
    void cancel() override;
    std::map<std::string, bool> talkto; // alias -> talked to
    json dialogs;

protected:
    std::string sentenceKey() const override;
};

class LevelupTask final : public Task {
public:
    LevelupTask(int index, const json& row, const TaskContext& context);
    void increaseProgress(const json& payload, bool isBoast) override;
    std::pair<bool, std::optional<bool>> isFinished(bool isBoast) const override;
    std::vector<ProgressEntry> getProgressData(bool isBoast) const override;
    json save() const override;
    void load(const json& record) override;
    void cancel() override;
    int targetLevel = 1;
    std::optional<int> currentLevel;

protected:
    std::string sentenceKey() const override;
};

} // namespace Script::Game::QuestSystem
