#pragma once
// The quest an NPC offers, in the pop-up's large box: its title and stars
// above a scroll view of the story, the first task, the reward and, for a
// quest that can be boasted, the boast reward.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/HUD/RewardPanel.h"
#include "platform/Display.h"
#include "platform/ScrollView.h"

namespace Script::Tools { class TextArea; }
namespace Script::Game { class HUD; }
namespace Script::Game::QuestSystem { class Quest; class Task; }

namespace Script::Game::HUDParts {

class QuestOffer {
public:
    QuestOffer(HUD& root, platform::Group& parent, double boxWidth, double boxHeight);

    std::shared_ptr<platform::Group> group;
    std::shared_ptr<platform::ScrollView> scroll;
    std::vector<std::shared_ptr<platform::Image>> stars;
    std::shared_ptr<platform::Text> title;
    std::shared_ptr<platform::Text> storyHeading, detailHeading, rewardHeading, boastHeading;
    std::shared_ptr<Tools::TextArea> story, detail;
    std::unique_ptr<RewardPanel> reward, boast;
    int litStars = 0;

    // The quest among the quest manager's available ones; none otherwise.
    static const QuestSystem::Quest* offered(const std::string& questName);
    // False for a quest that is not offered now.
    bool show(const std::string& questName);
    void hide();
    // The first task's line: its own description, or one made from its kind and progress.
    static std::string taskSentence(const QuestSystem::Task& task);
    nlohmann::json probe() const;

private:
    HUD& root_;
    double p_ = 0; // the spacing between blocks
};

} // namespace Script::Game::HUDParts
