#pragma once
// Every quest of the game in its sets (locked, available, active, finished,
// completed), moved between them as scene events report progress; the quest
// marks of townspeople, the current-task panel and the save key QuestManager.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ProbeKeys.h"
#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/TriggerArea.h"
#include "Script/Game/QuestSystem/Quest.h"

namespace Script::Game::Fields {

// The rows quests are built from: the quest table shared rather than copied (with its texts put
// in it is the largest table a town holds), or rows of a test's own.
class QuestRows {
public:
    QuestRows& operator=(nlohmann::ordered_json own) {
        rows_ = std::make_shared<const nlohmann::ordered_json>(std::move(own));
        return *this;
    }
    void share(std::shared_ptr<const nlohmann::ordered_json> table) {
        if (table) rows_ = std::move(table);
    }
    const nlohmann::ordered_json& operator*() const { return *rows_; }
    const nlohmann::ordered_json* operator->() const { return rows_.get(); }

private:
    std::shared_ptr<const nlohmann::ordered_json> rows_ =
        std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::object());
};

class QuestManager : public FieldManager {
public:
    static constexpr const char* kName = "QuestManager";
    using QuestPtr = std::shared_ptr<QuestSystem::Quest>;
    using QuestSet = std::map<std::string, QuestPtr>; // ascending byte order of ids

    // The quest rows (the table by default) and what tasks read of the world.
    QuestManager(const QuestSystem::TaskContext& context, FieldLayers* layers);
    ~QuestManager() override;

    QuestSet locked, available, active, finished, completed;
    std::map<std::string, std::shared_ptr<TriggerArea>> triggerAreas;
    int mainQuestFinished = 0;
    // Rows to build quests from; tests hand in their own.
    QuestRows rows;
    // The build's game mode's list of quests finished for a new game.
    std::vector<std::string> newGameFinished;
    std::function<std::vector<std::string>()> startedEvents;
    std::function<double()> wallClock; // seconds
    std::function<void(const std::string&)> playSound; // the field's sound effects

    void initialize();
    void save(nlohmann::ordered_json& savedState) const;
    void load(const nlohmann::ordered_json& loadedState);
    // After the story record is loaded: active quests whose current task cannot be done go on
    // at the first task still to play, each with one log line.
    void goOnFromTheStory();
    int firstTaskToPlay(const QuestSystem::Quest& q) const;
    void removeAll() override;
    // Play time in ms: it stands still while the game is paused (the boast clock).
    void pause() override;
    void resume() override;
    double playClockMs() const;

    // The scene events, also called directly.
    void availableQuestTrigger(nlohmann::json& payload);
    void activeQuestTrigger(nlohmann::json& payload);
    void finishedQuestTrigger(nlohmann::json& payload);
    void taskQuestTrigger(nlohmann::json& payload);
    void taskQuestOnDungeon(const nlohmann::json& payload);
    void getQuestDialog(nlohmann::json& payload);
    nlohmann::json linesHeard(const nlohmann::json& lines) const;
    void cancelSideQuest(const nlohmann::json& payload);

    void addTriggerArea(const std::string& name, double x, double y, double width, double height);
    void updateQuestMark(const nlohmann::ordered_json& record);
    void notifyRecentTaskHUD();
    void markStepHelpers();
    // "Meet ... in ..." while a quest's task is done and an NPC must hear of it; nothing otherwise.
    std::optional<std::string> sceneBefore(const QuestSystem::Task& task) const;
    std::optional<std::string> finisherSentence(QuestSystem::Quest& q) const;
    void prepareAlly(const std::string& mapName);
    std::vector<std::string> getActiveUnfinishedQuest(const std::optional<std::string>& place = std::nullopt);
    bool isActiveQuestItem(const std::string& item);
    std::optional<std::string> getTaskName(const std::string& quest) const;
    std::string getQuestPosition(const std::string& quest) const;
    void lockSideQuest(const std::string& quest);
    void onQuestFinished(const std::string& quest);
    bool isActive(const std::string& quest) const { return active.count(quest) > 0; }
    bool isFinished(const std::string& quest) const { return finished.count(quest) > 0; }

    nlohmann::json probe(const platform::ProbeKeys& want = {}) const;

private:
    QuestPtr build(const std::string& id) const;
    std::optional<std::string> ownMark(const std::string& alias) const;
    void mark(const std::string& npc, const std::optional<std::string>& mark, bool multiple = false);
    // A get or buy task handed in: its items go to whoever asked for them.
    static void handInItems(const QuestSystem::Task* task);
    void listen();
    std::string alertText(const QuestSystem::Quest& q) const { return q.displayName; }
    // When a quest is taken: later than every active quest, even within the clock's second.
    double takenStamp() const;
    const QuestSystem::TaskContext& context_;
    FieldLayers* layers_;
    std::vector<std::pair<std::string, int>> listeners_;
    std::vector<std::string> stepsHere_; // the scenes the open story spots of this map start
    double pausedTotal_ = 0;
    std::optional<double> pausedAt_;
};

} // namespace Script::Game::Fields
