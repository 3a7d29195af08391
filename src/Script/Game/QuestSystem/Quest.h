#pragma once
// One quest: its row of the quest table, its tasks (one current while it is
// active), its progress toward becoming available, being taken and being
// handed in, its boast and its reward.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Script/Game/QuestSystem/Task.h"

namespace Script::Game::QuestSystem {

struct Reward {
    long long gold = 0, exp = 0, ruby = 0;
    std::map<std::string, int> items;
};

// What a quest pays through (the item manager, the player, the ruby wallet).
class RewardSink {
public:
    virtual ~RewardSink() = default;
    virtual int freeBagSlots() const = 0;
    virtual void acquireRuby(long long n) = 0;
    virtual void acquireGold(long long n) = 0;
    virtual void gainExp(long long n) = 0;
    virtual bool acquireItem(const std::string& item, int count) = 0;
};

class Quest {
public:
    // Tasks of unknown kinds are dropped with a log line.
    Quest(const json& row, const TaskContext& context);

    bool triggerAvailable(const json& payload);
    bool triggerActive(const json& payload);
    bool triggerFinished(const json& payload);
    void triggerTask(const json& payload);
    void triggerTaskOnDungeon(const json& payload);
    bool isCurrentTaskFinished();
    Task* getCurrentTask() const;
    json getDialog(const std::string& state, std::optional<int> taskIndex = std::nullopt) const;
    void unlock() { status = "available"; }
    void take(bool boast);
    bool finished();
    void cancel();
    // What a claim pays (the boast applied), and the claim itself.
    Reward rewardDue() const;
    bool giveReward(RewardSink& sink) const;
    void reset();
    json save() const;
    void load(const json& record);

    std::string name, displayName, description;
    json expired;
    int difficulty = 1;
    bool isMainQuest = false, isRepeatable = false, canBoast = false;
    json dialogs;
    Reward reward, boastReward;
    json availableTrigger, activeTrigger, finishedTrigger;
    std::string status = "locked";
    std::vector<std::unique_ptr<Task>> tasks;
    std::optional<int> currentTaskIndex; // 1-based
    json availableProgress = json::object(), activeProgress = json::object(), finishedProgress = json::object();
    bool isBoast = false;
    std::optional<bool> isBoastFinished;
    bool isNew = false;
    std::optional<double> activeTimeStamp;
    std::optional<int> counter;
    bool boastRequested = false; // the boast asked with the last activation payload
};

} // namespace Script::Game::QuestSystem
