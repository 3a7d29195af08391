#pragma once
// The quest page: the quests taken and the quests whose reward waits, as the
// quest manager holds them, with the chosen one's story, current task and
// rewards; where a reward is claimed and a side quest abandoned. While it is
// open it follows the quest manager, so a quest that moves on shows it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Script/Game/HUD/PauseMenus/Page.h"
#include "Script/Game/HUD/RewardPanel.h"

namespace platform { class ScrollView; }
namespace Script::Tools { class TextArea; }
namespace Script::Game::QuestSystem { class Quest; }

namespace Script::Game::HUDParts::PauseMenus {

class Quest : public Page {
public:
    using Page::Page;
    ~Quest() override;

    struct Entry {
        std::shared_ptr<QuestSystem::Quest> data;
        std::string name;
        bool isCompleted = false;
        int index = 0; // from 1
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> idle, active, newMark, clearedMark, clearedMarkSelected;
        std::optional<int> focus;
        double startY = 0;
    };
    std::vector<Entry> entries;
    int current = 1;
    std::string questName; // the quest the details show
    bool isBoast = false;

    void initialize() override;
    void show() override;
    void hide() override;
    void resize() override;
    void update();
    void movePage(int index);
    void movePageByName(const std::string& name);
    // Rebuilds the list; the screen point of the second entry (the tutorial's hand).
    std::optional<platform::Point> handLocation() override;
    // The take-reward button's point while it shows.
    std::optional<platform::Point> rewardLocation() override;
    void displayQuest(QuestSystem::Quest& quest, bool isCompleted);
    nlohmann::json probe() const override;

private:
    void addEntry(const std::shared_ptr<QuestSystem::Quest>& q, bool isCompleted);
    void entryTouch(Entry& e, platform::TouchEvent& t);
    void listenEntries(bool on);
    void claim();
    void abandon();
    // What the list shows of the quest manager, to notice a change while open.
    std::string signature() const;
    void follow();

    std::shared_ptr<platform::ScrollView> list_, details_;
    std::shared_ptr<platform::Group> background_, content_;
    std::shared_ptr<platform::Text> title_, storyWord_, detailWord_, rewardWord_, boastWord_;
    std::shared_ptr<platform::Image> separator_, stamp_;
    std::shared_ptr<Tools::TextArea> story_, detail_;
    std::unique_ptr<RewardPanel> reward_, boastReward_;
    std::shared_ptr<PressButton> takeReward_, abandon_;
    double listWidth_ = 0, detailWidth_ = 0;
    std::string shownSignature_;
    int frameListener_ = 0;
};

} // namespace Script::Game::HUDParts::PauseMenus
