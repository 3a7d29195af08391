/*
 * Declares the HUD's implementation of the interface through which the world and the story reach
 * it. The object works on a HUD it does not own and looks its parts up on each call, so parts may
 * come and go between calls. Its one piece of state of its own is a weak link to the credit roll's
 * frame.
 */
#pragma once
// What the HUD answers the world's creatures: tutorial states, summon mode and
// the layer behind the HUD, and the status icons of the player and ally panels.
#include <memory>

#include "Script/Game/Fields/World.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {
namespace PauseMenus { class Status; }

class StatusIcons;

class WorldSide final : public Fields::HudSide {
public:
    // Keeps a reference only, so the HUD must outlive this object.
    explicit WorldSide(HUD& root) : root_(root) {}
    bool tutorialState(const std::string& id) const override;
    bool isStatusIconAvailable(const std::string& statusName) const override;
    void showStatusIcon(Creature& wearer, const std::string& statusName) override;
    void hideStatusIcon(Creature& wearer, const std::string& statusName) override;
    void blinkStatusIcon(const std::string& statusName, double durationMs) override;
    void pauseStatusBlink() override;
    void resumeStatusBlink() override;
    bool isSummoning() const override;
    void closeSummonPad() override;
    void djinnSummonStarted() override;
    void djinnSummonEnding() override;
    void refreshSummonButton() override;
    // The scene keeps ownership of the group; the caller only borrows the pointer.
    platform::Group* behindHUD() override;
    // Returns the y for the top of the box, which is never less than its present yMin.
    double clearOfTopPanels(const platform::Bounds& b) const override;
    std::string partOver(const platform::Bounds& b) const override;
    std::optional<StickState> stick() const override;
    void openDialog(TalkRequest request) override;
    bool openShop(const nlohmann::json& shopData, std::function<void()> onClose) override;
    // When the popup cannot show the quest, onClick runs with false before this call returns.
    void offerQuest(const std::string& questName, std::function<void(bool accepted)> onClick) override;
    void startTutorial(const std::string& step) override;
    void endTutorial(const std::string& step) override;
    void blinkSpBar() override;
    void trailPlayerBars() override;
    void trailAllyBar(int allyId) override;
    void showDialog(const std::string& npc, const std::vector<Fields::DialogLine>& content, bool isOnEvent,
                    std::function<void(int chosen)> onClose) override;
    void showInputField(const std::string& prompt, const Fields::InputFieldOptions& options,
                        std::function<void(const std::string&)> onAccept) override;
    void showAreaName(const std::optional<std::string>& name, const std::optional<std::string>& subName,
                      std::function<void()> onComplete) override;

    // The dialog box's line record of a story line.
    static nlohmann::json lineRecord(const Fields::DialogLine& line);
    // The story's view of the HUD (WorldSideStory.cpp).
    void setTutorialValue(const std::string& id, std::optional<nlohmann::json> value) override;
    std::optional<nlohmann::json> tutorialValue(const std::string& id) const override;
    // False as well while the HUD has no Actions.
    bool summonTutorialCancelled() const override;
    void summonLessonDjinnOut() override;
    void showInfo(const std::string& text) override;
    void playSaveAnimation() override;
    void showTransitionCaption(const std::string& text) override;
    // The caller owns the result. Without a scene view it comes from the base class, and credits_
    // is left as it was.
    std::unique_ptr<CreditFrame> openCreditFrame() override;
    void hideTransitionCaption() override;
    // The story's credit roll stands on the screen.
    bool creditRollShown() const { return !credits_.expired(); }

private:
    // Both lookups may give null, and their pointers are meant for use within the call, not for
    // keeping.
    StatusIcons* rowOf(Creature& wearer) const;
    PauseMenus::Status* heroStatusPage(Creature& wearer) const;
    HUD& root_;
    // Weak, so that it does not keep the frame alive: creditRollShown turns false by itself once
    // the frame's last owner lets go.
    std::weak_ptr<const platform::Group> credits_;
};

} // namespace Script::Game::HUDParts
